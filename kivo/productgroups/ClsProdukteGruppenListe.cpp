/*
 * Keeps one copy of a group per product-group number in an ordered map. Rows read from the
 * catalogue enter it through add, as do groups built by other code, so the rule for double numbers
 * holds for both. Lookups and walks hand out the map's own objects, which live no longer than the
 * list. The cache reaches the list through the functions set at the end.
 */
#include "kivo/productgroups/ClsProdukteGruppenListe.h"

#include "kivo/productgroups/ClsZubehoer.h"
#include "kivo/productgroups/ProdukteGruppeColumns.h"
#include "kivo/database/ClsQK97Cache.h"

#include <optional>

namespace {

const QString kGroupsSql = QStringLiteral(
    "SELECT * FROM Produktegruppe INNER JOIN ProduktegruppeText ON Produktegruppe.HerstellerNr=ProduktegruppeText.HerstellerNr "
    "AND Produktegruppe.ProdukteGruppeNr=ProduktegruppeText.ProdukteGruppeNr WHERE ProduktegruppeText.Sprache = ");

} // namespace

void cProdukteGruppenListe::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    // The columns of the result LoadCatalogueRows opens, found at its first row.
    std::optional<cProdukteGruppe::Columns> columns;
    LoadCatalogueRows(database, kGroupsSql, QStringLiteral("Produktegruppe"), progress, [&](cDataSet& row) {
        if (!columns)
            columns.emplace(row);
        add(cProdukteGruppe(*columns));
    });
}

void cProdukteGruppenListe::add(const cProdukteGruppe& group)
{
    // Looked up before the emplace, so that no copy of the group is made for a number already
    // held.
    const int number = group.getKey().getProdukteGruppeNr();
    if (!m_groups.count(number))
        m_groups.emplace(number, std::make_unique<cProdukteGruppe>(group));
}

const cProdukteGruppe* cProdukteGruppenListe::find(const cProdukteGruppeKey& key) const
{
    // The map knows only the number, so the maker has to be compared afterwards.
    const auto it = m_groups.find(key.getProdukteGruppeNr());
    if (it == m_groups.end() || it->second->getKey().getHerstellerNr() != key.getHerstellerNr())
        return nullptr;
    return it->second.get();
}

void cProdukteGruppenListe::VisitAll(IProdGroupParser& parser) const
{
    // The negative numbers come first in the map, so every one is set aside before its partner.
    std::map<int, const cProdukteGruppe*> setAside;
    // With the numbers -7, -3, 3 and 5 the walk sets -7 and -3 aside, then passes 3, -3 and 5; -7
    // finds no partner and is left out.
    for (const auto& [number, group] : m_groups) {
        if (number <= 0) {
            setAside.emplace(number, group.get());
            continue;
        }
        parser.parse(*group);
        if (const auto partner = setAside.find(-number); partner != setAside.end())
            parser.parse(*partner->second);
    }
}

void FillProductGroupLoaders(cQK97CacheLoaders& loaders)
{
    loaders.produkteGruppenListe = [](cHKDatabase& database, cUrProgressHndl* display) {
        auto list = std::make_unique<cProdukteGruppenListe>();
        // An error here destroys the list with its unique_ptr, so the cache gets no half-read one.
        list->load(database, display);
        return MakeCacheOwned(std::move(list));
    };
    loaders.findProdukteGruppe = [](const cProdukteGruppenListe& list, const cProdukteGruppeKey& key) { return list.find(key); };
    loaders.produkteGruppeKey = [](const cProdukteGruppe& group) { return group.getKey(); };
    loaders.tabLackierung = [](const cProdukteGruppe& group) { return group.GetTabLackierung(); };
    FillAccessoryLoaders(loaders);
}
