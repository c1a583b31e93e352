#include "kivo/print/bindings/Clsupdatecheck.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/print/bindings/OutsideLibrary.h"
#include "platform/Ansi.h"
#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsDownloadFolder.h"
#include "shared/ClsTXInitFile.h"
#include "weblift/include/VexoWeblift.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QLocale>

namespace {

constexpr char kProgramKey[] = "kivo";
constexpr int kBufferSize = 255;

// Checks started from a dialog have no main window at hand; the updater needs it to end this
// program, not every program of its name.
quintptr g_mainWindow = 0;

void KnowMainWindow(quintptr mainWindow)
{
    if (mainWindow != 0)
        g_mainWindow = mainWindow;
}

struct Exports {
    tInitVexoWebliftDLL init = nullptr;
    tReleaseVexoWebliftDLL release = nullptr;
    tVWLhasProgrammUpdate hasProgramUpdate = nullptr;
    tVWLgetDataUpdate getDataUpdate = nullptr;
    tVWLautoUpdateRequest autoUpdateRequest = nullptr;
    tVWLautoUpdateExecute autoUpdateExecute = nullptr;
    tVWLsetProxyData setProxyData = nullptr;

    bool Complete() const
    {
        return init && release && hasProgramUpdate && getDataUpdate && autoUpdateRequest && autoUpdateExecute && setProxyData;
    }
};

Exports Bind(const platform::DynamicLibrary& lib)
{
    Exports e;
    e.init = lib.Bind<tInitVexoWebliftDLL>("initVexoWebliftDLL");
    e.release = lib.Bind<tReleaseVexoWebliftDLL>("releaseVexoWebliftDLL");
    e.hasProgramUpdate = lib.Bind<tVWLhasProgrammUpdate>("VWLhasProgrammUpdate");
    e.getDataUpdate = lib.Bind<tVWLgetDataUpdate>("VWLgetDataUpdate");
    e.autoUpdateRequest = lib.Bind<tVWLautoUpdateRequest>("VWLautoUpdateRequest");
    e.autoUpdateExecute = lib.Bind<tVWLautoUpdateExecute>("VWLautoUpdateExecute");
    e.setProxyData = lib.Bind<tVWLsetProxyData>("VWLsetProxyData");
    return e;
}

void HandProxy(const Exports& e, int handle)
{
    using namespace kivosettings;
    if (ReadInt(UserDefinedProxy) == 0)
        return;
    const QByteArray host = platform::ToAnsi(ReadText(ProxyServer));
    const QByteArray user = platform::ToAnsi(ReadText(ProxyInfo1));
    const QByteArray password = platform::ToAnsi(DecryptPassword(ReadText(ProxyInfo2)));
    e.setProxyData(handle, host.constData(), ReadInt(ProxyPort), "", user.constData(), password.constData());
}

// What the request answered, before any window of the library was shown.
void ReportRequest(int result, bool showErrors, bool report)
{
    const bool errors = report && showErrors;
    if (result > 0 || result == -201)
        return;
    if (result == 0) {
        if (report)
            ShowInfoById(textid::NoUpdates);
    } else if (result >= -3) {
        if (errors)
            ShowErrorById(textid::UpdateCheckFailed);
    } else if (result == -4 || result == -9) {
        if (errors)
            ShowErrorById(textid::ServerDataInvalid);
    } else if (result == -11) {
        if (errors)
            ShowErrorById(textid::ProgramUpdateLocked);
    } else if (result == -15) {
        // A refused certificate is no fault of the server's data: the user or the installer can
        // act on it.
        if (errors)
            ShowErrorById(textid::UpdateCertificateRefused);
    } else if (result == -16) {
        if (errors)
            ShowErrorById(textid::UpdateServerNeedsHttps);
    }
}

// What the library's update window answered. Its pages told the user what happened (an error, the
// update done); 0 means the window was left without an update (an error page, a cancel, a
// hand-over not started), which is no "no updates".
void ReportUpdate(int result, bool showErrors, bool report)
{
    if (result == 0 && report)
        ShowInfoById(textid::UpdateNotRun);
    else if (result < 0 && report && showErrors)
        ShowErrorById(textid::UpdateCheckFailed);
}

// The update library's settings beside it name the update server; the shipped file holds a
// placeholder of a reserved name until the installation sets the real one.
bool UpdateServerIsSet()
{
    const QString library = platform::ProgramLibraryPath(QStringLiteral("VexoWeblift.dll"));
    const QString settings = QFileInfo(library).absolutePath() + QStringLiteral("/libVexoWeblift.ini");
    QString host = platform::IniFile(settings)
                       .ReadString(QStringLiteral("weblift"), QStringLiteral("updatehost"), QString())
                       .trimmed()
                       .toLower();
    host = host.section(u':', 0, 0);
    while (host.endsWith(u'.'))
        host.chop(1);
    return !host.isEmpty() && !host.endsWith(QStringLiteral(".example")) && !host.endsWith(QStringLiteral(".invalid"))
        && host != QStringLiteral("example");
}

} // namespace

