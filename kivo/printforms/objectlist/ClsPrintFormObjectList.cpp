/*
 * Builds the pages of the object list from sections of the definition file. PrintPage loads the
 * sections, assembles the head of page 1, then sends each project element through accept to its
 * visit method. A visit clones a section, has the matching Fill method write the record into it,
 * and appends it with the copies that follow. A record's height is counted before its line is
 * appended: Fill counts the line together with its followers and may swap m_currentPage for a new
 * page, so the line must stay off the page until it is filled.
 */
#include "kivo/printforms/objectlist/ClsPrintFormObjectList.h"

#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/printforms/PrintFormParts.h"
#include "kivo/printforms/objectlist/ClsBudgetTemplate.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/CommaText.h"
#include "kivo/common/ClsDialogSprache.h"

#include <QLocale>

using printforms::kPageKind;

namespace {

constexpr int kSectionKind = 7;

std::unique_ptr<cPrintAttributList> LoadGroup(cPrintAttributListLoader& loader, const char* section)
{
    auto group = std::make_unique<cPrintAttributList>(1, kSectionKind);
    loader.LoadSection(QString::fromLatin1(section), group.get());
    return group;
}

// The element-comment section holds three comment fields in a row, 501 to 503.
constexpr int kCommentFields = 3;

} // namespace

cPrintFormObjectList::cPrintFormObjectList(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props)
    : cPrintForm(ranges, props), m_project(project)
{
}

cPrintFormObjectList::~cPrintFormObjectList() = default;

void cPrintFormObjectList::NewPage()
{
    m_currentPage = std::make_unique<cPrintAttributList>(1, kPageKind);
}

// The page changes owner here and m_currentPage is null afterwards, so NewPage must follow before
// anything more is appended.
void cPrintFormObjectList::HandPageToList()
{
    getPrintList()->AddPage(m_currentPage.release());
}

void cPrintFormObjectList::AddToPage(cPrintAttributList* group)
{
    if (!group)
        return;
    m_runningHeight += group->getHeight();
    m_currentPage->Add(group);
}

// Copies leave m_runningHeight alone: price and closing lines are already in it through
// GetExtraHeight, and counting them here would break pages too early.
void cPrintFormObjectList::AppendCopy(const cPrintAttributList* section)
{
    m_currentPage->Add(section->cloneList());
}

void cPrintFormObjectList::PrintPage(cPrintAttributListLoader& loader)
{
    auto headBegin = LoadGroup(loader, "headbegin");
    auto dataLine = LoadGroup(loader, "dataline");
    auto commentLine = LoadGroup(loader, "commentline");
    m_commentSection = LoadGroup(loader, "elecommentline");
    auto headEnd = LoadGroup(loader, "headend");
    m_radiatorSection = LoadGroup(loader, "radiator");
    m_panelSection = LoadGroup(loader, "dsp");
    m_accessorySection = LoadGroup(loader, "accessory");
    m_endSection = LoadGroup(loader, "elelineend");
    m_priceSection = LoadGroup(loader, "price");
    auto surcharge = LoadGroup(loader, "surcharge");

    cKIVOProject& project = *m_project;
    SetFieldValue(headBegin.get(), 501, project.GetCaption());
    SetFieldValue(headBegin.get(), 502, DocumentDateText(project.GetStartOfConstruction()));
    SetFieldValue(headBegin.get(), 503, project.GetPrincipal());
    const QStringList address = platform::SplitCommaText(project.GetObjectAddress());
    SetFieldValue(headBegin.get(), 504, address.isEmpty() ? QStringLiteral("-") : address.front());

    // The remark is a block of its own lines, each wrapped inside the page's width; its height
    // is known once it is filled.
    const bool withComment = GetPrntProps().IsWithComment() && !project.GetComment().isEmpty();
    SetFieldValue(commentLine.get(), 501, withComment ? printforms::StoredCommaText(project.GetComment()) : QStringLiteral("-"));

    NewPage();
    // The four head groups are counted here while the form still owns them, so they go to the page
    // through Add below; AddToPage would count them twice.
    m_runningHeight = headBegin->getHeight() + dataLine->getHeight() + commentLine->getHeight() + headEnd->getHeight();
    m_currentPage->Add(headBegin.release());
    // With three address entries the first stands in field 504, the other two get a copy of the
    // data line each, and the data line itself carries postcode and town last. An empty address
    // skips the loop.
    for (qsizetype i = 1; i < address.size(); ++i) {
        cPrintAttributList* copy = dataLine->cloneList();
        SetFieldValue(copy, 501, address[i]);
        AddToPage(copy);
    }
    SetFieldValue(dataLine.get(), 501, project.GetObjectZipCode() + u' ' + project.GetObjectLocation());
    m_currentPage->Add(dataLine.release());
    m_runningHeight += PrintSurchargeLine(surcharge.get());
    m_currentPage->Add(commentLine.release());
    m_currentPage->Add(headEnd.release());

    // One usable height, less the print list's header and footer, serves the breaks of all pages.
    // It must be set before the walk, since the first record's Fill already compares against it.
    m_usableHeight = GetRanges().getHeight()
                   - (getPrintList()->getHeaderHeight(1, false) + getPrintList()->getFooterHeight(1, false));
    PrintTitle();

    m_positionCounter = 0;
    for (int i = 0; i < project.GetCount(); ++i) {
        // Counted before the visit, so a record whose visit prints nothing, such as an accessory
        // in the budget, still uses up its number.
        ++m_positionCounter;
        project.GetElement(i)->accept(*this);
    }
    m_positionCounter = 0;
    HandPageToList();

    m_radiatorSection.reset();
    m_panelSection.reset();
    m_accessorySection.reset();
    m_endSection.reset();
    m_priceSection.reset();
    m_commentSection.reset();
}

