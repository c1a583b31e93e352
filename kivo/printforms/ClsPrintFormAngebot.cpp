/*
 * Turns a project into a priced offer on landscape pages. PrintPage counts the rows, with room for
 * charge and totals, and builds the pages. PrintPositionRows sends each record through the
 * visitor: the visit method finds the net price and the texts, and AddRow places them as cells.
 * m_currentGroup, m_rowY and m_positionNo tell AddRow where and under which number, and m_rowY
 * then keeps the last position's place for what follows. The rows must therefore be printed before
 * the charge, and the charge before the totals.
 */
#include "kivo/printforms/ClsPrintFormAngebot.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsOfferCalc.h"
#include "platform/CommaText.h"

#include <cmath>
#include <memory>

using printforms::AddGroup;
using printforms::kBlockKind;
using printforms::kEndKind;
using printforms::kHeadKind;
using printforms::kPageKind;
using printforms::LinesAsCommaText;
using printforms::MakeFont;

namespace {

constexpr std::uint8_t kLeft = cPrintAttributText::Left;
constexpr std::uint8_t kRight = cPrintAttributText::Right;
constexpr std::uint8_t kCentred = cPrintAttributText::Centered;

} // namespace

cPrintFormAngebot::cPrintFormAngebot(cKIVOProject* project, const cPrntProps& props)
    : cPrintForm(printforms::LandscapeRanges(), props), m_titleFont(MakeFont(80, true)), m_textFont(MakeFont(40, false)),
      m_rowFont(MakeFont(38, true)), m_project(project)
{
    InitColumns();
}

cPrintFormAngebot::~cPrintFormAngebot() = default;

// Ten edges bound nine columns: column k runs from m_columns[k] to m_columns[k + 1]. Frames,
// captions, cells, charge and totals address the edges by index, so an inserted column shifts the
// meaning of the fixed indexes 4, 5, 6, 8 and 9 used further down.
void cPrintFormAngebot::InitColumns()
{
    const int l = GetRanges().GetLeft();
    m_columns.clear();
    for (int x : {20, 100, 550, 700, 1350, 1600, 1900, 2150, 2400, 2740})
        m_columns.push_back(l + x);
}

// The top, T + 400, lies 5 below the column frames. PrintTotals and PrintCustomColorCharge use the
// same T + 400 when they start at the top of the area, so the three must change together.
sPrintRect cPrintFormAngebot::GetDataRect(int /*pageNo*/) const
{
    const cPrintFormRanges& r = GetRanges();
    return {r.GetLeft(), r.GetTop() + 400, r.getWidth() - r.GetRight(), r.getHeight() - r.GetBottom() - 100};
}

void cPrintFormAngebot::AddText(cPrintAttributList* group, const sPrintRect& rect, const QString& text, std::uint8_t alignment,
                                const cPrintFont& font)
{
    group->Add(new cPrintAttributText(0, rect, text, alignment, &font, nullptr));
}

