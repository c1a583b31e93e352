#pragma once
// The settings-file wrappers. A settings object creates a wrapper around a read or write, asks it
// for the ini object and lets it go. The settings files' wrappers hand out the process's one ini
// object of their file (platform::IniFile::Shared), so a wrapper costs no parsing; that object
// sees other writers' changes (in this or another program) at once. Several writes in a row go
// in a platform::IniFile::WriteBatch, which replaces the file once.

#include "platform/Exception.h"
#include "platform/IniFile.h"

#include <memory>

class eFileError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class eFileNotFound : public eFileError {
public:
    using eFileError::eFileError;
};

class cIniFile {
public:
    // Takes ownership of the ini object; null is allowed.
    explicit cIniFile(platform::IniFile* ini);
    explicit cIniFile(std::shared_ptr<platform::IniFile> ini);
    virtual ~cIniFile();
    cIniFile(const cIniFile&) = delete;
    cIniFile& operator=(const cIniFile&) = delete;

    // The ini object to read and write through; derived classes may refuse (eFileNotFound).
    virtual platform::IniFile* GetIniFile();
    // The owned ini object or null; never fails.
    virtual platform::IniFile* GetIni();

protected:
    // Owns `ini` from now on; the former ini object is deleted unless it is the same one.
    void ReplaceIni(platform::IniFile* ini);

private:
    std::shared_ptr<platform::IniFile> m_ini;
};

// The per-user settings file: <LocalAppData>/VEXO/<base name>/<program name>.INI, or with the
// flag set the machine-wide one under ProgramData when the user may write it. The per-user file
// is readable by its owner only (it holds stored passwords): the first write creates it with mode
// 0600, and an existing one loses its group and other rights when it is read. Opening the wrapper
// never creates the file.
class cProgIniFileUAC : public cIniFile {
public:
    explicit cProgIniFileUAC(bool commonAppData = false);
    // The file of another program of this user (the updater records an update in its caller's).
    cProgIniFileUAC(bool commonAppData, const QString& programFile);

    static QString BuildPath(bool commonAppData);
    static QString BuildPath(bool commonAppData, const QString& programFile);
    static bool IsWritable(const QString& path);
};

// The system file win.ini in the Windows-folder stand-in.
class cWinIniFile : public cIniFile {
public:
    cWinIniFile();
};
