/*
 * Holds one catalogue row that says how a radiator may be connected, and checks definitions
 * against it. isValidConnection judges a single connection by technique, position and dimension,
 * while checkConnections judges whether a whole definition has the row's layout of flow and
 * return, its couplings and its obligatory venting and draining; neither calls the other. Both
 * draw on lists of the shared cache. The venting, draining and coupling groups are copied from
 * there at first use and then kept, so const checks can change the object.
 */
#include "kivo/connections/ClsConnectionData.h"

#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ConnectionDataColumns.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsProgress.h"

#include <vector>

using catalogue::Column;

namespace {

// A group not fetched yet stays null in the copy, which then fetches it itself at first use.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& source)
{
    return source ? std::make_unique<T>(*source) : nullptr;
}

bool SameGroup(int a, int b)
{
    return cAnschlussPos(a).IsSameGroup(cAnschlussPos(b));
}

} // namespace

cConnectionData::cConnectionData(const cDataSet& row) : cConnectionData(Columns(row)) {}

cConnectionData::cConnectionData(const Columns& c)
    : m_id(c.id.AsInteger()), m_herstellerNr(c.herstellerNr.AsInteger()), m_produkteGruppeNr(c.produkteGruppeNr.AsInteger())
{
    // With the text column in the row only the dialog language is filled; otherwise each language
    // is looked up by m_id, which the initialiser list has already set.
    if (c.herstellerCode) {
        m_texts.set(cDialogSprache().GetValue(), catalogue::Text(*c.herstellerCode));
    } else if (cHKDatabase* database = cHKDatabase::GetInstance()) {
        cHKTable texts = database->getTable(QStringLiteral("anschlussgruppetext"), true);
        for (int language = 1; language <= cLanguageTexts::Slots; ++language) {
            if (texts.findKey(cKeyValues{m_id, language}))
                m_texts.set(language, catalogue::Text(Column(*texts.getDataSet(), QStringLiteral("HerstellerCode"))));
        }
    }
    m_kupplungsPosNr = c.kupplungsPosNr.AsInteger();
    m_mpAnschlussAnordnung = catalogue::Surcharge(c.rows, c.mPAnschlussAnordnung, c.mPMAnschlussAnordnung);
    m_mpAnschlusstechnik = catalogue::Surcharge(c.rows, c.mPAnschlusstechnik, c.mPMAnschlusstechnik);
    m_kupplungsgruppe = c.kupplungsgruppe.AsInteger();
    m_prioritaetArt = c.prioritaetArt.AsInteger();
    m_anschlussTechnikNr = c.anschlussTechnikNr.AsInteger();
    m_positionVL = c.positionVL.AsInteger();
    m_positionsartVL = c.positionsartVL.AsInteger();
    m_positionRL = c.positionRL.AsInteger();
    m_positionsartRL = c.positionsartRL.AsInteger();
    m_dimensionGruppeNrVL = c.dimensionGruppeNrVL.AsInteger();
    m_dimensionGruppeNrRL = c.dimensionGruppeNrRL.AsInteger();
    m_achsenDistanzArt = c.achsenDistanzArt.AsInteger();
    m_achsenDistanzAbw = c.achsenDistanzAbw.AsInteger();
    m_minSonderachsAbstand = c.minSonderachsAbstand.AsInteger();
    m_abstufungSonderachsAbst = c.abstufungSonderachsAbst.AsInteger();
    m_entlueftungPosGruppeNr = c.entlueftungPosGruppeNr.AsInteger();
    m_entleerungPosGruppeNr = c.entleerungPosGruppeNr.AsInteger();
    // The order must be that of c.flags, because the loop pairs the two by index. Each constant
    // may occur only once, since the bits are added and not combined by or.
    const int bits[] = {SonderachsDistanzOk, EntlueftungObligatorisch, EntleerungObligatorisch, VLVentilObligatorisch,
                        RLVentilObligatorisch};
    for (int i = 0; i < 5; ++i) {
        if (cHKDatabase::fieldAsBool(*c.flags[i]))
            m_flags += bits[i];
    }
}

