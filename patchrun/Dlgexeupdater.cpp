/*
 * Builds the updater's window, runs the update from it and shows how it ended. The constructor
 * lays out all panels, most of them hidden, and queues RunUpdate, which sets up the log, lets the
 * engine work and then picks one of three endings: a restart offer, a countdown that closes the
 * window, or an error display that stays open. The two bottom buttons serve each of these endings,
 * and m_rebootOffered decides what a click on them does.
 */
#include "patchrun/Dlgexeupdater.h"

#include "patchrun/ClsPatchrunTexts.h"
#include "patchrun/Clsloglistview.h"
#include "patchrun/Clslogobjlist.h"
#include "platform/IniFile.h"
#include "platform/System.h"
#include "shared/process/Clsprocesswork.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel* Picture(QWidget* parent, const char* name, QStyle::StandardPixmap which, int size)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(parent->style()->standardIcon(which).pixmap(size, size));
    // An icon may deliver a smaller pixmap than asked for; the fixed size keeps the layout the
    // same in that case.
    label->setFixedSize(size, size);
    return label;
}

QFont Bold13()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

} // namespace

cUpdaterUi TFrmExeUpdateMain::DefaultUi()
{
    cUpdaterUi ui;
    ui.ask = [](const QString& text, const QString& caption) {
        // Retry is the default button, and an answer that is neither Retry nor Ignore counts as
        // Abort.
        const auto answer = QMessageBox::warning(QApplication::activeWindow(), caption, text,
                                                 QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                                                 QMessageBox::Retry);
        return answer == QMessageBox::Retry  ? cUpdaterUi::eChoice::Retry
             : answer == QMessageBox::Ignore ? cUpdaterUi::eChoice::Ignore
                                             : cUpdaterUi::eChoice::Abort;
    };
    ui.show = [](const QString& text) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("VEXO Update"), text);
    };
    ui.processMessages = [] { QCoreApplication::processEvents(); };
    return ui;
}

QString TFrmExeUpdateMain::SupportPhone()
{
    const QString path = platform::ProgramFolder() + QStringLiteral("Patchrun.ini");
    // The built-in number serves both when the ini file is absent and when it lacks the entry.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("+41 44 000 00 00");
    return platform::IniFile::Shared(path)->ReadString(QStringLiteral("Support"), QStringLiteral("Phone"),
                                                       QStringLiteral("+41 44 000 00 00"));
}

