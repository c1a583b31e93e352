#pragma once
// The object list: the open project printed as the list of its positions for the building
// object. Page 1 opens with a head (caption, start of construction, principal, object address,
// custom-colour surcharge, project comment); every record follows in list order with its element
// line, its price line when prices are printed, its own comment and a closing line.
//
// Layout, fonts and fixed texts come from the definition file; the form decides which sections
// appear, in which order, with which field texts, and where a page ends. The budget form derives
// from it and relies on the virtual operations below being called through the class's table.
//
// Ownership: the form owns its section groups during PrintPage and the current page until it is
// handed to the print list; the project is borrowed and must outlive the form.

#include "kivo/printforms/ClsPrintForm.h"

#include <QString>
#include <QStringList>

#include <memory>

class cKIVOProject;
class cHKProgProjectElement;
struct cHKDataRecord;

class cPrintFormObjectList : public cPrintForm {
public:
    cPrintFormObjectList(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props);
    ~cPrintFormObjectList() override;

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitAcc(cHKProgPrjEleAcc& record) override;
    void visitCustom(cHKProgPrjEleCustom& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;

    // Fill the copy of an element section for one record and write its prices into the form's
    // price section; each first counts the line's height and may start a new page.
    virtual void FillRadiatorLine(cPrintAttributList* line, cHKProgPrjEleRad& record);
    virtual void FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record);
    virtual void FillAccessoryLine(cPrintAttributList* line, cHKProgPrjEleAcc& record);
    virtual void FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record);
    // "KIVO - " and the program version into field 101 of the default page footer.
    virtual void PrintTitle();
    // The height of the lines that go with an element line and are not tested for a break of
    // their own: the record's comment lines, its price line and its closing line.
    virtual int GetExtraHeight(cHKProgProjectElement& record);
    // Ends the page when the running height no longer fits; true when a new page was started.
    virtual bool CheckPageBreak(cPrintAttributList* line, cHKProgProjectElement& record);

    // Appends the group to the current page, which takes it, and counts its height.
    void AddToPage(cPrintAttributList* group);
    // Appends the custom-colour surcharge line when the project has one; its height, else 0.
    int PrintSurchargeLine(cPrintAttributList* surcharge);
    // Appends one filled copy of the element-comment section; its height is not counted here.
    void PrintElementComment(const QString& comment);

    // The 1-based number of the record being visited during the walk, 0 before and after it,
    // -1 before the first list.
    int GetPositionCounter() const { return m_positionCounter; }
    int GetRunningHeight() const { return m_runningHeight; }
    int GetUsableHeight() const { return m_usableHeight; }
    cKIVOProject* GetProject() const { return m_project; }

protected:
    void PrintPage(cPrintAttributListLoader& loader) override;

    cPrintAttributList* GetCurrentPage() const { return m_currentPage.get(); }
    cPrintAttributList* GetPriceSection() const { return m_priceSection.get(); }

private:
    void NewPage();
    void HandPageToList();
    void AppendCopy(const cPrintAttributList* section);
    // The element line starts like this for every kind.
    void CountLine(cPrintAttributList* line, cHKProgProjectElement& record);
    // The prices of a radiator, an accessory or a custom article into the price section and,
    // when a line is given, into that line too. A price the database does not allow to calculate
    // prints as a blank to be filled in by hand.
    template <typename NetPrice>
    void WritePrices(cPrintAttributList* line, cHKProgProjectElement& record, NetPrice netPrice);
    void WriteDiscountFields(cPrintAttributList* group, cHKProgProjectElement& record);
    void WriteSoundLevel(cPrintAttributList* line, const cHKDataRecord& data);
    // Volume, surface, weight, height, depth, output, water flow and temperatures (506, 508-516).
    void WriteMeasures(cPrintAttributList* line, const cHKDataRecord& data, double roomTemperature);
    // Appends the filled element line and, with prices, a copy of the price section.
    void AppendLine(std::unique_ptr<cPrintAttributList> line);

    std::unique_ptr<cPrintAttributList> m_currentPage;
    std::unique_ptr<cPrintAttributList> m_radiatorSection;
    std::unique_ptr<cPrintAttributList> m_panelSection;
    std::unique_ptr<cPrintAttributList> m_accessorySection;
    std::unique_ptr<cPrintAttributList> m_commentSection;
    std::unique_ptr<cPrintAttributList> m_endSection;
    std::unique_ptr<cPrintAttributList> m_priceSection;
    int m_positionCounter = -1;
    int m_runningHeight = 0;
    int m_usableHeight = 0;
    cKIVOProject* m_project;
};
