#pragma once
// The parent and child link of a project record: the id under which children name the record
// (-1 none, 0 for a record that is only a child) and the id of its own parent (0 none). Ids come
// from a counter in the user settings file, so they are unique across one user's projects.

#include <memory>

class cHKProgProjectElement;

class cHKProgEleRelation {
public:
    cHKProgEleRelation() = default;
    explicit cHKProgEleRelation(int relationshipId) : m_relationshipId(relationshipId) {}
    cHKProgEleRelation(int relationshipId, int parentId) : m_relationshipId(relationshipId), m_parentId(parentId) {}

    int GetRelationshipID() const { return m_relationshipId; }
    void SetRelationshipID(int id) { m_relationshipId = id; }
    int GetParentID() const { return m_parentId; }
    void SetParentID(int id) { m_parentId = id; }

    std::unique_ptr<cHKProgEleRelation> Clone() const { return std::make_unique<cHKProgEleRelation>(*this); }

    // Makes `child` a child of `parent`; nothing happens when either is missing. A parent without
    // a relationship id of its own (none, or 0 because it is only a child) draws a new one.
    static void Link(cHKProgProjectElement* parent, cHKProgProjectElement* child);
    // The next id of the user's counter ("global"/"ElementID", first 1). The read and the write
    // back hold the counter's lock, so two running programs never get the same id.
    static int NewElementID();

private:
    int m_relationshipId = -1;
    int m_parentId = 0;
};
