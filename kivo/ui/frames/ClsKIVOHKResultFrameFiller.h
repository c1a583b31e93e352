#pragma once
// The rows of the result list for a radiator or a ceiling panel: which rows appear under which
// conditions, their number formats and units, and the highlighted mass-flow deviation. Captions
// come from the language section "FrameResults"; units and "-" are fixed texts. Short-lived: the
// owner makes one for a fill and destroys it afterwards.

#include "kivo/ui/frames/ClsFrameHKResults.h"

#include <QString>

class cKIVOHKResultFrameFiller : public iHKResFrameFiller {
public:
    cKIVOHKResultFrameFiller() = default;

    void SetProgOptions(cHKProgOptions* options) override { m_options = options; }
    void SetMarkedRows(cMarkedRows& rows) override { m_marked = &rows; }
    void Fill(QTreeWidget& items, const cHKDataRecord& heating, const cHKDataRecord* cooling, double coolingRoom) override;

private:
    void FillRadiator(const cHKDataRecord& h, const cHKDataRecord* c, double coolingRoom);
    void FillDSP(const cHKDataRecord& h, const cHKDataRecord* c);

    void AddRow(const QString& key, const QString& value, const QString& unit, int colour);
    void AddIntRow(const QString& key, long long value, const QString& unit, int colour);
    void AddFloatRow(const QString& key, double value, int decimals, const QString& unit, int colour);
    void AddYesNoRow(const QString& key, bool value, bool warnWhenNo);
    void AddPriceRow(const cHKDataRecord& record);
    // Red when the mass-flow deviation lies below what the model permits.
    int MassFlowColour(const cHKDataRecord& h) const;

    QString m_yes;
    QString m_no;
    cMarkedRows* m_marked = nullptr;
    cHKProgOptions* m_options = nullptr;
    QTreeWidget* m_items = nullptr;
};
