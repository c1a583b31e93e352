#pragma once
// The dialog of the automatic update, a small wizard: it checks for updates, shows the expected
// download time, runs the update (cVEXOProgUpdate) with the download on its own bar and in a
// details list, and then starts the updater and lets the calling program close, reports that all
// is current, or shows the error. Its texts come from the library's string tables.

#include <QDialog>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class cFileInfoLst;

class TFrmUpdateStatus : public QDialog {
    Q_OBJECT
public:
    enum class ListKind { Files, Setups, DownloadStep };

    // Shows the window modally for the task and program key: 2 when the run replaced the library's
    // own files (however the window was closed), 1 when it was closed by its confirming button (no
    // updates, or the updater was started), else 0.
    static int Execute(QWidget* owner, int32_t task, quintptr callerWindow, const QByteArray& programKey);

    TFrmUpdateStatus(QWidget* owner, int32_t task, quintptr callerWindow, const QByteArray& programKey);
    ~TFrmUpdateStatus() override;

    // Called by the update run.
    void ShowListProgress(const cFileInfoLst& list, int index, ListKind kind);
    void AddStatusLine(const QByteArray& text);
    QProgressBar* ProgressBar() const { return ProgressBar1; }
    // The user asked to stop the running update (Escape, "Abbruch", the window's close button):
    // its download stops at once and the window closes when the run has returned.
    bool CancelRequested() const { return m_cancelRequested; }

    // The answer of Execute for the window's result.
    int Answer(int modalResult) const;
    bool LibraryReplaced() const { return m_libraryReplaced; }
    // Rounds the seconds the request answered to tens: 4 gives 0, 5 gives 10.
    static int RoundEstimate(const QByteArray& secondsText);
    // The line of the expected download time (empty below 0 seconds).
    static QString EstimateText(int seconds);

    QFrame* PanelTop;
    QLabel* LabelResult;
    QFrame* Bevel2;
    QLabel* LabelStatus;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* MemoStatus;
    QFrame* PanelBottom;
    QFrame* Bevel1;
    QToolButton* ButDetails;
    QPushButton* ButBack;
    QPushButton* ButContinue;
    QPushButton* ButCancel;
    QTimer* Timer1;

    // The handlers and pages, public for the tests that drive the window.
    void CheckForUpdates();
    void RunUpdate();
    bool StartUpdaterProgram();
    void CloseWindow();
    void ShowNoUpdates();
    void ShowUpdateAvailable();
    void ShowError(int code, const QString& detail);

public slots:
    void reject() override;
    // A hand-over the user leaves without starting the updater leaves nothing behind.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class ContinueAction { None, RunUpdate, StartUpdater, Close };

    void FormCreate();
    void Start();
    void Timer1Timer();
    void ButDetailsClick();
    void ButBackClick();
    void ButContinueClick();
    void ShowLibraryVersion();
    void SetWizardButtons(bool continueEnabled);
    void SetFinalButtons(bool backEnabled);
    void SetPage(int headline, const QString& status);

    bool m_libraryReplaced = false;
    int32_t m_task = 0;
    int m_estimatedSeconds = 0;
    quintptr m_callerWindow = 0;
    QByteArray m_programKey;
    ContinueAction m_continueAction = ContinueAction::None;
    int m_continueResult = -1; // the modal result of Continue; -1 for none
    bool m_running = false;
    bool m_cancelRequested = false;
    // The hand-over the run prepared: the updater is started with exactly these.
    QString m_paramFile;
    QStringList m_updaterArguments;
};