void cPrintFormAngebot::PrintPage(cPrintAttributListLoader& /*loader*/)
{
    const int count = m_project->GetCount();
    // The totals block is counted as rows so that the last page has room for it: 17 positions and
    // 13 totals rows fill one page of 30, and an 18th position calls for a second page. With a
    // charge line, 15 positions still fit on one.
    int rowCount = count + kTotalsRows;
    double charge = 0;
    QString chargeText;
    // Only a project with charge data is asked for its charge; a charge of zero or less takes no
    // rows and prints no line.
    if (m_project->GetChargeData()) {
        cHKProgOptions options;
        const cOfferCalc::sCharge c = cOfferCalc::Charge(*m_project, &options);
        charge = c.amount;
        chargeText = c.text;
        if (charge > 0)
            rowCount += kChargeRows;
    }
    // The last page must be known before it is reached, because charge and totals go only there.
    // The count starts at one and rises for each further thirty rows begun: 30 rows stay at 1, 31
    // give 2, 61 give 3.
    int pageCount = 1;
    for (int rest = rowCount; rest > kRowsPerPage; rest -= kRowsPerPage)
        ++pageCount;

    int first = 0;
    int last = kRowsPerPage - 1;
    // The condition means first < rowCount, so the loop makes just pageCount pages. Blocks run
    // over the reserved rows too: a block past the last position adds no row, but its page still
    // gets head, captions and foot.
    for (int pageNo = 1; last < rowCount + kRowsPerPage - 1; ++pageNo) {
        auto page = std::make_unique<cPrintAttributList>(0, kPageKind);
        AddGroup(*page, kHeadKind, [&](cPrintAttributList* g) { PrintPageHead(g, pageNo); });
        AddGroup(*page, kPageKind, [&](cPrintAttributList* g) { PrintColumnCaptions(g); });
        const sPrintRect data = GetDataRect(pageNo);
        AddGroup(*page, kBlockKind, [&](cPrintAttributList* g) { PrintPositionRows(g, data.top, data.bottom, first, last); });
        if (pageNo == pageCount) {
            if (charge > 0)
                AddGroup(*page, kEndKind, [&](cPrintAttributList* g) { PrintCustomColorCharge(g, charge, chargeText); });
            AddGroup(*page, kEndKind, [&](cPrintAttributList* g) { PrintTotals(g, pageNo); });
        }
        AddGroup(*page, kEndKind, [&](cPrintAttributList* g) { PrintPageFoot(g, pageNo); });
        getPrintList()->AddPage(page.release());
        first = last + 1;
        last = first + kRowsPerPage - 1;
    }
}

cPrintAttributList* cPrintFormAngebot::PrintPositionRows(cPrintAttributList* group, int top, int bottom, int first, int last)
{
    // The height stays fractional and y adds it up untruncated, so the loss of one row is not
    // carried to the next: an area from 500 to 1900 gives 46.67 a row, with tops at 500, 546 and
    // 593. A whole 46 would leave 20 free at the bottom.
    m_rowHeight = double(bottom - top) / double(last - first + 1);
    const int count = m_project->GetCount();
    // The current group is only set for one visit, also when the visit fails.
    struct Reset {
        cPrintFormAngebot& form;
        ~Reset() { form.m_currentGroup = nullptr; }
    } reset{*this};
    double y = top;
    for (int index = first; index <= last; ++index) {
        if (index < count) {
            m_currentGroup = group;
            m_rowY = int(y);
            m_positionNo = index + 1;
            // accept calls back the visit method for the record's kind; AddRow then reads the
            // group, the row's top and the number set just above.
            m_project->GetElement(index)->accept(*this);
            m_currentGroup = nullptr;
            // Only the last position's top survives, for PrintCustomColorCharge and PrintTotals. A
            // following page without positions leaves the value untouched, since the loop sets it
            // only for indexes below count.
            if (index != count - 1)
                m_rowY = -1;
        }
        y += m_rowHeight;
    }
    return group;
}

