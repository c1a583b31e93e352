#pragma once
// Files and web addresses the program opens in the desktop's programs (help pages, documents,
// the home page) go through xdg-open. Qt starts it and forgets it, so a desktop without a
// program for the file said nothing; this opener waits for its answer without blocking the
// window and shows a failed start once.

#include <QObject>
#include <QUrl>

class cDesktopOpener : public QObject {
    Q_OBJECT
public:
    // Makes the opener the program's handler of "file", "http" and "https" addresses.
    static void Install();

public slots:
    void Open(const QUrl& url);
};
