/*
 * Builds the pages of an order form by walking the project's elements as a visitor and stacking
 * filled blocks on a page until its height is used up. PrintPage loads the section templates, each
 * visit fills a clone of the line template, and AddLine puts it on the page or on a new one. On
 * the way the line fillers leave sums, sketch positions and the printable state behind in members.
 * FillDataFooter reads these, so it has to run after the walk.
 */
#include "kivo/printforms/ClsPrintFormCommand.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/connections/ClsAnschlussDefMorvell.h"
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/print/ClsVatSalutation.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/CommaText.h"

#include <QStringList>

#include <cmath>
#include <set>

using printforms::DefaultDateText;
using printforms::kBlockKind;
using printforms::kPageKind;
using printforms::QuotedItem;
using printforms::ValidityDateText;

namespace {

// Execution model group, surcharge number and execution type of the second colour: a product
// group that has this assignment is painted in two colours.
constexpr int kTwoColourModelGroup = 1;
constexpr int kTwoColourSurcharge = 9;
constexpr int kTwoColourExecutionType = 5;

QString ClientCommaText(const cAdresse* address, bool withoutContact)
{
    return address ? address->GetAsCommaText(withoutContact) : QString();
}

QString ClientName(const cAdresse* address)
{
    return address ? address->GetName() : QString();
}

// Both conditions are needed: twoColoured speaks for the product group, HasSecondColor for this
// record. With main text X and second text Y the result is R:X/B:Y, otherwise just X.
QString ColourText(const cHKFarbe& main, bool twoColoured, cHKProgRadData& data)
{
    if (twoColoured && data.HasSecondColor())
        return QStringLiteral("R:") + main.GetColorText() + QStringLiteral("/B:") + data.GetSecondColor().GetColorText();
    return main.GetColorText();
}

} // namespace

// Only the price state is settled here; the blocks are loaded per print run. The code below only
// clears m_pricesPrintable, so a form created without prices prints no totals.
cPrintFormCommand::cPrintFormCommand(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props)
    : cPrintForm(ranges, props), m_project(project)
{
    if (props.IsWithPrices()) {
        m_priceUnavailableText = cVCLTranslator::GetInstance()->GetText(QStringLiteral("global"),
                                                                        QStringLiteral("CaptionOnDemand"), true);
        m_pricesPrintable = true;
    } else {
        m_priceUnavailableText = QStringLiteral("-");
        m_pricesPrintable = false;
    }
    m_executionAssignments = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    m_captionFont.height = 24;
    m_captionFont.color = 0;
}

cPrintFormCommand::~cPrintFormCommand() = default;

// The order follows from what each step needs: templates are loaded first, the data header goes on
// the page before any line, the walk supplies the footer's sums, and the surcharge is added ahead
// of the footer.
void cPrintFormCommand::PrintPage(cPrintAttributListLoader& loader)
{
    m_sketchPositions.clear();
    m_linesGross = m_linesNet = 0;
    auto dataHeader = std::make_unique<cPrintAttributList>(1, kBlockKind);
    auto dataFooter = std::make_unique<cPrintAttributList>(1, kBlockKind);
    auto surcharge = std::make_unique<cPrintAttributList>(1, kBlockKind);
    // A member because the visit methods receive only the record. It is dropped at the end, which
    // turns visits outside a run into no-ops.
    m_lineTemplate = std::make_unique<cPrintAttributList>(1, kBlockKind);
    loader.LoadSection(QStringLiteral("dataheader"), dataHeader.get());
    loader.LoadSection(QStringLiteral("datafooter"), dataFooter.get());
    loader.LoadSection(QStringLiteral("surcharge"), surcharge.get());
    loader.LoadSection(QStringLiteral("line"), m_lineTemplate.get());

    cPrintList* list = getPrintList();
    m_headerHeight = dataHeader->getHeight();
    m_availableHeight = list->GetRanges().getHeight() - list->getHeaderHeight(1, false) - list->getFooterHeight(1, false);
    m_usedHeight = 0;
    m_currentPage = std::make_unique<cPrintAttributList>(1, kPageKind);

    FillPageHeaderAndFooter();
    FillDataHeader(dataHeader.get());
    m_currentPage->Add(dataHeader.release());

    m_positionNo = 0;
    const int count = m_project ? m_project->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        // Counted before accept, because the fillers print this number and note it for sketches.
        ++m_positionNo;
        m_project->GetElement(i)->accept(*this);
    }
    m_positionNo = 0;

    // The footer is measured as filled: its address blocks grow with the addresses. The surcharge
    // block counts whether or not it is printed.
    FillDataFooter(dataFooter.get());
    // With 2400 available, a header of 300, lines of 1500, a footer of 600 and a surcharge of 100
    // the sum is 2500, so both closing blocks move to a new page.
    if (m_headerHeight + dataFooter->getHeight() + surcharge->getHeight() + m_usedHeight > m_availableHeight)
        NewPage();
    // This puts its copy straight on the current page, so it must wait for the page break above;
    // otherwise charge and footer could land on different pages.
    FillSurcharge(surcharge.get());
    m_currentPage->Add(dataFooter.release());
    list->AddPage(m_currentPage.release());
    m_lineTemplate.reset();
}

