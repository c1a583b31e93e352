/*
 * Treats settings as data: a key record carries file, section, entry name and default, and one
 * small set of typed functions works on such records. Each read, write and delete goes through
 * WithIni, which finds the ini object for the record's file and runs a single access on it; no
 * value is cached here. A read works out the default first and hands it to the ini object as the
 * fallback. Fixed keys are constants, while keys named by a language number, product group, form
 * or hint are built by small functions on request.
 */
#include "kivo/common/settings/ClsHKProgSettings.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ClsProgramIniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"

#include <memory>

namespace kivosettings {

namespace {

// Runs `use` on the ini object of the key's file.
template <class F>
auto WithIni(const cSettingKey& k, cHKProgOptions* options, F use)
{
    // Each branch returns what `use` returns, so that type must be the same for all of them; void
    // works too. For Program and PerUser a passed options object is ignored. The file object lives
    // only until `use` has returned, so a result must not refer into it.
    switch (k.file) {
    case eSettingsFile::Program: {
        cProgIniFile file;
        return use(*file.GetIniFile());
    }
    case eSettingsFile::PerUser: {
        cProgIniFileUAC file(false);
        return use(*file.GetIniFile());
    }
    case eSettingsFile::Options: break;
    }
    // Declared outside the if so that a temporary options object lives until `use` has finished.
    // Such an object has to read the network switch again, so a caller with several accesses to
    // the options file saves work by passing its own.
    std::unique_ptr<cHKProgOptions> temporary;
    if (!options) {
        temporary = std::make_unique<cHKProgOptions>();
        options = temporary.get();
    }
    return use(*options->GetIniFile()->GetIniFile());
}

// These strings must stay above the key constants. Objects in one source file are initialized in
// the order of their definitions, and the keys copy the section names while they are being built.
// For the same reason, static initializers in other source files must not rely on the keys, as the
// order between source files is not fixed.
const QString kGlobal = QStringLiteral("global");
const QString kUser = QStringLiteral("user");
const QString kLanguage = QStringLiteral("language");

// Leaves the function member empty, which makes Default() return the fixed value.
cSettingKey Key(eSettingsFile file, const QString& section, const QString& key, QVariant def)
{
    return {file, section, key, std::move(def), {}};
}

// Stores the function without running it. Default() calls it at each read, so the default follows
// the current state of the files and folders, and nothing is read while the constants are
// initialized.
cSettingKey Computed(eSettingsFile file, const QString& section, const QString& key, std::function<QVariant()> def)
{
    return {file, section, key, QVariant(), std::move(def)};
}

cSettingKey User(const char* key, QVariant def)
{
    return Key(eSettingsFile::PerUser, kUser, QString::fromLatin1(key), std::move(def));
}

cSettingKey Options(const QString& section, const char* key, QVariant def)
{
    return Key(eSettingsFile::Options, section, QString::fromLatin1(key), std::move(def));
}

// Joins the two parts as they are and adds no separator, so the program folder has to end with
// one. The result is a QVariant so that a lambda can return it directly as a computed default.
QVariant ProgramFolderWith(const char* rest)
{
    return platform::ProgramFolder() + QString::fromLatin1(rest);
}

} // namespace

// The default is worked out before the key's own file is opened, and also when the key turns out
// to be stored. A default that reads another setting, such as that of DatabaseFile, has therefore
// finished its nested read before this one begins.
QString ReadText(const cSettingKey& k, cHKProgOptions* options)
{
    const QString def = k.Default().toString();
    return WithIni(k, options, [&](platform::IniFile& ini) { return ini.ReadString(k.section, k.key, def); });
}

// A key without a default gives 0 here when nothing is stored, because a null QVariant converts to
// 0. ReadBool and ReadFloat likewise fall back to false and 0.0, and ReadText to an empty string.
int ReadInt(const cSettingKey& k, cHKProgOptions* options)
{
    const int def = k.Default().toInt();
    return WithIni(k, options, [&](platform::IniFile& ini) { return ini.ReadInteger(k.section, k.key, def); });
}

bool ReadBool(const cSettingKey& k, cHKProgOptions* options)
{
    const bool def = k.Default().toBool();
    return WithIni(k, options, [&](platform::IniFile& ini) { return ini.ReadBool(k.section, k.key, def); });
}

double ReadFloat(const cSettingKey& k, cHKProgOptions* options)
{
    const double def = k.Default().toDouble();
    return WithIni(k, options, [&](platform::IniFile& ini) { return ini.ReadFloat(k.section, k.key, def); });
}

QDateTime ReadDate(const cSettingKey& k, cHKProgOptions* options)
{
    const QVariant v = k.Default();
    // A null QVariant would convert to an invalid QDateTime, so a key without a default falls back
    // to ZeroDate instead.
    const QDateTime def = v.isValid() ? v.toDateTime() : ZeroDate();
    return WithIni(k, options, [&](platform::IniFile& ini) { return ini.ReadDateTime(k.section, k.key, def); });
}

// Writes ignore the key's default: a value equal to it is stored like any other and stays in force
// if the default is changed later.
void WriteText(const cSettingKey& k, const QString& value, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.WriteString(k.section, k.key, value); });
}

