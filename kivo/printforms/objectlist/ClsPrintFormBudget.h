#pragma once
// The budget: the object list narrowed to the heating and cooling positions, each with the long
// text of its product group as its position text. A radiator's text is a template: placeholders
// take the radiator's calculated values, and blocks marked for water or for electric radiators
// stay or go by the radiator's kind (ClsBudgetTemplate.h). The page-head section opens every
// page after the first.

#include "kivo/printforms/objectlist/ClsPrintFormObjectList.h"

class cProdukteGruppeKey;
struct cHKDataRecord;

class cPrintFormBudget : public cPrintFormObjectList {
public:
    cPrintFormBudget(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props);
    ~cPrintFormBudget() override;

    // Accessories and custom articles print no line, yet keep their position numbers.
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;

    void FillRadiatorLine(cPrintAttributList* line, cHKProgPrjEleRad& record) override;
    void FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record) override;
    int GetExtraHeight(cHKProgProjectElement& record) override;
    bool CheckPageBreak(cPrintAttributList* line, cHKProgProjectElement& record) override;

    // The position text of a radiator: as a comma text of its lines when asked, else as plain text
    // whose lines end with CR LF.
    QString FillBudgetText(cHKProgPrjEleRad& record, bool commaForm);
    // The position text of a ceiling panel, filled from its heating data as a water radiator's.
    QString FillPanelText(cHKProgPrjEleDSP& record, bool commaForm);
    // The group's long text with tabs as three blanks, as a comma text or as lines each ending
    // with CR LF; empty for a group the catalogue does not know or one without long text.
    static QString GetProductGroupText(const cProdukteGruppeKey& key, bool commaForm);
    // FillBudgetTemplate, as the form's own.
    static QString FillTemplate(const QString& text, const cHKDataRecord& data, bool electric);

    // The height the position text adds to its line, 0.1 mm per printed line.
    static constexpr int kTextLineHeight = 36;

protected:
    void PrintPage(cPrintAttributListLoader& loader) override;

private:
    std::unique_ptr<cPrintAttributList> m_pageHead;
};