// Hands the current page to the print list and opens an empty one. The data header stands on the
// first page only, so its height drops to 0 and later pages give that space to lines.
void cPrintFormCommand::NewPage()
{
    getPrintList()->AddPage(m_currentPage.release());
    m_currentPage = std::make_unique<cPrintAttributList>(1, kPageKind);
    m_usedHeight = 0;
    m_headerHeight = 0;
}

void cPrintFormCommand::AddLine(cPrintAttributList* line)
{
    // Ownership is taken at once, so a line that arrives while no page is open is destroyed and
    // not leaked.
    std::unique_ptr<cPrintAttributList> owned(line);
    if (!m_currentPage)
        return;
    // A filled line can be taller than its template (execution items, several address lines), so
    // it is measured as it will be printed; otherwise it could run into the page footer.
    const int height = owned->getHeight();
    m_usedHeight += height;
    if (m_usedHeight != 0 && m_headerHeight + m_usedHeight > m_availableHeight) {
        NewPage();
        // NewPage has zeroed the counter, and this line is the first on the new page. With 2400
        // available, a header of 300 and 2000 used, a line of 150 gives 2450, so it moves over and
        // the count restarts at 150.
        m_usedHeight = height;
    }
    m_currentPage->Add(owned.release());
}

// Filling a clone leaves the template untouched for the next record. The call through a member
// pointer still dispatches virtually, so a derived form's override is used.
template <class Record, class Fill>
void cPrintFormCommand::VisitWith(Record& record, Fill fill)
{
    if (!m_lineTemplate)
        return;
    std::unique_ptr<cPrintAttributList> line(m_lineTemplate->cloneList());
    (this->*fill)(line.get(), record);
    AddLine(line.release());
}

void cPrintFormCommand::visitRad(cHKProgPrjEleRad& record)
{
    VisitWith(record, &cPrintFormCommand::FillRadLine);
}

void cPrintFormCommand::visitAcc(cHKProgPrjEleAcc& record)
{
    VisitWith(record, &cPrintFormCommand::FillAccLine);
}

void cPrintFormCommand::visitCustom(cHKProgPrjEleCustom& record)
{
    VisitWith(record, &cPrintFormCommand::FillCustomLine);
}

void cPrintFormCommand::visitDSP(cHKProgPrjEleDSP& record)
{
    VisitWith(record, &cPrintFormCommand::FillDSPLine);
}

