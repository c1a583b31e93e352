#pragma once
// The version of a binary, the stand-in of a Windows version resource: every program and library
// of this build carries its four-part version in a marker (see cmake/Kivo.cmake) that is read back
// from the file itself.

#include <QString>
#include <array>
#include <optional>

namespace platform {

using FileVersion = std::array<int, 4>;

// The version marker of the file, or nothing when the file cannot be read or carries none.
std::optional<FileVersion> ReadFileVersion(const QString& fileName);

// The version the running program was built with, without reading its file; nothing in a program
// that carries no marker (a test).
std::optional<FileVersion> OwnProgramVersion();

QString FormatFileVersion(const FileVersion& v); // "1.2.3.4"

} // namespace platform
