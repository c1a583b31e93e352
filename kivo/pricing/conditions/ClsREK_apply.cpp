// How the purchase conditions choose a record's discount pair and write it into the record: the
// lookups by product group and accessory condition group, the visits of the four record kinds and
// the application to a whole project.

#include "kivo/pricing/conditions/ClsREK.h"

#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/ClsHKProgAccData.h"
// Only the abstract project: its calls are virtual, so the conditions do not link the project
// that owns them.
#include "kivo/project/ClsHKProgProject.h"

#include <set>

namespace {

// Product groups of maker 1 whose entries stand for records without a product group of their own.
constexpr int kAccessoryGroup = -10000;
constexpr int kCustomGroup = -10101;

// A static inside a function is built on the first call, so a dialog can be installed even while
// other static objects are still being initialised.
cREK::cDialog& InstalledDialog()
{
    static cREK::cDialog dialog;
    return dialog;
}

} // namespace

void cREK::SetDiscounts(cHKProgProjectElement& record, const cREKDiscountPair& pair)
{
    // Starts from a default object, so nothing of the record's former discounts is carried into
    // the new ones.
    cDiscounts discounts;
    discounts.set(0, pair[0]);
    discounts.set(1, pair[1]);
    record.SetDiscounts(discounts);
}

// Looks for an exact entry first and asks the structures only when there is none. The pointer
// returned leads into m_groupValues, so it must not be kept across a Clear, a load or an
// assignment.
const cREKDiscountPair* cREK::FindGroupValues(const cProdukteGruppeKey& key, bool electric)
{
    if (const auto it = m_groupValues.find(key); it != m_groupValues.end())
        return &it->second;
    // Without a database the structure list stays as it is, and the search goes on with whatever
    // it holds.
    if (cHKDatabase* database = cHKDatabase::GetInstance())
        m_groupStructure->loadIfEmpty(*database, nullptr);
    const cProdukteGruppenStrukturListe& structures = *m_groupStructure;
    const int index = structures.find(key);
    if (index < 0)
        return nullptr;
    const cProdukteGruppeKey& node = structures.at(index).getKey();
    // For a node of maker 1 with number 12, an electric radiator looks up (1, -12) and any other
    // (1, 12). The sign concerns the node alone; the exact lookup above uses the group number as
    // it comes.
    const cProdukteGruppeKey nodeKey(node.getHerstellerNr(), electric ? -node.getProdukteGruppeNr() : node.getProdukteGruppeNr());
    if (const auto it = m_groupValues.find(nodeKey); it != m_groupValues.end())
        return &it->second;
    return nullptr;
}

cREKDiscountPair cREK::GetGroupValues(const cProdukteGruppeKey& key, bool electric)
{
    const cREKDiscountPair* pair = FindGroupValues(key, electric);
    // The neutral pair hides whether an entry was found; code that must know calls
    // FindGroupValues.
    return pair ? *pair : cREKDiscountPair();
}

cREKDiscountPair cREK::GetAccValues(const cBefMatGruppe& group)
{
    if (m_type != 2)
        return m_acc;
    // The group is looked up as given, so a mounting type has to go through GetAccGroup first.
    if (const auto it = m_accGroupValues.find(group); it != m_accGroupValues.end())
        return it->second;
    return GetGroupValues(cProdukteGruppeKey(1, kAccessoryGroup), false);
}