void cPrintFormCommand::FillPageHeaderAndFooter()
{
    cPrintList* list = getPrintList();
    cPrintAttributList* header = list->getHeader(0);
    cPrintAttributList* footer = list->getFooter(0);
    const cKIVOProject& p = *m_project;
    const bool withComment = GetPrntProps().IsWithComment();
    const QString clientText = ClientCommaText(p.GetClientAddress(), true);

    SetFieldValue(header, 100, GetPrintFormText(QStringLiteral("Best_Objekt")) + u' ' + p.GetCaption());
    QString objectText = printforms::StoredCommaText(p.GetObjectAddress());
    if (!objectText.isEmpty())
        objectText += u',';
    // The field holds comma text: the stored address lines, then postcode and place quoted
    // together so that they stay one entry.
    objectText += QuotedItem(p.GetObjectZipCode() + u' ' + p.GetObjectLocation());
    SetFieldValue(header, 103, objectText);
    SetFieldValue(header, 104, p.GetPrincipal());
    SetFieldValue(header, 105, withComment ? printforms::StoredCommaText(p.GetComment()) : QString());
    SetFieldValue(header, 106, clientText);
    SetFieldValue(header, 107, p.GetContact());
    SetFieldValue(header, 108, DocumentDateText(p.GetPurchaseOrderDate()));
    SetFieldValue(header, 109, DocumentDateText(p.GetStartOfConstruction()));
    SetFieldValue(header, 110, DocumentDateText(p.GetEndOfConstruction()));

    SetFieldValue(footer, 102, p.GetShortFileName());
    SetFieldValue(footer, 901, clientText);
    SetFieldValue(footer, 902, p.GetPhoneNo());
    SetFieldValue(footer, 903, p.GetFaxNo());
    SetFieldValue(footer, 904, p.GetMail());
    SetFieldValue(footer, 905, withComment ? printforms::StoredCommaText(p.GetComment()) : QString());
}

// Missing data does not stop the head: without a client the address line is empty, without a
// database the brackets after KIVO are, and a missing date prints the way DefaultDateText shows
// it.
void cPrintFormCommand::FillDataHeader(cPrintAttributList* block)
{
    const cKIVOProject& p = *m_project;
    const cAdresse* client = p.GetClientAddress();
    QString clientLine;
    if (client)
        clientLine = client->GetName() + QStringLiteral(", ") + client->GetPLZ() + u' ' + client->GetOrt();
    SetFieldValue(block, 401, clientLine);
    SetFieldValue(block, 411, DefaultDateText(p.GetPurchaseOrderDate()));
    SetFieldValue(block, 412, p.GetContact());
    SetFieldValue(block, 413, DefaultDateText(p.GetDeliveryDate()));
    SetFieldValue(block, 414, DefaultDateText(QDate::currentDate()));
    cHKDatabase* database = cHKDatabase::GetInstance();
    const QString validity = database ? ValidityDateText(database->getValidityDate()) : QString();
    SetFieldValue(block, 415, QStringLiteral("KIVO (") + validity + u')');
    SetFieldValue(block, 416, p.GetCaption());
    cHKProgOptions options;
    cHKProgUser* user = options.GetUser();
    const cAdresse* own = user ? user->GetAddress() : nullptr;
    SetFieldValue(block, 417, own ? own->GetKundenNo() : QString());
}

// The fields common to all four kinds of record. The position comes from m_positionNo, so it is
// right only while PrintPage walks the elements.
void cPrintFormCommand::FillCommonFields(cPrintAttributList* line, const cHKProgProjectElement& record)
{
    SetFieldValue(line, 501, QString::number(m_positionNo));
    SetFieldValue(line, 502, record.GetRoomNo());
    SetFieldValue(line, 503, printforms::ShortestNumberText(record.GetQuantity()));
}

// Fills the four price fields with figures, or all four with the unavailable text. Callers pass
// the net price routine for their kind of record; it is not called when prices are switched off,
// so the sums then stay 0.
template <class NetPrice>
void cPrintFormCommand::FillPrices(cPrintAttributList* line, cHKProgProjectElement& record, NetPrice netPrice)
{
    const auto unavailable = [&] {
        for (int field : {511, 512, 513, 514})
            SetFieldValue(line, field, m_priceUnavailableText);
    };
    // Without prices the user asked for none: the lines show none either.
    if (!GetPrntProps().IsWithPrices()) {
        unavailable();
        return;
    }
    const cPrjDiscountData& discounts = m_project->GetDiscountData();
    try {
        const double net = printforms::Cents(netPrice(discounts, record));
        // The line total is the printed unit price times the quantity, as the customer checks it.
        const printforms::sPricedLine priced = printforms::LineOfUnitPrice(record.GetPrice(), record.GetQuantity());
        SetFieldValue(line, 511, FloatToText(priced.unit, 2));
        SetFieldValue(line, 512, FloatToText(priced.total, 2));
        SetFieldValue(line, 513, discounts.GetDiscountsText(record));
        SetFieldValue(line, 514, FloatToText(net, 2));
        // Added last, so a line whose calculation is refused at any earlier step leaves no part of
        // its price in the sums.
        m_linesGross += priced.total;
        m_linesNet += net;
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        error.MarkHandled();
        // One refused line makes the sums incomplete, so the footer's totals are suppressed for
        // the whole form. Later lines still print their prices, as the test above looks at the
        // print properties and not at this flag.
        m_pricesPrintable = false;
        unavailable();
    }
}

