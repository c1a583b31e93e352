#pragma once
// Every settings key of the main program with the file that stores it and its default, so that
// each program area reads a setting under the same name, from the same file and with the same
// default. The settings objects (options, user, currency, temperatures, search tolerances, offer
// and delivery defaults) read their own keys; everything else reads through the functions below.
//
// Files:
//   Program  the program settings file beside the program, common to the installation
//   Options  the options settings file: the program settings file when its "global"/"network"
//            is set, else the per-user file (chosen by the options object)
//   PerUser  the per-user settings file, also in a network installation
// Keys whose default depends on the caller (the proxy of the update check and of the mail
// dialog, the tax of the day, the home page of the about box) carry none; the caller supplies it
// with WithDefault.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class cHKProgOptions;

enum class eSettingsFile { Program, Options, PerUser };

struct cSettingKey {
    eSettingsFile file;
    QString section;
    QString key;
    // QString, int, bool, double or QDateTime; null when the caller supplies it.
    QVariant defaultValue;
    // For defaults that depend on the installation or on another setting.
    std::function<QVariant()> computedDefault;

    QVariant Default() const { return computedDefault ? computedDefault() : defaultValue; }
    cSettingKey WithDefault(QVariant value) const { return {file, section, key, std::move(value), {}}; }
};

namespace kivosettings {

// Reads and writes go straight to the file. `options` chooses the options settings file; without
// one a temporary options object does. Failures of the ini file pass to the caller.
QString ReadText(const cSettingKey& k, cHKProgOptions* options = nullptr);
int ReadInt(const cSettingKey& k, cHKProgOptions* options = nullptr);
bool ReadBool(const cSettingKey& k, cHKProgOptions* options = nullptr);
double ReadFloat(const cSettingKey& k, cHKProgOptions* options = nullptr);
QDateTime ReadDate(const cSettingKey& k, cHKProgOptions* options = nullptr);
void WriteText(const cSettingKey& k, const QString& value, cHKProgOptions* options = nullptr);
void WriteInt(const cSettingKey& k, int value, cHKProgOptions* options = nullptr);
void WriteBool(const cSettingKey& k, bool value, cHKProgOptions* options = nullptr);
void WriteFloat(const cSettingKey& k, double value, cHKProgOptions* options = nullptr);
void WriteDate(const cSettingKey& k, const QDateTime& value, cHKProgOptions* options = nullptr);
void Delete(const cSettingKey& k, cHKProgOptions* options = nullptr);

// The date a missing date setting stands for (the platform's zero date, 30 December 1899).
QDateTime ZeroDate();

// ---- program settings file
extern const cSettingKey ProgNetwork;      // "global"/"network", false
extern const cSettingKey ProgDatabaseType; // "global"/"databasetype", 2
extern const cSettingKey ProgDatabaseFile; // "global"/"databasefile", empty
extern const cSettingKey ProgImagePath;    // "global"/"imagepath", its folder + "db/images/"
// "language"/"1".."5": the language file of a dialog language, "$progpath\" allowed.
cSettingKey ProgLanguageFile(int language);

// ---- options settings file
extern const cSettingKey DatabaseType; // default: the program settings file's value
extern const cSettingKey DatabaseFile; // default: the program settings file's value
extern const cSettingKey Api;
extern const cSettingKey PrintingPath; // program folder + "printing/"
extern const cSettingKey FixCustomColorFee;
extern const cSettingKey ProjectPath; // stored with "$progpath\"; use cHKProgOptions::GetProjectPath
extern const cSettingKey LoadProjectOnStart;
extern const cSettingKey NoUpdateCheck;
extern const cSettingKey NoIndyMail;
extern const cSettingKey SetREK;
extern const cSettingKey PriceOptimization;
extern const cSettingKey Status;
extern const cSettingKey Address;
extern const cSettingKey NoProgressShowAtStart; // the start-up window

// ---- per-user settings file, section "user"
extern const cSettingKey Abbreviation;
extern const cSettingKey Name;
extern const cSettingKey TemperaturVLHeating, TemperaturRLHeating, TemperaturRoomHeating;
extern const cSettingKey TemperaturVLCooling, TemperaturRLCooling, TemperaturRoomCooling;
extern const cSettingKey OfferWorkTime, OfferWorkPrice, OfferMargin, OfferSurcharge, OfferMaterialReduction,
    OfferWorkTimeReduction, OfferSurchargeDescr;
extern const cSettingKey DeliveryKind, DeliveryAddFeeText, DeliveryAddFee;
extern const cSettingKey NoProgressShow; // the progress windows
extern const cSettingKey ReductionGlobal, ReductionGlobal2, ReductionGlobal3;
extern const cSettingKey ProoveRadiatorRange;
extern const cSettingKey CompQWeighting;
extern const cSettingKey MaxDivNeg, MaxDivPos, MaxDivHeightNeg, MaxDivHeightPos, MaxQUnderrun, MaxQOverrun;
extern const cSettingKey LastUpdateCheck;
extern const cSettingKey UserDefinedProxy;
extern const cSettingKey ProxyServer; // update check: empty; the mail dialog passes its mail server
extern const cSettingKey ProxyPort;   // update check: 8080; the mail dialog passes 25
extern const cSettingKey ProxyInfo1;  // proxy user name
extern const cSettingKey ProxyInfo2;  // proxy password, kept scrambled
extern const cSettingKey MailHost, MailPort, MailProg;
extern const cSettingKey OfferMailDestinationAddr, CommandMailDestinationAddr, MailText;
extern const cSettingKey RawTextMaxWidth, RawTextSeparator;
extern const cSettingKey AcceptConditionsOutOfRange;
extern const cSettingKey EnterpriseLogo, EnterpriseLogoSw;
extern const cSettingKey ShowFastening, ResetCompareData;
extern const cSettingKey ViewToolBar, ViewToolBarEdit, ViewActionBar;
extern const cSettingKey ImageViewType;
extern const cSettingKey LastObject;
extern const cSettingKey AutoFormSizeType;

// ---- per-user settings file, section "language"
extern const cSettingKey ActiveLanguage;
extern const cSettingKey Currency, FormatType, ExchangeRate, PastComma;
cSettingKey UserLanguageFile(int language);

// ---- per-user settings file, section "global"
extern const cSettingKey SelfDefColor;
extern const cSettingKey Tax; // the default of the day comes from the caller
extern const cSettingKey ElementID;
extern const cSettingKey LastQuoteDay, LastQuoteId;
extern const cSettingKey HomePage; // "https://" + the about box's caption, from the caller
extern const cSettingKey TkmTurbulatorArtNr;
extern const cSettingKey ImagePath; // the per-user file's folder + "db/images/"

// ---- per-user keys named by the program's data
cSettingKey ExecutionGroupColor(const QString& executionGroupKey);            // "colors"
cSettingKey HintIgnore(const QString& hintId);                                // "HintIgnore", false
cSettingKey DefaultAccession(int productGroup);                               // "defaultaccession"
cSettingKey DefaultColor(int productGroup, bool second);                      // "defaultcolor", "defaultcolor2"
cSettingKey DefaultColorFlags(int productGroup, bool second);                 // <number> + "Flags", 0
cSettingKey GridColWidth(const QString& section, bool cooling);               // "gridcolwidth(_cool)"
cSettingKey RememberedSelection(const QString& form, const QString& control); // control + "Selection"
cSettingKey RememberedData(const QString& form, const QString& control);      // control + "Data", false

} // namespace kivosettings
