/*
 * Implements the records that make up a project and the rules for changing, copying, pricing and
 * exchanging them. The setters of the common fields store a new value and then call NoteChange,
 * which runs the record's own hook and lets the owning list count the change. Clone builds an
 * unlisted record of the same kind, first its data and then the common fields. SwapContents can
 * later move an edited copy's contents into the listed record, without any notification.
 */
#include "kivo/project/ClsHKProgProjectElement.h"

#include "kivo/project/RecordPrice.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <cmath>
#include <utility>

cHKProgProjectElement::cHKProgProjectElement(double quantity) : m_quantity(quantity) {}

cHKProgProjectElement::~cHKProgProjectElement() = default;

void cHKProgProjectElement::accept(cHKProgEleVisitor& visitor)
{
    visitor.visitElement(*this);
}

void cHKProgProjectElement::SetRoomNo(const QString& roomNo)
{
    if (roomNo == m_roomNo)
        return;
    m_roomNo = roomNo;
    NoteChange();
}

void cHKProgProjectElement::SetQuantity(double quantity)
{
    // The comparison is with the stored quantity, so ignored steps do not add up unnoticed: from
    // 2, a call with 2.00005 is dropped and a following one with 2.00012 is taken.
    if (std::fabs(m_quantity - quantity) < 0.0001)
        return;
    m_quantity = quantity;
    NoteChange();
}

void cHKProgProjectElement::SetDiscounts(const cDiscounts& discounts)
{
    // The flag gathers the differences, so two changed positions count as one change in the list.
    bool changed = false;
    for (int i = 0; i < cDiscounts::Count(); ++i) {
        if (m_discounts.get(i) != discounts.get(i)) {
            m_discounts.set(i, discounts.get(i));
            changed = true;
        }
    }
    if (changed)
        NoteChange();
}

void cHKProgProjectElement::SetComment(const QString& comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    NoteChange();
}

void cHKProgProjectElement::SetRelation(const cHKProgEleRelation* relation)
{
    // The clone is made before the old relation is released, so the record's own relation may be
    // passed in. Nothing is compared, so an equal relation also counts as a change.
    m_relation = relation ? relation->Clone() : nullptr;
    NoteChange();
}

void cHKProgProjectElement::NoteChange()
{
    Changed();
    if (m_list)
        m_list->RecordChanged();
}

void cHKProgProjectElement::CopyCommonTo(cHKProgProjectElement& clone) const
{
    clone.SetRoomNo(m_roomNo);
    clone.SetQuantity(m_quantity);
    clone.SetComment(m_comment);
    clone.SetDiscounts(m_discounts);
}

// Radiator

cHKProgPrjEleRad::cHKProgPrjEleRad() : cHKProgProjectElement(1.0) {}

// The data classes are only declared in the header, and unique_ptr needs the complete type to
// delete its object, so the destructors of the four kinds stand in this file.
cHKProgPrjEleRad::~cHKProgPrjEleRad() = default;

std::unique_ptr<cHKProgProjectElement> cHKProgPrjEleRad::Clone() const
{
    auto clone = std::make_unique<cHKProgPrjEleRad>();
    if (m_data)
        clone->m_data = m_data->Clone();
    CopyCommonTo(*clone);
    return clone;
}

void cHKProgPrjEleRad::accept(cHKProgEleVisitor& visitor)
{
    visitor.visitRad(*this);
}

double cHKProgPrjEleRad::GetPrice()
{
    return m_data ? CalcRadPrice(m_data.get()) : 0.0;
}

cHKProgRadData& cHKProgPrjEleRad::GetRadData()
{
    // Creating the data ends the fixed zero price: from then on GetPrice calls CalcRadPrice.
    // Neither the creation nor an edit through the returned reference calls NoteChange.
    if (!m_data)
        m_data = std::make_unique<cHKProgRadData>();
    return *m_data;
}

void cHKProgPrjEleRad::SetRadData(const cHKProgRadData& source)
{
    if (!m_data) {
        m_data = source.Clone();
        NoteChange();
        return;
    }
    // The existing object is filled in place, so a reference from GetRadData stays valid; a part
    // missing in the source is freed rather than left at its old value.
    cHKProgRadData& data = *m_data;
    data.SetRoomTemperatureHeat(source.GetRoomTemperatureHeat());
    data.SetRoomTemperatureCool(source.GetRoomTemperatureCool());
    data.SetFlags(source.GetFlags());
    if (const cHKDataRecord* heating = source.PeekHeatingData())
        data.SetHeatingData(*heating);
    else
        data.FreeHeatingData();
    if (const cHKDataRecord* cooling = source.PeekCoolingData())
        data.SetCoolingData(*cooling);
    else
        data.FreeCoolingData();
    // Both colours go first, so an old second colour cannot outlive a source that has only a main
    // one.
    data.FreeColors();
    if (const cHKFarbe* main = source.PeekMainColor()) {
        data.SetMainColor(*main);
        if (const cHKFarbe* second = source.PeekSecondColor())
            data.SetSecondColor(*second);
    }
    if (const cAnschlussDef* connection = source.PeekConnection())
        data.SetConnection(*connection);
    else
        data.FreeConnection();
    const cHKProgExecutionList* executions = source.PeekExecutions();
    if (!executions || executions->empty())
        data.FreeExecutions();
    else
        data.SetExecutions(*executions);
    NoteChange();
}

