/*
 * Keeps one radiator's connections as a list whose Add can push out rival types, and reduces
 * outline positions to their groups. Copying runs through assignment and assignment through Add,
 * so a copy follows the same rules as a list built step by step. On the position side GetNormPos
 * does the reduction; GetGroupStart and IsSameGroup start from its folded result and walk down to
 * the beginning of the group.
 */
#include "kivo/connections/ClsAnschlussDef.h"

#include <span>

namespace {

// The types a new connection of a type removes, in the order they are removed.
std::span<const std::int16_t> ExcludedBy(std::int16_t typ)
{
    static constexpr std::int16_t valve[] = {2, 3, 4, 5};
    static constexpr std::int16_t flowOrReturn[] = {1, 4, 5};
    static constexpr std::int16_t pairLeft[] = {1, 3, 2, 5};
    static constexpr std::int16_t pairRight[] = {1, 3, 2, 4};
    // No list names its own type; otherwise Add would remove the connection it has just stored.
    switch (typ) {
    case 1: return valve;
    case 2:
    case 3: return flowOrReturn;
    case 4: return pairLeft;
    case 5: return pairRight;
    default: return {};
    }
}

// The smallest position of each group, from which a group's representative is found.
bool IsGroupBegin(int p)
{
    switch (p) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
    case 12:
    case 14:
    case 17:
    case 19:
    case 21: return true;
    default: return false;
    }
}

// The last position of the group that begins at `begin`.
int GroupEnd(int begin)
{
    return begin == 3 || begin == 14 ? begin + 2 : begin + 1;
}

} // namespace

// ---- cAnschlussDef -----------------------------------------------------------------------------

cAnschlussDef::cAnschlussDef(bool uniqueTypes) : m_uniqueTypes(uniqueTypes) {}

cAnschlussDef::cAnschlussDef(const cAnschlussDef& other) : m_uniqueTypes(other.m_uniqueTypes)
{
    *this = other;
}

cAnschlussDef& cAnschlussDef::operator=(const cAnschlussDef& other)
{
    // Clearing the list below would empty the source before it is read.
    if (&other == this)
        return *this;
    // Must come before the loop, because Add reads it. Without unique types the connections are
    // simply appended, duplicates included.
    m_uniqueTypes = other.m_uniqueTypes;
    m_code = other.m_code;
    m_addPrice = other.m_addPrice;
    m_connections.clear();
    for (const cAnschluss& connection : other.m_connections)
        Add(connection);
    return *this;
}

int cAnschlussDef::FindTyp(std::int16_t typ) const
{
    for (size_t i = 0; i < m_connections.size(); ++i) {
        if (m_connections[i].Typ == typ)
            return int(i);
    }
    return -1;
}

int cAnschlussDef::FindPosition(int position, bool retry) const
{
    for (size_t i = 0; i < m_connections.size(); ++i) {
        if (m_connections[i].Position == position)
            return int(i);
    }
    if (!retry)
        return -1;
    // A corner is sent to its neighbour, 12 to 13 or 7 to 6, and the false ends the recursion
    // after that one step.
    switch (position) {
    case 1:
    case 8:
    case 12:
    case 19: return FindPosition(position + 1, false);
    case 7:
    case 11:
    case 18:
    case 22: return FindPosition(position - 1, false);
    default: return -1;
    }
}

cAnschlussDef& cAnschlussDef::Add(const cAnschluss& connection)
{
    const int existing = m_uniqueTypes ? FindTyp(connection.Typ) : -1;
    if (existing >= 0)
        m_connections[size_t(existing)] = connection;
    else
        m_connections.push_back(connection);
    if (m_uniqueTypes) {
        // Runs after the storing, so the new connection's index can move: adding a valve to flow
        // and return stores it at 2, and the two removals bring it to 0.
        for (const std::int16_t typ : ExcludedBy(connection.Typ))
            Remove(cAnschluss(typ, 0, 0));
    }
    return *this;
}

cAnschlussDef& cAnschlussDef::Remove(const cAnschluss& connection)
{
    if (!m_uniqueTypes)
        return *this;
    const int index = FindTyp(connection.Typ);
    if (index >= 0)
        m_connections.erase(m_connections.begin() + index);
    return *this;
}

void cAnschlussDef::RemoveTyp(std::int16_t typ)
{
    if (FindTyp(typ) >= 0)
        Remove(cAnschluss(typ, 0, 0));
}

// ---- cAnschlussPos -----------------------------------------------------------------------------

bool cAnschlussPos::FoldMiddle(int& position)
{
    switch (position) {
    case 3:
    case 5: position = 4; return true;
    case 14:
    case 16: position = 15; return true;
    default: return false;
    }
}

int cAnschlussPos::GetNormPos(bool foldMiddle, bool toCorner) const
{
    int p = PosCode;
    // Taking 1 off first and adding it back keeps multiples of 22 at 22: 44 gives 43 % 22 + 1 =
    // 22, and 45 gives 1.
    if (p > 22)
        p = (p - 1) % 22 + 1;
    if (foldMiddle)
        FoldMiddle(p);
    if (toCorner) {
        switch (p) {
        case 2:
        case 9:
        case 13:
        case 20: --p; break;
        case 6:
        case 10:
        case 17:
        case 21: ++p; break;
        default: break;
        }
    }
    return p;
}

int cAnschlussPos::GetGroupStart() const
{
    int p = GetNormPos(true, false);
    while (p > 0 && !IsGroupBegin(p))
        --p;
    // In the middle groups the walk ends on 3 or 14, but the middle represents them: 16 folds to
    // 15, walks to 14 and comes back as 15.
    FoldMiddle(p);
    return p;
}

bool cAnschlussPos::IsSameGroup(const cAnschlussPos& other) const
{
    const int y = other.GetNormPos(true, false);
    int x = GetNormPos(true, false);
    if (x < 1 || x > 22)
        return x == y;
    int begin = x;
    // Ends at 1 at the latest, since x lies in 1..22 here.
    while (!IsGroupBegin(begin))
        --begin;
    return y >= begin && y <= GroupEnd(begin);
}
