#pragma once
// The shipped catalogue with the loaders of models, product groups and connections, and a
// project to put records into; a snapshot of the project's records tells whether a dialog left
// it as it was.

#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "platform/testing/PrintQString.h"

#include <cstring>

class RecordDialogTest : public ShippedCatalogue {
protected:
    void SetUp() override { ShippedCatalogue::SetUp(); }

    // A radiator of the catalogue's first product group, appended to the project.
    cHKProgPrjEleRad* AddRadiator(int model, int length, int height, double mass, double quantity = 1,
                                  const QString& room = QStringLiteral("R1"))
    {
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord& calc = record->GetRadData().GetHeatingData();
        calc.Producer = 1;
        calc.ProductGroup = 100;
        calc.Model = std::uint16_t(model);
        calc.Len = length;
        calc.Height = std::int16_t(height);
        calc.Mass = mass;
        calc.OutgoingTemperature = 70;
        calc.ReturnTemperature = 50;
        std::strcpy(calc.ModelText, "Plan 10");
        record->SetQuantity(quantity);
        record->SetRoomNo(room);
        cHKProgPrjEleRad* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }

    // One line per record: kind-neutral fields that every dialog may change.
    QStringList Snapshot() const
    {
        QStringList lines;
        for (int i = 0; i < project.GetCount(); ++i) {
            const cHKProgProjectElement* e = project.GetElement(i);
            const cHKProgEleRelation* rel = e->GetRelation();
            QString line = QStringLiteral("%1|%2|%3|%4|rel %5/%6")
                               .arg(typeid(*e).name())
                               .arg(e->GetQuantity())
                               .arg(e->GetRoomNo(), e->GetComment())
                               .arg(rel ? rel->GetRelationshipID() : -99)
                               .arg(rel ? rel->GetParentID() : -99);
            if (auto* acc = dynamic_cast<const cHKProgPrjEleAcc*>(e); acc && acc->PeekAccData())
                line += QStringLiteral("|acc %1 %2 %3 %4")
                            .arg(acc->PeekAccData()->GetMaterialNo())
                            .arg(acc->PeekAccData()->GetArtNo(), acc->PeekAccData()->GetText())
                            .arg(acc->PeekAccData()->GetPrice());
            lines << line;
        }
        return lines;
    }

    cKIVOProject project;
};
