#pragma once
// Windows path texts in a Linux file system. Paths that come from settings, data and older files
// use "\" and drive letters; they are mapped here, once, so the rest of the code sees "/" paths.

#include <QString>

namespace platform {

// "\" becomes "/"; a drive path "X:\a\b" maps to <LocalAppData>/VEXO/drive_x/a/b (lower-case
// drive letter); a UNC path "\\server\share\a" maps to <LocalAppData>/VEXO/unc/server/share/a.
QString ToNativePath(const QString& windowsPath);

// The path of an existing file or folder whose name matches `path` without regard to case, one
// path element at a time; `path` itself when it exists or when no match is found.
QString FindExistingPath(const QString& path);

// "C:\Prog\KIVO.exe" style helpers on native paths.
QString ExtractFileName(const QString& path);
QString ExtractFilePath(const QString& path);                         // with trailing "/"
QString ChangeFileExt(const QString& path, const QString& extension); // replaces the last extension
QString IncludeTrailingPathDelimiter(const QString& path);

} // namespace platform