void WriteInt(const cSettingKey& k, int value, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.WriteInteger(k.section, k.key, value); });
}

void WriteBool(const cSettingKey& k, bool value, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.WriteBool(k.section, k.key, value); });
}

void WriteFloat(const cSettingKey& k, double value, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.WriteFloat(k.section, k.key, value); });
}

void WriteDate(const cSettingKey& k, const QDateTime& value, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.WriteDateTime(k.section, k.key, value); });
}

// Removes the entry, so the next read yields the default again. This differs from writing an empty
// text or 0, which would count as a stored value.
void Delete(const cSettingKey& k, cHKProgOptions* options)
{
    WithIni(k, options, [&](platform::IniFile& ini) { ini.DeleteKey(k.section, k.key); });
}

QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// ---- program settings file
const cSettingKey ProgNetwork = Key(eSettingsFile::Program, kGlobal, QStringLiteral("network"), false);
const cSettingKey ProgDatabaseType = Key(eSettingsFile::Program, kGlobal, QStringLiteral("databasetype"), 2);
const cSettingKey ProgDatabaseFile = Key(eSettingsFile::Program, kGlobal, QStringLiteral("databasefile"), QString());
// The folder is taken from the path of the program settings file at the time of reading, so the
// images are looked for next to that file.
const cSettingKey ProgImagePath = Computed(eSettingsFile::Program, kGlobal, QStringLiteral("imagepath"), [] {
    return QVariant(platform::ExtractFilePath(cProgIniFile::BuildPath()) + QStringLiteral("db/images/"));
});

// The number itself is the entry name: language 3 reads "language"/"3". The range is not checked
// here.
cSettingKey ProgLanguageFile(int language)
{
    return Key(eSettingsFile::Program, kLanguage, QString::number(language), QString());
}

// ---- options settings file
const cSettingKey DatabaseType = Computed(eSettingsFile::Options, kGlobal, QStringLiteral("databasetype"),
                                          [] { return QVariant(ReadInt(ProgDatabaseType)); });
// Like DatabaseType, falls back to the entry of the same name in the program settings file. In a
// single-user installation the per-user value wins, then the program's, then the default of the
// program key: for the type, with neither stored, 2. In a network installation both keys lead to
// the same entry.
const cSettingKey DatabaseFile = Computed(eSettingsFile::Options, kGlobal, QStringLiteral("databasefile"),
                                          [] { return QVariant(ReadText(ProgDatabaseFile)); });
const cSettingKey Api = Options(kGlobal, "api", false);
const cSettingKey PrintingPath = Computed(eSettingsFile::Options, kGlobal, QStringLiteral("printingpath"),
                                          [] { return ProgramFolderWith("printing/"); });
