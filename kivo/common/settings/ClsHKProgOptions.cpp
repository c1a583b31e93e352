/*
 * Loads the program's options on demand and writes changes back. The parts it hands out, such as
 * the currency, the user and the temperatures, are each made on the first request and kept behind
 * a private pointer for later calls. GetIniFile picks the settings file once, and the flags and
 * the project path go through it. The flags make a round trip: ReadFlags packs five yes/no keys
 * into one integer, SetFlag changes its bits, and WriteFlags unpacks it into the keys again.
 */
#include "kivo/common/settings/ClsHKProgOptions.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ClsProgramIniFile.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kUser = QStringLiteral("user");
const QString kLoadProjectOnStart = QStringLiteral("loadprojectonstart");
const QString kNoUpdateCheck = QStringLiteral("noupdatecheck");
const QString kNoIndyMail = QStringLiteral("noindymail");
const QString kSetREK = QStringLiteral("setREK");
const QString kPriceOptimization = QStringLiteral("priceoptimization");

} // namespace

cHKProgOptions::cHKProgOptions() = default;

cHKProgOptions::~cHKProgOptions()
{
    // The user may still reach the settings file through this object while it goes.
    m_flags.reset();
    m_waehrung.reset();
    m_dialogSprache.reset();
    m_searchRanges.reset();
    m_user.reset();
    m_tempHeating.reset();
    m_tempCooling.reset();
    // Members are destroyed in reverse order of declaration and m_iniFile is declared last, so
    // without these resets it would go first. Reset by hand, it outlives m_user, which was given a
    // reference to this object.
    m_iniFile.reset();
}

cIniFile* cHKProgOptions::GetIniFile()
{
    if (!m_iniFile) {
        bool network;
        {
            // The switch is read from the program settings file because it decides which file
            // counts. The inner block closes this object before the chosen one is opened.
            cProgIniFile program;
            network = program.GetIniFile()->ReadBool(QStringLiteral("global"), QStringLiteral("network"), false);
        }
        if (network)
            m_iniFile = std::make_unique<cProgIniFile>();
        else
            m_iniFile = std::make_unique<cProgIniFileUAC>(false);
    }
    return m_iniFile.get();
}

cWaehrung* cHKProgOptions::GetWaehrung()
{
    if (!m_waehrung) {
        // Inside a run of prices, the run's copy: an options object made for each price must not
        // read the settings file each time.
        const cWaehrung* run = cWaehrung::OfRun();
        m_waehrung = run ? std::make_unique<cWaehrung>(*run) : std::make_unique<cWaehrung>();
    }
    return m_waehrung.get();
}

void cHKProgOptions::SetWaehrung(const cWaehrung& currency)
{
    m_waehrung.reset();
    currency.Write();
}

cDialogSprache* cHKProgOptions::GetDialogSprache()
{
    if (!m_dialogSprache)
        m_dialogSprache = std::make_unique<cDialogSprache>();
    return m_dialogSprache.get();
}

void cHKProgOptions::SetDialogSprache(int language)
{
    GetDialogSprache()->SetNewLanguage(language);
}

cHKSearchRanges* cHKProgOptions::GetSearchRanges()
{
    if (!m_searchRanges)
        m_searchRanges = std::make_unique<cHKSearchRanges>();
    return m_searchRanges.get();
}

cHKProgUser* cHKProgOptions::GetUser()
{
    if (!m_user)
        m_user = std::make_unique<cHKProgUser>(*this);
    return m_user.get();
}

// A stored path is expanded and returned without creating its folder. The default folder is
// created but not stored, so a later call still follows the documents folder of that moment.
QString cHKProgOptions::GetProjectPath()
{
    const QString stored = GetIniFile()->GetIniFile()->ReadString(kUser, QStringLiteral("projectpath"), QString());
    if (!stored.isEmpty())
        return ExpandProgPath(stored);
    const QString folder = DefaultProjectPath();
    QDir().mkpath(folder);
    return folder;
}

QString cHKProgOptions::DefaultProjectPath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("KIVO"));
}

void cHKProgOptions::SetProjectPath(const QString& path)
{
    GetIniFile()->GetIniFile()->WriteString(kUser, QStringLiteral("projectpath"), CollapseProgPath(path));
}