cPrintAttributList* cPrintFormAngebot::PrintPageHead(cPrintAttributList* group, int pageNo)
{
    const cPrintFormRanges& r = GetRanges();
    const int W = r.getWidth(), L = r.GetLeft(), T = r.GetTop(), R = r.GetRight();
    const cKIVOProject& p = *m_project;
    const auto text = [&](int l, int t, int rr, int b, const QString& s, std::uint8_t a) {
        AddText(group, {l, t, rr, b}, s, a, m_textFont);
    };
    // A value the user typed carries the caption of its label, for the message when it does not
    // fit.
    const auto value = [&](int l, int t, int rr, int b, const QString& s, const char* label) {
        auto* element = new cPrintAttributText(0, {l, t, rr, b}, s, kLeft, &m_textFont, nullptr);
        element->setCaption(printforms::Caption(GetPrintFormText(QLatin1String(label))));
        group->Add(element);
    };
    const auto block = [&](int l, int t, int rr, int b, const QString& s, int lines, const char* label) {
        auto* element = new cPrintAttributTextBlock(0, {l, t, rr, b}, s, 39, lines, kLeft, &m_textFont, nullptr);
        element->setCaption(printforms::Caption(GetPrintFormText(QLatin1String(label))));
        group->Add(element);
    };

    // One text: the page number's width is only known as it is drawn, and the blank must stay.
    text(W - R - 390, T, W - R - 102, T + 50, GetPrintFormText(QStringLiteral("SeitenStr")) + u' ' + QString::number(pageNo),
         kRight);
    text(W - R - 100, T, W - R - 22, T + 50, GetPrintFormText(QStringLiteral("VonSeiten")), kCentred);
    group->Add(new cPrintAttributPageCount(0, getPrintList(), {W - R - 20, T, W - R, T + 50}, &m_textFont, nullptr));
    {
        auto* title = new cPrintAttributText(0, {L + 403, T, W - R - 400, T + 120},
                                             GetPrintFormText(QStringLiteral("Best_Objekt")) + u' ' + p.GetCaption(), kCentred,
                                             &m_titleFont, nullptr);
        title->setCaption(printforms::Caption(GetPrintFormText(QStringLiteral("Best_Objekt"))));
        group->Add(title);
    }

    // Each column of the head ends where the next one's label begins.
    text(L + 20, T + 120, L + 299, T + 159, GetPrintFormText(QStringLiteral("ObjLst_Adresse")), kLeft);
    block(L + 300, T + 120, L + 749, T + 239, printforms::StoredCommaText(p.GetObjectAddress()), 3, "ObjLst_Adresse");
    value(L + 300, T + 240, L + 749, T + 279, p.GetObjectZipCode() + u' ' + p.GetObjectLocation(), "ObjLst_Adresse");
    text(L + 750, T + 120, L + 1030, T + 159, GetPrintFormText(QStringLiteral("ObjLst_Bauherr")), kRight);
    text(L + 750, T + 160, L + 1030, T + 199, GetPrintFormText(QStringLiteral("ObjLst_Bemerkungen")), kRight);
    value(L + 1050, T + 120, L + 1599, T + 159, p.GetPrincipal(), "ObjLst_Bauherr");
    // The remark's lines take the width of the column under its caption: a line the print dialog
    // lets through stays one line at the least height.
    if (GetPrntProps().IsWithComment())
        block(L + 750, T + 200, L + 1599, T + 296, printforms::StoredCommaText(p.GetComment()), 3, "ObjLst_Bemerkungen");

    // The client's name, every line of the address and the place, one after the other down to the
    // column captions: as many lines as the address holds, the block's font smaller where the
    // column needs it. A project may have no client address: the column stays empty.
    if (const cAdresse* client = p.GetClientAddress()) {
        QStringList lines{client->GetName()};
        lines += platform::SplitCommaText(LinesAsCommaText(client->GetAdresse()));
        lines += client->GetPLZ() + u' ' + client->GetOrt();
        // The block is told the real number of lines: a name, two address lines and a place make
        // 4. Name and place join the split address as entries of their own, so each stays a
        // separate line.
        block(L + 1600, T + 120, L + 1999, T + 296, platform::JoinCommaText(lines), int(lines.size()), "Best_Client");
    }

    text(L + 2000, T + 120, L + 2380, T + 159, GetPrintFormText(QStringLiteral("ObjLst_Ersteller")), kRight);
    text(L + 2000, T + 160, L + 2380, T + 199, GetPrintFormText(QStringLiteral("ObjLst_BestellDatum")), kRight);
    text(L + 2000, T + 200, L + 2380, T + 249, GetPrintFormText(QStringLiteral("ObjLst_Baubeginn")), kRight);
    text(L + 2000, T + 240, L + 2380, T + 279, GetPrintFormText(QStringLiteral("ObjLst_Bauende")), kRight);
    text(L + 2400, T + 120, W - R, T + 159, p.GetContact(), kLeft);
    text(L + 2400, T + 160, W - R, T + 199, DocumentDateText(p.GetPurchaseOrderDate()), kLeft);
    text(L + 2400, T + 200, W - R, T + 249, DocumentDateText(p.GetStartOfConstruction()), kLeft);
    text(L + 2400, T + 240, W - R, T + 279, DocumentDateText(p.GetEndOfConstruction()), kLeft);

    const std::vector<int>& c = m_columns;
    // Ten edges give nine frames. They belong to the page head, while most of the captions inside
    // them come from PrintColumnCaptions in another group, so both must use the same edges and
    // heights.
    for (std::size_t k = 0; k + 1 < c.size(); ++k)
        group->Add(new cPrintAttributRect(0, {c[k], T + 300, c[k + 1], T + 395}, 1, 0, kNoColor));
    // The length caption's second line belongs to the page: a header row of the text outputs
    // has one line.
    text(c[4], T + 342, c[5], T + 393, GetPrintFormText(QStringLiteral("Ang_Len2")), kCentred);
    return group;
}

