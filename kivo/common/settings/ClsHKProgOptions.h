#pragma once
// The program's options object. It chooses the options settings file (the program settings file
// in a network installation, where its "global"/"network" is set, else the per-user file), reads
// and writes the option flags and the project folder, and hands out the currency, the dialog
// language, the search tolerances, the current user and the design temperatures.
//
// A short-lived object: create it where a setting is needed and drop it. Nothing is read when it
// is created; each part is read on first use and kept until the object goes, so a new options
// object always sees the current files. Every pointer handed out stays owned by the object and
// dies with it. Currency, language, tolerances, temperatures and the user's abbreviation and name
// are per-user settings also in a network installation.

#include <QString>
#include <memory>

class cIniFile;
class cWaehrung;
class cDialogSprache;
class cHKSearchRanges;
class cHKProgUser;
class cTempInfo;

class cHKProgOptions {
public:
    // The bits of the option flags and the keys of section "user" they mirror.
    enum Flag {
        FlagLoadProjectOnStart = 1, // "loadprojectonstart"
        FlagUpdateCheck = 2,        // "noupdatecheck" false
        FlagIndyMail = 4,           // "noindymail" false
        FlagSetREK = 8,             // "setREK"
        FlagPriceOptimization = 16, // "priceoptimization"
    };

    cHKProgOptions();
    virtual ~cHKProgOptions();
    cHKProgOptions(const cHKProgOptions&) = delete;
    cHKProgOptions& operator=(const cHKProgOptions&) = delete;

    // The options settings file; the choice is made once per options object.
    cIniFile* GetIniFile();

    cWaehrung* GetWaehrung();
    // Writes the currency; the next GetWaehrung reads it back from the file.
    void SetWaehrung(const cWaehrung& currency);

    cDialogSprache* GetDialogSprache();
    // Raises eLanguageError for a number outside 1..5 before anything changes.
    void SetDialogSprache(int language);

    cHKSearchRanges* GetSearchRanges();
    cHKProgUser* GetUser();

    // "user"/"projectpath" with the "$progpath\" placeholder expanded; by default
    // DefaultProjectPath(), which is created here when it does not exist yet.
    QString GetProjectPath();
    // The user's own folder for projects: "KIVO" in the documents folder of the desktop
    // (XDG_DOCUMENTS_DIR), in the home folder when the desktop names none. The program folder
    // of an installed program is not the user's to write.
    static QString DefaultProjectPath();
    void SetProjectPath(const QString& path);

    int GetFlags();
    // Sets or clears the bits of the mask; all five keys are written when the flags changed.
    void SetFlag(int mask, bool on);
    void ReadFlags();
    void WriteFlags();

    // The user's standard temperatures, heating 50/40/21 and cooling 16/20/26 by default. Both
    // come back with the heating flag set and the cooling flag clear.
    cTempInfo* GetTempInfoHeating();
    cTempInfo* GetTempInfoCooling();
    void SetTempInfoHeating(const cTempInfo& temperatures);
    void SetTempInfoCooling(const cTempInfo& temperatures);

private:
    std::unique_ptr<int> m_flags;
    std::unique_ptr<cWaehrung> m_waehrung;
    std::unique_ptr<cDialogSprache> m_dialogSprache;
    std::unique_ptr<cHKSearchRanges> m_searchRanges;
    std::unique_ptr<cHKProgUser> m_user;
    std::unique_ptr<cTempInfo> m_tempHeating;
    std::unique_ptr<cTempInfo> m_tempCooling;
    std::unique_ptr<cIniFile> m_iniFile;
};
