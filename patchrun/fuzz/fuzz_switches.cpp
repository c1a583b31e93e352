// The updater's command line through its engine: the switches read and handled, the parameter file
// a "/file:" names and the state file "/setupfinished" reads, and the closing steps, with a stand-in
// for every action on other programs and files that only records what the engine asked for.
//
// The input holds up to three sections separated by a form feed: the arguments (split at NUL or
// newline), the parameter file's bytes and the state file's bytes; a missing section takes the whole
// input. In every section "$P" stands for the parameter file's path, "$W" for the installation's
// folder (the updater's, holding the update library and a new copy of it), "$D" for the update
// library's download folder and "$O" for a folder outside the installation; "$W/out" is a link to
// that folder.
//
// What the engine asks for has to follow from the command line: a process ended was named by
// "/shutdownpid:" or is one of the maker's programs, a program started was named by "/restart:" or
// the state file, and no program is restarted when the computer is. Nothing is written outside the
// installation, whatever entry asked for it: a file copied, kept or removed through the engine's
// actions lies in a folder of the installation or among the downloads (the parameter file may go
// too), and the files of the outside folder are all still there, unchanged, with nothing beside
// them.

#include "patchrun/ClsExeUpdater.h"
#include "patchrun/Clsdata2file.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsLogFile.h"
#include "shared/StrUtils.h"
#include "shared/process/Clsprocesswork.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/ClsVEXOProgUpdate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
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
    QStringList written;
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
    bool KeepCopy(const QString&, const QString& copy) override
    {
        m_record.written << copy;
        return true;
    }
    bool CopyAtomically(const QString&, const QString& target) override
    {
        m_record.written << target;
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

// Lexically inside the folder, and not through a link that leads out of it.
bool Within(const QString& path, const QString& folder)
{
    const QString clean = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(folder);
    if (root.isEmpty() || root == QStringLiteral("/") || !clean.startsWith(root + u'/'))
        return false;
    const QString real = QFileInfo(root).canonicalFilePath();
    QString reached = clean;
    while (!reached.isEmpty() && !QFileInfo(reached).exists() && !QFileInfo(reached).isSymLink())
        reached = QFileInfo(reached).path();
    const QString canonical = QFileInfo(reached).canonicalFilePath();
    return canonical.isEmpty() || canonical == real || canonical.startsWith(real + u'/');
}

// Every file below the folder with its content; links are listed by their target.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink()) {
            files[path] = "link:" + info.symLinkTarget().toUtf8();
        } else if (info.isFile()) {
            QFile file(path);
            files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        } else {
            files[path] = "folder";
        }
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory where the system has it: each input builds and removes a fresh installation, and
    // the folders' removal on a disk cost a good part of an input's time.
    char pattern[] = "/dev/shm/fuzz-switches-XXXXXX";
    char fallback[] = "/tmp/fuzz-switches-XXXXXX";
    const char* root = ::mkdtemp(pattern);
    if (!root)
        root = ::mkdtemp(fallback);
    if (!root)
        std::abort();
    g_root = QString::fromLocal8Bit(root);
    // Every settings file and log the engine writes stays in the temporary home.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"})
        ::setenv(name, (g_root + QStringLiteral("/home/") + QString::fromLatin1(name)).toLocal8Bit().constData(), 1);
    // The downloads too: the download folder lies in the temporary folder.
    ::setenv("TEMP", (g_root + QStringLiteral("/tmp")).toLocal8Bit().constData(), 1);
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
    QDir(g_root + QStringLiteral("/tmp")).removeRecursively();
    QDir(g_root + QStringLiteral("/outside")).removeRecursively();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"})
        QDir().mkpath(g_root + QStringLiteral("/home/") + QString::fromLatin1(name));
    const QString libraryFolder = g_root + QStringLiteral("/bin");
    // The download folder follows TEMP only while that folder exists.
    QDir().mkpath(g_root + QStringLiteral("/tmp"));
    const QString downloads = QDir::cleanPath(cVEXOProgUpdate::GetDownloadFolderPath());
    // Where the update library leaves it: the updater reads a parameter file only there or in the
    // installation.
    const QString paramPath = downloads + QStringLiteral("/Patchrun.dta");
    const QString outside = g_root + QStringLiteral("/outside");
    const auto placed = [&](QByteArray bytes) {
        return bytes.replace("$P", paramPath.toLocal8Bit())
            .replace("$W", libraryFolder.toLocal8Bit())
            .replace("$D", downloads.toLocal8Bit())
            .replace("$O", outside.toLocal8Bit());
    };
    Write(paramPath, placed(paramFile));
    Write(cData2::GetFileName(), placed(stateFile));
    const QString library = libraryFolder + u'/' + platform::LibraryFileName(QStringLiteral("VexoWeblift.dll"));
    Write(library, "old library");
    Write(platform::ChangeFileExt(library, QStringLiteral(".new")), "new library");
    Write(downloads + QStringLiteral("/KIVO.tmp"), "a download");
    Write(outside + QStringLiteral("/KIVO"), "a program of no installation");
    Write(outside + QStringLiteral("/sub/lib.so"), "a library of no installation");
    QFile::link(outside, libraryFolder + QStringLiteral("/out"));
    const std::map<QString, QByteArray> outsideBefore = Snapshot(outside);

    QStringList argumentList;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= arguments.size(); ++i) {
        if (i == arguments.size() || arguments[i] == '\0' || arguments[i] == '\n') {
            argumentList << QString::fromLocal8Bit(placed(arguments.mid(start, i - start)));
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
    QStringList programs;
    bool reboot = false;
    for (const cSwitch& argument : cSwitch::Read(argumentList)) {
        switch (argument.kind) {
        case cSwitch::eKind::ShutdownPid: pids.push_back(argument.value.trimmed().toUInt()); break;
        case cSwitch::eKind::File: files << platform::ToNativePath(argument.value); break;
        case cSwitch::eKind::Restart: programs << platform::ToNativePath(argument.value); break;
        case cSwitch::eKind::Reboot: reboot = true; break;
        case cSwitch::eKind::SetupFinished: {
            // The state file as the engine reads it: with its placeholders placed.
            cData2 state;
            state.LoadFromBytes(placed(stateFile));
            QStringList run;
            SplitToList(state.GetValue(QStringLiteral("run")), run, u';');
            for (const QString& program : run)
                programs << platform::ToNativePath(program);
            break;
        }
        default: break;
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
    // The installation: the updater's folder and the folders its settings name.
    QStringList installation{libraryFolder};
    for (const auto& [placeholder, root] : cUpdateStatus::ReadPathValues().roots)
        installation << root;
    const auto inInstallation = [&](const QString& path) {
        for (const QString& folder : installation)
            if (Within(path, folder))
                return true;
        return false;
    };
    for (const QString& path : record.removed)
        if (!files.contains(path) && !inInstallation(path) && !Within(path, downloads))
            std::abort();
    for (const QString& path : record.written)
        if (!inInstallation(path) && !Within(path, downloads))
            std::abort();
    if (Snapshot(outside) != outsideBefore)
        std::abort();
    for (const QString& path : record.started)
        if (!programs.contains(path))
            std::abort();
    if (record.rebooted && (!reboot || !record.started.isEmpty()))
        std::abort();
    return 0;
}
