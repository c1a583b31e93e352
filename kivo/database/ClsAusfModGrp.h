#pragma once
// Execution model groups: the groups of models within one product group of one maker for which
// executions are offered (tables "Ausfuehrungsmodellgruppenintern" and
// "Ausfuehrungsmodellgruppenliste"). The product-data cache holds all of them; users filter that
// list for one model into a list of their own and ask it which groups contain the model.

#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsModellKey.h"

#include <memory>
#include <set>
#include <vector>

class cUrProgressHndl;

class cAusfModGrp {
public:
    // The current row of the group table; columns through the name mapping, the name trimmed.
    explicit cAusfModGrp(const cDataSet& row);
    cAusfModGrp(const cAusfModGrp&) = default;
    cAusfModGrp& operator=(const cAusfModGrp&) = default;
    virtual ~cAusfModGrp() = default;

    int getHerstellerNr() const { return m_herstellerNr; }
    int getProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int getAusfModellGruppeNr() const { return m_ausfModellGruppeNr; }
    const QString& getInternBezeichnung() const { return m_internBezeichnung; }
    const std::set<int>& getModelle() const { return m_modelle; }

    void addModell(int modellNr) { m_modelle.insert(modellNr); }
    // Same maker and product group, and the model is a member, or the group is number 1 without
    // members (which stands for every model of its product group).
    bool isModelInGroup(const cModellKey& key) const;

private:
    friend class cAusfModGrpLstIntern;
    struct Columns;
    explicit cAusfModGrp(const Columns& columns);

    int m_herstellerNr;
    int m_produkteGruppeNr;
    int m_ausfModellGruppeNr;
    QString m_internBezeichnung;
    std::set<int> m_modelle;
};

class cAusfModGrpLstIntern {
public:
    cAusfModGrpLstIntern() = default;
    virtual ~cAusfModGrpLstIntern() = default;
    cAusfModGrpLstIntern(const cAusfModGrpLstIntern&) = delete;
    cAusfModGrpLstIntern& operator=(const cAusfModGrpLstIntern&) = delete;

    void clear() { m_groups.clear(); }
    int size() const { return int(m_groups.size()); }
    bool isEmpty() const { return m_groups.empty(); }
    // 0 <= index < size(); the group stays the list's.
    const cAusfModGrp& get(int index) const { return *m_groups[size_t(index)]; }
    // The first group with the three numbers, or -1.
    int indexOf(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr) const;
    // Appends to `target` (not emptied first) a copy of every group that contains the model.
    void filterByModel(cAusfModGrpLstIntern& target, const cModellKey& key) const;

    // Reads both tables whole: the groups, then their members (a member of no group is skipped).
    // A given display gets the sum of the two record counts as maximum and one position per row;
    // it is neither started nor ended. Database errors pass, leaving the groups read so far.
    void load(cHKDatabase& database, cUrProgressHndl* display);

    void append(std::unique_ptr<cAusfModGrp> group) { m_groups.push_back(std::move(group)); }

private:
    std::vector<std::unique_ptr<cAusfModGrp>> m_groups;
};