void cPrintFormCommand::FillRadLine(cPrintAttributList* line, cHKProgPrjEleRad& record)
{
    FillRadFields(line, record);
    cHKProgRadData& data = record.GetRadData();
    if (data.HasConnection())
        AddConnectionSketch(line, data.GetConnection());
}

void cPrintFormCommand::AddConnectionSketch(cPrintAttributList* line, const cAnschlussDef& connection)
{
    // The sketch stands 5.8 to 22.2 mm below the row's top; drawn after the row's line feed, it
    // is placed back by the row's height. It is measured once every field is set (a growing
    // execution list moves the line feed), and a row lower than the sketch grows to hold it.
    // The labels at the ends of the lower lead lines hang 1.5 mm below the sketch.
    constexpr int kSketchTop = 58, kSketchBottom = 222, kSketchRow = kSketchBottom + 25;
    // Positions are tenths of a millimetre from the point after the line feed, hence negative. A
    // row of 120 grows to 247 and the sketch runs from 58 - 247 = -189 to 222 - 247 = -25; a row
    // of 300 stays and gives -242 to -78.
    int h = line->getHeight();
    if (h < kSketchRow) {
        cPrintVisitorGrow grow(h, kSketchRow);
        line->accept(grow);
        h = kSketchRow;
    }
    const cPrintAttributAnschlussBild picture(506, {1082, kSketchTop - h, 1278, kSketchBottom - h}, connection);
    line->Add(picture.CreateAttributList(&m_captionFont));
}