TFrmExeUpdateMain::TFrmExeUpdateMain(const QStringList& arguments, cUpdaterUi ui, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments), m_ui(std::move(ui))
{
    setObjectName(QStringLiteral("FrmExeUpdateMain"));
    setWindowTitle(QStringLiteral("VEXO Update"));
    setWindowFlag(Qt::Tool, false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(622, 252);
    setMinimumWidth(250);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The column stacks warning strip, shared area and button strip. Hidden widgets take no room
    // in a layout, so showing or hiding a panel is enough to rearrange the window.
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelTopWarner = new QFrame(client);
    PanelTopWarner->setObjectName(QStringLiteral("PanelTopWarner"));
    PanelTopWarner->setFixedHeight(53);
    {
        auto* row = new QHBoxLayout(PanelTopWarner);
        row->setContentsMargins(8, 3, 8, 2);
        Image1 = Picture(PanelTopWarner, "Image1", QStyle::SP_MessageBoxCritical, 48);
        row->addWidget(Image1);
        auto* lines = new QVBoxLayout;
        LabelWarn1 = new QLabel(PanelTopWarner);
        LabelWarn1->setObjectName(QStringLiteral("LabelWarn1"));
        LabelWarn1->setFont(Bold13());
        LabelWarn2 = new QLabel(PanelTopWarner);
        LabelWarn2->setObjectName(QStringLiteral("LabelWarn2"));
        LabelWarn2->setFont(Bold13());
        LabelWarn2->setStyleSheet(QStringLiteral("color: red"));
        lines->addWidget(LabelWarn1);
        lines->addWidget(LabelWarn2);
        row->addLayout(lines, 1);
    }
    PanelTopWarner->hide();
    column->addWidget(PanelTopWarner);

    // The picture, the restart message and the log share the client area.
    auto* area = new QVBoxLayout;
    ImageVEXO = new QLabel(client);
    ImageVEXO->setObjectName(QStringLiteral("ImageVEXO"));
    ImageVEXO->setAlignment(Qt::AlignCenter);
    ImageVEXO->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(96, 96));
    area->addWidget(ImageVEXO, 1);

    PanelMsg = new QFrame(client);
    PanelMsg->setObjectName(QStringLiteral("PanelMsg"));
    PanelMsg->setAutoFillBackground(true);
    PanelMsg->setBackgroundRole(QPalette::Light);
    {
        auto* row = new QHBoxLayout(PanelMsg);
        row->setContentsMargins(24, 16, 16, 16);
        ImageMsg = Picture(PanelMsg, "ImageMsg", QStyle::SP_MessageBoxInformation, 48);
        row->addWidget(ImageMsg, 0, Qt::AlignTop);
        LabelMsg = new QLabel(QStringLiteral("Warning!!!"), PanelMsg);
        LabelMsg->setObjectName(QStringLiteral("LabelMsg"));
        LabelMsg->setWordWrap(true);
        LabelMsg->setMinimumWidth(489);
        row->addWidget(LabelMsg, 1, Qt::AlignTop);
    }
    PanelMsg->hide();
    area->addWidget(PanelMsg, 1);

    LVLog = new QListWidget(client);
    LVLog->setObjectName(QStringLiteral("LVLog"));
    LVLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVLog->hide();
    area->addWidget(LVLog, 1);
    column->addLayout(area, 1);

    PanelBottom = new QFrame(client);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(41);
    {
        auto* row = new QHBoxLayout(PanelBottom);
        row->setContentsMargins(8, 8, 8, 8);
        // This caption is only a start value: SetCloseCaption overwrites it with the real count,
        // at the latest on the first timer tick.
        ButClose = new QPushButton(QStringLiteral("Schliesst in 3 Sekunden"), PanelBottom);
        ButClose->setObjectName(QStringLiteral("ButClose"));
        ButClose->setFixedSize(193, 25);
        ButDoNotClose = new QPushButton(QStringLiteral("Nicht schliessen"), PanelBottom);
        ButDoNotClose->setObjectName(QStringLiteral("ButDoNotClose"));
        ButDoNotClose->setFixedSize(193, 25);
        row->addWidget(ButClose);
        row->addStretch(1);
        row->addWidget(ButDoNotClose);
    }
    PanelBottom->hide();
    column->addWidget(PanelBottom);

    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    CloseTimer->setInterval(1000);
    connect(CloseTimer, &QTimer::timeout, this, &TFrmExeUpdateMain::CloseTimerTimer);
    // The flag is read at each click, not when connecting, so OfferReboot can change the meaning
    // of both buttons without touching the connections.
    connect(ButClose, &QPushButton::clicked, this, [this] { m_rebootOffered ? doReboot() : ButCloseClick(); });
    connect(ButDoNotClose, &QPushButton::clicked, this, [this] { m_rebootOffered ? cancelReboot() : ButDoNotCloseClick(); });

    FormCreate();
}

TFrmExeUpdateMain::~TFrmExeUpdateMain() = default;

void TFrmExeUpdateMain::FormCreate()
{
    // The run starts once the message loop has shown the window.
    QMetaObject::invokeMethod(this, &TFrmExeUpdateMain::RunUpdate, Qt::QueuedConnection);
}

void TFrmExeUpdateMain::SetCloseCaption()
{
    // The "@" in the text is the place of the remaining count.
    ButClose->setText(PatchrunText(10022).replace(u'@', QString::number(m_closeTag)));
}

void TFrmExeUpdateMain::RunUpdate()
{
    showMinimized();
    QCoreApplication::processEvents();

    // The list points to its sinks without owning them. Because file and view are declared later,
    // they would be destroyed first at the end of the method; both the normal path and the handler
    // therefore drop the list by hand before that.
    auto list = std::make_unique<cLogObjList>();
    std::unique_ptr<cLogFile> file;
    std::unique_ptr<cLogListView> view;
    try {
        file = std::make_unique<cLogFile>();
        view = std::make_unique<cLogListView>(LVLog);
        list->Add(file.get());
        list->Add(view.get());
        // Must follow both Add calls, since the threshold reaches only sinks already in the list.
        list->SetLevel(2);
        cExeUpdater::RecoverEarlierRun(list.get());
        bool success;
        {
            // A copy is handed on because m_ui is needed again, by the handler below and by
            // doReboot.
            cUpdaterUi ui = m_ui;
            auto engine = std::make_unique<cExeUpdater>(list.get(), m_arguments, ui);
            if (cExeUpdater::IsDebugMode()) {
                ShowLog();
                // Only sets the start of the countdown; the timer itself starts after a successful
                // run without a pending restart.
                m_closeTag = 25;
                SetCloseCaption();
            }
            // Only the result 3 means that a restart is pending, and the engine has to be told
            // while it still exists.
            m_rebootPending = engine->WaitForCaller() == 3;
            if (m_rebootPending)
                engine->SetRebootDelayed();
            // The engine was given the bare list pointer, so it goes before the list. The state is
            // read after that, so that a line logged during its destruction still counts; state 2
            // means failure.
            engine.reset();
            success = list->GetState() != 2;
        }
        list->Remove(file.get());
        list->Remove(view.get());
        list.reset();
        PanelBottom->show();
        // A pending restart takes precedence over the other endings; a failure is then passed
        // along, so that the offer also shows the warning and the log.
        if (m_rebootPending)
            OfferReboot(!success);
        else if (success)
            StartCloseTimer();
        else
            ShowFatalError();
    } catch (const std::exception& e) {
        // The window stays as it is; the user closes it after reading the message.
        list.reset();
        // Set before the message because a modal box returns only when the user closes it; the run
        // already counts as finished meanwhile.
        m_runFinished = true;
        if (m_ui.show)
            m_ui.show(QString::fromUtf8(e.what()));
        return;
    }
    m_runFinished = true;
}

