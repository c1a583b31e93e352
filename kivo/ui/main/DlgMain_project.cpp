// The main window's project actions (new, open, save, save as, close, delete, project data,
// conditions, print), the question whether to save, closing and freeing what it owns, the window
// caption, its help object, the terms document and the small dialogs it opens.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/project/evaluation/ClsTemperatureEval.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/DlgObjList.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace {

// The open dialog's filter when the language file names none. File names are case-sensitive
// here: the patterns name both cases, so that "Schule.KIVO" and "schule.kivo" are offered alike.
const QString kOpenFilter = QStringLiteral("Objektdateien (*.kivo,*.xml)|*.XML;*.KIVO;*.xml;*.kivo|Alle Dateien (*.*)|*.*");

// Calls its function each time the watched window loses the activation (the form's OnDeactivate).
class cDeactivationWatch : public QObject {
public:
    cDeactivationWatch(QObject* watched, std::function<void()> deactivated)
        : QObject(watched), m_deactivated(std::move(deactivated))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::WindowDeactivate)
            GuardedCall(m_deactivated);
        return false;
    }

private:
    std::function<void()> m_deactivated;
};

// Runs its function in place of the watched action when the action's short cut is pressed; a
// click in the menu still triggers the action.
class cShortcutWatch : public QObject {
public:
    cShortcutWatch(QAction* watched, std::function<void()> pressed) : QObject(watched), m_pressed(std::move(pressed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::Shortcut)
            return false;
        GuardedCall(m_pressed);
        return true;
    }

private:
    std::function<void()> m_pressed;
};

// While installed, keeps what the project reader would show, for the open to say after the load;
// questions go to the user at once.
class cCollectReaderMessages : public cKIVOErrorHandlerNoMsg {
public:
    cCollectReaderMessages() : m_previous(cKIVOErrorHandler::GetInstance()->Target())
    {
        cKIVOErrorHandler::GetInstance()->SetTarget(this);
    }
    ~cCollectReaderMessages() override { Stop(); }
    cCollectReaderMessages(const cCollectReaderMessages&) = delete;
    cCollectReaderMessages& operator=(const cCollectReaderMessages&) = delete;

    void ShowInfo(const QString& text) override { Keep(iMessageDisplay::Kind::Information, text); }
    void ShowWarning(const QString& text) override { Keep(iMessageDisplay::Kind::Warning, text); }
    void ShowError(const QString& text) override { Keep(iMessageDisplay::Kind::Error, text); }
    void ShowMessage(const QString& text, const QString&) override { Keep(iMessageDisplay::Kind::Error, text); }
    // A question cannot wait for the end of the load: the user answers it now.
    iMessageDisplay::Answer Ask(const QString& text, bool withCancel) override
    {
        return m_previous ? m_previous->Ask(text, withCancel) : cKIVOErrorHandler::Ask(text, withCancel);
    }

    // Messages reach the screen again; what was kept stays.
    void Stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        cKIVOErrorHandler::GetInstance()->SetTarget(m_previous);
    }

    // After the load, once each: what a load that succeeded reported.
    void ShowKept() const
    {
        for (const auto& [kind, text] : kept) {
            cKIVOErrorHandler* handler = cKIVOErrorHandler::GetInstance();
            if (kind == iMessageDisplay::Kind::Information)
                handler->ShowInfo(text);
            else if (kind == iMessageDisplay::Kind::Warning)
                handler->ShowWarning(text);
            else
                handler->ShowError(text);
        }
    }

    QList<std::pair<iMessageDisplay::Kind, QString>> kept;

private:
    void Keep(iMessageDisplay::Kind kind, const QString& text)
    {
        const std::pair<iMessageDisplay::Kind, QString> message(kind, text);
        if (!kept.contains(message))
            kept << message;
    }

    cKIVOErrorHandler* m_previous;
    bool m_stopped = false;
};

// What the reader said of a file it could not read, in the dialog language: its own texts name
// the place of the fault ("<file>: <what> (line 3, column 7)"), of which the line and column are
// kept; the wording of the XML library is no help to the user.
QString ReadFailureDetail(const QString& said, const QString& path)
{
    static const QRegularExpression place(QStringLiteral("\\(line (\\d+), column (\\d+)\\)$"));
    const QRegularExpressionMatch match = place.match(said);
    if (said.startsWith(path + QStringLiteral(": ")) && match.hasMatch())
        return GetTextById(textid::PlaceLineColumn)
            .replace(QStringLiteral("@1"), match.captured(1))
            .replace(QStringLiteral("@2"), match.captured(2));
    // The reader says it in the dialog language already: the file, then where it breaks off.
    if (said.startsWith(path + u' '))
        return said;
    return QString();
}