void cPrintFormAngebot::PrintColumnCaptions(cPrintAttributList* group)
{
    const int T = GetRanges().GetTop();
    const auto text = [&](int l, int t, int rr, int b, const QString& s, std::uint8_t a) {
        AddText(group, {l, t, rr, b}, s, a, m_textFont);
    };
    const std::vector<int>& c = m_columns;
    // The order is that of the columns and of the cells in AddRow. The texts keep 2 clear of the
    // frames' top and bottom, T + 300 and T + 395.
    const struct {
        const char* key;
        std::uint8_t alignment;
    } captions[] = {{"Ang_Pos", kCentred},    {"Ang_Raum", kLeft},           {"Ang_Anzahl", kCentred},
                    {"Ang_Modell", kLeft},    {"Ang_Len1", kCentred},        {"Ang_Width", kCentred},
                    {"Ang_Colour", kCentred}, {"Ang_Einzelpreis", kCentred}, {"Ang_Preissumme", kCentred}};
    for (std::size_t k = 0; k < std::size(captions); ++k)
        text(c[k], T + 302, c[k + 1], T + 393, GetPrintFormText(QLatin1String(captions[k].key)), captions[k].alignment);
}

cPrintAttributList* cPrintFormAngebot::PrintPageFoot(cPrintAttributList* group, int /*pageNo*/)
{
    const cPrintFormRanges& r = GetRanges();
    const int W = r.getWidth(), H = r.getHeight(), L = r.GetLeft(), R = r.GetRight(), B = r.GetBottom();
    const int top = H - B - 40, bottom = H - B;
    AddText(group, {L + 401, top, W - R - 400, bottom}, GetPrintFormText(QStringLiteral("ObjLst_exclMWSt")), kCentred,
            m_textFont);
    AddText(group, {W - R - 1000, top, W - R, bottom}, m_project->GetShortFileName(), kRight, m_textFont);
    // The moment of printing in the form of the document's other dates.
    group->Add(new cPrintAttributDateTime(0, {L, top, L + 400, bottom}, kLeft, &m_textFont, nullptr, QString()));
    return group;
}

void cPrintFormAngebot::AddRow(cHKProgProjectElement& record, double netPrice, const QString& model, const QString& length,
                               const QString& height, const QString& colour)
{
    const double quantity = record.GetQuantity();
    const cOfferCalc::sLine line = cOfferCalc::Line(netPrice, quantity, m_project->GetOfferData());
    // Without a group there is nothing to add to, and with a negative m_rowY there is no place for
    // the row; the visit then ends without a cell.
    if (!m_currentGroup || m_rowY < 0)
        return;
    const std::vector<int>& c = m_columns;
    const int top = m_rowY + 2;
    const int bottom = int(m_rowY + m_rowHeight - 2);
    // A position of no pieces has no unit price to show.
    const QString unit = line.hasUnit ? FloatToText(line.unit, 2) : QString();
    const struct {
        QString text;
        std::uint8_t alignment;
    } cells[] = {{QString::number(m_positionNo), kCentred},
                 {record.GetRoomNo(), kLeft},
                 {printforms::ShortestNumberText(quantity), kCentred},
                 {model, kLeft},
                 {length, kCentred},
                 {height, kCentred},
                 {colour, kCentred},
                 {unit, kCentred},
                 {FloatToText(line.price, 2), kRight}};
    for (std::size_t k = 0; k < std::size(cells); ++k) {
        // The price cell ends at c[9] - 102 instead of c[9] - 2. That brings it within 2 of c[9] -
        // 100, where the charge and the totals amounts end, so the right-aligned figures stand
        // nearly under one another.
        const int right = k == 8 ? c[9] - 102 : c[k + 1] - 2;
        AddText(m_currentGroup, {c[k] + 2, top, right, bottom}, cells[k].text, cells[k].alignment, m_rowFont);
    }
}

