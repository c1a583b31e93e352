/*
 * Supplies the text, colour and editing of the article list's cells, one column object for each
 * kind of column. getText and setText put the mode and text into members and send the column as a
 * visitor to the record; the visit method for the record's type handles its special kinds and
 * passes the rest to visitElement. As mode and text are shared members, a column can serve only
 * one such call at a time. The column list builds the columns from a table and notes whether the
 * project holds a ceiling panel, which affects the price colours.
 */
#include "kivo/ui/records/ClsPrjRecListCol.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/pricing/ClsKIVOFarbPreisCalculator.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsRecordQuantity.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/records/ClsRecordText.h"
#include "platform/CommaText.h"

namespace {

// Must cover the highest caption number used in kColumns, because the list constructor indexes the
// captions without a further check.
constexpr int kCaptionCount = 19;

struct cColumnDef {
    int kind;
    int caption; // entry of text 2001, from 1
    const char* suffix;
    int width;
    unsigned char alignment;
};

constexpr unsigned char L = cPrjRecListCol::AlignLeft;
constexpr unsigned char C = cPrjRecListCol::AlignCenter;

// The kind is the key under which the list stores a column, so it must be unique, while captions
// may repeat: kinds 20 to 23 reuse captions 12 and 13 with a suffix, so kind 22 reads as caption
// 12 followed by " C".
constexpr cColumnDef kColumns[] = {
    {1, 1, "", 40, L},     {2, 2, "", 38, C},     {3, 3, "", 100, L},    {4, 4, "", 50, C},   {5, 5, "", 30, C},
    {6, 6, "", 60, L},     {7, 7, "", 45, C},     {8, 8, "", 60, C},     {9, 9, "", 45, C},   {10, 10, "", 45, C},
    {11, 11, "", 45, C},   {12, 12, "", 32, C},   {13, 13, "", 30, C},   {14, 14, "", 30, C}, {15, 15, "", 30, C},
    {16, 16, "", 30, C},   {17, 17, "", 30, C},   {18, 18, "", 30, C},   {19, 19, "", 40, C}, {20, 12, " H", 50, C},
    {21, 13, " H", 50, C}, {22, 12, " C", 50, C}, {23, 13, " C", 50, C},
};

// What a record holds without a data record reads as a zero-filled one, which is never stored.
const cHKDataRecord& NoDataRecord()
{
    // Static, because callers receive a reference that has to outlive this call.
    static const cHKDataRecord empty{};
    return empty;
}

const cHKDataRecord& Heating(cHKProgRadData& data)
{
    return data.HasHeatingData() ? data.GetHeatingData() : NoDataRecord();
}

const cHKDataRecord& Heating(cHKProgDSPData& data)
{
    return data.HasHeatingData() ? data.GetHeatingData() : NoDataRecord();
}

const cHKDataRecord& Cooling(cHKProgDSPData& data)
{
    return data.HasCoolingData() ? data.GetCoolingData() : NoDataRecord();
}

QString LengthText(const cHKDataRecord& h)
{
    QString text = QString::number(h.Len);
    // Only these two codes show the link count: length 1000 with 20 links reads "1000 / 20", and
    // with another code just "1000".
    if (h.CompositionCode == 1 || h.CompositionCode == 3)
        text += QStringLiteral(" / ") + UShortToText(h.LinkCount);
    return text;
}

// The cells a radiator and a ceiling panel fill from their heating record H and cooling record C;
// false for the kinds they leave to the common cells.
bool DataRecordText(int kind, double q, const cHKDataRecord& h, const cHKDataRecord* c, QString& text)
{
    switch (kind) {
    case 3: text = RecordText(h.ModelText); return true;
    case 4: text = LengthText(h); return true;
    case 5: text = UShortToText(static_cast<unsigned short>(h.Height)); return true;
    case 12:
    case 20: text = GeneralFloatText(q * h.PowerNeeded); return true;
    case 13:
    case 21: text = GeneralFloatText(q * h.PowerReal); return true;
    case 14: text = FloatToText(h.OutgoingTemperature, 1); return true;
    case 15: text = FloatToText(h.ReturnTemperature, 1); return true;
    case 17: text = FloatToText(q * h.Volume, 2); return true;
    case 18: text = FloatToText(q * h.Mass, 2); return true;
    case 19: text = FloatToText(h.WaterQuantity, 1); return true;
    case 22:
        if (c)
            text = GeneralFloatText(q * c->PowerNeeded);
        return true;
    case 23:
        if (c)
            text = GeneralFloatText(q * c->PowerReal);
        return true;
    default: return false;
    }
}

// The colour a typed code makes of the current one (or of a new one without surcharge), priced
// for the model of the heating record.
cHKFarbe TypedColour(const cHKDataRecord& h, const cHKFarbe* current, const QString& text)
{
    cKIVOFarbPreisCalculator calculator(cModellKey(h.Producer, h.ProductGroup, h.Model));
    // Works on a copy, so the record keeps its old colour until the caller stores the result.
    cHKFarbe colour = current ? *current : cHKFarbe(QString(), text, cDiscount(1.0, 2, 0), cHKFarbe::NoColor, 0);
    colour.SetColor(text, &calculator);
    return colour;
}

// The records whose prices are not fixed: ceiling panels in a list built with one, accessories
// with a surcharge that is no amount.
class cFixedPriceTest : public cHKProgEleVisitor {
public:
    explicit cFixedPriceTest(bool containsDSP) : m_containsDSP(containsDSP) {}
    // Stays true unless one of the two visits clears it, so other kinds of record count as fixed.
    bool fixed = true;