// The help context of the widget with the focus: a dialog's own, else its pane's or window's.
int HelpContextOfFocus(QObject* focus)
{
    if (focus && focus->isWidgetType())
        if (auto* form = qobject_cast<TUrForm*>(static_cast<QWidget*>(focus)->window()); form && form->GetHelpContext() > 0)
            return form->GetHelpContext();
    return cHTMLHelp::HelpContextOf(focus);
}

} // namespace

bool TFrmMain::OpenProjectFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    if (!QFileInfo(fileName).isFile()) {
        ShowErrorByIdParam(textid::FileMissing, fileName);
        return false;
    }
    // The full path: deleting the project file later must find it whatever the current folder.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    bool loaded = false;
    QStringList details;
    cCollectReaderMessages collect;
    {
        // The reader's own texts name no title and may be English; the user gets them after the
        // load, in the dialog language: on a failure one message with the place of the fault, on
        // success what the load reported, once the window shows the project.
        struct cStop {
            cCollectReaderMessages& collect;
            ~cStop() { collect.Stop(); }
        } stop{collect};
        try {
            loaded = Project.Load(path);
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            loaded = false;
            // A value the reader could not take is named with its element and line.
            const QString unreadableAt = GetTextById(textid::UnknownFileFormat).section(QStringLiteral("@1"), 0, 0);
            if (error.Code() == textid::FileNotRead && error.UserText().startsWith(path) && !unreadableAt.isEmpty()
                && error.UserText().contains(unreadableAt))
                details << error.UserText();
        } catch (...) {
            MarkCurrentErrorHandled();
            loaded = false;
        }
    }
    if (!loaded) {
        QString text = ExpandTextMacros(GetTextById(textid::UnreadableProject)).replace(QStringLiteral("@1"), fileName);
        for (const auto& [kind, said] : collect.kept)
            if (const QString detail = ReadFailureDetail(said, path); !detail.isEmpty())
                details << detail;
        for (const QString& detail : details)
            text += QLatin1Char('\n') + detail;
        ShowErrorText(text);
        return false;
    }
    UpdateCaption();
    ShowProject();
    collect.ShowKept();
    return true;
}

bool TFrmMain::AskSaveChanges()
{
    if (!Project.IsChanged())
        return true;
    switch (AskQuestionById(textid::AskSaveChanges, true)) {
    case iMessageDisplay::Cancel: return false;
    case iMessageDisplay::Yes:
        // A save that failed or a name that was not chosen keeps the project (and the window).
        return SaveProjectChanges();
    default: return true;
    }
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    GuardedCall([&] {
        TakeOpenEdit();
        mayClose = AskSaveChanges();
    });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TFrmMain::TakeOpenEdit()
{
    if (FrameObjRecListe)
        FrameObjRecListe->GridProject->EndEdit();
}

void TFrmMain::ActionExitExecute()
{
    close();
}

void TFrmMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    delete m_deactivationWatch;
    m_deactivationWatch = nullptr;
    if (m_created && !m_reduced)
        GuardedCall([this] { SaveState(); });
    m_registration.reset();
    Database.reset();
    HTMLHelp.reset();
    TranslateExclusions.clear();
    HintServer.reset();
}

cHTMLHelp* TFrmMain::GetHTMLHelp()
{
    if (!HTMLHelp) {
        HTMLHelp = std::make_unique<cHTMLHelp>();
        HTMLHelp->setMode(2);
    }
    return HTMLHelp.get();
}

void TFrmMain::SetHelpFile()
{
    switch (cDialogSprache().GetValue()) {
    case 1: GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_d.chm")); break;
    case 2: GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_f.chm")); break;
    case 3: GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_i.chm")); break;
    default:
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("language not yet supported"),
                                                      QStringLiteral("fatal error"));
        break;
    }
}

bool TFrmMain::FormHelp(int command, int data, bool& callHelp)
{
    callHelp = false;
    if (command == 3)
        return true;
    if (!GetHTMLHelp()->ShowHelpContext(this, quint16(data)))
        ShowHelpContents();
    return true;
}