// The net price is the project's unit price passed through the discount data; visitAcc and
// visitCustom do the same with the method for their kind.
void cPrintFormAngebot::visitRad(cHKProgPrjEleRad& record)
{
    const double net = m_project->GetDiscountData().GetNetPriceRad(record, m_project->UnitPriceOf(record));
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& d = data.GetCalcData();
    QString length = QString::number(d.Len);
    // Length and link count share one cell: a length of 1200 with a link count of 3 reads 1200/3,
    // and with none just 1200.
    if (d.LinkCount > 0)
        length += u'/' + UShortToText(d.LinkCount);
    AddRow(record, net, RecordText(d.ModelText), length, UShortToText(static_cast<unsigned short>(d.Height)),
           data.GetMainColor().GetColorText());
}

// Length and height are passed empty; their cells are still added, so the colour keeps its column.
void cPrintFormAngebot::visitAcc(cHKProgPrjEleAcc& record)
{
    const double net = m_project->GetDiscountData().GetNetPriceAcc(record, m_project->UnitPriceOf(record));
    AddRow(record, net, record.GetAccData().GetText(), QString(), QString(), printforms::MountingColourName(record));
}

void cPrintFormAngebot::visitCustom(cHKProgPrjEleCustom& record)
{
    const double net = m_project->GetDiscountData().GetNetPriceCustom(record, m_project->UnitPriceOf(record));
    AddRow(record, net, record.GetCustomData().GetText(), QString(), QString(), QString());
}

// The exception leaves PrintPositionRows, where Reset clears the group, and PrintPage, where the
// unfinished page is freed. One ceiling panel in the project therefore means no offer at all.
void cPrintFormAngebot::visitDSP(cHKProgPrjEleDSP& /*record*/)
{
    // Ceiling panels have no offer price; the run ends with a message the user can act on.
    throw eHKProgError(1003, QStringLiteral("cPrintFormAngebot::visitDSP"),
                       GetPrintFormText(QStringLiteral("Err_OfferCeilingPanel")), QStringLiteral("fatal"));
}

cPrintAttributList* cPrintFormAngebot::PrintCustomColorCharge(cPrintAttributList* group, double charge, const QString& chargeText)
{
    const int T = GetRanges().GetTop();
    const int bottom = GetRanges().getHeight() - GetRanges().GetBottom();
    const std::vector<int>& c = m_columns;
    // The line goes 80 below the top of the last position. Taking the 80 off again at the end
    // gives PrintTotals its base back: with the last row at 1000 the charge stands at 1080 and the
    // totals start at 1150.
    m_rowY += 80;
    // Too low on the page, the line moves to the top of the data area. The later subtraction then
    // leaves T + 320, to which PrintTotals adds 150: T + 470 is again 70 below the charge.
    if (m_rowY > 1800)
        m_rowY = T + 400;
    AddText(group, {c[6], m_rowY, c[8], bottom},
            GetPrintFormText(QStringLiteral("Ang_CustomColorSurcharge")) + QStringLiteral(" (") + chargeText + u')', kRight,
            m_textFont);
    AddText(group, {c[8], m_rowY, c[9] - 100, bottom}, FloatToText(charge, 2), kRight, m_rowFont);
    m_rowY -= 80;
    return group;
}

