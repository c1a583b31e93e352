/*
 * Leads the user through an update in one modal dialog: ask the server, offer the update, fetch
 * it, then close or start the updater program. Each page sets the buttons first and then stores
 * what Continue does next and which result it closes with, where -1 means that it does not close.
 * While a run is active, closing only records a cancel, and the window goes when the run returns.
 * The parameter file belongs to the dialog until the updater has started; any other ending
 * abandons it.
 */
#include "weblift/DlgDownloadStatus.h"

#include "platform/Ansi.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsTXInitFile.h"
#include "shared/process/Clsprocesswork.h"
#include "shared/process/Clswindowactivation.h"
#include "weblift/ClsFileInfo.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsVEXOProgUpdate.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

QString Text(int id)
{
    return LoadLibraryText(id);
}

QFrame* MakeLine(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, w, h);
    return line;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, w, h);
    return button;
}

} // namespace

int TFrmUpdateStatus::Execute(QWidget* owner, int32_t task, quintptr callerWindow, const QByteArray& programKey)
{
    // The caller's window stands behind this one only as its owner here: the window system
    // decides stacking, and the caller passes its window as the handle the library reports to
    // the updater.
    auto window = std::make_unique<TFrmUpdateStatus>(owner, task, callerWindow, programKey);
    window->ShowLibraryVersion();
    const int result = window->exec();
    // The result depends on members of the window, so it must be read before the window is
    // destroyed.
    return window->Answer(result);
}

