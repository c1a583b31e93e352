#pragma once
// The offer: a priced list of the project's positions on A4 landscape pages, laid out by the form
// itself (no definition file). Every page has a page head with the project's data and framed
// column captions, up to thirty position rows and a page foot; the last page carries the
// custom-colour charge and the totals block with material, work, surcharge and total.
//
// The print dialog brings the project's charges up to date and lets the user confirm the offer
// data before it builds the form; the form reads both as the project holds them.

#include "kivo/printforms/ClsPrintForm.h"

#include <QString>

#include <vector>

class cAngebotData;
class cHKProgProjectElement;
class cKIVOProject;

class cPrintFormAngebot : public cPrintForm {
public:
    static constexpr int kRowsPerPage = 30;
    // Rows the totals block takes on the last page, and the charge line.
    static constexpr int kTotalsRows = 13;
    static constexpr int kChargeRows = 2;

    // The project stays the caller's and must outlive the form; the page ranges are the form's
    // own (A4 landscape, margins of 10 mm). The with-comment flag prints the project comment.
    cPrintFormAngebot(cKIVOProject* project, const cPrntProps& props);
    ~cPrintFormAngebot() override;

    // Each adds the position's row to the current group unless there is none. A ceiling panel
    // cannot be offered: it raises eHKProgError.
    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

    cPrintAttributList* PrintPageHead(cPrintAttributList* group, int pageNo) override;
    cPrintAttributList* PrintPageFoot(cPrintAttributList* group, int pageNo) override;
    // The column captions, a group of their own: the text outputs leave out the page head but
    // keep them as the header row of the position rows.
    void PrintColumnCaptions(cPrintAttributList* group);
    cPrintAttributList* PrintTotals(cPrintAttributList* group, int pageNo) override;
    cPrintAttributList* PrintCustomColorCharge(cPrintAttributList* group, double charge, const QString& chargeText);
    // Visits the records first..last of one block into the group, rows spread evenly from top to
    // bottom.
    cPrintAttributList* PrintPositionRows(cPrintAttributList* group, int top, int bottom, int first, int last);
    sPrintRect GetDataRect(int pageNo) const;

    void SetCurrentGroup(cPrintAttributList* group) { m_currentGroup = group; }
    cPrintAttributList* GetCurrentGroup() const { return m_currentGroup; }
    // The material sum of the totals block, once the totals are printed.
    double GetMaterialSum() const { return m_materialSum; }
    const std::vector<int>& GetColumns() const { return m_columns; }

protected:
    void PrintPage(cPrintAttributListLoader& loader) override;

private:
    void InitColumns();
    // With a current group, the nine cells of the position.
    void AddRow(cHKProgProjectElement& record, double netPrice, const QString& model, const QString& length,
                const QString& height, const QString& colour);
    void AddText(cPrintAttributList* group, const sPrintRect& rect, const QString& text, std::uint8_t alignment,
                 const cPrintFont& font);

    cPrintAttributList* m_currentGroup = nullptr;
    int m_positionNo = -1;
    int m_rowY = -1;
    cPrintFont m_titleFont;
    cPrintFont m_textFont;
    cPrintFont m_rowFont;
    cKIVOProject* m_project;
    double m_rowHeight = -1.0;
    double m_materialSum = 0;
    std::vector<int> m_columns;
};
