// The main window's project opening, the question whether to save, closing and freeing what it
// owns, its help object and the small dialogs it opens.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/print/help/ClsHTMLHelp.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/DlgObjList.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>

QString ProjectFromCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return QString();
    QString name = arguments.first();
    name.remove(QLatin1Char('"'));
    if (name.compare(QLatin1String("/admin"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("/fieldstaff"), Qt::CaseInsensitive) == 0)
        return QString();
    return name;
}

void TFrmMain::OpenProjectFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    if (!QFileInfo(fileName).isFile()) {
        ShowErrorByIdParam(1040, fileName);
        return;
    }
    bool loaded = false;
    try {
        loaded = Project.Load(fileName);
    } catch (const eHKProgError& error) {
        // Text 1046 below names the file; one message for one failed open.
        error.MarkHandled();
        loaded = false;
    }
    if (!loaded) {
        ShowErrorByIdParam(1046, fileName);
        return;
    }
    ProjectChanged = false;
    UpdateCaption();
    FrameObjRecListe->refresh(true);
    ShowProject();
}

bool TFrmMain::AskSaveChanges()
{
    if (!ProjectChanged)
        return true;
    switch (AskQuestionById(1004, true)) {
    case iMessageDisplay::Cancel:
        return false;
    case iMessageDisplay::Yes:
        ActionSave->trigger();
        return true;
    default:
        return true;
    }
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    bool mayClose = true;
    GuardedCall([&] { mayClose = AskSaveChanges(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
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
    case 1:
        GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_d.chm"));
        break;
    case 2:
        GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_f.chm"));
        break;
    case 3:
        GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_i.chm"));
        break;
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
        GetHTMLHelp()->ShowHelp(this);
    return true;
}

void TFrmMain::UpdateCaption()
{
    const QString name = Project.GetShortFileName();
    setWindowTitle(name.isEmpty() ? MainCaption : MainCaption + QStringLiteral(" - ") + name);
}

void TFrmMain::ActionHelpExecute()
{
    GetHTMLHelp()->ShowHelp(this);
}

void TFrmMain::ActionHelpIdxExecute()
{
    GetHTMLHelp()->ShowHelp(this);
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

void TFrmMain::ConnectProjectActions()
{
}
