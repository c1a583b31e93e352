#include "patchrun/Clsfiledlllocker.h"

#include "patchrun/ClsPatchrunTexts.h"
#include "platform/Ansi.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsTXInitFile.h"

#include <QFileInfo>

#include <map>
#include <memory>

namespace {

// Loaded libraries stay loaded for the rest of the run: the registration lives in the library.
const platform::DynamicLibrary* LoadKept(const QString& path)
{
    static std::map<QString, std::unique_ptr<platform::DynamicLibrary>> loaded;
    auto it = loaded.find(path);
    if (it == loaded.end()) {
        auto library = std::make_unique<platform::DynamicLibrary>();
        if (!library->Load(path))
            return nullptr;
        it = loaded.emplace(path, std::move(library)).first;
    }
    return it->second.get();
}

} // namespace

QString cFileDllLocker::LibraryFileName()
{
    return platform::LibraryFileName(QStringLiteral("FLKIDX32.DLL"));
}

cFileDllLocker::cFileDllLocker(void* instance, tAsk ask) : m_instance(instance), m_ask(std::move(ask))
{
    cMainTXInitFile settings;
    platform::IniFile* ini = settings.GetIniFile();
    m_network = ini->ReadBool(QStringLiteral("NetWork"), QStringLiteral("Installed"), false)
             || ini->ReadBool(QStringLiteral("NetWork"), QStringLiteral("MultiApp"), false);

    // Only the two program folders: a library of that name found anywhere else on the system's
    // search path could run code of anybody in the updater.
    const QString exeFolder = platform::ToNativePath(
        settings.ReadString(QStringLiteral("Login"), QStringLiteral("EXEPfad"), QStringLiteral("C:\\KALWIN\\THERMOX")));
    const QString candidates[] = {
        platform::FindExistingPath(platform::IncludeTrailingPathDelimiter(exeFolder) + LibraryFileName()),
        platform::ProgramFolder() + LibraryFileName(),
    };
    m_libraryPath = LibraryFileName();
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile()) {
            m_libraryPath = QFileInfo(path).absoluteFilePath();
            break;
        }
    }
    if (!m_libraryPath.startsWith(u'/'))
        return;
    m_library = LoadKept(m_libraryPath);
    if (!m_library)
        return;
    m_initIdx = m_library->Bind<tInit>("InitIdxForProcess");
    m_quitIdx = m_library->Bind<tCall>("QuitIdxForProcess");
    m_setOnlyOne = m_library->Bind<tCall>("SetOnlyOneApp");
    m_clearOnlyOne = m_library->Bind<tCall>("ClearOnlyOneApp");
    m_usable = m_initIdx && m_quitIdx && m_setOnlyOne && m_clearOnlyOne;
}

cFileDllLocker::~cFileDllLocker()
{
    if (m_locked)
        Unlock();
}

int cFileDllLocker::Lock()
{
    if (m_locked)
        return 0;
    if (!m_usable)
        return kNoLibrary;
    const QString lockFile = platform::ToNativePath(cMainTXInitFile().ReadString(
        QStringLiteral("NetWork"), QStringLiteral("LockFile"), QStringLiteral("C:\\KALWIN\\THERMOX\\LOCK.DAT")));
    const QByteArray lockFile8 = platform::ToAnsi(lockFile);
    int result = m_initIdx(m_instance, lockFile8.constData(), m_network ? 1 : 0);

    // The claim is made only on a registration that succeeded: one made without it would never be
    // given back, since only a locked locker unlocks.
    bool claimed = false;
    while (result == 0 && m_network && !claimed) {
        if (m_setOnlyOne(m_instance) != 0) {
            claimed = true;
            break;
        }
        const eChoice choice = m_ask ? m_ask(PatchrunText(10001), PatchrunText(10002)) : eChoice::Abort;
        if (choice == eChoice::Abort) {
            // The registration is given back at once, so that the other programs are not kept out
            // of an installation that is not updated.
            m_quitIdx(m_instance);
            result = kCancelled;
        } else if (choice == eChoice::Ignore) {
            m_network = false;
        }
    }
    m_locked = result == 0;
    return result;
}

bool cFileDllLocker::Unlock()
{
    if (m_locked) {
        if (m_network)
            m_clearOnlyOne(m_instance);
        m_quitIdx(m_instance);
    }
    m_locked = false;
    return true;
}
