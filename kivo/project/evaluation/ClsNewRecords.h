#pragma once
// The positions the main window makes from what the user chose: a radiator or a ceiling panel
// from the chosen model at the design temperatures and targets, and the turbulator a design
// radiator with a thermostatic valve brings. The window gathers the choice and calculates the
// chosen model; what a new record holds is decided here.

#include "kivo/database/ClsHKDataRecord.h"

#include <cstdint>
#include <memory>

class cHKProgPrjEleAcc;
class cHKProgPrjEleDSP;
class cHKProgPrjEleRad;
class cKIVOProject;

// What the user chose for a new position.
struct cNewRecordChoice {
    // A model is chosen; without one the records carry no data.
    bool modelChosen = false;
    // The chosen model calculated at the heating and at the cooling temperatures (all zero when
    // nothing could be calculated).
    cHKDataRecord heating{};
    cHKDataRecord cooling{};
    // The target outputs; -1 stands for none.
    double targetHeat = -1;
    double targetCool = -1;
    double roomHeat = 0;
    double roomCool = 0;
    // The group of purely electric radiators is chosen.
    bool electricOnly = false;
};

// A target output as a data record holds it: whole watts, truncated; no target (or none above 0)
// gives 0, and the field's largest value bounds it.
std::uint32_t NeededOutput(double target);

// Quantity 1, the data of the choice with the model's default colour and the purchase-condition
// discounts of the project; no data without a chosen model.
std::unique_ptr<cHKProgPrjEleRad> MakeHKRecord(cKIVOProject& project, const cNewRecordChoice& choice);
// Quantity 1; the data records and the default colour only with a chosen model. Ceiling panels
// take no purchase-condition discounts.
std::unique_ptr<cHKProgPrjEleDSP> MakeDSPRecord(const cNewRecordChoice& choice);

// A radiator whose connection holds a thermostatic valve, of a design group of the maker, needs
// the turbulator.
bool NeedsTurbulator(const cHKProgPrjEleRad& radiator, int maker);
// Appends the turbulator article (the per-user setting "tkmturbulatorartnr") with the quantity
// and the purchase-condition discounts, unlinked and without room. An article the mounting
// catalogue does not hold (or an empty code) adds nothing and says so (text 1076).
void AddTKMTurbulator(cKIVOProject& project, int quantity);