cPrintAttributList* cPrintFormAngebot::PrintTotals(cPrintAttributList* group, int /*pageNo*/)
{
    const cPrintFormRanges& r = GetRanges();
    const int T = r.GetTop(), W = r.getWidth(), R = r.GetRight();
    const int bottom = r.getHeight() - r.GetBottom();
    // Without positions there is no last row to stand below: the block starts at the data area.
    if (m_rowY < 0)
        m_rowY = T + 400 - 150;
    // The value set for an empty offer becomes T + 400 here. Otherwise the block starts 150 below
    // the last position's top, which leaves room for the charge line at 80.
    m_rowY += 150;
    // The total stands 480 below the start, so this limit puts it at 1880 at the lowest. With a
    // data area from 500 to 1900 and no charge, 17 positions put the last row at 1246 and the
    // block at 1396; an 18th gives 1443, and the block starts at T + 400 on the second page.
    if (m_rowY > 1400)
        m_rowY = T + 400;
    const int y0 = m_rowY;
    const std::vector<int>& c = m_columns;
    const cAngebotData& offer = m_project->GetOfferData();
    // The same figures as the offer details the user confirmed; the rows were printed from the
    // same position prices.
    std::unique_ptr<cHKProgOptions> options;
    if (m_project->GetChargeData())
        options = std::make_unique<cHKProgOptions>();
    m_materialSum = cOfferCalc::Material(*m_project, offer, options.get()).gross;
    const cOfferCalc::sTotals totals = cOfferCalc::Totals(m_materialSum, offer);

    // The left edge picks the right one: labels starting at c[6] end at c[8], where the amounts
    // begin, while the two further left may run to the right margin.
    const auto label = [&](int left, int dy, const QString& s1, std::uint8_t a = kRight) {
        AddText(group, {left, y0 + dy, left == c[6] ? c[8] : W - R, bottom}, s1, a, m_textFont);
    };
    const auto two = [&](const char* a, const char* b) {
        return GetPrintFormText(QLatin1String(a)) + u' ' + GetPrintFormText(QLatin1String(b));
    };
    const auto amount = [&](int left, int dy, const QString& s1, std::uint8_t a = kRight) {
        AddText(group, {left, y0 + dy, left == c[8] ? c[9] - 100 : W - R, bottom}, s1, a, m_rowFont);
    };

    // Offsets from y0 group the lines: material at 0 to 120, work at 200 to 320, surcharge at 400,
    // total at 480. Labels and amounts are written in two passes, so an offset changed here must
    // change in the amounts too. Without a surcharge the line at 400 stays blank and the total
    // does not move up.
    label(c[6], 0, two("Ang_Material", "Ang_Brutto"));
    label(c[6], 60, two("Ang_Rabatt", "Ang_Material"));
    label(c[6], 120, two("Ang_Material", "Ang_Netto"));
    label(c[0] + 2, 200, GetPrintFormText(QStringLiteral("Ang_AnzahlStunden")), kLeft);
    label(c[0] + 1002, 200, GetPrintFormText(QStringLiteral("Ang_StundenAnsatz")), kLeft);
    label(c[6], 200, two("Ang_Arbeit", "Ang_Brutto"));
    label(c[6], 260, two("Ang_Rabatt", "Ang_Arbeit"));
    label(c[6], 320, two("Ang_Arbeit", "Ang_Netto"));
    if (totals.withSurcharge)
        label(c[6], 400, offer.GetSurchargeDescr());
    label(c[6], 480, two("Best_Total", "Ang_Netto"));

    amount(c[8], 0, FloatToText(totals.materialGross, 2));
    amount(c[8], 60, FloatToText(totals.materialDiscount, 2));
    amount(c[8], 120, FloatToText(totals.materialNet, 2));
    // Work time and work price bring their own number of decimals with the totals; the sums around
    // them use two.
    amount(c[0] + 302, 200, FloatToText(totals.workTime, totals.workTimeDecimals), kLeft);
    amount(c[0] + 1302, 200, FloatToText(totals.workPrice, totals.workPriceDecimals), kLeft);
    amount(c[8], 200, FloatToText(totals.workGross, 2));
    amount(c[8], 260, FloatToText(totals.workDiscount, 2));
    amount(c[8], 320, FloatToText(totals.workNet, 2));
    if (totals.withSurcharge)
        amount(c[8], 400, FloatToText(totals.surcharge, 2));
    amount(c[8], 480, FloatToText(totals.total, 2));
    return group;
}