    void visitDSP(cHKProgPrjEleDSP&) override
    {
        if (m_containsDSP)
            fixed = false;
    }
    void visitAcc(cHKProgPrjEleAcc& record) override
    {
        const cHKProgAccData* data = record.PeekAccData();
        // An accessory without data or without a surcharge keeps a fixed price; only a surcharge
        // of a type other than 1 changes that.
        if (data && data->GetAddPrice() && data->GetAddPrice()->GetType() != 1)
            fixed = false;
    }

private:
    bool m_containsDSP;
};

} // namespace

QString OnDemandText()
{
    return cVCLTranslator::GetInstance()->GetText(QStringLiteral("global"), QStringLiteral("CaptionOnDemand"), true);
}

cPrjRecListCol::cPrjRecListCol(cKIVOProject* project, cPrjRecListColList* list, int kind, QString caption, int width,
                               unsigned char alignment)
    : m_kind(kind), m_width(width), m_list(list), m_caption(std::move(caption)), m_alignment(alignment), m_project(project)
{
}

// The record calls back into one of the visit methods, which leaves its result in m_text. Kinds
// that nothing handles give an empty cell.
QString cPrjRecListCol::getText(cHKProgProjectElement& record)
{
    m_mode = Read;
    m_text.clear();
    try {
        record.accept(*this);
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        // A price that may not be calculated is an expected state of a cell and becomes a text;
        // other errors go on to the caller.
        error.MarkHandled();
        m_text = OnDemandText();
    } catch (...) {
        // The mode is reset on the error path too, since a column left in Read or Write would
        // react to a later visit from elsewhere.
        m_mode = Idle;
        throw;
    }
    m_mode = Idle;
    return m_text;
}

void cPrjRecListCol::setText(cHKProgProjectElement& record, const QString& text)
{
    m_mode = Write;
    // In Write mode m_text is the input; the visit methods read it instead of filling it.
    m_text = text;
    try {
        record.accept(*this);
    } catch (...) {
        m_mode = Idle;
        throw;
    }
    m_mode = Idle;
}

bool cPrjRecListCol::isReadOnly() const
{
    // The editable kinds are those with a Write branch: 1 and 2 in visitElement, 6 in visitRad and
    // visitDSP. A new editable kind needs both places changed.
    return m_kind != 1 && m_kind != 2 && m_kind != 6;
}

int cPrjRecListCol::getCellColor(cHKProgProjectElement& record) const
{
    switch (m_kind) {
    case 3:
    case 13:
    case 21:
    case 23: return clSkyBlue;
    case 7:
    case 11: {
        // A separate visitor does the test, so this method can stay const and leaves the column's
        // mode and text alone.
        cFixedPriceTest test(m_list && m_list->containsDSP());
        record.accept(test);
        return test.fixed ? clSkyBlue : clRed;
    }
    default: return clWindow;
    }
}