cConnectionData::cConnectionData(const cConnectionData& other)
{
    copyFrom(other);
}

cConnectionData& cConnectionData::operator=(const cConnectionData& other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

cConnectionData::~cConnectionData() = default;

// Copies member by member because the groups are held by unique_ptr. A new member has to be added
// here as well, or copies and assignments lose its value.
void cConnectionData::copyFrom(const cConnectionData& other)
{
    m_id = other.m_id;
    m_herstellerNr = other.m_herstellerNr;
    m_produkteGruppeNr = other.m_produkteGruppeNr;
    m_kupplungsgruppe = other.m_kupplungsgruppe;
    m_kupplungsPosNr = other.m_kupplungsPosNr;
    m_prioritaetArt = other.m_prioritaetArt;
    m_anschlussTechnikNr = other.m_anschlussTechnikNr;
    m_positionVL = other.m_positionVL;
    m_positionsartVL = other.m_positionsartVL;
    m_positionRL = other.m_positionRL;
    m_positionsartRL = other.m_positionsartRL;
    m_dimensionGruppeNrVL = other.m_dimensionGruppeNrVL;
    m_dimensionGruppeNrRL = other.m_dimensionGruppeNrRL;
    m_achsenDistanzArt = other.m_achsenDistanzArt;
    m_achsenDistanzAbw = other.m_achsenDistanzAbw;
    m_minSonderachsAbstand = other.m_minSonderachsAbstand;
    m_abstufungSonderachsAbst = other.m_abstufungSonderachsAbst;
    m_entlueftungPosGruppeNr = other.m_entlueftungPosGruppeNr;
    m_entleerungPosGruppeNr = other.m_entleerungPosGruppeNr;
    m_flags = other.m_flags;
    m_texts = other.m_texts;
    m_mpAnschlussAnordnung = other.m_mpAnschlussAnordnung;
    m_mpAnschlusstechnik = other.m_mpAnschlusstechnik;
    m_drainingGroup = CopyOf(other.m_drainingGroup);
    m_ventilationGroup = CopyOf(other.m_ventilationGroup);
    m_couplingGroup = CopyOf(other.m_couplingGroup);
    // A copy made after the report of a missing code does not report it again.
    m_missingCodeReported = other.m_missingCodeReported;
}

QString cConnectionData::getText() const
{
    return m_texts.get(cDialogSprache().GetValue());
}

// ---- groups ------------------------------------------------------------------------------------

namespace {

// The lists a check reads, without a progress window of the cache: a window processes window
// messages while the row that asks, which the cache owns, is in use, and a clear of the cache
// asked for then would free the row under its own check.
const cVentilationGroupList* VentingList()
{
    cUrProgressHndl quiet;
    return GetQK97Cache().getVentilationGroupList(nullptr, &quiet);
}

const cDrainingGroupListe* DrainingList()
{
    cUrProgressHndl quiet;
    return GetQK97Cache().getDrainingGroupListe(nullptr, &quiet);
}

const cAnschlDimGroupList* DimensionList()
{
    cUrProgressHndl quiet;
    return GetQK97Cache().getAnschlDimGroupList(nullptr, &quiet);
}

// Returns a group in every case, so the getters can dereference the result. A missing list, an
// unknown number and a group without places all give a new group with number 0; otherwise the
// entry is copied, so the result does not depend on the cache keeping it.
template <class List>
std::unique_ptr<cVentOrDrainingGroup> PlacesOf(const List* list, int maker, int group, int number)
{
    const int index = list ? list->find(maker, group, number) : -1;
    if (index < 0 || list->Get(index).Count() <= 0)
        return std::make_unique<cVentOrDrainingGroup>(maker, group, 0);
    return std::make_unique<cVentOrDrainingGroup>(list->Get(index));
}

} // namespace

// Filled once and kept until an assignment replaces it, so later changes of the cache do not reach
// it; a reference obtained earlier ends with that assignment.
const cVentOrDrainingGroup& cConnectionData::getVentilationGroup() const
{
    if (!m_ventilationGroup)
        m_ventilationGroup = PlacesOf(VentingList(), m_herstellerNr, m_produkteGruppeNr, m_entlueftungPosGruppeNr);
    return *m_ventilationGroup;
}

const cVentOrDrainingGroup& cConnectionData::getDrainingGroup() const
{
    if (!m_drainingGroup)
        m_drainingGroup = PlacesOf(DrainingList(), m_herstellerNr, m_produkteGruppeNr, m_entleerungPosGruppeNr);
    return *m_drainingGroup;
}

// Searched by the id of the row, not by maker and product group like the other two. Without an
// entry a default-constructed group is kept, so the search is not repeated.
const cCouplingGroup& cConnectionData::getCouplingGroup() const
{
    if (!m_couplingGroup) {
        const cCouplingGroupLst* list = GetQK97Cache().getCouplingGroupLst(nullptr, nullptr);
        const cCouplingGroup* group = list ? list->find(m_id) : nullptr;
        m_couplingGroup = group ? std::make_unique<cCouplingGroup>(*group) : std::make_unique<cCouplingGroup>();
    }
    return *m_couplingGroup;
}

// Every type but venting is read as draining, so callers must pass 6 or 7. The pointer leads into
// the group this object owns and is null when no place has the position.
const cVentOrDrainingDef* cConnectionData::placeAt(std::int16_t typ, int position) const
{
    const cVentOrDrainingGroup& places = typ == cAnschlussDef::TypEntlueftung ? getVentilationGroup() : getDrainingGroup();
    const int index = places.FindPosition(position, false);
    return index >= 0 ? &places.Get(index) : nullptr;
}

// ---- single connections ------------------------------------------------------------------------

bool cConnectionData::isValidConnectionList(const cAnschlussDef& definition) const
{
    // Each connection is judged alone and an empty definition passes; whether the parts fit
    // together is left to checkConnections.
    for (int i = 0; i < definition.Count(); ++i) {
        if (!isValidConnection(definition[i]))
            return false;
    }
    return true;
}

bool cConnectionData::isValidConnection(const cAnschluss& connection) const
{
    const std::int16_t typ = connection.GetTyp();
    // Technique 1 admits valve, venting and draining and nothing else, so couplings are refused
    // too; any other technique refuses just the valve at this step.
    const bool valveTechnique = m_anschlussTechnikNr == 1;
    if (typ == cAnschlussDef::TypTKM && !valveTechnique)
        return false;
    if (typ != cAnschlussDef::TypTKM && typ != cAnschlussDef::TypEntlueftung && typ != cAnschlussDef::TypEntleerung
        && valveTechnique)
        return false;
    // The dimension of venting and draining is that of the place the position check found.
    if (!checkConnectionType(connection))
        return false;
    return checkConnectionDimension(connection);
}

// Looks for the position among the places the catalogue offers for the type. For types 1 to 5 any
// connection group of the same product group will do, not just this row's layout; types outside 1
// to 11 pass.
bool cConnectionData::checkConnectionType(const cAnschluss& connection) const
{
    const std::int16_t typ = connection.GetTyp();
    const int position = connection.GetPosition();
    switch (typ) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
        if (!groups)
            return false;
        for (int i = 0; i < groups->Count(); ++i) {
            const cConnectionGroup& group = groups->Get(i);
            if (group.GetProdukteGruppeNr() != m_produkteGruppeNr)
                continue;
            // The type chooses which part of the group is searched: technique 1 for the valve, the
            // Wechselseitig copy for flow and return, the Gleichseitig copy for the pairs.
            const std::unique_ptr<cConnectionGroup> reduced = typ == 1 ? group.CopyByTechnik(1)
                                                            : typ <= 3 ? group.CopyWechselseitig()
                                                                       : group.CopyGleichseitig();
            if (reduced->FindByPosition(position, typ == cAnschlussDef::TypRL, false) != -1)
                return true;
        }
        return false;
    }
    case 6: return getVentilationGroup().FindPosition(position, false) != -1;
    case 7: return getDrainingGroup().FindPosition(position, false) != -1;
    case 8:
    case 9:
    case 10:
    case 11: return getCouplingGroup().forEach([position](int coded) { return isCouplingPosition(coded, position); });
    default: return true;
    }
}

