/*
 * Fills a group with copies of catalogue articles: the group's rows supply only material numbers,
 * and each number is looked up in the catalogue that the product-data cache hands out. An SQL
 * query and a key range on the whole table are the two ways to the rows, and both end in loadRows.
 * That method appends and does not clear, so reading twice without clear holds the articles twice.
 */
#include "kivo/database/ClsBefMatGruppe.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/database/ClsQK97Cache.h"

cBefMatGruppe::cBefMatGruppe(int herstellerNr, int gruppenNr, bool load) : m_herstellerNr(herstellerNr), m_gruppenNr(gruppenNr)
{
    if (load)
        read();
}

void cBefMatGruppe::read()
{
    if (m_herstellerNr < 1)
        return;
    cHKDatabase& database = catalogue::RegisteredDatabase();
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        load(*query.open(QStringLiteral("SELECT * FROM befestigungsmaterialgruppedef WHERE HerstellerNr = ? AND GruppenNr = ?"),
                         {m_herstellerNr, m_gruppenNr}));
        return;
    }
    cHKTable table = database.getTable(QStringLiteral("befestigungsmaterialgruppedef"), true);
    const cKeyValues key{m_herstellerNr, m_gruppenNr};
    // The same key as lower and upper bound narrows the table to this one group.
    table.setRange(key, key);
    loadRows(*table.getDataSet(), true);
}

void cBefMatGruppe::load(cDataSet& rows)
{
    // The key columns are not compared here, because the query in read has already selected by
    // maker and group.
    loadRows(rows, false);
}

void cBefMatGruppe::loadRows(cDataSet& rows, bool ownKeyOnly)
{
    const cBefMatListe* catalogue = GetQK97Cache().getBefMatListe(nullptr);
    const catalogue::Field& maker = catalogue::Column(rows, QStringLiteral("HerstellerNr"));
    const catalogue::Field& group = catalogue::Column(rows, QStringLiteral("GruppenNr"));
    const catalogue::Field& nr = catalogue::Column(rows, QStringLiteral("BefestigungNr"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // A whole table without a navigator ignores the key range: its other groups' rows are
        // skipped here.
        if (ownKeyOnly && (maker.AsInteger() != m_herstellerNr || group.AsInteger() != m_gruppenNr))
            continue;
        if (const cBefMatArtikel* artikel = catalogue->getArtikel(nr.AsInteger())) {
            // Copied because the pointer belongs to the catalogue, while the group keeps articles
            // of its own.
            m_artikel.push_back(*artikel);
            continue;
        }
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("unlinked material found in cBefMatGruppe::load - no ")
                                                          + nr.AsString().trimmed(),
                                                      QStringLiteral("error"));
    }
}

void cBefMatGruppe::copyFrom(const cBefMatGruppe& other)
{
    // A copy first: the other group may be this one.
    const std::vector<cBefMatArtikel> articles = other.m_artikel;
    m_artikel.insert(m_artikel.end(), articles.begin(), articles.end());
}

bool cBefMatGruppe::operator<(const cBefMatGruppe& other) const
{
    // The group number decides only between equal makers: maker 2, group 9 sorts before maker 3,
    // group 1.
    return m_herstellerNr < other.m_herstellerNr || (m_herstellerNr == other.m_herstellerNr && m_gruppenNr < other.m_gruppenNr);
}