void cPrjRecListCol::visitElement(cHKProgProjectElement& record)
{
    if (m_mode == Write) {
        if (m_kind == 1) {
            record.SetRoomNo(m_text);
        } else if (m_kind == 2) {
            double quantity = 0;
            // Text that is no number leaves the record's quantity as it was, without a message.
            if (!ReadFloat(m_text, quantity))
                return;
            // The range is tested before the whole-piece rule, so one message at most appears. In
            // both refusals the record keeps its old quantity, and nothing is thrown to the grid.
            if (!QuantityInFileRange(quantity))
                ShowErrorText(OutsideFileRangeText(m_text.trimmed(), 0, kLargestStoredNumber));
            else if (QuantityFits(record, quantity))
                record.SetQuantity(quantity);
            else
                ShowErrorById(textid::WholePiecesOnly);
        }
        return;
    }
    if (m_mode != Read)
        return;
    const cPrjDiscountData& discounts = m_project->GetDiscountData();
    switch (m_kind) {
    case 1: m_text = record.GetRoomNo(); break;
    case 2: m_text = QuantityText(record.GetQuantity()); break;
    // The unit price is taken times the quantity: 3 pieces at 12.50 show 37.50.
    case 7: m_text = FloatToText(record.GetQuantity() * m_project->UnitPriceOf(record), 2); break;
    // The reduction is the factor that remains, so it is turned into a discount: 0.85 shows as
    // 15.0%.
    case 8: m_text = FloatToText(100.0 - 100.0 * discounts.GetReductionGlobal(), 1) + QLatin1Char('%'); break;
    case 9: m_text = discounts.GetDiscountPercentText(record, 0, 1, true); break;
    case 10: m_text = discounts.GetDiscountPercentText(record, 1, 1, true); break;
    case 11: m_text = FloatToText(discounts.CalcNetPrice(record, m_project->UnitPriceOf(record)), 2); break;
    default: break;
    }
}

void cPrjRecListCol::visitRad(cHKProgPrjEleRad& record)
{
    cHKProgRadData* data = record.PeekRadData();
    if (m_mode == Write) {
        if (m_kind != 6) {
            visitElement(record);
            return;
        }
        // The colour is worked out on a clone and stored only when complete, so an error while
        // pricing leaves the record's data untouched.
        const std::unique_ptr<cHKProgRadData> copy = record.GetRadData().Clone();
        copy->SetMainColor(TypedColour(Heating(*copy), copy->HasMainColor() ? &copy->GetMainColor() : nullptr, m_text));
        record.SetRadData(*copy);
        return;
    }
    if (m_mode != Read)
        return;
    if (m_kind == 6) {
        if (data && data->HasMainColor())
            m_text = data->GetMainColor().GetCode();
        return;
    }
    if (m_kind == 16) {
        if (data)
            m_text = FloatToText(data->GetRoomTemperatureHeat(), 1);
        return;
    }
    // Has to be caught before the common path, because visitElement would calculate kind 11 with
    // CalcNetPrice instead of GetNetPriceRad.
    if (m_kind == 11) {
        m_text = FloatToText(m_project->GetDiscountData().GetNetPriceRad(record, m_project->UnitPriceOf(record)), 2);
        return;
    }
    // Kept apart from m_text, because the zero-filled record would otherwise put zeros into cells
    // that should stay empty.
    QString text;
    const cHKDataRecord* cooling = data ? data->PeekCoolingOutput() : nullptr;
    if (DataRecordText(m_kind, record.GetQuantity(), data ? Heating(*data) : NoDataRecord(), cooling, text)) {
        // The heating cells stay empty without any data record, the cooling ones without a
        // cooling record.
        if ((data && data->HasData()) || m_kind == 22 || m_kind == 23)
            m_text = text;
        return;
    }
    visitElement(record);
}

