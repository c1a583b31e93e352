/*
 * Turns the base class's order form into a quote letter. Each Fill method first lets the base
 * class fill the group or line and then sets the letter's own field numbers on it, so that order
 * must stay. The header takes the client's data from the project, and the footer reads the totals
 * and the price flag kept by the base class. The preview flag links the header with LeavePreview:
 * the header shows the project's present number during a preview, and LeavePreview later takes the
 * number and rewrites the title on the pages already built.
 */
#include "kivo/printforms/objectlist/ClsPrintFormQuote.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsVatSalutation.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/CommaText.h"

#include <memory>

namespace {

// Sixteen full stops: a price field of the letter that carries no price.
const QString kDottedBlank = QStringLiteral("................");

// The days a quote stays valid after its purchase-order date.
constexpr int kValidDays = 90;

// Without a database instance the footer still gets a text, with question marks in place of the
// date.
QString ValidityDateOfProductData()
{
    cHKDatabase* database = cHKDatabase::GetInstance();
    return database ? printforms::ValidityDateText(database->getValidityDate()) : QStringLiteral("??.??.????");
}

} // namespace

cPrintFormQuote::cPrintFormQuote(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props,
                                 cHKProgUser* currentUser)
    : cPrintFormCommand(project, ranges, props), m_user(currentUser)
{
    // The member is inherited, so it can only be set in the body and not in the initialiser list.
    m_priceUnavailableText = kDottedBlank;
}

cPrintFormQuote::~cPrintFormQuote() = default;

cKIVOProject* cPrintFormQuote::GetProject() const
{
    return m_project;
}

// The result has exactly three entries whatever the input, because FillDataHeader reads indexes 0
// to 2 without a size check. "a\r\nb\r\nc\r\nd" becomes "a\nb\nc\nd" with breaks at 1 and 3, which
// gives "a", "b" and "c\nd". An empty address gives three empty strings.
QStringList cPrintFormQuote::AddressFields(const QString& address)
{
    QString text = address;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype first = text.indexOf(u'\n');
    if (first < 0)
        return {text, QString(), QString()};
    const qsizetype second = text.indexOf(u'\n', first + 1);
    if (second < 0)
        return {text.left(first), text.mid(first + 1), QString()};
    // The length second - first - 1 leaves out both breaks. Later breaks stay in the third entry,
    // which the header turns into the lines of a block.
    return {text.left(first), text.mid(first + 1, second - first - 1), text.mid(second + 1)};
}

// These are calendar days, not three months: 1 January gives 1 April in a common year but 31 March
// in a leap year. An invalid date stays invalid through addDays.
QString cPrintFormQuote::ValidUntilText(const QDate& purchaseOrderDate)
{
    return DocumentDateText(purchaseOrderDate.addDays(kValidDays));
}

QString cPrintFormQuote::TitleText(const QString& number)
{
    return GetPrintFormText(QStringLiteral("Quote_Title")) + u' ' + number;
}

void cPrintFormQuote::LeavePreview(cPrintList* list)
{
    // A null list returns before the flag is cleared, so the form stays in preview and no number
    // is taken.
    if (!m_preview || !list)
        return;
    // Clearing the flag makes a second call return at the test above. NewQuoteNo is called once,
    // before the loop, so the pages share one title.
    m_preview = false;
    const QString title = TitleText(GetProject()->NewQuoteNo());
    for (int page = 1; page <= list->getPageCount(); ++page)
        SetFieldValue(list->getPage(page), 417, title);
}

void cPrintFormQuote::FillDataHeader(cPrintAttributList* group)
{
    cPrintFormCommand::FillDataHeader(group);
    cKIVOProject& project = *GetProject();
    // The comment is the user's lines; the block shows each whole.
    SetFieldValue(group, 105, GetPrntProps().IsWithComment() ? printforms::StoredCommaText(project.GetComment()) : QString());
    SetFieldValue(group, 401,
                  GetPrintFormText(QStringLiteral("Adr_Line1")) + u' ' + GetPrintFormText(QStringLiteral("Adr_Line2")) + u' '
                      + GetPrintFormText(QStringLiteral("Adr_Line4")) + u' ' + GetPrintFormText(QStringLiteral("Adr_Line5")));
    // A new project has no client address until its project data are entered; its letter shows
    // an empty address block.
    const cAdresse* client = project.GetClientAddress();
    // Without a client the empty text still splits into three entries, which keeps the indexing
    // below valid.
    const QStringList address = AddressFields(client ? client->GetAdresse() : QString());
    SetFieldValue(group, 402, client ? client->GetName() : QString());
    SetFieldValue(group, 403, address[0]);
    SetFieldValue(group, 404, address[1]);
    // The rest of the address goes into a block, one item a line.
    SetFieldValue(group, 405, printforms::LinesAsCommaText(address[2]));
    SetFieldValue(group, 406, client ? client->GetPLZ() + u' ' + client->GetOrt() : QString());
    SetFieldValue(group, 407, client ? client->GetFax() : QString());
    SetFieldValue(group, 412, m_user ? m_user->GetAbbreviation() : QString());
    // The flag is read here, so SetPreview must be called before the header is filled; setting it
    // afterwards does not give back a number already taken.
    const QString number = m_preview ? project.GetQuoteNo() : project.NewQuoteNo();
    SetFieldValue(group, 417, TitleText(number));
    const QString contact = client ? client->GetKontakt() : QString();
    // The salutation is worked out from the contact's text alone; without a client that text is
    // empty.
    SetFieldValue(group, 418, cSalutation(contact).GetSalutation());
    SetFieldValue(group, 419, contact);
    SetFieldValue(group, 420, client ? client->GetKundenNo() : QString());
    SetFieldValue(group, 421, QString());
}

