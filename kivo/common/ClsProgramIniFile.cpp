/*
 * Derives the settings path by changing the program file's extension, then opens the shared ini
 * object for it.
 */
#include "kivo/common/ClsProgramIniFile.h"

#include "platform/Paths.h"
#include "platform/System.h"

cProgIniFile::cProgIniFile() : cIniFile(platform::IniFile::Shared(BuildPath())) {}

QString cProgIniFile::BuildPath()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".INI"));
}