// The section is "glob", separate from the "global" used by the other keys; existing values are
// found only under this name.
const cSettingKey FixCustomColorFee = Options(QStringLiteral("glob"), "fix_customcolor_fee", 224.0);
// ReadText returns the stored text unexpanded, and the default computed here does not create the
// folder. cHKProgOptions::GetProjectPath does both.
const cSettingKey ProjectPath = Computed(eSettingsFile::Options, kUser, QStringLiteral("projectpath"),
                                         [] { return QVariant(cHKProgOptions::DefaultProjectPath()); });
// This key and the four option switches below name the entries that cHKProgOptions packs into its
// flags, and the defaults must match those in ReadFlags. Writing one of them through WriteBool
// does not change flags an options object has already cached; it needs ReadFlags to see the new
// value.
const cSettingKey LoadProjectOnStart = Options(kUser, "loadprojectonstart", false);
const cSettingKey NoUpdateCheck = Options(kUser, "noupdatecheck", false);
const cSettingKey NoIndyMail = Options(kUser, "noindymail", true);
const cSettingKey SetREK = Options(kUser, "setREK", false);
const cSettingKey PriceOptimization = Options(kUser, "priceoptimization", false);
const cSettingKey Status = Options(kUser, "status", 20);
const cSettingKey Address = Options(kUser, "address", QString());
// Shares section and entry name with NoProgressShow but goes to the options file. Without a
// network installation both are one entry, so writing either changes the other; with one they are
// stored separately.
const cSettingKey NoProgressShowAtStart = Options(kUser, "noprogressshow", false);

// ---- per-user settings file, section "user"
const cSettingKey Abbreviation = User("abbreviation", QString());
const cSettingKey Name = User("name", QString());
// The six temperature defaults repeat the numbers in GetTempInfoHeating and GetTempInfoCooling of
// cHKProgOptions, and the suffixes _H and _C are the ones passed there. Change both places
// together.
const cSettingKey TemperaturVLHeating = User("TemperaturVL_H", 50);
const cSettingKey TemperaturRLHeating = User("TemperaturRL_H", 40);
const cSettingKey TemperaturRoomHeating = User("TemperaturRoom_H", 21);
const cSettingKey TemperaturVLCooling = User("TemperaturVL_C", 16);
const cSettingKey TemperaturRLCooling = User("TemperaturRL_C", 20);
const cSettingKey TemperaturRoomCooling = User("TemperaturRoom_C", 26);
const cSettingKey OfferWorkTime = User("OfferWorkTime", 0.0);
const cSettingKey OfferWorkPrice = User("OfferWorkPrice", 0.0);
const cSettingKey OfferMargin = User("OfferMargin", 0.0);
const cSettingKey OfferSurcharge = User("OfferSurcharge", 0.0);
const cSettingKey OfferMaterialReduction = User("OfferMaterialReduction", 0.0);
const cSettingKey OfferWorkTimeReduction = User("OfferWorkTimeReduction", 0.0);
const cSettingKey OfferSurchargeDescr = User("OfferSurchargeDescr", QString());
const cSettingKey DeliveryKind = User("DeliveryKind", QStringLiteral("Camion"));
const cSettingKey DeliveryAddFeeText = User("DeliveryAddFeeText", QStringLiteral("LSVA"));
const cSettingKey DeliveryAddFee = User("DeliveryAddFee", 1.0);
const cSettingKey NoProgressShow = User("noprogressshow", false);
const cSettingKey ReductionGlobal = User("ReductionGlobal", 0.85);
const cSettingKey ReductionGlobal2 = User("ReductionGlobal2", 1.0);
const cSettingKey ReductionGlobal3 = User("ReductionGlobal3", 1.0);
const cSettingKey ProoveRadiatorRange = User("ProoveRadiatorRange", false);
const cSettingKey CompQWeighting = User("CompQWeighting", 1.0);
const cSettingKey MaxDivNeg = User("maxdivneg", 5);
const cSettingKey MaxDivPos = User("maxdivpos", 5);
// The height limits follow the general ones until they are stored themselves. With "maxdivneg" set
// to 8 and no "maxdivheightneg", the result is 8; with neither stored it is 5.
const cSettingKey MaxDivHeightNeg = Computed(eSettingsFile::PerUser, kUser, QStringLiteral("maxdivheightneg"),
                                             [] { return QVariant(ReadInt(MaxDivNeg)); });
