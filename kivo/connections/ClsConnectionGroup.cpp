/*
 * Gathers the layout rows of Anschlussgruppe into groups and derives reduced copies from them.
 * cConnectionGroupList::load puts each row into the group that find names, or opens a new group at
 * the end of the list. GetCopy hands out a clone of one group, and the group's own Copy methods
 * narrow it by passing a predicate to copyIf. Where a side or position matters, it is taken from
 * the connection code list of the product-data cache, reached through the code number in the row.
 */
#include "kivo/connections/ClsConnectionGroup.h"

#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ConnectionDataColumns.h"
#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsQK97Cache.h"

#include <optional>

using connections::IntColumn;

namespace {

// The inner join drops a layout without a text in the chosen language. The statement stops after
// the equals sign, so it can run only once a language number is appended.
const QString kGroupsSql = QStringLiteral(
    "SELECT * FROM Anschlussgruppe INNER JOIN AnschlussgruppeText ON Anschlussgruppe.ID=AnschlussgruppeText.ID "
    "WHERE AnschlussgruppeText.Sprache = ");

// Null means either that there is no code list or that the list lacks the code; the callers treat
// both alike.
const cConnectionCode* CodeOf(int herstellerNr, int position)
{
    const cConnectionCodeListe* codes = GetQK97Cache().getConnectionCodeListe(nullptr, nullptr);
    return codes ? codes->findCode(herstellerNr, position, -1) : nullptr;
}

} // namespace

cConnectionGroup::cConnectionGroup(int herstellerNr, int produkteGruppeNr, int anschlussGruppeNr, const QString& code)
    : HerstellerNr(herstellerNr), ProdukteGruppeNr(produkteGruppeNr), AnschlussGruppeNr(anschlussGruppeNr),
      AnschlussgruppenCode(code)
{
}

cConnectionGroup::cConnectionGroup(const cDataSet& row)
    : HerstellerNr(IntColumn(row, QStringLiteral("HerstellerNr"))),
      ProdukteGruppeNr(IntColumn(row, QStringLiteral("ProdukteGruppeNr"))),
      AnschlussGruppeNr(IntColumn(row, QStringLiteral("AnschlussGruppeNr"))),
      AnschlussgruppenCode(catalogue::Column(row, QStringLiteral("AnschlussgruppenCode")).AsString())
{
}

// The result keeps the row order and the group's numbers and is an empty group, not null, when no
// row passes. The copied rows still share their report mark with the source rows.
template <class Pass>
std::unique_ptr<cConnectionGroup> cConnectionGroup::copyIf(Pass pass) const
{
    auto copy = std::make_unique<cConnectionGroup>(HerstellerNr, ProdukteGruppeNr, AnschlussGruppeNr, AnschlussgruppenCode);
    for (const auto& row : Rows) {
        if (pass(*row))
            copy->AddCopy(*row);
    }
    return copy;
}

std::unique_ptr<cConnectionGroup> cConnectionGroup::Clone() const
{
    return copyIf([](const cConnectionData&) { return true; });
}

std::unique_ptr<cConnectionGroup> cConnectionGroup::CopyValid(const cAnschlussDef& definition) const
{
    return copyIf([&](const cConnectionData& row) { return row.isValidConnectionList(definition); });
}

std::unique_ptr<cConnectionGroup> cConnectionGroup::CopyByTechnik(int technik) const
{
    return copyIf([&](const cConnectionData& row) { return row.getAnschlussTechnikNr() == technik; });
}

// Flow and return are both read from the code found under the row's flow number. As -1 equals
// neither 1 nor 0, a row without a code is left out of CopyGleichseitig and CopyWechselseitig
// alike, so the two copies together can hold fewer rows than the source.
int cConnectionGroup::sameSide(const cConnectionData& row) const
{
    const cConnectionCode* code = CodeOf(HerstellerNr, row.getPositionVL());
    if (!code)
        return -1;
    return cAnschlussPos(code->GetVLPosition()).IsSameGroup(cAnschlussPos(code->GetRLPosition())) ? 1 : 0;
}

