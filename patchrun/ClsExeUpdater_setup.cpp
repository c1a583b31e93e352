// Setup programs: started at the end of a run with the updater's call-back on their command line;
// the updater they call back finishes the update after them from the state file.
#include "patchrun/ClsExeUpdater.h"

#include "patchrun/ClsFileReplace.h"
#include "patchrun/Clsdata2file.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/StrUtils.h"
#include "shared/process/Clsprocesswork.h"
#include "weblift/ClsFileInfo.h"

#include <QFileInfo>

void cExeUpdater::RunSetups()
{
    // Only the file the server listed is run: a setup changed since it was placed is not.
    QStringList runnable;
    for (const QString& path : m_setupList) {
        LogInfo(Text(10062) + path);
        QByteArray expected;
        for (const auto& [file, digest] : m_setupDigests)
            if (file == path)
                expected = digest;
        if (expected.isEmpty() || patchrun::Digest(path) == expected)
            runnable << path;
        else
            LogError(Text(10029) + path);
    }
    if (runnable.isEmpty())
        return;

    // A setup may call the updater back the moment it starts: what that run has to finish is
    // saved before the first setup is started.
    cData2 data;
    for (const QString& path : runnable)
        data.AddValue(QStringLiteral("exec"), path);
    data.AddValue(QStringLiteral("appname"), m_programName);
    data.AddValue(QStringLiteral("appyear"), m_programYear);
    if (!m_rebootNeeded)
        for (const QString& program : m_restartList)
            data.AddValue(QStringLiteral("run"), program);
    if (m_versionCheckList)
        for (const cFileInfo& entry : *m_versionCheckList)
            data.AddValue(QStringLiteral("check"), entry.AsText());
    if (!data.SaveToFile())
        LogFatal(Text(10007, cData2::GetFileName()));

    const QStringList arguments{QStringLiteral("/weblift"), platform::ProgramFile(),
                                QStringLiteral("/LANG=") + SetupLanguageCode()};
    for (const QString& path : runnable) {
        if (m_actions->StartProgram(path, arguments))
            m_state = 1;
        else
            LogError(Text(10029) + path);
    }
    if (m_state == 1)
        m_restartList.clear();
    else
        cData2::DeleteDataFile(); // no setup runs that could call back
}

void cExeUpdater::SetupFinished()
{
    m_state = 2;
    m_recordUpdate = true;
    cData2 data;
    if (!data.LoadFromFile()) {
        LogFatal(Text(10026) + cData2::GetFileName());
        return;
    }
    cData2::DeleteDataFile();
    QStringList pieces;
    SplitToList(data.GetValue(QStringLiteral("exec")), pieces, u';');
    for (const QString& path : pieces)
        if (!path.isEmpty())
            WaitForProcessEnd(path);
    pieces.clear();
    SplitToList(data.GetValue(QStringLiteral("run")), pieces, u';');
    for (const QString& program : pieces)
        if (!program.isEmpty())
            m_restartList << program;
    pieces.clear();
    SplitToList(data.GetValue(QStringLiteral("check")), pieces, u';');
    if (!m_versionCheckList)
        m_versionCheckList = std::make_unique<cFileInfoLst>();
    for (const QString& line : pieces)
        m_versionCheckList->Append(cFileInfo(line));
    m_programName = data.GetValue(QStringLiteral("appname"));
    m_programYear = data.GetValue(QStringLiteral("appyear"));
}

bool cExeUpdater::WaitForProcessEnd(const QString& path)
{
    const QString name = QFileInfo(platform::ToNativePath(path)).fileName();
    for (int i = 0; i < 3600; ++i) {
        if (m_actions->CountProcesses(name) == 0)
            return true;
        Pause(250);
    }
    LogWarning(Text(10034) + path);
    return false;
}
