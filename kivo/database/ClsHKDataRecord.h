#pragma once
// The calculated data of one radiator or ceiling panel at one set of design temperatures. A plain
// fixed-size value: a new record is zero-filled (cHKDataRecord{}), copying copies it whole. It
// begins with the model key; dimensions, outputs and prices follow it as the output calculation
// fills them. Project files store each field under its name (qNormTotal and the six model flags
// excepted). A missing value read from a file is the marker kNoDataRecordValue.
//
// The three texts are 8-bit, zero-terminated, in Windows-1252 (the code page project files are
// read back with): write them through SetRecordText, read them through RecordText.

#include "platform/Ansi.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The integer a file gives for a field it does not hold (its double for fractional fields).
inline constexpr int kNoDataRecordValue = -987654;

struct cHKDataRecord {
    std::uint16_t Producer;         // maker number of the model key
    std::uint16_t ProductGroup;     // product-group number
    std::uint16_t Model;            // model number
    std::uint16_t GroupOfAccession; // connection group number
    std::uint16_t NoOfAccession;    // connection number within the group
    std::uint16_t PosOfCoupling;
    std::uint16_t YearOfTariff; // year of the price list

    std::int32_t Len;              // mm
    std::uint16_t LenNo;           // length number or section count
    std::uint16_t LinkCount;       // sections; multiplies the per-section prices
    std::uint16_t CompositionCode; // the product group's composition code: 1 by sections, 2 by
                                   // metre, 3 by spacing
    std::int32_t NPKRadiator;      // standard-position catalogue numbers
    std::int32_t NPKLen;

    char MakeText[255]; // product-type caption
    char ModelText[257];
    char ArticleNo[100];
    std::int32_t ModelTextCode; // only project files carry it

    std::int16_t Height;    // mm
    std::int16_t Depth;     // mm
    double ElementDistance; // mm
    double Surface;
    double Mass;
    double Volume;

    std::uint32_t PowerEN;        // W
    std::uint32_t PowerReal;      // W
    std::uint32_t PowerNeeded;    // W
    std::int32_t PowerDifference; // percent, 9999 = no output needed given

    double NormMassFlow;             // kg/h
    double WaterQuantity;            // kg/h
    std::int32_t MassFlowDifference; // percent

    double PriceFix;
    double PricePerUnit;
    double PriceRadiator;
    double PriceAccession;
    double PriceAccessionSystem;
    double PriceDimension;
    double PriceWeight;
    double PriceSpecialLen;
    double PriceInBetweenHeight;
    double PriceInBetweenLen;
    double PriceElectroPart;
    double PriceControlType;
    double PriceVentilation;
    double PriceDraining;
    double PriceSpecialAxisDistance;
    double PriceValve;
    double PriceColor;

    // Copied from the model.
    bool Lamellen;
    bool DoppeltePlatten;
    bool EntschKriterium1;
    bool EntschKriterium2;
    bool EntschKriterium3;
    bool Sondermodell;
    bool WaterRadiatorExists;
    bool MixedRadiatorExists;
    bool ElectroRadiatorExists;

    double OutgoingTemperature; // °C
    double ReturnTemperature;   // °C
    double Exponent;
    double ExponentCooling;
    std::int32_t VentilatorStep; // 0 none

    std::int32_t dP;
    double vH2O;
    bool dPwithMassFlow;

    // Only project files carry these.
    std::uint16_t AccessionTechnique;
    std::uint16_t DimOutgoingAccession;
    std::uint16_t DimReturnAccession;
    std::uint16_t NeutralType;

    double qIstLatent;           // W
    double qIstSensible;         // W
    std::uint32_t qNormTotal;    // W
    std::uint32_t qNormLatent;   // W
    std::uint32_t qNormSensible; // W
};

// Stores `text` in a text field of the record: in Windows-1252 (a character outside the code page
// becomes "?"), cut to the field, the rest of the field zero. A text that fills the whole field
// has no terminating zero, as the stored files expect; RecordText reads it to the field's end.
template <std::size_t N>
void SetRecordText(char (&field)[N], const QString& text)
{
    const QByteArray bytes = platform::ToAnsi(text);
    const std::size_t n = std::min(N, std::size_t(bytes.size()));
    std::memcpy(field, bytes.constData(), n);
    std::memset(field + n, 0, N - n);
}

// The text of a text field, up to its first zero or its end.
template <std::size_t N>
QString RecordText(const char (&field)[N])
{
    const void* end = std::memchr(field, 0, N);
    const std::size_t n = end ? std::size_t(static_cast<const char*>(end) - field) : N;
    return platform::FromAnsi(QByteArray(field, qsizetype(n)));
}