bool IsUpdateCheckDue(int days)
{
    QDate last = kivosettings::ReadDate(kivosettings::LastUpdateCheck).date();
    if (!last.isValid())
        last = kivosettings::ZeroDate().date();
    return QDate::currentDate() > last.addDays(days);
}

quintptr UpdateCheckMainWindow()
{
    return g_mainWindow;
}

void CheckForUpdate(bool showErrors, bool report, quintptr mainWindow)
{
    KnowMainWindow(mainWindow);
    mainWindow = g_mainWindow;
    platform::DynamicLibrary lib;
    Exports e;
    if (lib.Load(platform::ProgramLibraryPath(QStringLiteral("VexoWeblift.dll"))))
        e = Bind(lib);
    if (!e.Complete()) {
        if (report)
            ShowInfoById(textid::UpdateCheckFailed);
        return;
    }
    if (!UpdateServerIsSet()) {
        if (report)
            ShowInfoById(textid::NoUpdateServer);
        return;
    }
    const QByteArray access = OutsideLibraryAccess(QStringLiteral("vexoweblift"));
    const int handle = e.init(access.constData());
    if (handle < 1) {
        if (showErrors)
            ShowErrorById(textid::UpdateCheckFailed);
        return;
    }
    kivosettings::WriteDate(kivosettings::LastUpdateCheck, QDateTime(QDate::currentDate(), QTime(0, 0)));
    HandProxy(e, handle);

    const QByteArray version = platform::ToAnsi(NumberLocale().toString(double(cKIVOVersion().GetVersionNumber()), 'g', 15));
    char bytes[kBufferSize] = {};
    char seconds[kBufferSize] = {};
    const int result = e.autoUpdateRequest(handle, kProgramKey, version.constData(), bytes, kBufferSize, seconds, kBufferSize);
    if (result > 0)
        ReportUpdate(e.autoUpdateExecute(handle, uintptr_t(mainWindow), kProgramKey, version.constData(), nullptr), showErrors,
                     report);
    else
        ReportRequest(result, showErrors, report);
    e.release(handle);
}

bool CheckForUpdateAtStart(quintptr mainWindow)
{
    KnowMainWindow(mainWindow);
    if (!UpdateServerIsSet())
        return false;
    if (kivosettings::ReadBool(kivosettings::NoUpdateCheck) || !IsUpdateCheckDue(10))
        return false;
    CheckForUpdate(false, false, mainWindow);
    return true;
}

bool FinishPendingUpdate()
{
    // The updater lies in the maker's program folder, or beside the program.
    QString updater;
    try {
        cMainTXInitFile main;
        const QString folder = platform::ToNativePath(
            main.ReadString(QStringLiteral("Login"), QStringLiteral("EXEPfad"), QStringLiteral("C:\\KALWIN\\THERMOX")));
        updater = platform::IncludeTrailingPathDelimiter(folder) + QStringLiteral("Patchrun");
    } catch (const std::exception&) {
    }
    if (updater.isEmpty() || !QFileInfo(updater).isFile())
        updater = platform::ProgramFolder() + QStringLiteral("Patchrun");
    const QString journal = platform::ChangeFileExt(updater, QStringLiteral(".jnl"));
    // Downloads an updater never took over (it was ended before its journal) are removed by it too.
    if (!QFileInfo(updater).isFile() || (!QFileInfo::exists(journal) && !HasUpdateDownloads()))
        return false;
    QProcess recovery;
    recovery.start(updater, {QStringLiteral("/recover")});
    if (!recovery.waitForStarted(5000))
        return false;
    if (!recovery.waitForFinished(60000)) {
        recovery.kill();
        recovery.waitForFinished(1000);
        return false;
    }
    return recovery.exitStatus() == QProcess::NormalExit && recovery.exitCode() == 0;
}
