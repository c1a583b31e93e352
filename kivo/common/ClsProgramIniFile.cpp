#include "ClsProgramIniFile.h"

#include "Paths.h"
#include "System.h"

cProgIniFile::cProgIniFile() : cIniFile(new platform::IniFile(BuildPath())) {}

QString cProgIniFile::BuildPath()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".INI"));
}
