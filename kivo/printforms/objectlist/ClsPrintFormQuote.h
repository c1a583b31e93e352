#pragma once
// The quote letter: the order form with a letter head (sender line, the client's address block,
// the title with the quote number, the salutation), the article text of every position and a
// closing block with the number of positions, the conditions and the date the quote is valid
// until. Everything else (page frame, position numbers, prices, totals, surcharges, page breaks)
// is the order form's.
//
// The quote number: a real print, a mail or a PDF gives a project without one its number and
// advances the user's counter; a preview on screen shows the number the project already has and
// takes none, so looking at a letter never uses up a number.

#include "kivo/printforms/ClsPrintFormCommand.h"

#include <QDate>
#include <QStringList>

class cHKProgUser;

class cPrintFormQuote : public cPrintFormCommand {
public:
    // The user is borrowed and must outlive the form.
    cPrintFormQuote(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props, cHKProgUser* currentUser);
    ~cPrintFormQuote() override;

    cKIVOProject* GetProject() const;
    // On for a preview: the letter shows the project's quote number without taking a new one.
    void SetPreview(bool preview) { m_preview = preview; }
    bool IsPreview() const { return m_preview; }
    // A letter of the preview that is printed or saved takes the project's quote number then.
    void LeavePreview(cPrintList* list) override;

    // The validity date of a quote made on the purchase-order date, as the letter writes it.
    static QString ValidUntilText(const QDate& purchaseOrderDate);
    // The client's address text split into the letter's three address fields: the first line,
    // the second line, and the rest with its line breaks.
    static QStringList AddressFields(const QString& address);

    void FillDataFooter(cPrintAttributList* group) override;
    void FillDataHeader(cPrintAttributList* group) override;
    void FillRadLine(cPrintAttributList* line, cHKProgPrjEleRad& record) override;
    void FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record) override;
    void FillAccLine(cPrintAttributList* line, cHKProgPrjEleAcc& record) override;
    void FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record) override;

private:
    // The letter's title with the quote number.
    QString TitleText(const QString& number);

    bool m_panelWarningShown = false;
    bool m_preview = false;
    cHKProgUser* m_user;
};