const cSettingKey MaxDivHeightPos = Computed(eSettingsFile::PerUser, kUser, QStringLiteral("maxdivheightpos"),
                                             [] { return QVariant(ReadInt(MaxDivPos)); });
const cSettingKey MaxQUnderrun = User("maxqunderrun", 4);
const cSettingKey MaxQOverrun = User("maxqoverrun", 4);
// With nothing stored, the last check appears to lie in 1899, so any interval counted from it has
// long passed.
const cSettingKey LastUpdateCheck = Computed(eSettingsFile::PerUser, kUser, QStringLiteral("lastupdatecheck"),
                                             [] { return QVariant(ZeroDate()); });
const cSettingKey UserDefinedProxy = User("userdefinedproxy", 0);
const cSettingKey ProxyServer = User("proxyserver", QString());
const cSettingKey ProxyPort = User("proxyport", 8080);
const cSettingKey ProxyInfo1 = User("proxyinfo1", QString());
const cSettingKey ProxyInfo2 = User("proxyinfo2", QString());
// The installation's mail server and the manufacturer's order and offer mailboxes.
const cSettingKey MailHost = User("mailhost", QStringLiteral("mail.morvell.ch"));
const cSettingKey MailPort = User("mailport", 25);
const cSettingKey MailProg = User("mailprog", QString());
const cSettingKey OfferMailDestinationAddr = User("offermaildestinationaddr", QStringLiteral("offerte@morvell.ch"));
const cSettingKey CommandMailDestinationAddr = User("commandmaildestinationaddr", QStringLiteral("bestellung@morvell.ch"));
const cSettingKey MailText = User("mailtext", QStringLiteral("..."));
const cSettingKey RawTextMaxWidth = User("RawTextMaxWidth", 160);
const cSettingKey RawTextSeparator = User("RawTextSeparator", 1);
const cSettingKey AcceptConditionsOutOfRange = User("AcceptConditionsOutOfRange", false);
const cSettingKey EnterpriseLogo = Computed(eSettingsFile::PerUser, kUser, QStringLiteral("enterpriselogo"),
                                            [] { return ProgramFolderWith("images/vurudidazuz.wmf"); });
// Falls back to the same picture as EnterpriseLogo, not to the value stored there: setting only
// the first logo leaves this one at the default.
const cSettingKey EnterpriseLogoSw = Computed(eSettingsFile::PerUser, kUser, QStringLiteral("enterpriselogosw"),
                                              [] { return ProgramFolderWith("images/vurudidazuz.wmf"); });
const cSettingKey ShowFastening = User("showfastening", true);
const cSettingKey ResetCompareData = User("resetcomparedata", false);
const cSettingKey ViewToolBar = User("ViewToolBar", false);
const cSettingKey ViewToolBarEdit = User("ViewToolBarEdit", false);
const cSettingKey ViewActionBar = User("ViewActionBar", true);
const cSettingKey ImageViewType = User("ImageViewType", 0);
const cSettingKey LastObject = User("lastobject", QString());
const cSettingKey AutoFormSizeType = User("autoformsizetype", 0);

// ---- per-user settings file, section "language"
const cSettingKey ActiveLanguage = Key(eSettingsFile::PerUser, kLanguage, QStringLiteral("activelanguage"), 1);
const cSettingKey Currency = Key(eSettingsFile::PerUser, kLanguage, QStringLiteral("currency"), QStringLiteral("CHF"));
const cSettingKey FormatType = Key(eSettingsFile::PerUser, kLanguage, QStringLiteral("formattype"), 0);
const cSettingKey ExchangeRate = Key(eSettingsFile::PerUser, kLanguage, QStringLiteral("exchangerate"), 1.0);
const cSettingKey PastComma = Key(eSettingsFile::PerUser, kLanguage, QStringLiteral("pastcomma"), 2);

