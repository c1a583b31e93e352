#include "kivo/printforms/objectlist/ClsPrintFormBudget.h"

#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/print/ClsPrintAttributListLoader.h"
#include "kivo/printforms/objectlist/ClsBudgetTemplate.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "platform/CommaText.h"

namespace {

QString CommaOrPlain(const QString& text, bool commaForm)
{
    return commaForm ? platform::JoinCommaText(SplitTextLines(text)) : text;
}

cProdukteGruppeKey GroupOf(const cHKDataRecord& data)
{
    return cProdukteGruppeKey(data.Producer, data.ProductGroup);
}

int LineFeeds(const QString& text)
{
    return int(text.count(u'\n'));
}

// The number of printed lines of a record's position text; none for accessories and custom
// articles, and none for a radiator that holds no data yet.
class cTextLines : public cHKProgEleVisitor {
public:
    explicit cTextLines(cPrintFormBudget& form) : m_form(form) {}
    int lines = 0;
    void visitRad(cHKProgPrjEleRad& record) override
    {
        if (record.PeekRadData())
            lines = LineFeeds(m_form.FillBudgetText(record, false));
    }
    void visitDSP(cHKProgPrjEleDSP& record) override { lines = LineFeeds(m_form.FillPanelText(record, false)); }
    void visitElement(cHKProgProjectElement&) override {}

private:
    cPrintFormBudget& m_form;
};

} // namespace

cPrintFormBudget::cPrintFormBudget(cKIVOProject* project, const cPrintFormRanges& ranges, const cPrntProps& props)
    : cPrintFormObjectList(project, ranges, props)
{
}

cPrintFormBudget::~cPrintFormBudget() = default;

void cPrintFormBudget::PrintPage(cPrintAttributListLoader& loader)
{
    m_pageHead = std::make_unique<cPrintAttributList>(1, 7);
    loader.LoadSection(QStringLiteral("headbegin"), m_pageHead.get());
    cPrintFormObjectList::PrintPage(loader);
}

void cPrintFormBudget::visitAcc(cHKProgPrjEleAcc&) {}

void cPrintFormBudget::visitCustom(cHKProgPrjEleCustom&) {}

void cPrintFormBudget::FillRadiatorLine(cPrintAttributList* line, cHKProgPrjEleRad& record)
{
    cPrintFormObjectList::FillRadiatorLine(line, record);
    SetFieldValue(line, 550, FillBudgetText(record, true));
    SetFieldValue(line, 551, QString::number(GetPositionCounter()));
}

void cPrintFormBudget::FillDSPLine(cPrintAttributList* line, cHKProgPrjEleDSP& record)
{
    cPrintFormObjectList::FillDSPLine(line, record);
    SetFieldValue(line, 550, FillPanelText(record, true));
    SetFieldValue(line, 551, QString::number(GetPositionCounter()));
}

int cPrintFormBudget::GetExtraHeight(cHKProgProjectElement& record)
{
    // The comment and price lines that follow a position take room on the page as well; leaving
    // them out would let the last position of a page run into the page footer.
    cTextLines text(*this);
    record.accept(text);
    return cPrintFormObjectList::GetExtraHeight(record) + kTextLineHeight * text.lines;
}

bool cPrintFormBudget::CheckPageBreak(cPrintAttributList* line, cHKProgProjectElement& record)
{
    const bool broken = cPrintFormObjectList::CheckPageBreak(line, record);
    if (broken && m_pageHead)
        AddToPage(m_pageHead->cloneList());
    return broken;
}

QString cPrintFormBudget::GetProductGroupText(const cProdukteGruppeKey& key, bool commaForm)
{
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(key) : nullptr;
    if (!group || group->GetLangtext().isEmpty())
        return QString();
    return TemplateLines(group->GetLangtext(), commaForm);
}

QString cPrintFormBudget::FillTemplate(const QString& text, const cHKDataRecord& data, bool electric)
{
    return FillBudgetTemplate(text, data, electric);
}

QString cPrintFormBudget::FillBudgetText(cHKProgPrjEleRad& record, bool commaForm)
{
    cHKProgRadData& rad = record.GetRadData();
    const cHKDataRecord& data = rad.GetCalcData();
    const bool electric = (rad.GetFlags() & cHKProgRadData::FlagChosenElectric) != 0;
    return CommaOrPlain(FillTemplate(GetProductGroupText(GroupOf(data), false), data, electric), commaForm);
}

QString cPrintFormBudget::FillPanelText(cHKProgPrjEleDSP& record, bool commaForm)
{
    // A panel's template is filled like a water radiator's: printing its placeholders and block
    // markers as they stand would put raw template words on the page.
    const cHKDataRecord& data = record.GetDSPData().GetHeatingData();
    return CommaOrPlain(FillTemplate(GetProductGroupText(GroupOf(data), false), data, false), commaForm);
}