int cHKProgOptions::GetFlags()
{
    if (!m_flags) {
        m_flags = std::make_unique<int>(0);
        ReadFlags();
    }
    return *m_flags;
}

// Replaces the cached flags with the stored ones. With none of the five keys present the result is
// 2: "noupdatecheck" defaults to false and is inverted, which sets FlagUpdateCheck, while
// "noindymail" defaults to true and leaves its bit clear.
void cHKProgOptions::ReadFlags()
{
    // A caller may refresh the flags before GetFlags has ever run, so the integer can be missing
    // here.
    if (!m_flags)
        m_flags = std::make_unique<int>(0);
    const platform::IniFile* ini = GetIniFile()->GetIniFile();
    int flags = 0;
    if (ini->ReadBool(kUser, kLoadProjectOnStart, false))
        flags |= FlagLoadProjectOnStart;
    if (!ini->ReadBool(kUser, kNoUpdateCheck, false))
        flags |= FlagUpdateCheck;
    if (!ini->ReadBool(kUser, kNoIndyMail, true))
        flags |= FlagIndyMail;
    if (ini->ReadBool(kUser, kSetREK, false))
        flags |= FlagSetREK;
    if (ini->ReadBool(kUser, kPriceOptimization, false))
        flags |= FlagPriceOptimization;
    *m_flags = flags;
}

void cHKProgOptions::WriteFlags()
{
    // With nothing cached yet, GetFlags loads the stored values first, so they are written back
    // instead of zeros.
    const int flags = GetFlags();
    platform::IniFile* ini = GetIniFile()->GetIniFile();
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteBool(kUser, kLoadProjectOnStart, flags & FlagLoadProjectOnStart);
    // The two "no..." keys hold the opposite of their bits: flags 6 writes false to both.
    ini->WriteBool(kUser, kNoUpdateCheck, !(flags & FlagUpdateCheck));
    ini->WriteBool(kUser, kNoIndyMail, !(flags & FlagIndyMail));
    ini->WriteBool(kUser, kSetREK, flags & FlagSetREK);
    ini->WriteBool(kUser, kPriceOptimization, flags & FlagPriceOptimization);
}

void cHKProgOptions::SetFlag(int mask, bool on)
{
    const int old = GetFlags();
    // With flags 2, setting mask 4 gives 6 and clearing mask 2 gives 0. Setting mask 2 gives 2
    // again, and the method leaves without writing.
    const int now = on ? old | mask : old & ~mask;
    if (now == old)
        return;
    *m_flags = now;
    WriteFlags();
}

cTempInfo* cHKProgOptions::GetTempInfoHeating()
{
    if (!m_tempHeating) {
        // The defaults appear twice, for the new object and as the fallbacks of Read; change them
        // together, along with the heating keys in ClsHKProgSettings.cpp.
        m_tempHeating = std::make_unique<cTempInfo>(50, 40, 21);
        m_tempHeating->Read(kUser, QStringLiteral("_H"), 50, 40, 21);
    }
    return m_tempHeating.get();
}

cTempInfo* cHKProgOptions::GetTempInfoCooling()
{
    if (!m_tempCooling) {
        m_tempCooling = std::make_unique<cTempInfo>(16, 20, 26);
        m_tempCooling->Read(kUser, QStringLiteral("_C"), 16, 20, 26);
    }
    return m_tempCooling.get();
}

void cHKProgOptions::SetTempInfoHeating(const cTempInfo& temperatures)
{
    if (!m_tempHeating)
        m_tempHeating = std::make_unique<cTempInfo>(temperatures);
    else
        *m_tempHeating = temperatures;
    // The argument may have been set up for cooling, so the mode is fixed on the object's own copy
    // before it is written.
    m_tempHeating->SetCooling(false);
    m_tempHeating->Write(kUser, QStringLiteral("_H"));
}

void cHKProgOptions::SetTempInfoCooling(const cTempInfo& temperatures)
{
    if (!m_tempCooling)
        m_tempCooling = std::make_unique<cTempInfo>(temperatures);
    else
        *m_tempCooling = temperatures;
    m_tempCooling->SetCooling(true);
    m_tempCooling->Write(kUser, QStringLiteral("_C"));
}
