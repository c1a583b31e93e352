/*
 * Maps Windows library names to .so paths in the program folder and owns one dlopen handle at a
 * time. Load replaces it, Symbol searches it, and pointers from Symbol must not outlive Unload or
 * the destructor.
 */
#include "platform/DynamicLibrary.h"

#include "platform/System.h"

#include <QFile>
#include <QRegularExpression>

#include <dlfcn.h>
#include <utility>

namespace platform {

QString LibraryFileName(const QString& windowsName)
{
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name.
    QString base = windowsName.mid(windowsName.lastIndexOf(QRegularExpression(QStringLiteral("[\\\\/]"))) + 1);
    const qsizetype dot = base.lastIndexOf(u'.');
    // A dot at index 0 stays: ".abc" becomes "lib.abc.so".
    if (dot > 0)
        base = base.left(dot);
    return QStringLiteral("lib") + base + QStringLiteral(".so");
}

QString ProgramLibraryPath(const QString& windowsName)
{
    return ProgramFolder() + LibraryFileName(windowsName);
}

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)), m_error(std::move(other.m_error))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Unload();
        // The source gives up its handle, so its destructor cannot close the library again.
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool DynamicLibrary::Load(const QString& absolutePath)
{
    // Comes before the path check, so even a refused path leaves the previous library unloaded.
    Unload();
    m_error.clear();
    m_path = absolutePath;
    if (!absolutePath.startsWith(u'/')) {
        m_error = QStringLiteral("not an absolute path: %1").arg(absolutePath);
        return false;
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    m_handle = ::dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* e = ::dlerror();
        m_error = e ? QString::fromLocal8Bit(e) : QStringLiteral("cannot load %1").arg(absolutePath);
        return false;
    }
    return true;
}

void DynamicLibrary::Unload()
{
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace platform