// Ceiling panel

cHKProgPrjEleDSP::cHKProgPrjEleDSP() : cHKProgProjectElement(1.0), m_data(std::make_unique<cHKProgDSPData>()) {}

cHKProgPrjEleDSP::~cHKProgPrjEleDSP() = default;

std::unique_ptr<cHKProgProjectElement> cHKProgPrjEleDSP::Clone() const
{
    auto clone = std::make_unique<cHKProgPrjEleDSP>();
    clone->SetDSPData(*m_data);
    CopyCommonTo(*clone);
    return clone;
}

void cHKProgPrjEleDSP::accept(cHKProgEleVisitor& visitor)
{
    visitor.visitDSP(*this);
}

double cHKProgPrjEleDSP::GetPrice()
{
    return CalcDSPPrice(m_data.get());
}

void cHKProgPrjEleDSP::SetDSPData(const cHKProgDSPData& data)
{
    // The clone is complete before the old object is deleted, so the record's own data may be
    // passed; references from an earlier GetDSPData end here.
    m_data = data.Clone();
}

// Accessory

cHKProgPrjEleAcc::cHKProgPrjEleAcc() : cHKProgProjectElement(1.0) {}

cHKProgPrjEleAcc::~cHKProgPrjEleAcc() = default;

std::unique_ptr<cHKProgProjectElement> cHKProgPrjEleAcc::Clone() const
{
    auto clone = std::make_unique<cHKProgPrjEleAcc>();
    if (m_data)
        clone->m_data = std::make_unique<cHKProgAccData>(*m_data);
    CopyCommonTo(*clone);
    return clone;
}

void cHKProgPrjEleAcc::accept(cHKProgEleVisitor& visitor)
{
    visitor.visitAcc(*this);
}

double cHKProgPrjEleAcc::GetPrice()
{
    return m_data ? CalcAccPrice(m_data.get()) : 0.0;
}

cHKProgAccData& cHKProgPrjEleAcc::GetAccData()
{
    if (!m_data)
        m_data = std::make_unique<cHKProgAccData>();
    return *m_data;
}

void cHKProgPrjEleAcc::SetAccData(const cHKProgAccData& data)
{
    GetAccData() = data;
    NoteChange();
}

// Custom article

cHKProgPrjEleCustom::cHKProgPrjEleCustom() : cHKProgProjectElement(1.0) {}

cHKProgPrjEleCustom::~cHKProgPrjEleCustom() = default;

std::unique_ptr<cHKProgProjectElement> cHKProgPrjEleCustom::Clone() const
{
    auto clone = std::make_unique<cHKProgPrjEleCustom>();
    if (m_data)
        clone->m_data = std::make_unique<cHKProgCustomData>(*m_data);
    CopyCommonTo(*clone);
    return clone;
}

void cHKProgPrjEleCustom::accept(cHKProgEleVisitor& visitor)
{
    visitor.visitCustom(*this);
}

double cHKProgPrjEleCustom::GetPrice()
{
    return m_data ? CalcCustomPrice(m_data.get()) : 0.0;
}

cHKProgCustomData& cHKProgPrjEleCustom::GetCustomData()
{
    if (!m_data)
        m_data = std::make_unique<cHKProgCustomData>();
    return *m_data;
}

void cHKProgPrjEleCustom::SetCustomData(const cHKProgCustomData& data)
{
    GetCustomData() = data;
    NoteChange();
}

// Edited copies

void cHKProgProjectElement::SwapCommon(cHKProgProjectElement& other)
{
    // The fields are exchanged directly, past the setters, so neither record reports a change, and
    // m_list stays put. The relation moves too: Clone leaves it out, so a copy needs it set before
    // the swap if the record is to keep it.
    std::swap(m_quantity, other.m_quantity);
    std::swap(m_roomNo, other.m_roomNo);
    std::swap(m_comment, other.m_comment);
    std::swap(m_discounts, other.m_discounts);
    std::swap(m_relation, other.m_relation);
}

void cHKProgPrjEleRad::SwapContents(cHKProgProjectElement& other)
{
    // The cast runs before anything is exchanged, so a record of another kind raises the error
    // with both records still whole. Only pointers change places: a reference into the data
    // afterwards belongs to the other record.
    SwapWith(m_data, dynamic_cast<cHKProgPrjEleRad&>(other).m_data, other);
}

void cHKProgPrjEleDSP::SwapContents(cHKProgProjectElement& other)
{
    SwapWith(m_data, dynamic_cast<cHKProgPrjEleDSP&>(other).m_data, other);
}

void cHKProgPrjEleAcc::SwapContents(cHKProgProjectElement& other)
{
    SwapWith(m_data, dynamic_cast<cHKProgPrjEleAcc&>(other).m_data, other);
}

void cHKProgPrjEleCustom::SwapContents(cHKProgProjectElement& other)
{
    SwapWith(m_data, dynamic_cast<cHKProgPrjEleCustom&>(other).m_data, other);
}
