#pragma once
// Where the coupling pieces of a connection layout sit (table "AnschlussgruppeKupplung"): each row
// names one coupling position of an "Anschlussgruppe" row (same "ID"). A coded coupling position is
// Positionsart * 65536 + KupplungsPos; KupplungsPos holds the two ends on the radiator as
// end1 * 256 + end2.

#include "kivo/database/ClsDatabase.h"

#include <functional>
#include <map>
#include <memory>

class cCouplingGroup {
public:
    // Called with a coded coupling position; true ends the walk.
    using Visit = std::function<bool(int codedPosition)>;

    cCouplingGroup() = default;
    cCouplingGroup(const cCouplingGroup&) = default;
    cCouplingGroup& operator=(const cCouplingGroup&) = default;
    virtual ~cCouplingGroup() = default;

    // Inserts the pair unless the coupling definition number is present already.
    void add(int kupplungsDefNr, int codedPosition);
    int Count() const { return int(m_positions.size()); }
    // Visits the positions by ascending coupling definition number until a visit returns true;
    // the last visit's result, false for an empty group.
    bool forEach(const Visit& visit) const;

    // The two ends of a coded coupling position, as radiator positions before the position rules
    // reduce them. They are read from the position part alone: the position kind in the upper half
    // would otherwise add 256 per kind to the first end.
    static int FirstEnd(int codedPosition) { return (codedPosition & 0xFFFF) / 256; }
    static int SecondEnd(int codedPosition) { return (codedPosition & 0xFFFF) % 256; }

private:
    std::map<int, int> m_positions;
};

class cCouplingGroupLst {
public:
    // Reads the whole table; a given display gets the row count and a position per row.
    cCouplingGroupLst(cHKDatabase& database, cUrProgressHndl* progress);
    virtual ~cCouplingGroupLst();
    cCouplingGroupLst(const cCouplingGroupLst&) = delete;
    cCouplingGroupLst& operator=(const cCouplingGroupLst&) = delete;

    // The group of a layout, owned by the list; null when the layout has no coupling position.
    const cCouplingGroup* find(int id) const;

private:
    void load(cHKDatabase& database, cUrProgressHndl* progress);
    void clear();

    std::map<int, std::unique_ptr<cCouplingGroup>> m_groups;
};
