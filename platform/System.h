#pragma once
// Where things are: the program file, the known folders and the write test, the stand-ins of the
// Windows shell and security calls. Every folder can be moved by an environment variable so that
// tests run in a temporary home:
//   LocalAppData   $XDG_DATA_HOME            (default ~/.local/share)
//   ProgramData    $KIVO_PROGRAMDATA         (default /var/lib)
//   Windows folder $XDG_CONFIG_HOME/VEXO     (default ~/.config/VEXO; holds win.ini)
// A variable that is set but empty means the folder cannot be obtained.

#include <QString>
#include <optional>

namespace platform {

enum class KnownFolder { LocalAppData, ProgramData, Windows };

// The folder, without trailing separator, or nothing when it cannot be obtained. The folder is
// not created.
std::optional<QString> KnownFolderPath(KnownFolder folder);

// Full path of the running program (/proc/self/exe, resolved at the first call), or of the
// override set below.
QString ProgramFile();
// The program file's folder with a trailing "/".
QString ProgramFolder();
// Tests stand in a program file of their choice; an empty text restores the real one.
void OverrideProgramFile(const QString& path);

// Full path of the binary (program or library) that contains `address`.
QString ModuleFile(const void* address);

// True when the effective user may write the file or folder.
bool IsWritable(const QString& path);

// True when the process runs with administrator rights (effective uid 0).
bool IsAdministrator();

} // namespace platform
