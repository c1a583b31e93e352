#pragma once
// The base of every print form. A form walks the open project as a record visitor and builds a
// print list from its definition file: the base makes the list, loads and binds the page header
// and footer, then leaves the pages to the form.

#include "kivo/print/ClsPrintList.h"
#include "kivo/project/ClsHKProgEleVisitor.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class cPrintAttributListLoader;

class cPrintForm : public cHKProgEleVisitor {
public:
    cPrintForm(const cPrintFormRanges& ranges, const cPrntProps& props);
    ~cPrintForm() override;
    cPrintForm(const cPrintForm&) = delete;
    cPrintForm& operator=(const cPrintForm&) = delete;

    const cPrintFormRanges& GetRanges() const { return m_ranges; }
    const cPrntProps& GetPrntProps() const { return m_props; }
    // The list of the last successful CreatePrintList while it is being built and after; it
    // belongs to whoever received it.
    cPrintList* getPrintList() const { return m_printList; }

    // Builds the print list from the definition file (an empty name: no header, no footer). When
    // the form fails half way the list is freed and the error goes on to the caller.
    virtual std::unique_ptr<cPrintList> CreatePrintList(const QString& fileName);
    // Called when a list built for the screen is printed or saved from the preview after all:
    // a form that takes a number for a real output (the quote letter) takes it now.
    virtual void LeavePreview(cPrintList* /*list*/) {}

    // The parts a form may fill; each returns the group it was given.
    virtual cPrintAttributList* PrintLogo(cPrintAttributList* group) { return group; }
    virtual cPrintAttributList* PrintFirstPageHead(cPrintAttributList* group) { return PrintPageHead(group, 1); }
    virtual cPrintAttributList* PrintPageHead(cPrintAttributList* group, int /*pageNo*/) { return group; }
    virtual cPrintAttributList* PrintColumnHead(cPrintAttributList* group, int /*pageNo*/) { return group; }
    virtual cPrintAttributList* PrintTotals(cPrintAttributList* group, int /*pageNo*/) { return group; }
    virtual cPrintAttributList* PrintPageFoot(cPrintAttributList* group, int /*pageNo*/) { return group; }

    // The text of a key of the language file's section "printforms"; a missing key is reported
    // and stands for itself. While a list is built each text is read once: a long offer asks for
    // the same captions on each of its pages.
    QString GetPrintFormText(const QString& key) const;
    // Every element of that field number in the list and its nested lists takes the text; a null
    // list is left alone.
    cPrintForm& SetFieldValue(cPrintAttributList* list, int fieldNumber, const QString& text);
    // Binds the page-number and page-count elements of the list to this form's print list.
    void UpdatePageRefs(cPrintAttributList* list);

protected:
    // The form's own pages, appended with getPrintList()->AddPage.
    virtual void PrintPage(cPrintAttributListLoader& loader) = 0;

private:
    cPrintFormRanges m_ranges;
    cPrntProps m_props;
    cPrintList* m_printList = nullptr;
    // The texts read while a list is built.
    mutable std::optional<QHash<QString, QString>> m_runTexts;
};
