#pragma once
// The maker's legacy settings files, read by the update library and the updater: the main file
// TXINIT.INI in the installation's data folder and the per-user file TXINIT<short name>.INI beside
// it. Both are short-lived wrappers like the other cIniFile classes; the folder search runs anew
// on every construction, so a changed pointer file or registry value counts at the next one.
//
// Windows paths found in the files and the registry ("C:\KALWIN\TXDAT") are mapped to native
// paths (platform::ToNativePath); file names are looked up without regard to case.

#include "shared/ClsProgIniFile.h"

#include <QString>

class cMainTXInitFile : public cIniFile {
public:
    // Finds the data folder and opens TXINIT.INI there. Never fails: when anything goes wrong the
    // object holds no ini file and the first GetIniFile reports it.
    cMainTXInitFile();

    // The main file; raises eFileNotFound when it could not be opened.
    platform::IniFile* GetIniFile() override;

    // Owns `ini` in place of the current one (which is deleted), unless it is that one.
    void SetIni(platform::IniFile* ini);

    // On a multi-application installation a value of the station section overrides the common one.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue);
    bool IsMultiApp();
    // "Karte" + work-station name on a multi-application installation, else "Login".
    QString GetStationSection();

    // The steps of the data-folder search, in order; each gives a native path or empty.
    static QString FindDirFromLocalIni();
    static QString FindDirFromRegistry();
    static QString FindDirFromProgramPath();
    static QString FindDirFromWinIni();
    // The first of the steps above that names an existing folder; the win.ini value (or its
    // default) is taken as it is.
    static QString FindDataDir();
};

// The user settings file of the current user, beside the main file. Never fails; without a main
// file the object holds no ini file.
class cUserTXInitFile : public cMainTXInitFile {
public:
    cUserTXInitFile();
};
