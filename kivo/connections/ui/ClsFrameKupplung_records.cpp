// The coupled records: the connection definition of each radiator of a coupled installation, and
// the records the installation becomes in the project.

#include "kivo/connections/ui/ClsFrameKupplung.h"

#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "platform/Exception.h"

#include <QComboBox>

#include <algorithm>
#include <vector>

namespace {

// Coupling ends as well as flow and return places pass through here, so that CoupledDefinition
// compares positions in one common form.
int CornerPos(int position)
{
    return cAnschlussPos(position).GetNormPos(true, true);
}

// The outline places of a position code: the flow and return positions of its row in the
// connection code list; a code the list lacks is read as flow * 256 + return.
std::pair<int, int> PlacesOf(int maker, int positionCode)
{
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    if (const cConnectionCode* code = codes ? codes->findCode(maker, positionCode, -1) : nullptr)
        return {code->GetVLPosition(), code->GetRLPosition()};
    // A code of 515, for example, is read as flow 2 and return 3, since 515 = 2 * 256 + 3.
    return {positionCode / 256, positionCode % 256};
}

} // namespace

void TFrameKupplung::LoadConnectionData(cHKProgPrjEleRad* record)
{
    LoadConnectionData(record ? record->PeekRadData() : nullptr);
}

int TFrameKupplung::createRecords(cHKProgPrjEleRad& record, cHKPrgPrjEleLst& projectRecords)
{
    // Checked before the boxes are read, because an empty box would yield 0 for the type or the
    // dimension instead of an error.
    if (!IsDefinitionOk())
        throw platform::Exception(QStringLiteral("Must not call TFrameKupplung::createRecords before check if definition ok"));
    const auto d = std::int16_t(CBDim->currentData().toInt());
    const int k = CBType->currentData().toInt();
    const auto cloneOf = [&record] {
        // Clone returns the base type, so the kind is tested while the copy still has an owner;
        // only then is the pointer released and wrapped as a radiator record.
        std::unique_ptr<cHKProgProjectElement> copy = record.Clone();
        if (!dynamic_cast<cHKProgPrjEleRad*>(copy.get()))
            throw platform::Exception(QStringLiteral("a radiator record cloned into another kind"));
        return std::unique_ptr<cHKProgPrjEleRad>(static_cast<cHKProgPrjEleRad*>(copy.release()));
    };
    if (radCount > 1) {
        // Every copy is taken before anything changes, so a failure leaves record and project as
        // they were.
        std::vector<std::unique_ptr<cHKProgPrjEleRad>> added;
        // With radCount 4 this makes two middle copies; the last copy and the edited record bring
        // the total to four. With radCount 2 there is no middle one.
        for (int i = 0; i < radCount - 2; ++i)
            added.push_back(cloneOf());
        std::unique_ptr<cHKProgPrjEleRad> last = cloneOf();
        for (auto& middle : added)
            BuildCoupledDefinition(*middle, k, 2, d);
        BuildCoupledDefinition(*last, k, 3, d);
        added.push_back(std::move(last));
        // The copies are handed over only after each has its definition, and ownership passes to
        // the project.
        for (auto& copy : added)
            projectRecords.Add(std::move(copy));
    }
    // The edited record takes place 1 and is changed last. The copies were cloned from it in its
    // old state, so they share its other data but not this definition.
    BuildCoupledDefinition(record, k, 1, d);
    return radCount;
}

// Edits a clone of the radiator data and sets it back as a whole, so the record's data stays
// untouched until the definition is complete. Only the connection is replaced.
void TFrameKupplung::BuildCoupledDefinition(cHKProgPrjEleRad& record, int couplingType, int place, std::int16_t d) const
{
    const cAnschlussDef definition = CoupledDefinition(couplingType, place, d);
    std::unique_ptr<cHKProgRadData> data = record.GetRadData().Clone();
    data->SetConnection(definition);
    record.SetRadData(*data);
}

// Gives the next larger size by the labels of DimensionText, but at most 3/4": 21 (1/8") leads to
// 19 (1/4"), 3 (1/2") to 5 (3/4"), and 17 (5/4") also to 5. Odd codes stay odd and even ones even;
// an unknown code gives 0.
std::int16_t TFrameKupplung::GetCouplingDim(std::int16_t dimension)
{
    switch (dimension) {
    case 1: return 3;
    case 2: return 4;
    case 3:
    case 5:
    case 7:
    case 17: return 5;
    case 4:
    case 6:
    case 8:
    case 18: return 6;
    case 19: return 1;
    case 20: return 2;
    case 21: return 19;
    case 22: return 20;
    default: return 0;
    }
}

