/*
 * Lays out the list of saved projects as landscape pages. The constructor loads the projects and
 * fixes the column edges; PrintPage then cuts the list into blocks of thirty and builds each page
 * from logo, title, column captions, rows and foot. Captions, frames and row cells take their left
 * and right from the same m_columns, so they stay in line. The foot refers to the list under
 * construction, so pages must be built while getPrintList() returns it.
 */
#include "kivo/printforms/ClsPrintFormAllPrjList.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/document/ClsKIVOProjectList.h"
#include "platform/CommaText.h"

using printforms::AddGroup;
using printforms::kBlockKind;
using printforms::kEndKind;
using printforms::kHeadKind;
using printforms::kLogoKind;
using printforms::kPageKind;
using printforms::MakeFont;

namespace {

constexpr int kColumnCount = 7;

constexpr std::uint8_t kLeft = cPrintAttributText::Left;
constexpr std::uint8_t kRight = cPrintAttributText::Right;
constexpr std::uint8_t kCentred = cPrintAttributText::Centered;

// Row and caption alignment of the seven columns.
constexpr std::uint8_t kRowAlignment[kColumnCount] = {kLeft, kLeft, kCentred, kCentred, kCentred, kLeft, kLeft};
// The second and the last column centre the caption over left-aligned texts; the other five align
// both alike. RowTexts, the captions and both tables must keep the same column order, as all are
// read with one index.
constexpr std::uint8_t kCaptionAlignment[kColumnCount] = {kLeft, kCentred, kCentred, kCentred, kCentred, kLeft, kCentred};

} // namespace

cPrintFormAllPrjList::cPrintFormAllPrjList(QObject* owner, const cPrntProps& props, cHKProgOptions* options,
                                           const cProgressCreator* creator)
    : cPrintForm(printforms::LandscapeRanges(), props), m_titleFont(MakeFont(80, true)), m_textFont(MakeFont(40, false)),
      m_rowFont(MakeFont(38, true)), m_projects(std::make_unique<cKIVOProjectList>()), m_options(options)
{
    m_projects->Load(owner, creator);
    const int l = GetRanges().GetLeft();
    // The object's name is the longest text of a row, the dates the shortest; the last column
    // ends at the right margin.
    for (int x : {20, 700, 1050, 1350, 1600, 1850, 2300, 2770})
        m_columns.push_back(l + x);
}

// Defined here because the header only forward-declares cKIVOProjectList, and the unique_ptr needs
// the complete type to delete it.
cPrintFormAllPrjList::~cPrintFormAllPrjList() = default;

void cPrintFormAllPrjList::PrintPage(cPrintAttributListLoader& /*loader*/)
{
    const int n = m_projects->GetCount();
    int first = 0;
    int last = kRowsPerPage - 1;
    // The condition amounts to first < n, as last is always first + 29. With 30 projects last runs
    // 29, then 59, and 59 < 59 ends the loop after one page; with 31 a second page follows. An
    // empty list gives no page at all.
    for (int pageNo = 1; last < n + kRowsPerPage - 1; ++pageNo) {
        auto page = std::make_unique<cPrintAttributList>(0, kPageKind);
        AddGroup(*page, kLogoKind, [&](cPrintAttributList* g) { PrintLogo(g); });
        AddGroup(*page, kHeadKind, [&](cPrintAttributList* g) { PrintPageHead(g, pageNo); });
        AddGroup(*page, kHeadKind, [&](cPrintAttributList* g) { PrintColumnHead(g, pageNo); });
        const sPrintRect data = GetDataRect(pageNo);
        AddGroup(*page, kBlockKind, [&](cPrintAttributList* g) { PrintProjectRows(g, data.top, data.bottom, first, last); });
        AddGroup(*page, kEndKind, [&](cPrintAttributList* g) { cPrintForm::PrintTotals(g, pageNo); });
        AddGroup(*page, kEndKind, [&](cPrintAttributList* g) { PrintPageFoot(g, pageNo); });
        // Until here the unique_ptr frees the page if one of the groups throws; release hands it
        // to the print list.
        getPrintList()->AddPage(page.release());
        first = last + 1;
        last = first + kRowsPerPage - 1;
    }
}

sPrintRect cPrintFormAllPrjList::GetLogoRect() const
{
    // Bottom right, where the rows of a full page run, the logo would cover the last rows' right
    // ends; the head band right of the title is free.
    const cPrintFormRanges& r = GetRanges();
    const int right = r.getWidth() - r.GetRight();
    return {right - 200, r.GetTop(), right, r.GetTop() + 130};
}

cPrintAttributList* cPrintFormAllPrjList::PrintLogo(cPrintAttributList* group)
{
    // The first call picks the file by the colour flag and keeps the element; flag and setting are
    // not read again for this form.
    if (!m_logo) {
        const QString file = kivosettings::ReadText(GetPrntProps().IsColorOutput() ? kivosettings::EnterpriseLogo
                                                                                   : kivosettings::EnterpriseLogoSw);
        // A stored "$progpath\" path names the program folder; any other is used as it stands.
        const bool inProgram = file.startsWith(QStringLiteral("$progpath"), Qt::CaseInsensitive);
        m_logo = std::make_unique<cPrintAttributImage>(0, GetLogoRect(), inProgram ? ExpandProgPath(file) : file);
    }
    group->Add(m_logo->clone());
    return group;
}