// The colour field is written up to twice: first with the plain main colour, then again if
// executions add finishes. Records with neither coupling nor executions return halfway, with the
// execution fields emptied.
void cPrintFormCommand::FillRadFields(cPrintAttributList* line, cHKProgPrjEleRad& record)
{
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    FillCommonFields(line, record);
    SetFieldValue(line, 504, RecordText(calc.ModelText));
    // A length of 1000 with 20 links prints as 1000/20, and with a link count of 0 as 1000.
    QString length = QString::number(calc.Len);
    if (calc.LinkCount != 0)
        length += u'/' + QString::number(calc.LinkCount);
    SetFieldValue(line, 505, length);

    if (data.HasConnection())
        SetFieldValue(line, 507, CompleteAnschlussCode(data.GetConnection()));

    // Looks the product group up under the fixed two-colour assignment; the surcharge number fills
    // both the fourth and the fifth key part. Only the existence of an entry counts, not its
    // index.
    const cConstructionDispatchKey twoColourKey(calc.Producer, calc.ProductGroup, kTwoColourModelGroup, kTwoColourSurcharge,
                                                kTwoColourSurcharge);
    const bool twoColoured = m_executionAssignments
                          && m_executionAssignments->indexOf(twoColourKey, kTwoColourExecutionType) != -1;
    SetFieldValue(line, 510, ColourText(data.GetMainColor(), twoColoured, data));

    FillPrices(line, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceRad(r); });

    const bool coupled = data.HasConnection() && data.GetConnection().GetCode().startsWith(QStringLiteral("K:"));
    const bool withExecutions = data.HasExecutions() && !data.GetExecutions().empty();
    if (!coupled && !withExecutions) {
        for (int field : {508, 509, 516})
            SetFieldValue(line, field, QString());
        return;
    }

    // As a set, it takes the finish of a repeated execution once and keeps the flags in a fixed
    // order, whatever the order of the executions.
    std::set<int> finishes;
    QString lugtd;
    bool heated = false;
    const cVCLTranslator* translator = cVCLTranslator::GetInstance();
    QString text = QuotedItem(translator->GetText(QStringLiteral("printforms"), QStringLiteral("Best_Execution"), true)
                              + QStringLiteral(": "));
    if (coupled) {
        text += translator->GetText(QStringLiteral("printforms"), QStringLiteral("Best_Coupled"), true);
        if (!withExecutions)
            text += QStringLiteral(", ");
    }
    if (withExecutions) {
        const cHKProgExecutionList& executions = data.GetExecutions();
        const int n = int(executions.size());
        // Each execution starts with a plus inside a quoted item. Up to three get an item each;
        // from four on they are paired, so A, B, C, D give "+ A + B","+ C + D".
        for (int i = 0; i < n; ++i) {
            const cHKProgExecution& execution = executions[size_t(i)];
            if (n > 3 && i % 2 == 1) {
                // Takes back the closing quote of the previous item so that this caption continues
                // inside it. Each pass ends by writing that quote, and an odd index has a
                // predecessor, so there is one to remove.
                text.chop(1);
                text += QStringLiteral(" + ");
            } else {
                text += QStringLiteral(",\"+ ");
            }
            if (m_executionAssignments) {
                const cConstructionDispatch* assignment = m_executionAssignments->find(execution.getKey());
                if (assignment && assignment->isSkizzeNoetig())
                    m_sketchPositions.append(m_positionNo);
            }
            // The caption sits inside a quoted item: its own quotes are doubled.
            QString caption = execution.getCaption();
            caption.replace(u'"', QStringLiteral("\"\""));
            text += caption + u'"';
            // The fourth key part decides what happens besides the text: 7 fills field 508, 13
            // sets the H in field 509, and 8, 10, 11 and 22 collect finishes for the colour. Other
            // values appear in the text only.
            switch (execution.getKey().GetKey4()) {
            case 7: lugtd = QStringLiteral("LUGTD"); break;
            case 8: finishes.insert(cHKFarbe::FlagZn); break;
            case 10: finishes.insert(cHKFarbe::FlagCr); break;
            case 11: finishes.insert(cHKFarbe::FlagESLB); break;
            case 13: heated = true; break;
            case 22: finishes.insert(cHKFarbe::FlagFinish40); break;
            default: break;
            }
        }
    }
    text += u',' + QuotedItem(record.GetComment());
    SetFieldValue(line, 516, text);
    SetFieldValue(line, 508, lugtd);
    SetFieldValue(line, 509, heated ? QStringLiteral("H") : QString());
    // The finishes go into a copy of the main colour, so the record's own colour stays as it is.
    // ColourText is used again, or a second colour would be lost when the field is overwritten.
    if (!finishes.empty()) {
        const cHKFarbe& main = data.GetMainColor();
        const cHKFarbe finished(main.GetCode(), main.GetName(), main.GetAddPrice(), main.GetRGB(), finishes);
        SetFieldValue(line, 510, ColourText(finished, twoColoured, data));
    }
}

// No price is calculated for this kind: unit, total and net show the unavailable text, the
// discount stays empty, and nothing is added to the footer's sums.
void cPrintFormCommand::FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record)
{
    cHKProgDSPData& data = record.GetDSPData();
    const cHKDataRecord& heating = data.GetHeatingData();
    FillCommonFields(line, record);
    SetFieldValue(line, 504, RecordText(heating.ModelText));
    SetFieldValue(line, 505, QString::number(heating.Len));
    for (int field : {506, 507, 508, 509, 513})
        SetFieldValue(line, field, QString());
    SetFieldValue(line, 510, data.GetColor().GetColorText());
    for (int field : {511, 512, 514})
        SetFieldValue(line, field, m_priceUnavailableText);
}

void cPrintFormCommand::FillAccLine(cPrintAttributList* line, cHKProgPrjEleAcc& record)
{
    // Asked before GetAccData runs, so that call cannot influence the answer. Without held data or
    // an article number the text is printed alone, without number and slash.
    const bool held = record.PeekAccData() != nullptr;
    FillCommonFields(line, record);
    const cHKProgAccData& data = record.GetAccData();
    if (!held || data.GetArtNo().isEmpty())
        SetFieldValue(line, 504, data.GetText());
    else
        SetFieldValue(line, 504, data.GetArtNo() + QStringLiteral(" / ") + data.GetText());
    for (int field : {505, 506, 507, 508, 509})
        SetFieldValue(line, field, QString());
    SetFieldValue(line, 510, printforms::MountingColourName(record));
    FillPrices(line, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceAcc(r); });
}

