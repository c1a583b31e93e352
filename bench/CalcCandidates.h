#pragma once
// The loop the calculation and search benchmarks share: each candidate calculated as the search
// calls the calculation, into one record reused throughout.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/models/ClsModell.h"

// `candidates` hold the model, the prepared record and the length value; `room` gives a
// candidate's room temperature. The sum of the outputs, for the optimiser to keep.
template <class Candidates, class Room>
long CalcCandidates(const Candidates& candidates, Room room)
{
    cHKDataRecord record{};
    long checksum = 0;
    for (const auto& c : candidates) {
        // What the search sets before each call; the calculation writes the rest.
        record.OutgoingTemperature = c.record.OutgoingTemperature;
        record.ReturnTemperature = c.record.ReturnTemperature;
        record.PowerNeeded = c.record.PowerNeeded;
        record.VentilatorStep = c.record.VentilatorStep;
        record.LenNo = c.record.LenNo;
        record.Len = c.record.Len;
        record.CompositionCode = c.record.CompositionCode;
        record.PowerReal = 0;
        record.qIstSensible = 0;
        record.qIstLatent = 0;
        try {
            c.model->calcRadData(record, c.laenge, room(c));
        } catch (const eHKProgError& e) {
            e.MarkHandled();
        }
        checksum += record.PowerReal;
    }
    return checksum;
}
