#pragma once
// The updater's only window: it runs the update once, right after it is shown, and then either
// counts down and closes, shows the log with a warning after a fatal error, or offers the restart
// of the computer. It owns the log sinks and decides the log level; the work is the engine's.

#include "patchrun/ClsExeUpdater.h"

#include <QMainWindow>
#include <QStringList>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class TFrmExeUpdateMain : public QMainWindow {
    Q_OBJECT
public:
    // The engine's arguments (the command line after the program's name) and the engine's access
    // to the user; DefaultUi asks and tells with message boxes.
    explicit TFrmExeUpdateMain(const QStringList& arguments, cUpdaterUi ui = DefaultUi(), QWidget* parent = nullptr);
    ~TFrmExeUpdateMain() override;

    static cUpdaterUi DefaultUi();
    // The support line inside the warning (Patchrun.ini, section "Support", key "Phone").
    static QString SupportPhone();

    int CloseTag() const { return m_closeTag; }
    bool RebootPending() const { return m_rebootPending; }
    bool RunFinished() const { return m_runFinished; }

private:
    void FormCreate();
    void RunUpdate();
    void CloseTimerTimer();
    void ButCloseClick();
    void ButDoNotCloseClick();
    void doReboot();
    void cancelReboot();
    void ShowLog();
    void RestoreAndFocus();
    void StartCloseTimer();
    void ShowFatalError();
    void OfferReboot(bool error);
    void SetCloseCaption();

    QStringList m_arguments;
    cUpdaterUi m_ui;
    bool m_rebootPending = false;
    bool m_runFinished = false;
    bool m_rebootOffered = false;
    int m_closeTag = 3;

    QLabel* ImageVEXO;
    QFrame* PanelMsg;
    QLabel* LabelMsg;
    QLabel* ImageMsg;
    QListWidget* LVLog;
    QFrame* PanelBottom;
    QPushButton* ButClose;
    QPushButton* ButDoNotClose;
    QFrame* PanelTopWarner;
    QLabel* LabelWarn1;
    QLabel* Image1;
    QLabel* LabelWarn2;
    QTimer* CloseTimer;
};