// Fields that do not apply are emptied explicitly, because the line is a clone of the template and
// would show whatever that holds.
void cPrintFormCommand::FillCustomLine(cPrintAttributList* line, cHKProgPrjEleCustom& record)
{
    FillCommonFields(line, record);
    SetFieldValue(line, 504, record.GetCustomData().GetText());
    for (int field : {505, 506, 507, 508, 509, 510})
        SetFieldValue(line, field, QString());
    FillPrices(line, record, [](const cPrjDiscountData& d, cHKProgProjectElement& r) { return d.GetNetPriceCustom(r); });
}

void cPrintFormCommand::FillSurcharge(cPrintAttributList* surchargeTemplate)
{
    const cPrjChargeData* charges = m_project->GetChargeData();
    if (!surchargeTemplate || !charges || !charges->HasCharges() || !m_currentPage)
        return;
    cHKProgOptions options;
    std::unique_ptr<cPrintAttributList> block(surchargeTemplate->cloneList());
    // Field numbers count per block: 601 and 602 are the charge's text and amount here, but net
    // total and rounding in the data footer.
    SetFieldValue(block.get(), 601, charges->GetChargeText(m_project, &options));
    SetFieldValue(block.get(), 602, FloatToText(charges->GetCharge(m_project, &options), 2));
    m_currentPage->Add(block.release());
}

