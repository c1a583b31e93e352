// The updater's command line through its engine: the switches read and handled, the parameter file
// a "/file:" names and the state file "/setupfinished" reads, and the closing steps, with a stand-in
// for every action on other programs and files that only records what the engine asked for.
//
// The input holds up to three sections separated by a form feed: the arguments (split at NUL or
// newline), the parameter file's bytes and the state file's bytes; a missing section takes the whole
// input. In an argument "$P" stands for the parameter file's path and "$W" for a folder holding the
// update library and a new copy of it.
//
// What the engine asks for has to follow from the command line: a process ended was named by
// "/shutdownpid:" or is one of the maker's programs, a file removed or replaced was named by "/file:"
// or lies in the "/webliftpath:" folder, a program started was named by "/restart:" or the state
// file, and no program is restarted when the computer is.

#include "patchrun/ClsExeUpdater.h"
#include "patchrun/Clsdata2file.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsLogFile.h"
#include "shared/StrUtils.h"
#include "shared/process/Clsprocesswork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

QString g_root;

class cSilentLog : public cLogObject {
public:
    cSilentLog() : cLogObject(1) {}
    void Write(int, const QString&) override {}
};

struct cRecord {
    std::vector<uint32_t> ended;
    QStringList removed;
    QStringList replaced;
    QStringList started;
    bool rebooted = false;
};

class cRecordingActions : public cUpdaterActions {
public:
    explicit cRecordingActions(cRecord& record) : m_record(record) {}
    bool EndProcess(uint32_t id) override
    {
        m_record.ended.push_back(id);
        return true;
    }
    int CountProcesses(const QString&) override { return 0; }
    bool StartProgram(const QString& path, const QStringList&) override
    {
        m_record.started << path;
        return true;
    }
    bool Reboot(QString*) override
    {
        m_record.rebooted = true;
        return true;
    }
    bool KeepCopy(const QString& file, const QString& copy) override
    {
        m_record.replaced << file << copy;
        return true;
    }
    bool CopyAtomically(const QString& source, const QString& target) override
    {
        m_record.replaced << source << target;
        return true;
    }
    bool RemoveFile(const QString& path) override
    {
        m_record.removed << path;
        return true;
    }

private:
    cRecord& m_record;
};

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

bool Within(const QString& path, const QString& folder)
{
    const QString clean = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(folder);
    return !root.isEmpty() && clean.startsWith(root + (root.endsWith(u'/') ? QString() : QStringLiteral("/")), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/fuzz-switches-XXXXXX";
    if (!::mkdtemp(pattern))
        std::abort();
    g_root = QString::fromLocal8Bit(pattern);
    // Every settings file and log the engine writes stays in the temporary home.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"})
        ::setenv(name, (g_root + QStringLiteral("/home/") + QString::fromLatin1(name)).toLocal8Bit().constData(), 1);
    platform::OverrideProgramFile(g_root + QStringLiteral("/bin/Patchrun"));
    std::atexit([] { QDir(g_root).removeRecursively(); });
    // Names with a NUL byte make Qt warn on every file access; the findings are the aborts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> sections = input.split('\f');
    const QByteArray arguments = sections[0];
    const QByteArray paramFile = sections.size() > 1 ? sections[1] : input;
    const QByteArray stateFile = sections.size() > 2 ? sections[2] : input;

    // A fresh installation each time: what one run left (settings, state file, lists) does not
    // decide the next.
    QDir(g_root + QStringLiteral("/bin")).removeRecursively();
    QDir(g_root + QStringLiteral("/home")).removeRecursively();
    QDir(g_root + QStringLiteral("/in")).removeRecursively();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"})
        QDir().mkpath(g_root + QStringLiteral("/home/") + QString::fromLatin1(name));
    const QString paramPath = g_root + QStringLiteral("/in/Patchrun.dta");
    const QString libraryFolder = g_root + QStringLiteral("/weblift");
    Write(paramPath, paramFile);
    Write(cData2::GetFileName(), stateFile);
    const QString library = libraryFolder + u'/' + platform::LibraryFileName(QStringLiteral("VexoWeblift.dll"));
    Write(library, "old library");
    Write(platform::ChangeFileExt(library, QStringLiteral(".new")), "new library");

    QStringList argumentList;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= arguments.size(); ++i) {
        if (i == arguments.size() || arguments[i] == '\0' || arguments[i] == '\n') {
            QString argument = QString::fromLocal8Bit(arguments.mid(start, i - start));
            argument.replace(QStringLiteral("$P"), paramPath).replace(QStringLiteral("$W"), libraryFolder);
            argumentList << argument;
            start = i + 1;
        }
    }

    cRecord record;
    cSilentLog log;
    {
        cUpdaterUi ui;
        ui.pause = [](int) {};
        ui.show = [](const QString&) {};
        ui.processMessages = [] {};
        cExeUpdater engine(&log, argumentList, ui, std::make_shared<cRecordingActions>(record));
    }

    // What the command line allows.
    std::vector<uint32_t> pids;
    QStringList files;
    QStringList folders;
    QStringList programs;
    bool reboot = false;
    for (const cSwitch& argument : cSwitch::Read(argumentList)) {
        switch (argument.kind) {
        case cSwitch::eKind::ShutdownPid:
            pids.push_back(argument.value.trimmed().toUInt());
            break;
        case cSwitch::eKind::File:
            files << platform::ToNativePath(argument.value);
            break;
        case cSwitch::eKind::WebliftPath:
            folders << platform::ToNativePath(argument.value);
            break;
        case cSwitch::eKind::Restart:
            programs << platform::ToNativePath(argument.value);
            break;
        case cSwitch::eKind::Reboot:
            reboot = true;
            break;
        case cSwitch::eKind::SetupFinished: {
            cData2 state;
            state.LoadFromBytes(stateFile);
            QStringList run;
            SplitToList(state.GetValue(QStringLiteral("run")), run, u';');
            for (const QString& program : run)
                programs << platform::ToNativePath(program);
            break;
        }
        default:
            break;
        }
    }

    const QStringList makers = cMakerPrograms::Read().programs;
    for (const uint32_t id : record.ended) {
        if (static_cast<pid_t>(id) == ::getpid())
            std::abort();
        const bool named = std::find(pids.begin(), pids.end(), id) != pids.end();
        if (!named && !makers.contains(QFileInfo(GetProcessFileName(id)).fileName(), Qt::CaseInsensitive))
            std::abort();
    }
    const auto inLibraryFolder = [&](const QString& path) {
        for (const QString& folder : folders)
            if (Within(path, folder))
                return true;
        return false;
    };
    for (const QString& path : record.removed)
        if (!files.contains(path) && !inLibraryFolder(path))
            std::abort();
    for (const QString& path : record.replaced)
        if (!inLibraryFolder(path))
            std::abort();
    for (const QString& path : record.started)
        if (!programs.contains(path))
            std::abort();
    if (record.rebooted && (!reboot || !record.started.isEmpty()))
        std::abort();
    return 0;
}
