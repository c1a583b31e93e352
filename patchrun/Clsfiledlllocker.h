#pragma once
// The updater's registration with the maker's file-lock library (FLKIDX32), which keeps the maker's
// other programs out of the installation's data while program files are replaced; in a network
// installation it also claims that no other program of the maker runs. The library is loaded at run
// time from the program folder named in the legacy settings, or from the updater's own folder, and
// stays loaded until the updater ends.
//
// Lock answers 0 when locked, kCancelled when the user gave up, kNoLibrary when no usable library
// was found (nothing was locked: the caller decides whether to go on), or the library's own code.

#include <QString>

#include <functional>

namespace platform {
class DynamicLibrary;
}

class cFileDllLocker {
public:
    static constexpr int kCancelled = -201;
    static constexpr int kNoLibrary = -202;

    enum class eChoice { Abort, Retry, Ignore };
    // Asks the user what to do when another program of the maker still runs; without an asker the
    // update is cancelled.
    using tAsk = std::function<eChoice(const QString& text, const QString& caption)>;

    explicit cFileDllLocker(void* instance, tAsk ask = {});
    virtual ~cFileDllLocker();
    cFileDllLocker(const cFileDllLocker&) = delete;
    cFileDllLocker& operator=(const cFileDllLocker&) = delete;

    int Lock();
    bool Unlock();
    bool IsLocked() const { return m_locked; }
    bool IsNetwork() const { return m_network; }
    bool IsUsable() const { return m_usable; }
    QString GetLibraryPath() const { return m_libraryPath; }

    // The library's file name beside the maker's programs.
    static QString LibraryFileName();

private:
    using tInit = int (*)(void*, const char*, int);
    using tCall = int (*)(void*);

    bool m_locked = false;
    bool m_network = false;
    bool m_usable = false;
    void* m_instance;
    tAsk m_ask;
    QString m_libraryPath;
    const platform::DynamicLibrary* m_library = nullptr;
    tInit m_initIdx = nullptr;
    tCall m_quitIdx = nullptr;
    tCall m_setOnlyOne = nullptr;
    tCall m_clearOnlyOne = nullptr;
};
