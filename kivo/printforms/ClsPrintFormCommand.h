#pragma once
// The order and the quotation request: one form, two definition files ("command", "offer"). The
// pages are a flow of blocks loaded from the file's sections and filled by field number: the data
// header on the first page, one line per record, the surcharge block when the project carries
// custom-colour charges, and the data footer with totals, VAT, rounding and addresses. The print
// list's default page header and footer carry the project's head data on every page.
//
// The quote letter derives from this form: it may replace the fill operations (calling these
// first) and the price-unavailable text after construction; the members below are its to read.

#include "kivo/printforms/ClsPrintForm.h"

#include <QList>
#include <QString>

#include <memory>

class cConstructionDispatchList;
class cHKProgProjectElement;
class cAnschlussDef;
class cKIVOProject;

class cPrintFormCommand : public cPrintForm {
public:
    // The project stays the caller's and must outlive the form. Reads the execution assignments
    // of the product-data cache, so a product database must be open.
    cPrintFormCommand(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props);
    ~cPrintFormCommand() override;

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

    cPrintList* GetPrintList() const { return getPrintList(); }

    virtual void FillDataFooter(cPrintAttributList* block);
    virtual void FillDataHeader(cPrintAttributList* block);
    // Adds a filled copy of the template to the current page when the project has charges.
    virtual void FillSurcharge(cPrintAttributList* surchargeTemplate);
    virtual void FillSketchPositions(cPrintAttributList* block);
    virtual void FillRadLine(cPrintAttributList* line, cHKProgPrjEleRad& record);
    virtual void FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record);
    virtual void FillAccLine(cPrintAttributList* line, cHKProgPrjEleAcc& record);
    virtual void FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record);

protected:
    void PrintPage(cPrintAttributListLoader& loader) override;
    // The connection sketch of a line, once every field of the line is set: the row grows to hold
    // it, so that it never runs into the rows below.
    void AddConnectionSketch(cPrintAttributList* line, const cAnschlussDef& connection);

    // Handed to the connection picture of radiator lines.
    cPrintFont m_captionFont;
    // What a price field shows when no price is printed.
    QString m_priceUnavailableText;
    // Cleared when a price calculation is refused or the totals are no numbers; decides whether
    // the data footer prints its totals.
    bool m_pricesPrintable = false;
    // The totals FillDataFooter printed: the net amount, the delivery fees and the VAT, each in
    // cents and before the rounding to 0.05, and that rounding.
    struct sTotals {
        double net = 0, fees = 0, vat = 0, rounding = 0;
    } m_totals;
    // The sums of the line totals and net prices the lines printed, which the data footer's
    // totals are made of.
    double m_linesGross = 0;
    double m_linesNet = 0;
    // The position of the record being visited (1-based); 0 outside the walk, -1 before the first.
    int m_positionNo = -1;
    cKIVOProject* m_project;
    // Not owned: the cache's list.
    const cConstructionDispatchList* m_executionAssignments = nullptr;
    // Position numbers of radiator lines with an execution that needs a dimension sketch, one per
    // such execution, in the order found.
    QList<int> m_sketchPositions;
    // The page under construction and the block of section "line"; only while PrintPage runs.
    std::unique_ptr<cPrintAttributList> m_currentPage;
    std::unique_ptr<cPrintAttributList> m_lineTemplate;

private:
    // The radiator line's fields; FillRadLine adds the connection sketch after them.
    void FillRadFields(cPrintAttributList* line, cHKProgPrjEleRad& record);
    // Puts the filled line on the page, starting a new page first when it would not fit.
    void AddLine(cPrintAttributList* line);
    void NewPage();
    // A copy of the line template, filled by the kind's (virtual) filler, onto the page.
    template <class Record, class Fill>
    void VisitWith(Record& record, Fill fill);
    // Unit price, line total, discounts and net price of a priced record; `netPrice` computes
    // the net price with the project's discounts.
    template <class NetPrice>
    void FillPrices(cPrintAttributList* line, cHKProgProjectElement& record, NetPrice netPrice);
    void FillCommonFields(cPrintAttributList* line, const cHKProgProjectElement& record);
    void FillPageHeaderAndFooter();

    // Page-break bookkeeping of PrintPage: available height, the data header's height (on the
    // first page only) and the height used by lines on the current page.
    int m_availableHeight = 0;
    int m_headerHeight = 0;
    int m_usedHeight = 0;
};
