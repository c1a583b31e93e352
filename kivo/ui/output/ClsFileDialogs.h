#pragma once
// The open and save dialogs of the output dialogs, reached through one function so that tests
// answer them. Filters are written the window library's way ("Text (*.txt)|*.txt|All|*.*").

#include <QString>

#include <functional>

class QWidget;

struct cFileDialogRequest {
    QWidget* owner = nullptr;
    bool save = false;
    QString folder;
    QString filter;
    int filterIndex = 1; // counted from 1
    QString defaultSuffix;
    QString proposal;
};

// The chosen file's full name, empty when the user cancelled.
QString ChooseFile(const cFileDialogRequest& request);

using cFileDialog = std::function<QString(const cFileDialogRequest& request)>;
// An empty function puts the desktop's dialogs back.
void SetFileDialog(cFileDialog dialog);
