#pragma once
// The program settings file: the file beside the program under the program's name with ".INI"
// (KIVO -> KIVO.INI), common to every user of the installation. Like the other wrappers it is
// created around a read and dropped and hands out the process's one ini object of the file;
// opening never writes and never fails, a missing file reads as empty.

#include "shared/ClsProgIniFile.h"

class cProgIniFile : public cIniFile {
public:
    cProgIniFile();

    static QString BuildPath();
};
