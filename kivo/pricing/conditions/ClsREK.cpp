/*
 * Builds, copies, loads and saves a set of purchase conditions held in memory. Loading checks the
 * file's version, reads everything into a separate content object and only then lets Take move it
 * into the members; saving fills such an object from the members and hands it to the file writer.
 * Faults of the file format or of the writing leave as eHKProgError with a text for the user. The
 * group maps are keyed by maker and number, the file by number alone, so the maker is dropped on
 * saving and set to 1 on loading.
 */
#include "kivo/pricing/conditions/ClsREK.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/pricing/conditions/ClsREKFile.h"
#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsProgIniFile.h"

#include <QFileInfo>

namespace {

cDiscount StoredPlumberReduction()
{
    cProgIniFileUAC settings;
    const double value = settings.GetIniFile()->ReadFloat(QStringLiteral("user"), QStringLiteral("ReductionGlobal"), 0.85);
    return cDiscount(value, 2, 0);
}

QString CurrentUserAddressLine()
{
    cHKProgOptions options;
    cHKProgUser* user = options.GetUser();
    // Without a user or an address the line is empty, and the file is then saved with an empty
    // address.
    const cAdresse* address = user ? user->GetAddress() : nullptr;
    return address ? address->GetAsLine() : QString();
}

} // namespace

cREK::cREK()
    : m_plumberReduction(StoredPlumberReduction()), m_createDate(QDate::currentDate()),
      m_groupStructure(std::make_unique<cProdukteGruppenStrukturListe>())
{
}

// The structure list is copied in depth because each object owns its own. It is dereferenced
// unchecked, so the pointer must never be null in a live object. A new member has to be added here
// and in the assignment below.
cREK::cREK(const cREK& other)
    : m_type(other.m_type), m_plumberReduction(other.m_plumberReduction), m_mass(other.m_mass), m_design(other.m_design),
      m_acc(other.m_acc), m_createDate(other.m_createDate),
      m_groupStructure(std::make_unique<cProdukteGruppenStrukturListe>(*other.m_groupStructure)),
      m_groupValues(other.m_groupValues), m_accGroupValues(other.m_accGroupValues), m_defined(other.m_defined)
{
}

cREK& cREK::operator=(const cREK& other)
{
    if (this != &other) {
        // The maps and the structure list are allocated for the temporary first, so running out of
        // memory there leaves this object unchanged. What follows takes them over by moving.
        cREK copy(other);
        m_type = copy.m_type;
        m_plumberReduction = copy.m_plumberReduction;
        m_mass = copy.m_mass;
        m_design = copy.m_design;
        m_acc = copy.m_acc;
        m_createDate = copy.m_createDate;
        m_groupStructure = std::move(copy.m_groupStructure);
        m_groupValues = std::move(copy.m_groupValues);
        m_accGroupValues = std::move(copy.m_accGroupValues);
        m_defined = copy.m_defined;
    }
    return *this;
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete type of
// the structure list, which the header only declares.
cREK::~cREK() = default;

bool cREK::LoadFromFile(const QString& fileName, bool ask)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const platform::IniFile ini(fileName);
    const int version = ReadREKVersion(ini);
    if (version == 0)
        return false;
    // Version 1 passes without a question. A version 2 is refused at once when ask is false;
    // otherwise it is loaded only after a Yes, and then read by the same rules as version 1.
    if (version != 1 && (!ask || AskQuestionById(textid::ConditionsOfAnotherVersion, false) != iMessageDisplay::Yes))
        return false;

    cREKFileContent content;
    try {
        // Nothing of this object is touched until the read has returned, so a refused value leaves
        // the old conditions whole.
        content = ReadREKFile(ini, QDate::currentDate());
    } catch (const eREKFormatError& e) {
        // The user reads which value of which key was refused, in the dialog language.
        const QString where = e.Section().isEmpty() ? e.Message()
                                                    : GetTextById(textid::ConditionNotANumber)
                                                          .replace(QStringLiteral("@1"), e.Value())
                                                          .replace(QStringLiteral("@2"), e.Key())
                                                          .replace(QStringLiteral("@3"), e.Section());
        throw eHKProgError(textid::FileNotRead, QStringLiteral("cREK::LoadFromFile -> ") + e.Message(),
                           fileName + QStringLiteral(": ") + GetTextById(textid::FileNotRead) + u'\n' + where,
                           QStringLiteral("KIVO"));
    }
    // From here on the load counts as successful, and the old group values are gone.
    Take(content);
    return true;
}

