#pragma once
// The list of all saved projects: one row per project of the projects folder (caption, place,
// three dates, file name, contact person), thirty rows to an A4 landscape page under the title
// "Objektliste", with the enterprise logo, framed column captions and a page foot. It lays out
// everything itself and does not walk the open project's records.

#include "kivo/printforms/ClsPrintForm.h"

#include <QString>

#include <memory>
#include <vector>

class QObject;
class cHKProgOptions;
class cKIVOProject;
class cKIVOProjectList;
class cProgressCreator;

class cPrintFormAllPrjList : public cPrintForm {
public:
    static constexpr int kRowsPerPage = 30;

    // Scans the projects folder once, with a progress display made by `creator` for `owner`
    // (none by default). The options stay the caller's and must outlive the form.
    cPrintFormAllPrjList(QObject* owner, const cPrntProps& props, cHKProgOptions* options,
                         const cProgressCreator* creator = nullptr);
    ~cPrintFormAllPrjList() override;

    cPrintAttributList* PrintLogo(cPrintAttributList* group) override;
    cPrintAttributList* PrintPageHead(cPrintAttributList* group, int pageNo) override;
    cPrintAttributList* PrintColumnHead(cPrintAttributList* group, int pageNo) override;
    cPrintAttributList* PrintPageFoot(cPrintAttributList* group, int pageNo) override;
    cPrintAttributList* PrintProjectRows(cPrintAttributList* group, int top, int bottom, int first, int last);
    sPrintRect GetDataRect(int pageNo) const;
    // Where the logo goes: in the page head's band, right of the title, clear of the rows.
    sPrintRect GetLogoRect() const;

    const cKIVOProjectList& GetProjectList() const { return *m_projects; }
    const std::vector<int>& GetColumns() const { return m_columns; }
    // The seven texts of a project's row.
    std::vector<QString> RowTexts(int index) const;

protected:
    void PrintPage(cPrintAttributListLoader& loader) override;

private:
    cPrintFont m_titleFont;
    cPrintFont m_textFont;
    cPrintFont m_rowFont;
    std::vector<int> m_columns;
    std::unique_ptr<cKIVOProjectList> m_projects;
    // The logo as the first page read it: later pages take copies, so a logo that cannot be
    // read is reported once per print, not once a page.
    std::unique_ptr<cPrintAttributImage> m_logo;
    cHKProgOptions* m_options;
};