// Collects the connections from the group's row for this type and place. The couplings come first,
// then flow and return where room is left, then venting and draining. Without a group or a
// matching row, the definition comes back as constructed.
cAnschlussDef TFrameKupplung::CoupledDefinition(int couplingType, int place, std::int16_t d) const
{
    cAnschlussDef definition(true);
    const std::int16_t cd = GetCouplingDim(d);
    for (int r = 0; connectionGroup && r < connectionGroup->Count(); ++r) {
        const cConnectionData& row = connectionGroup->Get(r);
        if (row.getKupplungsgruppe() != couplingType || row.getKupplungsPosNr() != place)
            continue;
        definition.SetCode(row.getText());
        if (row.getMPAnschlusstechnik().IsActive())
            definition.SetAddPrice(row.getMPAnschlusstechnik());
        if (row.getMPAnschlussAnordnung().IsActive())
            definition.SetAddPrice(row.getMPAnschlussAnordnung());

        // The couplings are gathered before use because their number decides further down whether
        // flow and return are added.
        std::vector<int> coupled;
        row.getCouplingGroup().forEach([&coupled](int coded) {
            coupled.push_back(coded);
            return false;
        });
        std::vector<int> taken;
        for (size_t i = 0; i < coupled.size(); ++i) {
            // The ends come from the position part; a position kind in the upper half is no end.
            const int e1 = CornerPos(cCouplingGroup::FirstEnd(coupled[i]));
            const int e2 = CornerPos(cCouplingGroup::SecondEnd(coupled[i]));
            taken.push_back(e1);
            definition.Add(cAnschluss(i == 0 ? 8 : 10, cd, e1));
            // The first coupling uses types 8 and 9 for its two ends and later ones 10 and 11. If
            // both ends fall on the same place, only 8 or 10 is added.
            if (e2 != e1) {
                definition.Add(cAnschluss(i == 0 ? 9 : 11, cd, e2));
                taken.push_back(e2);
            }
        }
        const auto isTaken = [&taken](int p) { return std::find(taken.begin(), taken.end(), p) != taken.end(); };
        // A row with two or more couplings gets no flow or return connection of its own. Otherwise
        // these use the chosen dimension d, while the couplings use the derived cd.
        if (coupled.size() < 2) {
            const auto [flow, ret] = PlacesOf(row.getHerstellerNr(), row.getPositionVL());
            const int f = CornerPos(flow);
            const int rr = CornerPos(ret);
            if (!isTaken(f)) {
                definition.Add(cAnschluss(cAnschlussDef::TypVL, d, f));
                taken.push_back(f);
            }
            // The flow place was marked as taken just before, so if flow and return fall on the
            // same place only the flow connection is added.
            if (!isTaken(rr)) {
                definition.Add(cAnschluss(cAnschlussDef::TypRL, d, rr));
                taken.push_back(rr);
            }
        }
        // Adds a connection only when the row's flag makes it obligatory and a place is listed.
        // The first listed place is used, and of its position pair only the flow part.
        const auto addPlace = [&](int flag, const cVentOrDrainingGroup& places, std::int16_t typ, std::int16_t dimension) {
            if (!(row.getFlags() & flag) || places.Count() < 1)
                return;
            const int p = cAnschlussPos(PlacesOf(row.getHerstellerNr(), places.Get(0).GetPosition()).first).GetGroupStart();
            definition.Add(cAnschluss(typ, dimension, p));
        };
        // Venting and draining do not follow d: their dimensions are fixed at 19 and 1, which
        // DimensionText labels 1/4" and 3/8".
        addPlace(cConnectionData::EntlueftungObligatorisch, row.getVentilationGroup(), cAnschlussDef::TypEntlueftung,
                 GetVentingDim(d));
        addPlace(cConnectionData::EntleerungObligatorisch, row.getDrainingGroup(), cAnschlussDef::TypEntleerung,
                 GetDrainingDim(d));
    }
    return definition;
}