void cPrjRecListCol::visitDSP(cHKProgPrjEleDSP& record)
{
    cHKProgDSPData& data = record.GetDSPData();
    if (m_mode == Write) {
        if (m_kind != 6) {
            visitElement(record);
            return;
        }
        // As for radiators, the panel's data changes only through a finished copy.
        const std::unique_ptr<cHKProgDSPData> copy = data.Clone();
        copy->SetColor(TypedColour(Heating(*copy), copy->HasColor() ? &copy->GetColor() : nullptr, m_text));
        record.SetDSPData(*copy);
        return;
    }
    if (m_mode != Read)
        return;
    switch (m_kind) {
    case 6:
        if (data.HasColor())
            m_text = data.GetColor().GetCode();
        return;
    // A ceiling panel's net price is not calculated here; the cell shows the same text as a price
    // that may not be calculated.
    case 11: m_text = OnDemandText(); return;
    case 16: m_text = FloatToText(data.GetRoomTemperatureHeat(), 1); return;
    default: break;
    }
    const cHKDataRecord& cooling = Cooling(data);
    // The cooling pointer is never null here, so kinds 22 and 23 are calculated from the
    // zero-filled record when the panel has no cooling data, unlike a radiator's, which stay
    // empty.
    if (!DataRecordText(m_kind, record.GetQuantity(), Heating(data), &cooling, m_text))
        visitElement(record);
}

void cPrjRecListCol::visitAcc(cHKProgPrjEleAcc& record)
{
    if (m_mode == Read && m_kind == 3) {
        if (const cHKProgAccData* data = record.PeekAccData())
            m_text = data->GetText();
        return;
    }
    if (m_mode == Read && m_kind == 6) {
        const cHKProgAccData* data = record.PeekAccData();
        // Material number 0 means there is no catalogue article to look up, so the colour cell
        // stays empty.
        if (!data || data->GetMaterialNo() == 0)
            return;
        const cBefMatListe* catalogue = GetQK97Cache().getBefMatListe(nullptr);
        // The cell also stays empty when the catalogue is not available or does not know the
        // material number.
        if (const cBefMatArtikel* article = catalogue ? catalogue->getArtikel(data->GetMaterialNo()) : nullptr)
            m_text = BefMatFarbeToRGB(article->getFarbCodierung());
        return;
    }
    // Writing ends up here for every kind; visitElement stores kinds 1 and 2 and ignores the rest.
    visitElement(record);
}

void cPrjRecListCol::visitCustom(cHKProgPrjEleCustom& record)
{
    const cHKProgCustomData* data = record.PeekCustomData();
    if (m_mode == Read && m_kind == 3) {
        if (data)
            m_text = data->GetText();
        return;
    }
    if (m_mode == Read && m_kind == 6) {
        // The colour is read only after HasColor confirms it, and a record without data or colour
        // leaves the cell empty.
        if (data && data->HasColor())
            m_text = data->PeekColor()->GetCode();
        return;
    }
    visitElement(record);
}

cPrjRecListColList::cPrjRecListColList(cKIVOProject* project)
{
    // Stops at the first ceiling panel, as one is enough. The scan runs only at construction, so a
    // panel added afterwards needs a new list to be noticed.
    for (int i = 0; i < project->GetCount() && !m_containsDSP; ++i)
        project->GetElement(i)->accept(*this);
    QStringList captions = platform::SplitCommaText(GetTextById(textid::ArticleListColumns));
    while (captions.size() < kCaptionCount)
        captions.append(QStringLiteral("???"));
    for (const cColumnDef& c : kColumns) {
        m_columns[c.kind] = std::make_unique<cPrjRecListCol>(
            project, this, c.kind, captions[c.caption - 1] + QString::fromLatin1(c.suffix), c.width, c.alignment);
    }
}

cPrjRecListColList::~cPrjRecListColList() = default;

cPrjRecListCol* cPrjRecListColList::getColumn(int kind) const
{
    const auto it = m_columns.find(kind);
    // An unknown kind gives null. The list remains the owner of the column returned, so the
    // pointer is valid only as long as the list exists.
    return it == m_columns.end() ? nullptr : it->second.get();
}

void cPrjRecListColList::visitDSP(cHKProgPrjEleDSP&)
{
    m_containsDSP = true;
}