void TFrmExeUpdateMain::CloseTimerTimer()
{
    // The count is tested before it is lowered, so zero is still displayed for one interval. From
    // 25, the 25th tick shows 0 and the 26th closes the window, about 26 seconds after the start.
    if (m_closeTag < 1) {
        CloseTimer->stop();
        close();
        return;
    }
    --m_closeTag;
    SetCloseCaption();
}

void TFrmExeUpdateMain::ButCloseClick()
{
    close();
}

void TFrmExeUpdateMain::ButDoNotCloseClick()
{
    // ShowFatalError also comes here with the timer not running; stopping it then has no effect.
    // With the countdown gone, only the left button remains.
    CloseTimer->stop();
    ButClose->setText(PatchrunText(10));
    ButDoNotClose->hide();
}

void TFrmExeUpdateMain::doReboot()
{
    QString error;
    // The restart must stay the first operand: the other way round, an empty m_ui.show would
    // prevent it from being requested at all. After a failure the window stays open, so the user
    // can try again or cancel.
    if (!RebootComputer(&error) && m_ui.show)
        m_ui.show(PatchrunText(10080) + error);
}

void TFrmExeUpdateMain::cancelReboot()
{
    close();
}

void TFrmExeUpdateMain::ShowLog()
{
    ImageVEXO->hide();
    LVLog->show();
    // In debug mode this runs before the update has ended, so the button strip appears earlier
    // than RunUpdate would show it.
    PanelBottom->show();
    RestoreAndFocus();
}

void TFrmExeUpdateMain::RestoreAndFocus()
{
    // Undoes the showMinimized from the start of RunUpdate. The closing processEvents lets the
    // window paint before the caller goes on, which in debug mode means waiting in the engine.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    showNormal();
    raise();
    activateWindow();
    setFocus();
    QCoreApplication::processEvents();
}

void TFrmExeUpdateMain::StartCloseTimer()
{
    // The window is not restored here: outside debug mode a successful run counts down minimized
    // unless the user opens it.
    CloseTimer->start();
}

void TFrmExeUpdateMain::ShowFatalError()
{
    ShowLog();
    PanelTopWarner->show();
    LabelWarn1->setText(PatchrunText(10072));
    LabelWarn2->setText(PatchrunText(10028).replace(u'@', SupportPhone()));
    // Used for its effect, not as a click: the window must not close by itself, so that the user
    // can read the log and the support number.
    ButDoNotCloseClick();
}

void TFrmExeUpdateMain::OfferReboot(bool error)
{
    // The texts are set in either case but are visible only with an error. Without one the log is
    // hidden too, even if debug mode had opened it.
    PanelTopWarner->setVisible(error);
    LabelWarn1->setText(PatchrunText(10072));
    LabelWarn2->setText(PatchrunText(10028).replace(u'@', SupportPhone()));
    LVLog->setVisible(error);
    ImageVEXO->hide();
    PanelMsg->show();
    LabelMsg->setText(PatchrunText(10020) + QStringLiteral("\r\n\r\n") + PatchrunText(10021));
    ButClose->setText(PatchrunText(10017));
    ButDoNotClose->setText(PatchrunText(10018));
    ButDoNotClose->show();
    setWindowTitle(PatchrunText(10019));
    // From here on the left button restarts the computer and the right one closes the window
    // without a restart. No countdown runs, so the offer waits for an answer.
    m_rebootOffered = true;
    // Changing a window flag makes Qt hide the window, so RestoreAndFocus has to come afterwards
    // to show it again.
    setWindowFlag(Qt::Tool, true);
    RestoreAndFocus();
}