cPrintAttributList* cPrintFormAllPrjList::PrintPageHead(cPrintAttributList* group, int /*pageNo*/)
{
    const cPrintFormRanges& r = GetRanges();
    group->Add(new cPrintAttributText(0, {r.GetLeft() + 400, r.GetTop(), r.getWidth() - r.GetRight() - 400, r.GetTop() + 80},
                                      QStringLiteral("Objektliste"), kCentred, &m_titleFont, nullptr));
    return group;
}

cPrintAttributList* cPrintFormAllPrjList::PrintColumnHead(cPrintAttributList* group, int /*pageNo*/)
{
    const int T = GetRanges().GetTop();
    // The captions come as one comma text. With fewer than seven entries the remaining columns get
    // neither caption nor frame; surplus entries are ignored.
    const QStringList captions = platform::SplitCommaText(GetTextById(textid::ProjectListColumns));
    for (int k = 0; k < kColumnCount && k < captions.size(); ++k) {
        const int left = m_columns[size_t(k)], right = m_columns[size_t(k) + 1];
        group->Add(new cPrintAttributRect(0, {left, T + 150, right, T + 245}, 1, 0, kNoColor));
        group->Add(new cPrintAttributText(0, {left + 3, T + 155, right - 3, T + 195}, captions[k], kCaptionAlignment[k],
                                          &m_textFont, nullptr));
    }
    return group;
}

sPrintRect cPrintFormAllPrjList::GetDataRect(int /*pageNo*/) const
{
    // Rows start 35 below the caption frames, which end at T + 245, and stop 60 above the foot,
    // which takes the last 40 above the margin.
    const cPrintFormRanges& r = GetRanges();
    return {r.GetLeft(), r.GetTop() + 280, r.getWidth() - r.GetRight(), r.getHeight() - r.GetBottom() - 100};
}

std::vector<QString> cPrintFormAllPrjList::RowTexts(int index) const
{
    const cKIVOProject& p = *m_projects->GetProject(index);
    return {p.GetCaption(),
            p.GetObjectZipCode() + u' ' + p.GetObjectLocation(),
            printforms::DefaultDateText(p.GetPurchaseOrderDate()),
            printforms::DefaultDateText(p.GetStartOfConstruction()),
            printforms::DefaultDateText(p.GetEndOfConstruction()),
            p.GetShortFileName(),
            p.GetContact()};
}

cPrintAttributList* cPrintFormAllPrjList::PrintProjectRows(cPrintAttributList* group, int top, int bottom, int first, int last)
{
    // The height comes from the full block of thirty, not from the rows present, so a short last
    // page keeps the row height of the others. The division drops the remainder: an area 1520 high
    // gives 50 a row and leaves 20 free at the bottom.
    const int rowHeight = (bottom - top) / (last - first + 1);
    double y = top;
    // On the last page the block may reach beyond the list: with 31 projects the second block is
    // 30 to 59, and only index 30 is printed.
    for (int index = first; index <= last && index < m_projects->GetCount(); ++index) {
        const std::vector<QString> texts = RowTexts(index);
        for (int k = 0; k < kColumnCount; ++k) {
            const sPrintRect rect{m_columns[size_t(k)] + 2, int(y + 2), m_columns[size_t(k) + 1] - 2, int(y + rowHeight - 2)};
            group->Add(new cPrintAttributText(0, rect, texts[size_t(k)], kRowAlignment[k], &m_rowFont, nullptr));
        }
        y += rowHeight;
    }
    return group;
}

cPrintAttributList* cPrintFormAllPrjList::PrintPageFoot(cPrintAttributList* group, int pageNo)
{
    const cPrintFormRanges& r = GetRanges();
    const int W = r.getWidth(), H = r.getHeight(), L = r.GetLeft(), R = r.GetRight(), B = r.GetBottom();
    const int top = H - B - 40, bottom = H - B;
    const auto text = [&](int left, int right, const QString& s, std::uint8_t alignment) {
        group->Add(new cPrintAttributText(0, {left, top, right, bottom}, s, alignment, &m_textFont, nullptr));
    };
    text(W - R - 390, W - R - 102, QStringLiteral("Seite ") + QString::number(pageNo), kRight);
    text(W - R - 100, W - R - 22, QStringLiteral("von"), kCentred);
    // The count is an element bound to the print list, not a number, because pages are still being
    // added when this foot is laid out.
    group->Add(new cPrintAttributPageCount(0, getPrintList(), {W - R - 20, top, W - R, bottom}, &m_textFont, nullptr));
    // Without options the path stays empty; the foot is printed all the same.
    text(L + 401, W - R - 400, m_options ? m_options->GetProjectPath() : QString(), kCentred);
    // The moment of printing in the form of the document's other dates.
    group->Add(new cPrintAttributDateTime(0, {L, top, L + 400, bottom}, kLeft, &m_textFont, nullptr, QString()));
    return group;
}