void cPrintFormQuote::FillRadLine(cPrintAttributList* line, cHKProgPrjEleRad& record)
{
    cPrintFormCommand::FillRadLine(line, record);
    // Field 515 is the article text for the four kinds of position; only the source of the text
    // differs between the line methods.
    SetFieldValue(line, 515, RecordText(record.GetRadData().GetCalcData().MakeText));
}

void cPrintFormQuote::FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record)
{
    // The flag belongs to the form and is not reset here, so the message appears once however many
    // panels are printed.
    if (!m_panelWarningShown) {
        ShowErrorById(textid::PanelsWithoutPrice);
        m_panelWarningShown = true;
    }
    cPrintFormCommand::FillDSPLine(line, record);
    SetFieldValue(line, 515, RecordText(record.GetDSPData().GetHeatingData().MakeText));
}

void cPrintFormQuote::FillAccLine(cPrintAttributList* line, cHKProgPrjEleAcc& record)
{
    cPrintFormCommand::FillAccLine(line, record);
    // The record may have no accessory data; the article text is then empty.
    const cHKProgAccData* data = record.PeekAccData();
    SetFieldValue(line, 515, data ? data->GetText() : QString());
}

void cPrintFormQuote::FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record)
{
    cPrintFormCommand::FillCustomLine(line, record);
    const cHKProgCustomData* data = record.PeekCustomData();
    SetFieldValue(line, 515, data ? data->GetText() : QString());
    // Field 510 is replaced only if the colour has a code or a name; otherwise the base class's
    // value stands.
    const cHKFarbe& colour = record.GetCustomData().GetColor();
    if (!colour.GetCode().isEmpty() || !colour.GetName().isEmpty())
        SetFieldValue(line, 510, colour.GetColorText());
    // A sketch needs a connection with at least one entry. The tests run from left to right, so
    // neither pointer is followed while null.
    if (data && data->GetConnection() && data->GetConnection()->Count() > 0)
        AddConnectionSketch(line, *data->GetConnection());
}

void cPrintFormQuote::FillDataFooter(cPrintAttributList* group)
{
    cPrintFormCommand::FillDataFooter(group);
    cKIVOProject& project = *GetProject();
    // A quote rounds nothing: with the rounding at 0.00 the totals below it leave it out too, so
    // that each printed total is the sum of the printed figures above it.
    SetFieldValue(group, 602, FloatToText(0, 2));
    // If the prices cannot be printed, fields 605 to 609 keep what the base class put there.
    if (m_pricesPrintable) {
        // Each part is rounded before it is added. Net 100.004, fees 10.004 and VAT 20.904 print
        // as 100.00, 10.00 and 20.90 with a total of 130.90; adding first would give 130.912 and
        // print 130.91.
        const double net = RoundTo(m_totals.net, 2);
        const double beforeVat = net + RoundTo(m_totals.fees, 2);
        // Fields 605 and 606 carry the same figure because the rounding in field 602 is zero.
        SetFieldValue(group, 605, FloatToText(net, 2));
        SetFieldValue(group, 606, FloatToText(net, 2));
        SetFieldValue(group, 607, FloatToText(beforeVat, 2));
        SetFieldValue(group, 609, FloatToText(beforeVat + RoundTo(m_totals.vat, 2), 2));
    }
    SetFieldValue(group, 610, QString::number(project.GetCount()));
    // Each line is quoted as a comma text needs it, so a conditions text with its own quotes or
    // commas still prints as one line.
    SetFieldValue(group, 611,
                  platform::JoinCommaText({QStringLiteral("KIVO (") + ValidityDateOfProductData() + u')',
                                           GetPrintFormText(QStringLiteral("Quote_KonditionenText3b"))}));
    SetFieldValue(group, 612,
                  GetPrintFormText(QStringLiteral("Quote_GueltigBis")) + u' ' + ValidUntilText(project.GetPurchaseOrderDate()));
}