void TFrmMain::ShowHelpContents()
{
    // Without a help folder nothing opens: the user hears why rather than nothing.
    if (!GetHTMLHelp()->ShowHelp(this))
        ShowErrorByIdParam(textid::HelpMissing, GetHTMLHelp()->HelpFile());
}

void TFrmMain::InstallHelpEvent()
{
    GetHTMLHelp()->HookApplicationHelp(&HelpContextOfFocus);
}

void TFrmMain::ConnectHelp()
{
    setProperty(cHTMLHelp::HelpContextProperty, 3);
    PanelGrundlagen->setProperty(cHTMLHelp::HelpContextProperty, 10);
    PanelResults->setProperty(cHTMLHelp::HelpContextProperty, 13);
    PanelBottom->setProperty(cHTMLHelp::HelpContextProperty, 14);
    // F1 asks for the page of the pane the user works in; the menu's "Inhalt..." for the contents.
    new cShortcutWatch(ActionHelp, [this] {
        bool callHelp = true;
        FormHelp(1, HelpContextOfFocus(QApplication::focusWidget() ? QApplication::focusWidget() : this), callHelp);
    });
}

void TFrmMain::UpdateCaption()
{
    GBArticleRecList->setTitle(GetTranslator()->GetText(objectName(), GBArticleRecList->objectName(), true));
    const QString name = Project.GetShortFileName();
    setWindowTitle(name.isEmpty() ? MainCaption : MainCaption + QStringLiteral(" - [") + name + QLatin1Char(']'));
    const QString caption = Project.GetCaption();
    if (!caption.isEmpty()) {
        GBArticleRecList->setTitle(GBArticleRecList->title() + QStringLiteral(": [") + caption + QLatin1Char(']'));
        // Only the title turns bold: a group box hands its font on to the grid and the bar in it.
        for (QWidget* child : GBArticleRecList->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QFont own = child->font();
            own.setBold(own.bold());
            child->setFont(own);
        }
        QFont font = GBArticleRecList->font();
        font.setBold(true);
        GBArticleRecList->setFont(font);
    }
    UpdateControls();
    FrameObjRecListe->refresh(true);
}

void TFrmMain::ActionHelpExecute()
{
    ShowHelpContents();
}

void TFrmMain::ActionHelpIdxExecute()
{
    ShowHelpContents();
}

void TFrmMain::ActionCheckForUpdateExecute()
{
    CheckForUpdate(true, true, quintptr(winId()));
}

void TFrmMain::ActionShowInfoDlgExecute()
{
    cHKProgOptions options;
    TFrmInfo::Execute(this, options.GetUser(), GetHTMLHelp());
}

void TFrmMain::ActionObjListExecute()
{
    QString fileName = Project.GetFileName();
    const int answer = TFrmObjList::Execute(this, fileName, GetHTMLHelp());
    if (answer == -1) {
        ActionNew->trigger();
    } else if (answer == 1 && AskSaveChanges()) {
        OpenProjectFile(fileName);
    }
}

void TFrmMain::ActionNewExecute()
{
    if (!AskSaveChanges())
        return;
    Project.Clear();
    Project = cKIVOProject();
    Project.ResetDeliveryCond();
    cHKProgOptions options;
    TFrmPrjData::Execute(this, &Project, &options, GetHTMLHelp(), true, false);
    UpdateCaption();
}

void TFrmMain::ActionOpenExecute()
{
    if (!AskSaveChanges())
        return;
    cHKProgOptions options;
    cFileDialogRequest request;
    request.owner = this;
    request.folder = options.GetProjectPath();
    request.proposal = OpenDialogXMLFileName;
    request.filter = GetTranslator()->GetText(objectName(), QStringLiteral("OpenDialogXML"), false);
    if (request.filter.isEmpty())
        request.filter = kOpenFilter;
    const QString chosen = ChooseFile(request);
    if (chosen.isEmpty())
        return;
    OpenDialogXMLFileName = chosen;
    // A file that could not be read leaves the open project, and its temperatures, as they were.
    if (!OpenProjectFile(chosen))
        return;

    cTempInfo heating(*options.GetTempInfoHeating());
    if (cTemperatureEval().EvalHeating(Project, heating))
        FrameTempHeat->setTempInfo(heating);
    else
        ShowWarningById(textid::MixedHeatingTemperatures);
    cTempInfo cooling(*options.GetTempInfoCooling());
    cooling.SetCooling(true);
    if (cTemperatureEval().EvalCooling(Project, cooling))
        FrameTempCool->setTempInfo(cooling);
}