// Uses the same entry names as ProgLanguageFile but in the per-user file. An empty result means
// nothing is stored here; it does not fall back to the program's entry, so a caller wanting that
// must read both.
cSettingKey UserLanguageFile(int language)
{
    return Key(eSettingsFile::PerUser, kLanguage, QString::number(language), QString());
}

// ---- per-user settings file, section "global"
const cSettingKey SelfDefColor = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("selfdefcolor"), 1.22);
// The null default has to be replaced through WithDefault before reading; otherwise a missing
// entry comes back as 0 or as an empty text, depending on the function used. The same goes for
// HomePage.
const cSettingKey Tax = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("tax"), QVariant());
const cSettingKey ElementID = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("ElementID"), 1);
const cSettingKey LastQuoteDay = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("lastquoteday"), 0);
const cSettingKey LastQuoteId = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("lastquoteid"), 0);
const cSettingKey HomePage = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("homepage"), QVariant());
const cSettingKey TkmTurbulatorArtNr = Key(eSettingsFile::PerUser, kGlobal, QStringLiteral("tkmturbulatorartnr"),
                                           QStringLiteral("919010"));
// Same entry name as ProgImagePath, but in the per-user file and with a default next to that file.
// The two are independent: a path stored for one does not affect the other.
const cSettingKey ImagePath = Computed(eSettingsFile::PerUser, kGlobal, QStringLiteral("imagepath"), [] {
    return QVariant(platform::ExtractFilePath(cProgIniFileUAC::BuildPath(false)) + QStringLiteral("db/images/"));
});

// ---- per-user keys named by the program's data
cSettingKey ExecutionGroupColor(const QString& executionGroupKey)
{
    return Key(eSettingsFile::PerUser, QStringLiteral("colors"), executionGroupKey, QString());
}

cSettingKey HintIgnore(const QString& hintId)
{
    return Key(eSettingsFile::PerUser, QStringLiteral("HintIgnore"), hintId, false);
}

cSettingKey DefaultAccession(int productGroup)
{
    return Key(eSettingsFile::PerUser, QStringLiteral("defaultaccession"), QString::number(productGroup), QString());
}

// The second colour has its own section, so both use the plain group number as entry name: group
// 12 is "12" in "defaultcolor" and "12" in "defaultcolor2".
cSettingKey DefaultColor(int productGroup, bool second)
{
    return Key(eSettingsFile::PerUser, second ? QStringLiteral("defaultcolor2") : QStringLiteral("defaultcolor"),
               QString::number(productGroup), QString());
}

// Sits beside the colour in the same section; the suffix keeps the two apart, as "12" and
// "12Flags". The section choice must stay the same as in DefaultColor.
cSettingKey DefaultColorFlags(int productGroup, bool second)
{
    return Key(eSettingsFile::PerUser, second ? QStringLiteral("defaultcolor2") : QStringLiteral("defaultcolor"),
               QString::number(productGroup) + QStringLiteral("Flags"), 0);
}

// The caller's section separates the grids from one another, and the entry name separates heating
// from cooling, so both layouts of one grid are kept side by side.
cSettingKey GridColWidth(const QString& section, bool cooling)
{
    return Key(eSettingsFile::PerUser, section, cooling ? QStringLiteral("gridcolwidth_cool") : QStringLiteral("gridcolwidth"),
               QString());
}

// The form is the section and the control starts the entry name. Renaming either makes the
// remembered value unreachable, and the read then gives the default.
cSettingKey RememberedSelection(const QString& form, const QString& control)
{
    return Key(eSettingsFile::PerUser, form, control + QStringLiteral("Selection"), QString());
}

// Stored next to the selection of the same control; the different suffix prevents one from
// overwriting the other.
cSettingKey RememberedData(const QString& form, const QString& control)
{
    return Key(eSettingsFile::PerUser, form, control + QStringLiteral("Data"), false);
}

} // namespace kivosettings
