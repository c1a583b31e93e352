/*
 * Fills length lists from database rows or from a computed series, and filters, copies, searches
 * and words them. Both database loads share one row walk and hand it a callback that turns the
 * current row into an entry, asks the filter and appends. Loading adds to what the list already
 * holds, so a second load of the same list doubles its entries. The series replaces loading,
 * filtering, copying and wording, while the searches and the filling of strings stay with the base
 * and reach the replaced wording through the virtual call.
 */
#include "kivo/database/ClsLaengenListe.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Rounding.h"
#include "platform/Strings.h"

#include <functional>

using catalogue::Column;

namespace {

// Walks the rows of one key: with SQL the selection `sql` with the key values bound to its "?" in
// order, without the whole table restricted to the key range. A database without a table
// navigator ignores the range, so rows of other keys are skipped here by their key columns.
void WalkKeyRows(cHKDatabase& database, const QString& sql, const QString& tableName, const cKeyValues& key,
                 cUrProgressHndl* display, const std::function<void(const cDataSet&)>& readRow)
{
    // Counts each row walked, also those the key check skips, so the display can advance further
    // than the list grows.
    int position = 0;
    const auto walk = [&](cDataSet& rows, bool checkKey) {
        // The names stand in the order of the key values, since the two are matched by index. A
        // key may hold at most three values; with two, LaengenGruppeNr is not compared.
        static const char* const keyColumns[] = {"HerstellerNr", "ProdukteGruppeNr", "LaengenGruppeNr"};
        std::vector<const platform::db::Field*> keyFields;
        if (checkKey) {
            for (qsizetype i = 0; i < key.size(); ++i)
                keyFields.push_back(&Column(rows, QString::fromLatin1(keyColumns[i])));
        }
        for (rows.First(); !rows.Eof(); rows.Next()) {
            bool inRange = true;
            for (size_t i = 0; i < keyFields.size() && inRange; ++i)
                inRange = keyFields[i]->AsInteger() == key[qsizetype(i)].toInt();
            if (inRange)
                readRow(rows);
            if (display)
                display->SetPosition(++position);
        }
    };
    // The selection already limits the rows to the key, so only the table branch asks for the key
    // check.
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        walk(*query.open(sql, key), false);
    } else {
        cHKTable table = database.getTable(tableName, true);
        table.setRange(key, key);
        walk(*table.getDataSet(), true);
    }
}

} // namespace

void cLaengenListe::Load(cHKDatabase& database, const cProdukteGruppeKey& key, const cHKProgFilter* filter,
                         cUrProgressHndl* display)
{
    const QString sql = QStringLiteral("SELECT * FROM Laenge WHERE HerstellerNr = ? AND ProdukteGruppeNr = ?");
    const cKeyValues range{key.getHerstellerNr(), key.getProdukteGruppeNr()};
    const platform::db::Field* nr = nullptr;
    const platform::db::Field* laenge = nullptr;
    const platform::db::Field* sonder = nullptr;
    const cDataSet* resolved = nullptr;
    WalkKeyRows(database, sql, QStringLiteral("Laenge"), range, display, [&](const cDataSet& row) {
        // The columns are looked up at the first row and kept while the same data set is passed,
        // which saves a search by name for each row.
        if (resolved != &row) {
            nr = &Column(row, QStringLiteral("LaengeNr"));
            laenge = &Column(row, QStringLiteral("Laenge"));
            sonder = &Column(row, QStringLiteral("Sonderlaenge"));
            resolved = &row;
        }
        const cLaenge entry(nr->AsInteger(), laenge->AsInteger(), cHKDatabase::fieldAsBool(*sonder));
        if (!filter || filter->IsValidLaenge(entry))
            Add(entry);
    });
}

std::unique_ptr<cLaengenListe> cLaengenListe::Clone() const
{
    return std::unique_ptr<cLaengenListe>(new cLaengenListe(*this));
}

void cLaengenGruppe::Load(cHKDatabase& database, const cProdukteGruppeKey& /*key*/, const cHKProgFilter* filter,
                          cUrProgressHndl* display)
{
    const QString table = GetTableName();
    const QString sql = QStringLiteral("SELECT * FROM ") + table
                      + QStringLiteral(" WHERE HerstellerNr = ? AND ProdukteGruppeNr = ? AND LaengenGruppeNr = ?");
    // The values must follow the order of the question marks above, which is also the order of the
    // key columns in the walk.
    const cKeyValues range{m_key.getHerstellerNr(), m_key.getProdukteGruppeNr(), m_key.getLaengenGruppeNr()};
    const platform::db::Field* laenge = nullptr;
    const platform::db::Field* sonder = nullptr;
    const cDataSet* resolved = nullptr;
    WalkKeyRows(database, sql, table, range, display, [&](const cDataSet& row) {
        if (resolved != &row) {
            laenge = &Column(row, QStringLiteral("Laenge"));
            sonder = &Column(row, QStringLiteral("SonderLen"));
            resolved = &row;
        }
        const int length = laenge->AsInteger();
        // The length doubles as the number, so a search by number or a filter on numbers compares
        // millimetres here.
        const cLaenge entry(length, length, cHKDatabase::fieldAsBool(*sonder));
        if (!filter || filter->IsValidLaenge(entry))
            Add(entry);
    });
}

std::unique_ptr<cLaengenListe> cLaengenGruppe::Clone() const
{
    auto copy = std::make_unique<cLaengenGruppe>(m_key);
    for (int i = 0; i < Count(); ++i)
        copy->Add(GetAt(i));
    return copy;
}

