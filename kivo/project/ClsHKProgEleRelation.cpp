#include "kivo/project/ClsHKProgEleRelation.h"

#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsUserSettingsLock.h"
#include "shared/ClsProgIniFile.h"

void cHKProgEleRelation::Link(cHKProgProjectElement* parent, cHKProgProjectElement* child)
{
    if (!parent || !child)
        return;
    int id;
    if (const cHKProgEleRelation* relation = parent->GetRelation(); relation && relation->GetRelationshipID() > 0) {
        id = relation->GetRelationshipID();
    } else if (relation) {
        // A parent that is itself only a child has the id 0, which its children would read as "no
        // parent": it gets an id of its own and keeps its parent.
        id = NewElementID();
        parent->SetRelation(cHKProgEleRelation(id, relation->GetParentID()));
    } else {
        id = NewElementID();
        parent->SetRelation(cHKProgEleRelation(id, 0));
    }
    if (const cHKProgEleRelation* relation = child->GetRelation())
        child->SetRelation(cHKProgEleRelation(relation->GetRelationshipID(), id));
    else
        child->SetRelation(cHKProgEleRelation(0, id));
}

int cHKProgEleRelation::NewElementID()
{
    cUserSettingsLock lock;
    cProgIniFileUAC settings;
    platform::IniFile* ini = settings.GetIniFile();
    const int id = ini->ReadInteger(QStringLiteral("global"), QStringLiteral("ElementID"), 1);
    ini->WriteInteger(QStringLiteral("global"), QStringLiteral("ElementID"), id + 1);
    return id;
}