TFrmUpdateStatus::TFrmUpdateStatus(QWidget* owner, int32_t task, quintptr callerWindow, const QByteArray& programKey)
    : QDialog(owner), m_task(task), m_callerWindow(callerWindow), m_programKey(programKey)
{
    setObjectName(QStringLiteral("FrmUpdateStatus"));
    setWindowTitle(QStringLiteral("Software-Update"));
    setFixedSize(394, 328);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setGeometry(0, 0, 394, 27);
    PanelTop->setAutoFillBackground(true);
    QPalette top = PanelTop->palette();
    top.setColor(QPalette::Window, top.color(QPalette::Highlight));
    top.setColor(QPalette::WindowText, top.color(QPalette::HighlightedText));
    PanelTop->setPalette(top);
    LabelResult = new QLabel(Text(10035), PanelTop);
    LabelResult->setObjectName(QStringLiteral("LabelResult"));
    LabelResult->setGeometry(8, 6, 377, 13);
    QFont bold = LabelResult->font();
    // The font is copied from the label, so only the weight differs from the rest of the dialog.
    bold.setBold(true);
    LabelResult->setFont(bold);
    Bevel2 = MakeLine(PanelTop, "Bevel2", 0, 17, 394, 10);

    LabelStatus = new QLabel(Text(10034), this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setGeometry(32, 40, 321, 225);
    LabelStatus->setWordWrap(true);
    LabelStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(32, 96, 321, 16);
    // A range of 20 steps at one step per 100 ms makes the bar run through in about two seconds
    // during the server query. The run later sets its own maximum.
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    MemoStatus = new QPlainTextEdit(this);
    MemoStatus->setObjectName(QStringLiteral("MemoStatus"));
    // The log covers the lower part of the status label and ends at the same height, 265. It stays
    // hidden until the details button is clicked, but collects lines from the start.
    MemoStatus->setGeometry(32, 118, 321, 147);
    MemoStatus->setReadOnly(true);
    MemoStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoStatus->hide();

    PanelBottom = new QFrame(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setGeometry(0, 283, 394, 45);
    Bevel1 = MakeLine(PanelBottom, "Bevel1", 0, 0, 394, 10);
    ButDetails = new QToolButton(PanelBottom);
    ButDetails->setObjectName(QStringLiteral("ButDetails"));
    ButDetails->setGeometry(8, 11, 81, 25);
    ButDetails->setAutoRaise(true);
    ButDetails->setText(Text(10049));
    ButDetails->hide();
    ButBack = MakeButton(PanelBottom, "ButBack", 133, 11, 67, 25);
    ButBack->setText(Text(7));
    ButBack->setEnabled(false);
    ButContinue = MakeButton(PanelBottom, "ButContinue", 211, 11, 88, 25);
    ButContinue->setText(Text(9));
    ButContinue->setDefault(true);
    ButCancel = MakeButton(PanelBottom, "ButCancel", 309, 11, 75, 25);
    ButCancel->setText(Text(2));
    // In a dialog, an auto-default button becomes the default when it gets the focus. Switching
    // that off keeps Enter on Continue unless another button is made the default.
    for (QPushButton* b : {ButBack, ButContinue, ButCancel})
        b->setAutoDefault(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    connect(Timer1, &QTimer::timeout, this, &TFrmUpdateStatus::Timer1Timer);
    connect(ButDetails, &QToolButton::clicked, this, &TFrmUpdateStatus::ButDetailsClick);
    connect(ButBack, &QPushButton::clicked, this, &TFrmUpdateStatus::ButBackClick);
    connect(ButContinue, &QPushButton::clicked, this, &TFrmUpdateStatus::ButContinueClick);
    // This is the overridden reject(), so during a run the button asks for a cancel and does not
    // close the window.
    connect(ButCancel, &QPushButton::clicked, this, &TFrmUpdateStatus::reject);
    FormCreate();
}

TFrmUpdateStatus::~TFrmUpdateStatus() = default;

void TFrmUpdateStatus::FormCreate()
{
    // The check starts once the window runs, so that it is shown while the server is asked.
    QMetaObject::invokeMethod(
        this, [this] { Start(); }, Qt::QueuedConnection);
}

void TFrmUpdateStatus::Start()
{
    Timer1->start();
    // Gives the window a chance to paint before the request to the server begins.
    QCoreApplication::processEvents();
    try {
        CheckForUpdates();
    } catch (const std::exception& e) {
        weblift::ShowMessage(QString::fromUtf8(e.what()), Text(10005));
    }
}

void TFrmUpdateStatus::Timer1Timer()
{
    // The bar shows activity, not real progress. At 20 it goes back to 0 and on to 1 in the same
    // tick, so it repeats 1 to 20.
    if (ProgressBar1->value() >= ProgressBar1->maximum())
        ProgressBar1->setValue(ProgressBar1->minimum());
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    weblift::ProcessMessages();
}

int TFrmUpdateStatus::Answer(int modalResult) const
{
    // 2 tells the caller that the library itself was replaced, however the window was closed.
    // Otherwise Accepted gives 1 and Rejected gives 0.
    if (modalResult == QDialog::Accepted)
        return m_libraryReplaced ? 2 : 1;
    if (modalResult == QDialog::Rejected)
        return m_libraryReplaced ? 2 : 0;
    return 0;
}

void TFrmUpdateStatus::ShowLibraryVersion()
{
    const QString library = platform::FindExistingPath(platform::ExtractFilePath(platform::ProgramFile())
                                                       + platform::LibraryFileName(QStringLiteral("VexoWeblift.dll")));
    tFileVersion version{0, 0, 0, 0};
    // A failed read is noted in the log and does not stop the dialog.
    if (ReadFileVersion(library, version))
        MemoStatus->appendPlainText(QStringLiteral("vexoweblift Version ") + VersionText(version));
    else
        MemoStatus->appendPlainText(QStringLiteral("vexoweblift Version 0.0.0.0 - (version read failed)"));
}

void TFrmUpdateStatus::SetWizardButtons(bool continueEnabled)
{
    ButCancel->setEnabled(true);
    ButCancel->setText(Text(2));
    ButContinue->setEnabled(continueEnabled);
    ButContinue->setText(Text(8));
    // This also wipes the result left by an earlier page. SetFinalButtons() must therefore come
    // after it when a page is to close the window.
    m_continueResult = -1;
    ButBack->setEnabled(false);
    ButBack->setText(Text(7));
}

void TFrmUpdateStatus::SetFinalButtons(bool backEnabled)
{
    ButCancel->setEnabled(false);
    ButCancel->setText(Text(2));
    ButContinue->setEnabled(true);
    ButContinue->setText(Text(9));
    // Accepted is only the preset: pages that end otherwise overwrite it after this call, and
    // would lose their value if they set it before.
    m_continueResult = QDialog::Accepted;
    ButBack->setEnabled(backEnabled);
    ButBack->setText(Text(7));
    // SetWizardButtons() does not hide the button again, so once a final page has been shown it
    // stays available, also after Back.
    ButDetails->show();
}

void TFrmUpdateStatus::SetPage(int headline, const QString& status)
{
    LabelResult->setText(Text(headline));
    LabelStatus->setText(status);
    // Only the headline goes into the log. ShowError() sets its labels itself because it logs the
    // whole status with code and detail.
    MemoStatus->appendPlainText(Text(headline));
}

void TFrmUpdateStatus::CheckForUpdates()
{
    LabelResult->setText(Text(10035));
    LabelStatus->setText(Text(10034));
    ButDetails->setText(Text(10049));
    MemoStatus->appendPlainText(Text(10035));
    SetWizardButtons(false);

    char bytes[30] = {};
    char seconds[50] = {};
    const int answer = weblift::AutoUpdateRequest(m_task, m_programKey, bytes, sizeof bytes, seconds, sizeof seconds);
    // The length is bounded by the buffer, so a text without a terminating zero is not read past
    // its end.
    m_estimatedSeconds = RoundEstimate(QByteArray(seconds, int(qstrnlen(seconds, sizeof seconds))));
    // The timer must stop before a page is shown, or it would go on moving the bar.
    Timer1->stop();
    ProgressBar1->setValue(ProgressBar1->maximum());
    if (answer == 0) {
        ShowNoUpdates();
    } else if (answer == 1) {
        ShowUpdateAvailable();
    } else {
        ShowError(answer, LibraryState().lastErrorText);
        // Cleared once shown, so that a later error does not appear with this reason.
        LibraryState().lastErrorText.clear();
        // ShowError() enables Back, which leads to the page offering an update. After a failed
        // query there is no such offer to go back to.
        ButBack->setEnabled(false);
    }
}

int TFrmUpdateStatus::RoundEstimate(const QByteArray& secondsText)
{
    qsizetype digits = 0;
    // Reads only the leading digits, so "42.7" gives 42 and a text without a leading digit gives
    // 0. Nine digits are the limit because 999999999 still fits an int, even with the 5 added
    // below.
    while (digits < secondsText.size() && digits < 9 && secondsText[digits] >= '0' && secondsText[digits] <= '9')
        ++digits;
    const int value = digits == 0 ? 0 : secondsText.left(digits).toInt();
    // Rounds to the nearest ten, halves upwards: 14 gives 19 * 0.1, cut to 1, so 10; 15 gives 2,
    // so 20. Values below 5 become 0.
    return int((value + 5) * 0.1) * 10;
}

QString TFrmUpdateStatus::EstimateText(int e)
{
    // The bounds are inclusive: 10 still gets the fixed text, 60 is shown as a plain 60, and 3600
    // as 60 without a remainder. A value of 90 is split into 1 and 30. RoundEstimate() does not
    // return a negative value, so the empty text is only for other callers.
    if (e < 0)
        return QString();
    if (e <= 10)
        return Text(10015) + Text(10018);
    if (e <= 60)
        return Text(10015) + u' ' + QString::number(e) + Text(10016);
    if (e <= 3600) {
        QString text = Text(10015) + u' ' + QString::number(e / 60) + Text(10017);
        if (e % 60 != 0)
            text += u' ' + QString::number(e % 60) + Text(10016);
        return text;
    }
    return Text(10015) + Text(10046);
}

void TFrmUpdateStatus::ShowNoUpdates()
{
    ProgressBar1->hide();
    SetPage(10009, Text(10010));
    // Nothing is left to do, so the preset result stands and Continue closes the window with
    // Accepted.
    SetFinalButtons(false);
    m_continueAction = ContinueAction::None;
}

void TFrmUpdateStatus::ShowUpdateAvailable()
{
    ProgressBar1->hide();
    SetPage(10014, Text(10013) + QStringLiteral("\n\n") + EstimateText(m_estimatedSeconds));
    // The stored result becomes -1 here. Continue then starts the run, and its click handler
    // returns without closing the window.
    SetWizardButtons(true);
    m_continueAction = ContinueAction::RunUpdate;
}

void TFrmUpdateStatus::ShowError(int code, const QString& detail)
{
    ProgressBar1->hide();
    const QString status = Text(10006) + u'\n' + ResultCodeText(code) + QStringLiteral("\n\n") + detail;
    LabelResult->setText(Text(10005));
    LabelStatus->setText(status);
    MemoStatus->appendPlainText(status);
    SetFinalButtons(true);
    m_continueAction = ContinueAction::Close;
    // Must follow SetFinalButtons(), which has just stored Accepted. Continue now closes the
    // window as rejected.
    m_continueResult = QDialog::Rejected;
}

void TFrmUpdateStatus::RunUpdate()
{
    // The run can process window messages, and a second click would then start another run inside
    // the first.
    ButContinue->setEnabled(false);
    SetPage(10012, Text(10011));
    const cCodedProgramKey key(platform::FromAnsi(m_programKey));
    int answer = 0;
    QString detail;
    // From here until the run returns, reject() and closeEvent() only set the cancel flag. The
    // flag is cleared first so that an earlier cancel does not end this run.
    m_running = true;
    m_cancelRequested = false;
    try {
        cVEXOProgUpdate run(this, m_callerWindow, platform::ToAnsi(key.GetProgramName()), platform::ToAnsi(key.GetYear()));
        answer = run.Run();
        detail = run.GetDetailText();
        // The file and the arguments are copied out because the run object ends with this block,
        // while the updater is started only at the next click.
        m_paramFile = run.GetParamFile();
        m_updaterArguments = run.GetUpdaterArguments();
    } catch (...) {
        // If the running flag stayed set after an exception, the window could no longer be closed
        // by any button or by its close box.
        m_running = false;
        ButContinue->setEnabled(true);
        throw;
    }
    m_running = false;
    ButContinue->setEnabled(true);
    if (m_cancelRequested) {
        // The run has removed what it fetched; the user asked for the window to go.
        QDialog::reject();
        return;
    }
    if (answer == 0) {
        ProgressBar1->hide();
        SetPage(10003, Text(10002));
        SetFinalButtons(false);
        // The preset Accepted is kept: once the updater has started, the click handler closes the
        // window with it and the caller gets 1.
        m_continueAction = ContinueAction::StartUpdater;
    } else if (answer == 1 || answer == 2) {
        // With Rejected stored below, answer 1 makes the dialog return 0 and answer 2 makes it
        // return 2, since the flag outweighs the modal result.
        m_libraryReplaced = answer == 2;
        ProgressBar1->hide();
        SetPage(10041, Text(10040));
        SetFinalButtons(false);
        m_continueAction = ContinueAction::Close;
        m_continueResult = QDialog::Rejected;
        // The update itself has succeeded by now, so a failed record only adds a log line naming
        // the settings file. The fixed name serves when no such file is open.
        if (!weblift::RecordAutoUpdate(key.GetProgramName(), key.GetYear())) {
            cMainTXInitFile main;
            const QString file = main.GetIni() ? main.GetIni()->FileName() : QStringLiteral("TXINIT.INI");
            MemoStatus->appendPlainText(Text(10021) + file);
        }
    } else {
        ShowError(answer, detail);
    }
}

bool TFrmUpdateStatus::StartUpdaterProgram()
{
    const QString updater = cVEXOProgUpdate::GetUpdaterPath();
    // The tests run from left to right, so the updater is not started without an existing
    // parameter file.
    if (!m_paramFile.isEmpty() && QFileInfo::exists(m_paramFile) && StartProgram(updater, m_updaterArguments)) {
        // From here on the updater owns the parameter file and the downloads.
        m_paramFile.clear();
        return true;
    }
    AbandonHandOver(m_paramFile);
    m_paramFile.clear();
    // Without its updater the hand-over is lost: the downloads are of no use to anyone.
    ShowError(-4, updater);
    return false;
}

void TFrmUpdateStatus::CloseWindow()
{
    // Takes the same way as the close box, so during a run it only requests a cancel.
    close();
}

void TFrmUpdateStatus::ButContinueClick()
{
    try {
        switch (m_continueAction) {
        // Returns without looking at the stored result: the run has just set up its own page, and
        // its result belongs to the next click.
        case ContinueAction::RunUpdate: RunUpdate(); return;
        case ContinueAction::StartUpdater:
            if (!StartUpdaterProgram())
                return;
            break;
        case ContinueAction::Close:
        case ContinueAction::None: break;
        }
    } catch (const std::exception& e) {
        weblift::ShowMessage(QString::fromUtf8(e.what()), Text(10005));
        return;
    }
    // Both Rejected (0) and Accepted (1) pass this test; only -1 keeps the window open.
    if (m_continueResult >= 0)
        done(m_continueResult);
}

void TFrmUpdateStatus::ButBackClick()
{
    // Nothing is asked of the server again: the page is rebuilt from the estimate kept since the
    // first check.
    ShowUpdateAvailable();
}

void TFrmUpdateStatus::ButDetailsClick()
{
    MemoStatus->setVisible(!MemoStatus->isVisible());
}

void TFrmUpdateStatus::ShowListProgress(const cFileInfoLst& list, int index, ListKind kind)
{
    // Index 0 opens a new list: the bar, hidden by the earlier pages, comes back and its maximum
    // becomes the number of entries. A caller that begins at a later index would keep the old
    // maximum.
    if (index == 0) {
        LabelResult->setText(Text(10012));
        LabelStatus->setText(Text(10011));
        ProgressBar1->show();
        ProgressBar1->setMaximum(list.Count());
        if (kind == ListKind::Files) {
            MemoStatus->appendPlainText(QString::number(list.Count()) + Text(10047));
            MemoStatus->appendPlainText(Text(10059));
        } else if (kind == ListKind::Setups) {
            MemoStatus->appendPlainText(QString::number(list.Count()) + Text(10048));
            MemoStatus->appendPlainText(Text(10060));
        } else if (list.Count() > 0) {
            MemoStatus->appendPlainText(QStringLiteral("* ") + list[0].GetTargetPath());
        }
    } else if (kind == ListKind::DownloadStep && index < list.Count()) {
        MemoStatus->appendPlainText(QStringLiteral("* ") + list[index].GetTargetPath());
    }
    ProgressBar1->setValue(index);
}

void TFrmUpdateStatus::AddStatusLine(const QByteArray& text)
{
    MemoStatus->appendPlainText(platform::FromAnsi(text));
}

void TFrmUpdateStatus::reject()
{
    // The run keeps the window until it returns, so that it removes what it fetched: during the
    // run a cancel stops its download, and the window closes once the run is back.
    if (m_running)
        m_cancelRequested = true;
    else
        QDialog::reject();
}

void TFrmUpdateStatus::done(int result)
{
    // Every result passes through here, so a file still held is abandoned before the dialog ends.
    // After a successful start of the updater the path is already empty.
    AbandonHandOver(m_paramFile);
    m_paramFile.clear();
    QDialog::done(result);
}

void TFrmUpdateStatus::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        m_cancelRequested = true;
        // Ignoring the event keeps the window alive, which the run still uses for its progress and
        // log lines.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