bool TFrmMain::SaveProjectChanges()
{
    try {
        if (Project.HasFileName()) {
            Project.Save();
            return true;
        }
        ActionSaveAsExecute();
        return !Project.IsChanged() && Project.HasFileName();
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

void TFrmMain::ActionSaveExecute()
{
    SaveProjectChanges();
}

void TFrmMain::ActionSaveAsExecute()
{
    // A cancelled choice leaves the changes unsaved; a save notes them, so closing asks nothing.
    Project.SaveAs(this);
    UpdateCaption();
}

void TFrmMain::ActionCloseProjectExecute()
{
    if (!AskSaveChanges())
        return;
    Project.Clear();
    Project = cKIVOProject();
    UpdateCaption();
}

void TFrmMain::ActionDeleteProjectExecute()
{
    if (!Project.HasFileName()) {
        ShowErrorById(textid::ProjectNotSaved);
        return;
    }
    if (AskQuestionById(textid::AskDeleteProjectFile, false) != iMessageDisplay::Yes)
        return;
    // The file goes first: when it cannot (a read-only medium), the project stays open with
    // its unsaved changes, since closing it first would throw them away for nothing.
    const QString file = Project.GetFileName();
    if (!QFile::remove(file)) {
        // The file is still there: the user must not believe it gone.
        ShowErrorByIdParam(textid::ProjectFileNotDeleted, QDir::toNativeSeparators(file));
        return;
    }
    Project.MarkUnchanged();
    ActionCloseProjectExecute();
    OpenDialogXMLFileName.clear();
}

void TFrmMain::ActionPropertiesExecute()
{
    cHKProgOptions options;
    TFrmPrjData::Execute(this, &Project, &options, GetHTMLHelp(), false, false);
}

void TFrmMain::ActionConditionsExecute()
{
    if (!TFrmRabatte::Execute(this, &Project, GetHTMLHelp()))
        return;
    FrameObjRecListe->refresh(false);
}

void TFrmMain::ActionPrintExecute()
{
    cHKProgDesigner::GetInstance()->RemoveAllControls();
    cHKProgOptions options;
    // A print changes the project only where it hands out a quote number or takes offer terms;
    // the mail step's save leaves nothing unsaved.
    TFrmPrint::Execute(this, &Project, &options, GetHTMLHelp());
    UpdateCaption();
}

void TFrmMain::ActionShowAGBExecute()
{
    // The desktop opens the document by its own handler, the path one argument; no shell reads it.
    const QString document = TFrmInfo::TermsDocument();
    if (!document.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(document));
}

void TFrmMain::ActionViewIconsExecute()
{
    const bool icons = ActionViewIcons->isChecked();
    for (QAction* action : MainActionList)
        action->setIconVisibleInMenu(icons);
}

void TFrmMain::FormDeactivate()
{
    cHKProgDesigner::GetInstance()->RemoveAllControls();
    // Qt tells the window that becomes active before this one: a dialog opened over the window
    // has just lost its Enter and Escape buttons here, so its look is laid on afresh.
    if (auto* active = qobject_cast<TUrForm*>(QApplication::activeWindow()); active && active != window()) {
        active->ApplyProgramLook(false);
        active->ApplyProgramLook(true);
    }
}

void TFrmMain::ConnectProjectActions()
{
    auto on = [this](QAction* action, void (TFrmMain::*handler)()) {
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    };
    on(ActionNew, &TFrmMain::ActionNewExecute);
    on(ActionOpen, &TFrmMain::ActionOpenExecute);
    on(ActionSave, &TFrmMain::ActionSaveExecute);
    on(ActionSaveAs, &TFrmMain::ActionSaveAsExecute);
    on(ActionCloseProject, &TFrmMain::ActionCloseProjectExecute);
    on(ActionDeleteProject, &TFrmMain::ActionDeleteProjectExecute);
    on(ActionProperties, &TFrmMain::ActionPropertiesExecute);
    on(ActionConditions, &TFrmMain::ActionConditionsExecute);
    on(ActionPrint, &TFrmMain::ActionPrintExecute);
    on(ActionShowAGB, &TFrmMain::ActionShowAGBExecute);
    ActionViewIcons->setCheckable(true);
    on(ActionViewIcons, &TFrmMain::ActionViewIconsExecute);
    ActionViewIconsExecute();
    m_deactivationWatch = new cDeactivationWatch(this, [this] { FormDeactivate(); });
    ConnectHelp();
}