bool cConnectionData::checkConnectionDimension(const cAnschluss& connection) const
{
    const std::int16_t typ = connection.GetTyp();
    const std::int16_t dimension = connection.GetDimension();
    // Gives -1 when the dimension group is not found, 0 when it lacks the dimension and 1 when it
    // has it. The two uses below treat -1 differently.
    const auto holds = [&](int number) -> int {
        const cAnschlDimGroupList* dims = DimensionList();
        const int index = dims ? dims->find(m_herstellerNr, m_produkteGruppeNr, number) : -1;
        if (index < 0)
            return -1;
        return dims->Get(index).FindDim(dimension) != -1 ? 1 : 0;
    };
    switch (typ) {
    // A valve takes no dimension or code 6, one of the two for 3/4".
    case 1: return dimension == 0 || dimension == 6;
    case 2:
    case 3:
    case 4:
    case 5: {
        // The pairs use the flow's dimension group; only a return has its own. A number of 0 or
        // less sets no limit.
        const int number = typ == cAnschlussDef::TypRL ? m_dimensionGruppeNrRL : m_dimensionGruppeNrVL;
        if (number <= 0)
            return true;
        const int held = holds(number);
        // A number without a group is a fault of the catalogue, not of the connection, so it
        // raises an error instead of refusing.
        if (held < 0)
            throw eHKProgError(1, QStringLiteral("fatal: invalid connectiondimensiongroup defined"), QStringLiteral("unknown"),
                               QStringLiteral("fatal"));
        return held == 1;
    }
    case 6:
    case 7: {
        const cVentOrDrainingDef* place = placeAt(typ, connection.GetPosition());
        if (!place || place->GetDimensionGruppeNr() <= 0)
            return false;
        // Here a group that is not found (-1) passes, and one that lacks the dimension refuses. A
        // place without any group number was already refused above, unlike for flow and return.
        return holds(place->GetDimensionGruppeNr()) != 0;
    }
    default: return true;
    }
}

