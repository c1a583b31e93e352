#pragma once
// How the data objects hold their optional parts: a copy of a part or none, and a part created on
// first access (records zero-filled, colours as the default colour).

#include "kivo/project/ClsHKProgRadData.h"

#include <memory>

namespace dataparts {

template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& part)
{
    return part ? std::make_unique<T>(*part) : nullptr;
}

inline cHKDataRecord& Created(std::unique_ptr<cHKDataRecord>& record)
{
    if (!record)
        record = std::make_unique<cHKDataRecord>();
    return *record;
}

inline cHKFarbe& Created(std::unique_ptr<cHKFarbe>& colour)
{
    if (!colour)
        colour = std::make_unique<cHKFarbe>(DefaultRecordColor());
    return *colour;
}

// The held colour (created as the default one) takes `colour` when they differ.
inline void SetIfDifferent(std::unique_ptr<cHKFarbe>& held, const cHKFarbe& colour)
{
    cHKFarbe& current = Created(held);
    if (current != colour)
        current = colour;
}

} // namespace dataparts
