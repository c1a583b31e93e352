#pragma once
// The connection groups of the product groups: rows of "Anschlussgruppe" with equal maker, product
// group and connection group number, held as cConnectionData in load order, and the reduced copies
// the connection checks and the frames work on. Every copy is a new group owned by the caller.

#include "kivo/connections/ClsConnectionData.h"

#include <memory>
#include <vector>

class cConnectionGroup {
public:
    cConnectionGroup(int herstellerNr, int produkteGruppeNr, int anschlussGruppeNr, const QString& code);
    // The numbers and the code text of the current row; no rows.
    explicit cConnectionGroup(const cDataSet& row);
    cConnectionGroup(const cConnectionGroup&) = delete;
    cConnectionGroup& operator=(const cConnectionGroup&) = delete;
    virtual ~cConnectionGroup() = default;

    int GetHerstellerNr() const { return HerstellerNr; }
    int GetProdukteGruppeNr() const { return ProdukteGruppeNr; }
    int GetAnschlussGruppeNr() const { return AnschlussGruppeNr; }
    const QString& GetAnschlussgruppenCode() const { return AnschlussgruppenCode; }

    int Count() const { return int(Rows.size()); }
    // The index must lie in 0..Count() - 1.
    const cConnectionData& Get(int index) const { return *Rows[size_t(index)]; }
    cConnectionData& Get(int index) { return *Rows[size_t(index)]; }
    void AddCopy(const cConnectionData& row) { Rows.push_back(std::make_unique<cConnectionData>(row)); }

    std::unique_ptr<cConnectionGroup> Clone() const;
    // The rows that admit every connection of the definition.
    std::unique_ptr<cConnectionGroup> CopyValid(const cAnschlussDef& definition) const;
    std::unique_ptr<cConnectionGroup> CopyByTechnik(int technik) const;
    // The rows whose code has flow and return in one position group.
    std::unique_ptr<cConnectionGroup> CopyGleichseitig() const;
    // The rows whose code has flow and return in different position groups.
    std::unique_ptr<cConnectionGroup> CopyWechselseitig() const;
    // The first row whose code's flow (with `ruecklauf` its return) lies at the position; without
    // `exact` both sides are compared by their group representatives. -1 when none.
    int FindByPosition(int position, bool ruecklauf, bool exact) const;

private:
    template <class Pass>
    std::unique_ptr<cConnectionGroup> copyIf(Pass pass) const;
    // -1 when the row's flow code is missing, else whether its flow and return share a group.
    int sameSide(const cConnectionData& row) const;

    int HerstellerNr = 0;
    int ProdukteGruppeNr = 0;
    int AnschlussGruppeNr = 0;
    QString AnschlussgruppenCode;
    std::vector<std::unique_ptr<cConnectionData>> Rows;
};

class cConnectionGroupList {
public:
    cConnectionGroupList() = default;
    cConnectionGroupList(const cConnectionGroupList&) = delete;
    cConnectionGroupList& operator=(const cConnectionGroupList&) = delete;
    virtual ~cConnectionGroupList() = default;

    // Adds the rows to their groups, groups in the order of their first row: with SQL the rows
    // that have a text in the dialog language, else every row of the table. A given display gets
    // the row count and a position per row.
    void load(cHKDatabase& database, cUrProgressHndl* progress);

    int Count() const { return int(m_groups.size()); }
    const cConnectionGroup& Get(int index) const { return *m_groups[size_t(index)]; }
    // The first group with the three numbers, -1 when none.
    int find(int herstellerNr, int produkteGruppeNr, int anschlussGruppeNr) const;
    // A copy of that group, owned by the caller, whose rows report the catalogue's faults afresh;
    // null when there is none.
    std::unique_ptr<cConnectionGroup> GetCopy(int herstellerNr, int produkteGruppeNr, int anschlussGruppeNr) const;

private:
    std::vector<std::unique_ptr<cConnectionGroup>> m_groups;
};