// ---- whole definitions -------------------------------------------------------------------------

bool cConnectionData::hasConnectionAt(const cAnschlussDef& definition, int position, std::int16_t typ)
{
    // The layout's position is folded to the middle and then compared exactly: a layout at 5 is
    // searched at 4, so a connection stored at 5 is not found. The first connection at the
    // position is the one whose type counts.
    const int index = definition.FindPosition(cAnschlussPos(position).GetNormPos(true, false), false);
    return index >= 0 && definition[index].GetTyp() == typ;
}

bool cConnectionData::checkConnections(const cAnschlussDef& d) const
{
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    // m_positionVL serves as the number of a code here, not as an outline position; the code gives
    // both the flow and the return position. -1 accepts any kind.
    const cConnectionCode* code = codes ? codes->findCode(m_herstellerNr, m_positionVL, -1) : nullptr;
    if (!code) {
        // A layout without its connection code cannot be matched: the definition is refused, and
        // the catalogue fault is reported once per row instead of at every check of the frames.
        if (!*m_missingCodeReported) {
            *m_missingCodeReported = true;
            cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("connectiondefinition without list"),
                                                          QStringLiteral("fatal"));
        }
        return false;
    }
    const int flow = code->GetVLPosition();
    const int ret = code->GetRLPosition();
    const auto has = [&](std::int16_t typ) { return d.FindTyp(typ) != -1; };

    bool result = true;
    if (m_anschlussTechnikNr == 1) {
        result = hasConnectionAt(d, flow, cAnschlussDef::TypTKM);
    } else if (SameGroup(flow, ret)) {
        // For flow 1 and return 2 this takes type 4 at 1 or type 5 at 2.
        result = hasConnectionAt(d, flow, cAnschlussDef::TypVRL) || hasConnectionAt(d, ret, cAnschlussDef::TypVRR);
    } else {
        const bool flowAt = hasConnectionAt(d, flow, cAnschlussDef::TypVL);
        const bool returnAt = hasConnectionAt(d, ret, cAnschlussDef::TypRL);
        result = flowAt && returnAt;
        if (result) {
            // Type 8 decides whether the definition counts as coupled: with it the couplings must
            // match, without it the row must have none.
            result = has(cAnschlussDef::TypKupplung) ? checkCouplings(d) : getCouplingGroup().Count() == 0;
        } else if (!(has(cAnschlussDef::TypVL) && has(cAnschlussDef::TypRL)) && !has(cAnschlussDef::TypVRL)
                   && !has(cAnschlussDef::TypVRR) && !has(cAnschlussDef::TypTKM)) {
            // A coupled radiator may carry flow or return or neither: the couplings decide, and
            // whichever of the two it carries must sit where the layout has it.
            result = checkCouplings(d);
            // At most one of flow and return is present here, as the branch is closed to
            // definitions with both, so one of the two tests is enough.
            if (result && has(cAnschlussDef::TypVL))
                result = hasConnectionAt(d, flow, cAnschlussDef::TypVL);
            else if (result && has(cAnschlussDef::TypRL))
                result = hasConnectionAt(d, ret, cAnschlussDef::TypRL);
        }
    }
    // Presence is enough here; the place is checked by isValidConnection.
    if (result && (m_flags & EntlueftungObligatorisch))
        result = has(cAnschlussDef::TypEntlueftung);
    if (result && (m_flags & EntleerungObligatorisch))
        result = has(cAnschlussDef::TypEntleerung);
    return result;
}

