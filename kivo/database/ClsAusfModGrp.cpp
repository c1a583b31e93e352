#include "ClsAusfModGrp.h"

#include "CatalogueColumns.h"
#include "ClsProgress.h"

using catalogue::Column;

cAusfModGrp::cAusfModGrp(const cDataSet& row)
    : m_herstellerNr(Column(row, QStringLiteral("HerstellerNr")).AsInteger()),
      m_produkteGruppeNr(Column(row, QStringLiteral("ProdukteGruppeNr")).AsInteger()),
      m_ausfModellGruppeNr(Column(row, QStringLiteral("AusfModellGruppeNr")).AsInteger()),
      m_internBezeichnung(catalogue::Text(Column(row, QStringLiteral("InternBezeichnung"))))
{
}

bool cAusfModGrp::isModelInGroup(const cModellKey& key) const
{
    if (key.GetHerstellerNr() != m_herstellerNr || key.GetProdukteGruppeNr() != m_produkteGruppeNr)
        return false;
    if (m_ausfModellGruppeNr == 1 && m_modelle.empty())
        return true;
    return m_modelle.count(key.GetModellNr()) > 0;
}

int cAusfModGrpLstIntern::indexOf(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr) const
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const cAusfModGrp& g = *m_groups[i];
        if (g.getHerstellerNr() == herstellerNr && g.getProdukteGruppeNr() == produkteGruppeNr
            && g.getAusfModellGruppeNr() == ausfModellGruppeNr)
            return int(i);
    }
    return -1;
}

void cAusfModGrpLstIntern::filterByModel(cAusfModGrpLstIntern& target, const cModellKey& key) const
{
    for (const auto& group : m_groups) {
        if (group->isModelInGroup(key))
            target.m_groups.push_back(std::make_unique<cAusfModGrp>(*group));
    }
}

void cAusfModGrpLstIntern::load(cHKDatabase& database, cUrProgressHndl* display)
{
    cHKTable groupTable = database.getTable(QStringLiteral("Ausfuehrungsmodellgruppenintern"), true);
    cHKTable memberTable = database.getTable(QStringLiteral("Ausfuehrungsmodellgruppenliste"), true);
    cDataSet& groups = *groupTable.getDataSet();
    cDataSet& members = *memberTable.getDataSet();
    if (display)
        display->SetMax(cHKDatabase::recordCount(&database, groups) + cHKDatabase::recordCount(&database, members));
    int position = 0;
    for (groups.First(); !groups.Eof(); groups.Next()) {
        m_groups.push_back(std::make_unique<cAusfModGrp>(groups));
        if (display)
            display->SetPosition(++position);
    }
    const catalogue::Field* herstellerNr = nullptr;
    const catalogue::Field* produkteGruppeNr = nullptr;
    const catalogue::Field* modellGruppeNr = nullptr;
    const catalogue::Field* modellNr = nullptr;
    for (members.First(); !members.Eof(); members.Next()) {
        if (!herstellerNr) {
            herstellerNr = &Column(members, QStringLiteral("HerstellerNr"));
            produkteGruppeNr = &Column(members, QStringLiteral("ProdukteGruppeNr"));
            modellGruppeNr = &Column(members, QStringLiteral("ModellGruppeNr"));
            modellNr = &Column(members, QStringLiteral("ModellNr"));
        }
        const int index = indexOf(herstellerNr->AsInteger(), produkteGruppeNr->AsInteger(), modellGruppeNr->AsInteger());
        if (index >= 0)
            m_groups[size_t(index)]->addModell(modellNr->AsInteger());
        if (display)
            display->SetPosition(++position);
    }
}
