#pragma once
// The program's help. On this platform a compiled help file "kivo_d.chm" is the HTML folder
// "kivo_d" (the name without extension) beside the program, opened in the desktop's browser.

#include <QString>

class QWidget;

class cHTMLHelp {
public:
    cHTMLHelp();
    virtual ~cHTMLHelp();

    void setMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }
    void setHelpFile(const QString& fileName) { m_helpFile = fileName; }
    const QString& HelpFile() const { return m_helpFile; }

    // Opens the help's main page above `window`; false when it could not be shown.
    bool ShowHelp(QWidget* window);

    // The main page of the help folder of `helpFile`: <folder>/index.html.
    static QString MainPage(const QString& helpFile);

private:
    int m_mode = 0;
    QString m_helpFile;
};
