/*
 * Sends a visitor over records and reads their captions. A record's accept leads back to the visit
 * operation of its kind, and those not overridden end in visitElement, which does nothing by
 * itself. The caption visitor returns its text through m_caption, and m_writing tells its visits
 * whether to read or to leave the text alone.
 */
#include "kivo/project/ClsHKProgEleVisitor.h"

#include "kivo/common/ClsWaehrung.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "platform/Ansi.h"

#include <cstring>

void cHKProgEleVisitor::VisitAll(cHKPrgPrjEleLst* list)
{
    if (!list)
        return;
    // One walk is one run of prices: the currency is read once for all its records.
    const cWaehrung::Run prices;
    DoBeforeVisitAll();
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetAt(i)->accept(*this);
    DoAfterVisitAll();
}

void cHKProgEleVisitor::visitElement(cHKProgProjectElement&) {}

void cHKProgEleVisitor::visitRad(cHKProgPrjEleRad& record)
{
    visitElement(record);
}

void cHKProgEleVisitor::visitAcc(cHKProgPrjEleAcc& record)
{
    visitElement(record);
}

void cHKProgEleVisitor::visitCustom(cHKProgPrjEleCustom& record)
{
    visitElement(record);
}

void cHKProgEleVisitor::visitDSP(cHKProgPrjEleDSP& record)
{
    visitElement(record);
}

namespace {

// The model text is 8-bit text of the system code page and need not end inside its field.
QString ModelText(const cHKDataRecord& record)
{
    const char* text = record.ModelText;
    // strnlen stops at the field's size, so a text that fills the field without a terminator is
    // read to its last byte and no further.
    return platform::FromAnsi(QByteArray(text, int(strnlen(text, sizeof record.ModelText))));
}

} // namespace

QString cHKProgEleVisitorCaption::GetCaption(cHKProgProjectElement& record)
{
    // Without this, a radiator without data would show the caption of the record before it, since
    // one visitor serves a whole sort.
    m_caption.clear();
    record.accept(*this);
    return m_caption;
}

void cHKProgEleVisitorCaption::SetCaption(cHKProgProjectElement& record, const QString& caption)
{
    m_writing = &record;
    m_caption = caption;
    record.accept(*this);
    // Back to reading; otherwise the next GetCaption would come back empty.
    m_writing = nullptr;
}

void cHKProgEleVisitorCaption::visitRad(cHKProgPrjEleRad& record)
{
    if (m_writing)
        return;
    cHKProgRadData& data = record.GetRadData();
    if (data.HasData())
        m_caption = ModelText(data.GetCalcData());
}

void cHKProgEleVisitorCaption::visitAcc(cHKProgPrjEleAcc& record)
{
    if (m_writing)
        return;
    m_caption = record.GetAccData().GetText();
}

void cHKProgEleVisitorCaption::visitCustom(cHKProgPrjEleCustom& record)
{
    if (m_writing)
        return;
    m_caption = record.GetCustomData().GetText();
}

void cHKProgEleVisitorCaption::visitDSP(cHKProgPrjEleDSP& record)
{
    const cHKDataRecord& heating = record.GetDSPData().GetHeatingData();
    if (!m_writing)
        m_caption = ModelText(heating);
}