// Replaces the conditions by the content of a file. Both maps are emptied first, since emplace
// would otherwise keep an old pair instead of the one loaded.
void cREK::Take(const cREKFileContent& content)
{
    m_defined = true;
    m_groupValues.clear();
    m_accGroupValues.clear();
    m_createDate = content.createDate;
    // An empty optional means that the file gave no pair, so the present one stays, here and for
    // the next two.
    if (content.mass)
        m_mass = *content.mass;
    if (content.design)
        m_design = *content.design;
    if (content.acc)
        m_acc = *content.acc;
    m_type = content.type;
    m_plumberReduction = cDiscount(content.plumberReduction, 2, 0);
    // The files carry no maker: every group is the manufacturer's (maker 1).
    for (const auto& [number, pair] : content.groupValues)
        m_groupValues.emplace(cProdukteGruppeKey(1, number), pair);
    // ReadGroups delivers each number once, so emplace has no second entry to ignore here.
    for (const auto& [number, pair] : content.accGroupValues)
        m_accGroupValues.emplace(cBefMatGruppe(1, number, false), pair);
}

bool cREK::SaveToFile(const QString& fileName) const
{
    cREKFileContent content;
    content.version = 1;
    content.createDate = m_createDate;
    content.type = m_type;
    content.plumberReduction = m_plumberReduction.GetValue();
    // The three optionals are filled in any case, so a saved file holds all three pairs, neutral
    // ones too.
    content.mass = m_mass;
    content.design = m_design;
    content.acc = m_acc;
    for (const auto& [key, pair] : m_groupValues)
        content.groupValues.emplace_back(key.getProdukteGruppeNr(), pair);
    for (const auto& [group, pair] : m_accGroupValues)
        content.accGroupValues.emplace_back(group.getGruppenNr(), pair);
    const QString address = CurrentUserAddressLine();
    try {
        platform::IniFile ini(fileName);
        WriteREKFile(ini, content, address);
    } catch (const platform::EIniFileException& e) {
        throw eHKProgError(textid::FileNotCreated, QStringLiteral("cREK::SaveToFile -> ") + e.Message(),
                           fileName + QStringLiteral(": ") + GetTextById(textid::FileNotCreated), QStringLiteral("KIVO"));
    }
    // Failures to write leave as an exception, so callers never get false from here.
    return true;
}

QString cREK::GetDefaultFileName()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".REK"));
}

QString cREK::GetUserFileName()
{
    return platform::ChangeFileExt(cProgIniFileUAC::BuildPath(false), QStringLiteral(".REK"));
}

void cREK::Clear()
{
    // The conditions still count as defined afterwards, and type, base discount and the three
    // pairs stay in force.
    m_groupValues.clear();
    m_accGroupValues.clear();
}

void cREK::Set(int type, const cDiscount& plumberReduction, const cREKDiscountPair& mass, const cREKDiscountPair& design,
               const cREKDiscountPair& acc)
{
    // Marks the conditions as usable even when the values passed equal the start values. The group
    // maps are left alone; they are filled through the two setters below.
    m_defined = true;
    m_type = type;
    m_plumberReduction = plumberReduction;
    m_mass = mass;
    m_design = design;
    m_acc = acc;
}

void cREK::SetGroupValues(const cProdukteGruppeKey& key, const cREKDiscountPair& pair)
{
    m_groupValues.insert_or_assign(key, pair);
}

void cREK::SetAccGroupValues(const cBefMatGruppe& group, const cREKDiscountPair& pair)
{
    // The map's key is the group's numbers only; the articles of a loaded group are dropped.
    m_accGroupValues.insert_or_assign(cBefMatGruppe(group.getHerstellerNr(), group.getGruppenNr(), false), pair);
}
