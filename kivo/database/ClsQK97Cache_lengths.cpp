// The length lists and length groups of the product-data cache.

#include "kivo/database/ClsQK97Cache.h"

#include "kivo/common/TextIds.h"
#include "kivo/database/CacheDisplay.h"
#include "kivo/database/CacheLoad.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Kivoglobals.h"

#include <tuple>
#include <vector>

using catalogue::Column;

void cQK97Cache::loadLaengenGruppen(cUrProgressHndl* display)
{
    serve([&]() -> bool {
        if (display)
            display->Start(GetTextById(textid::LoadingLengthGroups));
        const cEndDisplay end(display);
        cHKDatabase& database = getDatabase();
        // The groups of the whole table are collected first and only kept once every row has been
        // read: a run of rows that another key interrupts continues its group instead of being
        // dropped, and a table that fails half-way leaves no group that may lack lengths (a group
        // not kept is read on its own at its first request).
        using FullKey = std::tuple<int, int, int>;
        std::vector<std::unique_ptr<cLaengenGruppe>> groups; // in the order their keys first occur
        std::map<FullKey, cLaengenGruppe*> byKey;
        {
            cHKTable table = database.getTable(QStringLiteral("laengengruppedef"), true);
            cDataSet& rows = *table.getDataSet();
            if (display)
                display->SetMax(cHKDatabase::recordCount(&database, rows));
            const catalogue::Field* herstellerNr = nullptr;
            const catalogue::Field* produkteGruppeNr = nullptr;
            const catalogue::Field* laengenGruppeNr = nullptr;
            const catalogue::Field* laenge = nullptr;
            const catalogue::Field* sonderLen = nullptr;
            FullKey currentKey{-1, -1, -1};
            cLaengenGruppe* current = nullptr;
            int position = 0;
            for (rows.First(); !rows.Eof(); rows.Next()) {
                if (!herstellerNr) {
                    herstellerNr = &Column(rows, QStringLiteral("HerstellerNr"));
                    produkteGruppeNr = &Column(rows, QStringLiteral("ProdukteGruppeNr"));
                    laengenGruppeNr = &Column(rows, QStringLiteral("LaengenGruppeNr"));
                    laenge = &Column(rows, QStringLiteral("Laenge"));
                    sonderLen = &Column(rows, QStringLiteral("SonderLen"));
                }
                const FullKey key{herstellerNr->AsInteger(), produkteGruppeNr->AsInteger(), laengenGruppeNr->AsInteger()};
                if (!current || key != currentKey) {
                    currentKey = key;
                    cLaengenGruppe*& group = byKey[key];
                    if (!group) {
                        groups.push_back(std::make_unique<cLaengenGruppe>(
                            cLaengenGruppeKey(std::get<0>(key), std::get<1>(key), std::get<2>(key))));
                        group = groups.back().get();
                    }
                    current = group;
                }
                const int length = laenge->AsInteger();
                current->Add(cLaenge(length, length, cHKDatabase::fieldAsBool(*sonderLen)));
                if (display)
                    display->SetPosition(++position);
            }
        }
        // Never replaces a group already held (from an earlier load or a request of its own); keys
        // that differ only in the maker share one entry, the first one wins.
        for (auto& group : groups) {
            const cLaengenGruppeKey key = group->getKey();
            m_laengenGruppen.emplace(key, std::move(group));
        }
        return true;
    });
}

const cLaengenGruppe* cQK97Cache::getLaengenGruppe(QObject*, const cLaengenGruppeKey& key)
{
    if (const auto it = m_laengenGruppen.find(key); it != m_laengenGruppen.end())
        return it->second.get();
    return serve([&]() -> const cLaengenGruppe* {
        if (const auto it = m_laengenGruppen.find(key); it != m_laengenGruppen.end())
            return it->second.get();
        auto group = std::make_unique<cLaengenGruppe>(key);
        group->Load(getDatabase(), cProdukteGruppeKey(key.getHerstellerNr(), key.getProdukteGruppeNr()), nullptr);
        return m_laengenGruppen.emplace(key, std::move(group)).first->second.get();
    });
}

const cLaengenListe* cQK97Cache::getLaengenListe(QObject*, const cProdukteGruppeKey& key)
{
    if (const auto it = m_laengenListen.find(key); it != m_laengenListen.end())
        return it->second.get();
    return serve([&]() -> const cLaengenListe* {
        if (const auto it = m_laengenListen.find(key); it != m_laengenListen.end())
            return it->second.get();
        auto list = std::make_unique<cLaengenListe>();
        list->Load(getDatabase(), key, nullptr);
        return m_laengenListen.emplace(key, std::move(list)).first->second.get();
    });
}