cBefMatGruppe cREK::GetAccGroup(const cBefMatGruppe& group)
{
    int type = group.getGruppenNr();
    if (const cBefMatListe* catalogue = GetQK97Cache().getBefMatListe(nullptr)) {
        // A catalogue whose parent chain runs in a circle ends the walk where it closes.
        std::set<int> seen{type};
        // Climbs from the type to its root. If 30 has parent 13 and 13 has parent 0, type ends as
        // 13 and the switch gives group 3. A parent that the catalogue does not list ends the
        // climb too, with its number as the root. Without a catalogue the group's own number is
        // used.
        for (const cBefMatListe::cBefMatGroup* node = catalogue->getGroup(type); node && node->getParentID() != 0;
             node = catalogue->getGroup(type)) {
            type = node->getParentID();
            // With 30 and 31 as each other's parent, type goes 30, 31, 30 and stops there, which
            // falls to the default group 1.
            if (!seen.insert(type).second)
                break;
        }
    }
    switch (type) {
    case 0:
    // Returns the group passed in, not its root: a type 40 below root 15 stays 40.
    case 15: return group;
    case 13: return cBefMatGruppe(1, 3, false);
    case 14: return cBefMatGruppe(1, 2, false);
    case 17:
    case 20: return cBefMatGruppe(1, 4, false);
    case 19: return cBefMatGruppe(1, 5, false);
    default: return cBefMatGruppe(1, 1, false);
    }
}

void cREK::visitRad(cHKProgPrjEleRad& record)
{
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    const cProdukteGruppeKey key(calc.Producer, calc.ProductGroup);
    if (m_type == 1) {
        SetDiscounts(record, cProdukteGruppeFilterKIVOTyp::IsMass(key) ? m_mass : m_design);
        return;
    }
    // Works with the pointer because GetGroupValues would answer a missing entry with the neutral
    // pair, which would then overwrite the record's discounts.
    if (const cREKDiscountPair* pair = FindGroupValues(key, (data.GetFlags() & cHKProgRadData::FlagChosenElectric) != 0))
        SetDiscounts(record, *pair);
}

void cREK::visitAcc(cHKProgPrjEleAcc& record)
{
    if (m_type == 1) {
        SetDiscounts(record, m_acc);
        return;
    }
    const cBefMatListe* catalogue = GetQK97Cache().getBefMatListe(nullptr);
    // A missing catalogue and an unknown article number both give null and so lead to the entry
    // for accessories in general.
    const cBefMatArtikel* article = catalogue ? catalogue->getArtikel(record.GetAccData().GetMaterialNo()) : nullptr;
    if (article) {
        const cBefMatGruppe group = GetAccGroup(cBefMatGruppe(1, article->getBefestigungsTyp(), false));
        // A known article whose group has no entry keeps its discounts; it does not fall back on
        // the general accessory entry as GetAccValues does.
        if (const auto it = m_accGroupValues.find(group); it != m_accGroupValues.end())
            SetDiscounts(record, it->second);
    } else if (const auto it = m_groupValues.find(cProdukteGruppeKey(1, kAccessoryGroup)); it != m_groupValues.end()) {
        // Only an exact entry counts here, without the detour through the structure nodes.
        SetDiscounts(record, it->second);
    }
}

void cREK::visitCustom(cHKProgPrjEleCustom& record)
{
    if (m_type == 1) {
        SetDiscounts(record, m_acc);
        return;
    }
    if (const auto it = m_groupValues.find(cProdukteGruppeKey(1, kCustomGroup)); it != m_groupValues.end())
        SetDiscounts(record, it->second);
}

void cREK::visitDSP(cHKProgPrjEleDSP&) {}

void cREK::ApplyToProject(cHKProgProject& project)
{
    // IsDefined is not asked here, so a caller that must not lay mere start values on a project
    // has to check it beforehand.
    project.GetDiscountData().SetReductionGlobal(m_plumberReduction.GetValue());
    VisitAll(&project.GetElements());
}

void cREK::SetDialog(cDialog dialog)
{
    InstalledDialog() = std::move(dialog);
}

bool cREK::ShowDialog(QWidget* owner, cHTMLHelp* help)
{
    const cDialog& dialog = InstalledDialog();
    // The test comes first because calling an empty std::function throws. The dialog runs through
    // a reference to the installed one, so SetDialog must not be called while it is open.
    return dialog && dialog(owner, *this, help);
}
