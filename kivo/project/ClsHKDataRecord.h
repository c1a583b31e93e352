#pragma once
// The calculated data of one radiator or ceiling panel at one set of design temperatures. A plain
// fixed-size value: a new record is zero-filled (cHKDataRecord{}), copying copies it whole. It
// begins with the model key; dimensions, outputs and prices follow it as the output calculation
// fills them.

#include <cstdint>

struct cHKDataRecord {
    std::uint16_t Producer;     // maker number of the model key
    std::uint16_t ProductGroup; // product-group number
    std::uint16_t Model;        // model number
};