QString cLaengenGruppe::GetTableName() const
{
    return QStringLiteral("LaengengruppeDef");
}

QString cLaengenGruppe::GetDescription(const cLaenge& laenge) const
{
    const int length = laenge.GetLaenge();
    // Four entries give the three gaps compared here. With 100, 200, 300, 400 the step is 100 and
    // 600 gives "600 / 6"; with 100, 200, 400, 500 the gaps differ and the code goes on to the
    // short form below, where 600 gives "6".
    if (Count() > 3) {
        const int step = GetAt(1).GetLaenge() - GetAt(0).GetLaenge();
        // Four equal lengths make no step to count in.
        if (step != 0 && GetAt(2).GetLaenge() - GetAt(1).GetLaenge() == step
            && GetAt(3).GetLaenge() - GetAt(2).GetLaenge() == step)
            return QString::number(length) + QStringLiteral(" / ") + QString::number(length / step);
    }
    if (Count() < 2)
        return QString::number(length);
    const int step = GetAt(1).GetLaenge() - GetAt(0).GetLaenge();
    // Two equal first lengths give no step either; the length then stands alone.
    if (step == 0)
        return QString::number(length);
    // Integer division drops the remainder: with a step of 100, a length of 650 gives "6".
    return QString::number(length / step);
}

void cLaengenListe::ApplyFilter(const cHKProgFilter& filter)
{
    std::vector<cLaenge> kept;
    for (const cLaenge& laenge : m_entries) {
        if (filter.IsValidLaenge(laenge))
            kept.push_back(laenge);
    }
    m_entries = std::move(kept);
}

QString cLaengenListe::GetLaengeText(const cLaenge& laenge, const cLaengenTextEdit* textEdit) const
{
    if (textEdit)
        return textEdit->GetText(laenge, m_kind, m_laengenabweichung);
    // A nominal 600 with a deviation of 12.3 shows as "612"; the entry itself keeps 600.
    return QString::number(RoundToLong(double(laenge.GetLaenge()) + m_laengenabweichung));
}

void cLaengenListe::FillStrings(platform::Strings& strings, const cHKProgFilter* filter, const cLaengenTextEdit* textEdit) const
{
    const platform::StringsUpdate update(strings);
    strings.Clear();
    for (const cLaenge& laenge : m_entries) {
        if (filter && !filter->IsValidLaenge(laenge))
            continue;
        // The object is the length number and not the index, so an item still leads to its entry
        // through IndexOfLaengeNr when the filter has left others out.
        strings.AddObject(GetLaengeText(laenge, textEdit), qintptr(laenge.GetLaengeNr()));
    }
}

int cLaengenListe::IndexOfLaengeNr(int laengeNr) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].GetLaengeNr() == laengeNr)
            return int(i);
    }
    return -1;
}

cLaengenListeFixAbstand::cLaengenListeFixAbstand(int minAnzahl, int maxAnzahl, int step, double elementAbstand,
                                                 double laengenabweichung)
    : cLaengenListe(KindFixAbstand), m_minAnzahl(minAnzahl), m_maxAnzahl(maxAnzahl), m_step(step < 1 ? 1 : step),
      m_elementAbstand(elementAbstand)
{
    SetLaengenabweichung(laengenabweichung);
}

void cLaengenListeFixAbstand::Load(cHKDatabase& /*database*/, const cProdukteGruppeKey& /*key*/, const cHKProgFilter* filter,
                                   cUrProgressHndl* /*display*/)
{
    Generate(filter);
}

void cLaengenListeFixAbstand::Generate(const cHKProgFilter* filter)
{
    // In 64 bits, so a largest count near the end of the range does not wrap the count around.
    for (long long n = m_minAnzahl; n <= m_maxAnzahl; n += m_step) {
        // With a spacing of 45.5 the count 7 gives 318.5, stored as 318. The counts from 2 to 10
        // with a step of 3 are 2, 5 and 8; a smallest count above the largest gives no entry.
        const cLaenge entry(int(n), int(double(n) * m_elementAbstand), false);
        if (!filter || filter->IsValidLaenge(entry))
            Add(entry);
    }
}

void cLaengenListeFixAbstand::ApplyFilter(const cHKProgFilter& /*filter*/) {}

std::unique_ptr<cLaengenListe> cLaengenListeFixAbstand::Clone() const
{
    auto copy = std::make_unique<cLaengenListeFixAbstand>(m_minAnzahl, m_maxAnzahl, m_step, m_elementAbstand,
                                                          GetLaengenabweichung());
    // A filter once given to Load is not remembered, so the copy can hold counts that this list
    // lacks.
    copy->Generate(nullptr);
    return copy;
}

QString cLaengenListeFixAbstand::GetLaengeText(const cLaenge& laenge, const cLaengenTextEdit* textEdit) const
{
    // A producer's text stands alone; the section count is added only to the list's own text.
    if (textEdit)
        return cLaengenListe::GetLaengeText(laenge, textEdit);
    return cLaengenListe::GetLaengeText(laenge, nullptr) + QStringLiteral(" / ") + QString::number(laenge.GetLaengeNr());
}

int cLaengenListe::IndexOfLaenge(double laenge) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Compares exactly and with the nominal length: 600.4 finds nothing, and the deviation is
        // not taken into account.
        if (double(m_entries[i].GetLaenge()) == laenge)
            return int(i);
    }
    return -1;
}