std::unique_ptr<cConnectionGroup> cConnectionGroup::CopyGleichseitig() const
{
    return copyIf([&](const cConnectionData& row) { return sameSide(row) == 1; });
}

std::unique_ptr<cConnectionGroup> cConnectionGroup::CopyWechselseitig() const
{
    return copyIf([&](const cConnectionData& row) { return sameSide(row) == 0; });
}

int cConnectionGroup::FindByPosition(int position, bool ruecklauf, bool exact) const
{
    // Both sides of the comparison must be reduced alike: the wanted position once here, each
    // code's position inside the loop.
    if (!exact)
        position = cAnschlussPos(position).GetGroupStart();
    for (size_t i = 0; i < Rows.size(); ++i) {
        const cConnectionData& row = *Rows[i];
        const cConnectionCode* code = CodeOf(HerstellerNr, ruecklauf ? row.getPositionRL() : row.getPositionVL());
        if (!code)
            continue;
        int at = ruecklauf ? code->GetRLPosition() : code->GetVLPosition();
        if (!exact)
            at = cAnschlussPos(at).GetGroupStart();
        if (at == position)
            return int(i);
    }
    return -1;
}

void cConnectionGroupList::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    // The columns of the result LoadRows opens, found at its first row.
    struct Columns {
        explicit Columns(const cDataSet& rows)
            : data(rows), anschlussGruppeNr(catalogue::Column(rows, QStringLiteral("AnschlussGruppeNr"))),
              code(catalogue::Column(rows, QStringLiteral("AnschlussgruppenCode")))
        {
        }
        cConnectionData::Columns data;
        const platform::db::Field& anschlussGruppeNr;
        const platform::db::Field& code;
    };
    // Filled at the first row, since fields can be looked up only in an opened result; without
    // rows no column is looked up.
    std::optional<Columns> columns;
    connections::LoadRows(database, kGroupsSql, QStringLiteral("Anschlussgruppe"), progress, [&](const cDataSet& row) {
        if (!columns)
            columns.emplace(row);
        const int maker = columns->data.herstellerNr.AsInteger();
        const int group = columns->data.produkteGruppeNr.AsInteger();
        const int number = columns->anschlussGruppeNr.AsInteger();
        int index = find(maker, group, number);
        // A new triple goes to the end of the list: with two groups present, Count() becomes 3 and
        // the index 2.
        if (index < 0) {
            m_groups.push_back(std::make_unique<cConnectionGroup>(maker, group, number, columns->code.AsString()));
            index = Count() - 1;
        }
        m_groups[size_t(index)]->AddCopy(cConnectionData(columns->data));
    });
}

int cConnectionGroupList::find(int herstellerNr, int produkteGruppeNr, int anschlussGruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cConnectionGroup& g = *m_groups[i];
        if (g.GetHerstellerNr() == herstellerNr && g.GetProdukteGruppeNr() == produkteGruppeNr
            && g.GetAnschlussGruppeNr() == anschlussGruppeNr)
            return int(i);
    }
    return -1;
}

std::unique_ptr<cConnectionGroup> cConnectionGroupList::GetCopy(int herstellerNr, int produkteGruppeNr,
                                                                int anschlussGruppeNr) const
{
    const int index = find(herstellerNr, produkteGruppeNr, anschlussGruppeNr);
    if (index < 0)
        return nullptr;
    // The copy is its holder's own (a dialog's frame): it reports the catalogue's faults for its
    // own life, apart from the cache's rows.
    std::unique_ptr<cConnectionGroup> copy = m_groups[size_t(index)]->Clone();
    // Clone leaves each row sharing its mark with the cached row. Renewing the marks before the
    // copy is handed out also covers later copies of it, which take over the new mark.
    for (int i = 0; i < copy->Count(); ++i)
        copy->Get(i).ReportAfresh();
    return copy;
}
