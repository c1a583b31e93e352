#pragma once
// How one radiator is connected: the connections (valve, flow, return, same-side pairs, venting,
// draining, couplings) at the 22 positions of the radiator's outline, with their thread
// dimensions, a code text and a surcharge.
//
// Positions run anticlockwise around the front outline from the left end of the bottom edge:
// 1-7 bottom (left to right), 8-11 right side (upwards), 12-18 top (right to left), 19-22 left
// side (downwards). They form ten position groups: 1-2, 3-5, 6-7, 8-9, 10-11, 12-13, 14-16, 17-18,
// 19-20, 21-22; in each two-position group one position lies at a corner of the outline.
//
// Connection types: 1 valve, 2 flow, 3 return, 4 same-side pair with the flow on the left, 5 the
// same with the flow on the right, 6 venting, 7 draining, 8-11 couplings to a neighbour. Dimension
// codes come in pairs per size (1/2 3/8", 3/4 1/2", 5/6 3/4", 7/8 1", 17/18 5/4", 19/20 1/4",
// 21/22 1/8"); 0 is no dimension.

#include "kivo/common/values/ClsDiscount.h"

#include <QString>

#include <cstdint>
#include <vector>

class cAnschluss {
public:
    cAnschluss(std::int16_t typ, std::int16_t dimension, int position) : Position(position), Typ(typ), Dimension(dimension) {}
    cAnschluss(const cAnschluss&) = default;
    cAnschluss& operator=(const cAnschluss&) = default;
    virtual ~cAnschluss() = default;

    std::int16_t GetTyp() const { return Typ; }
    int GetPosition() const { return Position; }
    std::int16_t GetDimension() const { return Dimension; }

private:
    friend class cAnschlussDef;
    int Position;
    std::int16_t Typ;
    std::int16_t Dimension;
};

class cAnschlussDef {
public:
    enum : std::int16_t {
        TypTKM = 1,
        TypVL = 2,
        TypRL = 3,
        TypVRL = 4,
        TypVRR = 5,
        TypEntlueftung = 6,
        TypEntleerung = 7,
        TypKupplung = 8, // 8 to 11
        TypKupplungLast = 11,
    };

    // With unique types a definition keeps one connection per type and drops the types a new
    // connection excludes (a valve excludes flow, return and the pairs; flow and return exclude the
    // valve and the pairs; a pair excludes valve, flow, return and the other pair).
    explicit cAnschlussDef(bool uniqueTypes);
    cAnschlussDef(const cAnschlussDef& other);
    // Takes over the source's unique-types setting, code and surcharge, then adds the source's
    // connections in order under the rules of the target.
    cAnschlussDef& operator=(const cAnschlussDef& other);
    virtual ~cAnschlussDef() = default;

    int Count() const { return int(m_connections.size()); }
    // The index must lie in 0..Count() - 1.
    const cAnschluss& Get(int index) const { return m_connections[size_t(index)]; }
    const cAnschluss& operator[](int index) const { return Get(index); }

    // The index of the first connection of the type, -1 when none.
    int FindTyp(std::int16_t typ) const;
    // The index of the first connection at the position, -1 when none. With `retry`, a corner
    // position that holds nothing looks once at the inner position of its group.
    int FindPosition(int position, bool retry) const;

    // Adds a copy; with unique types a connection of the same type is overwritten in its place.
    cAnschlussDef& Add(const cAnschluss& connection);
    // Removes the first connection of the given connection's type (only with unique types).
    cAnschlussDef& Remove(const cAnschluss& connection);
    void RemoveTyp(std::int16_t typ);
    // Change one connection in place, without the exclusions of Add (the index must lie in
    // 0..Count() - 1). With unique types the caller keeps each type once.
    void SetTypAt(int index, std::int16_t typ) { m_connections[size_t(index)].Typ = typ; }
    void SetDimensionAt(int index, std::int16_t dimension) { m_connections[size_t(index)].Dimension = dimension; }
    // Empties the connection list; code and surcharge stay.
    void ClearConnections() { m_connections.clear(); }

    bool IsUniqueTypes() const { return m_uniqueTypes; }
    const QString& GetCode() const { return m_code; }
    void SetCode(const QString& code) { m_code = code; }
    const cDiscount& GetAddPrice() const { return m_addPrice; }
    void SetAddPrice(const cDiscount& price) { m_addPrice = price; }

private:
    bool m_uniqueTypes;
    QString m_code;
    cDiscount m_addPrice{1.0, 2, 0};
    std::vector<cAnschluss> m_connections;
};

// A position code: a plain position 1-22, or a position kind in the upper half (kind * 65536 +
// position), which only serves as an ordered key and is never folded.
class cAnschlussPos {
public:
    explicit cAnschlussPos(int code) : PosCode(code) {}
    virtual ~cAnschlussPos() = default;

    int GetPosCode() const { return PosCode; }
    bool operator<(const cAnschlussPos& other) const { return PosCode < other.PosCode; }

    // 3 and 5 become 4, 14 and 16 become 15; true when the value changed.
    static bool FoldMiddle(int& position);
    // The position reduced into 1..22 (values above 22 in steps of 22; 0 and below stay), then
    // with `foldMiddle` the middle groups folded to their middle, with `toCorner` each inner
    // position of a two-position group moved to its corner.
    int GetNormPos(bool foldMiddle, bool toCorner) const;
    // The representative of the position's group: 1, 4, 6, 8, 10, 12, 15, 17, 19 or 21; a value
    // of 0 or less comes back unchanged.
    int GetGroupStart() const;
    // Whether the other position lies in this position's group; 0 and below match only equals.
    bool IsSameGroup(const cAnschlussPos& other) const;

private:
    int PosCode;
};
