/*
 * Describes cHKDataRecord as a table of name, kind and byte offset, so that code can walk the
 * stored values in a loop instead of naming each member. KIVO_FIELD builds an entry from a
 * member's own name, At turns an entry back into a reference into a record, and SizeOf tells how
 * many bytes the entry covers. SameFileFields joins the three to compare two records. The kind
 * given in the table must fit the member's real type, because neither At nor SizeOf checks it.
 */
#pragma once
// The fields of a calculated data record in the order and form a project file holds them; one
// table for the writer and the reader, so the two cannot drift apart.

#include "kivo/database/ClsHKDataRecord.h"

#include <cstddef>
#include <cstring>

namespace datarecordfields {

// The kind decides the width SizeOf reports and tells a caller which type to pass to At.
// CoolingExponent is as wide as Double but stays a kind of its own, so that the second entry for
// ExponentCooling can be told from the first.
enum class Kind { U16, I16, I32, U32, Bool, Price, Double, MakeText, ModelText, ArticleNo, CoolingExponent };

struct Field {
    const char* name;
    Kind kind;
    std::size_t offset;
};

// The member name becomes both the text and the offset, so renaming a member of cHKDataRecord also
// renames its entry in the table.
#define KIVO_FIELD(name, kind)                           \
    Field                                                \
    {                                                    \
#name, Kind::kind, offsetof(cHKDataRecord, name) \
    }
// A member without an entry here is ignored by SameFileFields. ExponentCooling has two entries
// with the same offset; comparing it twice does not change the answer.
inline constexpr Field kFields[] = {
    KIVO_FIELD(Producer, U16),
    KIVO_FIELD(ProductGroup, U16),
    KIVO_FIELD(Model, U16),
    KIVO_FIELD(Len, I32),
    KIVO_FIELD(YearOfTariff, U16),
    KIVO_FIELD(GroupOfAccession, U16),
    KIVO_FIELD(NoOfAccession, U16),
    KIVO_FIELD(PosOfCoupling, U16),
    KIVO_FIELD(LenNo, U16),
    KIVO_FIELD(LinkCount, U16),
    KIVO_FIELD(ElementDistance, Double),
    KIVO_FIELD(CompositionCode, U16),
    KIVO_FIELD(NPKRadiator, I32),
    KIVO_FIELD(NPKLen, I32),
    KIVO_FIELD(MakeText, MakeText),
    KIVO_FIELD(ModelText, ModelText),
    KIVO_FIELD(ModelTextCode, I32),
    KIVO_FIELD(ArticleNo, ArticleNo),
    KIVO_FIELD(Height, I16),
    KIVO_FIELD(Depth, I16),
    KIVO_FIELD(Surface, Double),
    KIVO_FIELD(Mass, Double),
    KIVO_FIELD(PowerEN, U32),
    KIVO_FIELD(PowerReal, U32),
    KIVO_FIELD(PowerDifference, I32),
    KIVO_FIELD(NormMassFlow, Double),
    KIVO_FIELD(MassFlowDifference, I32),
    KIVO_FIELD(PriceFix, Price),
    KIVO_FIELD(PricePerUnit, Price),
    KIVO_FIELD(PriceRadiator, Price),
    KIVO_FIELD(PriceAccession, Price),
    KIVO_FIELD(PriceAccessionSystem, Price),
    KIVO_FIELD(PriceDimension, Price),
    KIVO_FIELD(PriceWeight, Price),
    KIVO_FIELD(PriceSpecialLen, Price),
    KIVO_FIELD(PriceInBetweenHeight, Price),
    KIVO_FIELD(PriceInBetweenLen, Price),
    KIVO_FIELD(PriceElectroPart, Price),
    KIVO_FIELD(PriceControlType, Price),
    KIVO_FIELD(PriceVentilation, Price),
    KIVO_FIELD(PriceDraining, Price),
    KIVO_FIELD(PriceSpecialAxisDistance, Price),
    KIVO_FIELD(PriceValve, Price),
    KIVO_FIELD(PriceColor, Price),
    KIVO_FIELD(AccessionTechnique, U16),
    KIVO_FIELD(WaterRadiatorExists, Bool),
    KIVO_FIELD(MixedRadiatorExists, Bool),
    KIVO_FIELD(ElectroRadiatorExists, Bool),
    KIVO_FIELD(PowerNeeded, U32),
    KIVO_FIELD(OutgoingTemperature, Double),
    KIVO_FIELD(ReturnTemperature, Double),
    KIVO_FIELD(WaterQuantity, Double),
    KIVO_FIELD(DimOutgoingAccession, U16),
    KIVO_FIELD(DimReturnAccession, U16),
    KIVO_FIELD(NeutralType, U16),
    KIVO_FIELD(Exponent, Double),
    KIVO_FIELD(ExponentCooling, Double),
    KIVO_FIELD(dP, I32),
    KIVO_FIELD(vH2O, Double),
    KIVO_FIELD(dPwithMassFlow, Bool),
    KIVO_FIELD(Volume, Double),
    KIVO_FIELD(VentilatorStep, I32),
    // Older files carry the cooling exponent twice; only this spelling is read back.
    Field{"exponentCooling", Kind::CoolingExponent, offsetof(cHKDataRecord, ExponentCooling)},
    KIVO_FIELD(qIstLatent, Double),
    KIVO_FIELD(qIstSensible, Double),
    KIVO_FIELD(qNormLatent, U32),
    KIVO_FIELD(qNormSensible, U32),
};
#undef KIVO_FIELD

// T must be the member's real type: a wider one would reach into the neighbouring member.
template <class T>
T& At(cHKDataRecord& record, const Field& field)
{
    // The offset counts bytes, so it is added to a char pointer; added to a record pointer it
    // would step over whole records.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&record) + field.offset);
}

template <class T>
const T& At(const cHKDataRecord& record, const Field& field)
{
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&record) + field.offset);
}

// The text kinds take their width from the member itself, so a changed member length is followed
// without an edit here.
inline std::size_t SizeOf(Kind kind)
{
    switch (kind) {
    case Kind::U16:
    case Kind::I16: return 2;
    case Kind::I32:
    case Kind::U32: return 4;
    case Kind::Bool: return sizeof(bool);
    case Kind::Price:
    case Kind::Double:
    case Kind::CoolingExponent: return sizeof(double);
    case Kind::MakeText: return sizeof(cHKDataRecord::MakeText);
    case Kind::ModelText: return sizeof(cHKDataRecord::ModelText);
    case Kind::ArticleNo: return sizeof(cHKDataRecord::ArticleNo);
    }
    return 0;
}

// Whether the two records hold the same values in every field a file keeps.
inline bool SameFileFields(const cHKDataRecord& a, const cHKDataRecord& b)
{
    // Each entry is compared over its own width only, so padding between members plays no part.
    for (const Field& field : kFields)
        if (std::memcmp(reinterpret_cast<const char*>(&a) + field.offset, reinterpret_cast<const char*>(&b) + field.offset,
                        SizeOf(field.kind))
            != 0)
            return false;
    return true;
}

} // namespace datarecordfields