// Strikes out the coupling positions that lie at an end of one of the row's entries; a position
// left over refuses the definition. With one entry ending at 8 and 19, the positions 9 and 20 are
// both struck out and pass, while 9 and 12 leave 12 and fail.
bool cConnectionData::checkCouplings(const cAnschlussDef& d) const
{
    if (d.FindTyp(cAnschlussDef::TypKupplung) == -1)
        return false;
    PositionSet positions;
    for (std::int16_t typ = cAnschlussDef::TypKupplung; typ <= cAnschlussDef::TypKupplungLast; ++typ) {
        if (const int index = d.FindTyp(typ); index != -1)
            positions.insert(d[index].GetPosition());
    }
    const cCouplingGroup& group = getCouplingGroup();
    // Each entry has two ends, so two entries call for four positions. The exception is one
    // position for a single entry whose ends share a group.
    if (int(positions.size()) != 2 * group.Count()
        && !group.forEach([&](int coded) { return isSingleCouplingPair(coded, positions); }))
        return false;
    group.forEach([&](int coded) { return removeCoupledPositions(coded, positions); });
    return positions.empty();
}

bool cConnectionData::isCouplingPosition(int codedPosition, int position)
{
    return SameGroup(position, cCouplingGroup::SecondEnd(codedPosition))
        || SameGroup(position, cCouplingGroup::FirstEnd(codedPosition));
}

bool cConnectionData::isSingleCouplingPair(int codedPosition, const PositionSet& positions) const
{
    return positions.size() == 1 && getCouplingGroup().Count() == 1
        && SameGroup(cCouplingGroup::FirstEnd(codedPosition), cCouplingGroup::SecondEnd(codedPosition));
}

bool cConnectionData::removeCoupledPositions(int codedPosition, PositionSet& positions)
{
    // Collected first, because erasing from the set inside the loop over it would invalidate the
    // iterator in use.
    std::vector<int> coupled;
    for (const int position : positions) {
        if (SameGroup(position, cCouplingGroup::SecondEnd(codedPosition))
            || SameGroup(position, cCouplingGroup::FirstEnd(codedPosition)))
            coupled.push_back(position);
    }
    for (const int position : coupled)
        positions.erase(position);
    // Not a search like the other callbacks: the result is false for each entry, so that the walk
    // covers them all.
    return false;
}
