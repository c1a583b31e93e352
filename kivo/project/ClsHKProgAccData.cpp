/*
 * Fills, copies and recolours the accessory and custom-article data. Their optional parts pass
 * through the dataparts helpers, and the copy constructors start from default members and hand
 * over to assignment, so both ways of copying give the same result.
 */
#include "kivo/project/ClsHKProgAccData.h"

#include "kivo/project/DataParts.h"

using dataparts::CopyOf;
using dataparts::Created;
using dataparts::SetIfDifferent;

cHKProgAccData::cHKProgAccData(int materialNo, double price, QString artNo, QString text, const cHKFarbe* colour)
    : m_materialNo(materialNo), m_price(price), m_artNo(std::move(artNo)), m_text(std::move(text))
{
    if (colour)
        SetColor(*colour);
}

cHKProgAccData::cHKProgAccData(const cHKProgAccData& other)
{
    *this = other;
}

cHKProgAccData& cHKProgAccData::operator=(const cHKProgAccData& other)
{
    // Ends a self-assignment before a part is rebuilt from itself.
    if (this == &other)
        return *this;
    m_color = CopyOf(other.m_color);
    m_materialNo = other.m_materialNo;
    m_price = other.m_price;
    m_artNo = other.m_artNo;
    m_text = other.m_text;
    m_addPrice = CopyOf(other.m_addPrice);
    return *this;
}

cHKFarbe& cHKProgAccData::GetColor()
{
    // Created gets the pointer itself, so after this call HasColor can be true where it was false;
    // PeekColor looks without creating.
    return Created(m_color);
}

void cHKProgAccData::SetColor(const cHKFarbe& colour)
{
    SetIfDifferent(m_color, colour);
}

cHKProgCustomData::cHKProgCustomData(double price, QString text, const cHKFarbe* colour) : m_price(price), m_text(std::move(text))
{
    if (colour)
        SetColor(*colour);
}

cHKProgCustomData::cHKProgCustomData(const cHKProgCustomData& other)
{
    *this = other;
}

cHKProgCustomData& cHKProgCustomData::operator=(const cHKProgCustomData& other)
{
    // A new field must be copied in this operator, as the copy constructor relies on it alone.
    if (this == &other)
        return *this;
    m_color = CopyOf(other.m_color);
    m_price = other.m_price;
    m_text = other.m_text;
    m_addPrice = CopyOf(other.m_addPrice);
    m_connection = CopyOf(other.m_connection);
    return *this;
}

cHKFarbe& cHKProgCustomData::GetColor()
{
    return Created(m_color);
}

void cHKProgCustomData::SetColor(const cHKFarbe& colour)
{
    SetIfDifferent(m_color, colour);
}