// The line must be filled before this: Fill writes the record's prices into the shared price
// section, and the copy taken here keeps them before the next record overwrites them.
void cPrintFormObjectList::AppendLine(std::unique_ptr<cPrintAttributList> line)
{
    m_currentPage->Add(line.release());
    if (GetPrntProps().IsWithPrices())
        AppendCopy(m_priceSection.get());
}

void cPrintFormObjectList::visitRad(cHKProgPrjEleRad& record)
{
    std::unique_ptr<cPrintAttributList> line(m_radiatorSection->cloneList());
    FillRadiatorLine(line.get(), record);
    AppendLine(std::move(line));
    // A radiator's comment is printed here, after the price line; the Fill methods of the other
    // kinds print theirs themselves, so their visits do not.
    if (!record.GetComment().isEmpty())
        PrintElementComment(record.GetComment());
    AppendCopy(m_endSection.get());
}

void cPrintFormObjectList::visitDSP(cHKProgPrjEleDSP& record)
{
    std::unique_ptr<cPrintAttributList> line(m_panelSection->cloneList());
    FillDSPLine(line.get(), record);
    AppendLine(std::move(line));
    AppendCopy(m_endSection.get());
}

void cPrintFormObjectList::visitAcc(cHKProgPrjEleAcc& record)
{
    std::unique_ptr<cPrintAttributList> line(m_accessorySection->cloneList());
    FillAccessoryLine(line.get(), record);
    AppendLine(std::move(line));
    AppendCopy(m_endSection.get());
}

void cPrintFormObjectList::visitCustom(cHKProgPrjEleCustom& record)
{
    std::unique_ptr<cPrintAttributList> line(m_accessorySection->cloneList());
    FillCustomLine(line.get(), record);
    AppendLine(std::move(line));
    AppendCopy(m_endSection.get());
}

int cPrintFormObjectList::GetExtraHeight(cHKProgProjectElement& record)
{
    // The closing line of a record takes room as well: left out, every record would let the page
    // grow by its height, and a long list would run into the page footer.
    // Outside a run there are no sections, and nothing to count.
    const auto heightOf = [](const std::unique_ptr<cPrintAttributList>& section) { return section ? section->getHeight() : 0; };
    int height = heightOf(m_endSection);
    if (!record.GetComment().isEmpty())
        height += heightOf(m_commentSection);
    if (GetPrntProps().IsWithPrices())
        height += heightOf(m_priceSection);
    return height;
}

// The running height already includes the line being tested, and an exact fit stays on the page.
// With 2000 usable and 1900 used, a line of 100 with 60 of followers gives 2060: the old page is
// handed over and the new one starts at 160. The test runs once per record, so one taller than a
// page still prints.
bool cPrintFormObjectList::CheckPageBreak(cPrintAttributList* line, cHKProgProjectElement& record)
{
    if (m_runningHeight == 0 || m_runningHeight <= m_usableHeight)
        return false;
    HandPageToList();
    NewPage();
    m_runningHeight = line->getHeight() + GetExtraHeight(record);
    return true;
}

// The height is returned and not counted here, since PrintPage adds it to the running height. With
// prices the field holds the amount followed by the codes in brackets, without them the codes
// alone.
int cPrintFormObjectList::PrintSurchargeLine(cPrintAttributList* surcharge)
{
    const cPrjChargeData* charges = m_project->GetChargeData();
    if (!charges || !charges->HasCharges())
        return 0;
    cHKProgOptions options;
    std::unique_ptr<cPrintAttributList> copy(surcharge->cloneList());
    const QString codes = charges->GetChargeText(m_project, &options);
    if (GetPrntProps().IsWithPrices())
        SetFieldValue(copy.get(), 601,
                      FloatToText(charges->GetCharge(m_project, &options), 2) + QStringLiteral(" (") + codes + u')');
    else
        SetFieldValue(copy.get(), 601, codes);
    SetFieldValue(copy.get(), 602, QString());
    const int height = copy->getHeight();
    m_currentPage->Add(copy.release());
    return height;
}

void cPrintFormObjectList::PrintElementComment(const QString& comment)
{
    std::unique_ptr<cPrintAttributList> copy(m_commentSection->cloneList());
    // Four lines a, b, c and d become a, b and "c d". With fewer than three lines, the remaining
    // fields keep what the section was loaded with.
    QStringList lines = SplitTextLines(comment);
    // Lines beyond the third join the third, so the section's three fields show the whole
    // comment; they are not written again into further fields, which would print them twice.
    while (lines.size() > kCommentFields) {
        lines[kCommentFields - 1] += u' ' + lines[kCommentFields];
        lines.removeAt(kCommentFields);
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        SetFieldValue(copy.get(), 501 + int(i), lines[i]);
    m_currentPage->Add(copy.release());
}

void cPrintFormObjectList::PrintTitle()
{
    cHeaderFooterDef* footer = getPrintList()->getFooter(0);
    SetFieldValue(footer, 101, QStringLiteral("KIVO - ") + cKIVOVersion().GetVersionText());
}