// Computes the totals first, then fills figures and addresses. It needs the sums of a finished
// walk and may itself clear m_pricesPrintable before that flag decides what is printed.
void cPrintFormCommand::FillDataFooter(cPrintAttributList* block)
{
    cKIVOProject& p = *m_project;
    cPrjStatistik statistics(&p);
    double n = 0, a = 0, t = 0, r = 0, v = 0, gross = 0, factor = 1.0;
    // Both texts must read as numbers for totals to be printed. The net price serves only as this
    // check: n is replaced below by the lines' printed net prices plus the charge.
    if (!printforms::ReadNumberText(statistics.GetDeliveryFeeText(), a)
        || !printforms::ReadNumberText(statistics.GetNetPriceText(), n)) {
        m_pricesPrintable = false;
    } else {
        // An order without a delivery date is delivered from today on: an invalid date would
        // sort before every rate change and print the oldest rate.
        const QDate delivery = p.GetDeliveryDate().isValid() ? p.GetDeliveryDate() : QDate::currentDate();
        factor = VatFactor(QDateTime(delivery, QTime(0, 0)));
        // The totals are sums of printed figures: the lines' and the custom-colour charge (which
        // the statistics count in their totals too), each in cents; the VAT is rounded once, and
        // the total to pay is the printed total before VAT plus the printed VAT.
        double charge = 0;
        if (const cPrjChargeData* charges = p.GetChargeData()) {
            cHKProgOptions options;
            charge = printforms::Cents(charges->GetCharge(&p, &options));
        }
        gross = printforms::Cents(m_linesGross + charge);
        n = printforms::Cents(m_linesNet + charge);
        a = printforms::Cents(a);
        v = printforms::Cents((factor - 1) * n);
        t = n + a + v;
        // The total is brought to a multiple of 0.05 by whole cents; ten steps always reach one.
        // The cents are counted in 64 bits: a 32-bit count ends at about 21 million.
        for (int step = 0; step < 10 && std::isfinite(t) && std::fabs(t) < 1e15; ++step) {
            // Rounding goes upward only: a total of 108.22 counts 10822, 10823, 10824 and stops at
            // 10825, which leaves r at 0.03. Totals that are not finite or are too large skip the
            // loop, because llround gives no defined result for values outside its range.
            const long long x = std::llround((r + t) * 100);
            if (x % 10 == 0 || x % 10 == 5)
                break;
            r += 0.01;
        }
        // Repeated adding of 0.01 gathers binary error, so r is brought back to the nearest cent
        // before it is printed and added.
        r = printforms::Cents(r);
    }
    m_totals = {n, a, v, r};

    SetFieldValue(block, 603, QString::number(statistics.GetRadiatorCount()));
    SetFieldValue(block, 604, statistics.GetWeightText() + u' ' + GetPrintFormText(QStringLiteral("Best_GewichtEinheit")));
    const QString vatLabel = GetPrintFormText(QStringLiteral("Best_TotMWST"));
    // The rounding is included in the amounts before VAT, so that 607 plus 608 equals 609. With
    // net 100.20, no delivery fee, VAT 8.02 and rounding 0.03 the form shows 100.23, 8.02 and
    // 108.25.
    if (m_pricesPrintable) {
        SetFieldValue(block, 600, FloatToText(gross, 2));
        SetFieldValue(block, 601, FloatToText(n, 2));
        SetFieldValue(block, 602, FloatToText(r, 2));
        SetFieldValue(block, 605, FloatToText(n + r, 2));
        SetFieldValue(block, 606, FloatToText(n + r, 2));
        SetFieldValue(block, 607, FloatToText(n + a + r, 2));
        SetFieldValue(block, 608, FloatToText(v, 2));
        SetFieldValue(block, 609, FloatToText(t + r, 2));
        SetFieldValue(block, 801, vatLabel + u' ' + FloatToText((factor - 1) * 100, 2) + u'%');
    } else {
        for (int field : {600, 601, 605, 606, 607, 608, 609})
            SetFieldValue(block, field, m_priceUnavailableText);
        SetFieldValue(block, 602, QStringLiteral("-"));
        SetFieldValue(block, 801, vatLabel);
    }

    const cAdresse* client = p.GetClientAddress();
    // The client receives the invoice unless the flag is set and an invoice address exists; the
    // flag alone is not enough.
    const cAdresse* invoice = client;
    if ((p.GetFlags() & cKIVOProject::FlagOwnInvoiceAddress) && p.GetInvoiceAddress())
        invoice = p.GetInvoiceAddress();
    SetFieldValue(block, 701, ClientCommaText(invoice, false));
    SetFieldValue(block, 703, ClientName(client));
    SetFieldValue(block, 901, ClientCommaText(client, false));
    SetFieldValue(block, 902, p.GetPhoneNo());
    FillSketchPositions(block);

    QString delivery;
    // The choices are the object, the client, the delivery address, or the invoice address settled
    // above, which may again be the client. Another number throws, and the block is then freed by
    // its owner in PrintPage.
    switch (p.GetDeliveryAdressNo()) {
    case 0: {
        // The object's address is put together from project fields. Its stored comma text is
        // turned into separate lines for this.
        const cAdresse object(p.GetCaption(), printforms::StoredLines(p.GetObjectAddress()), p.GetObjectZipCode(),
                              p.GetObjectLocation(), p.GetPrincipal(), p.GetPhoneNo(), p.GetFaxNo(), p.GetMail(),
                              QStringLiteral("0"));
        delivery = object.GetAsCommaText(false);
        break;
    }
    case 1: delivery = ClientCommaText(client, false); break;
    case 2: delivery = ClientCommaText(p.GetDeliveryAddress(), false); break;
    case 3: delivery = ClientCommaText(invoice, false); break;
    default:
        throw eHKProgError(1003, QStringLiteral("cPrintFormCommand: delivery address type not supported"),
                           GetPrintFormText(QStringLiteral("Err_InvalidAddress")), QStringLiteral("fatal"));
    }
    SetFieldValue(block, 702, delivery);
}

// Each entry stands for one execution, so a position can repeat: two such executions at position 3
// and one at 5 print as 3, 3, 5. Without entries the introducing text is left out too.
void cPrintFormCommand::FillSketchPositions(cPrintAttributList* block)
{
    if (m_sketchPositions.isEmpty()) {
        SetFieldValue(block, 704, QString());
        return;
    }
    QStringList numbers;
    for (int position : m_sketchPositions)
        numbers.append(QString::number(position));
    SetFieldValue(
        block, 704,
        cVCLTranslator::GetInstance()->GetText(QStringLiteral("strings"), QString::number(textid::SketchNeededForPositions), true)
            + u' ' + numbers.join(QStringLiteral(", ")));
}
