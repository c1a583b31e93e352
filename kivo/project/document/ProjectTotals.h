#pragma once
// What the walks over a project's records add up, kept by the project for as long as it stands
// unchanged (cKIVOProject::KeptTotals): the statistics compute it, the project only holds it.

struct cProjectTotals {
    bool allPricesAvailable = true;
    int radiatorCount = 0;
    int dspCount = 0;
    int articleCount = 0;
    int coolingCount = 0;
    double quantity = 0;
    double heatPowerReal = 0;
    double heatPowerNeeded = 0;
    double coolPowerReal = 0;
    double coolPowerNeeded = 0;
    double weight = 0;
    double volume = 0;
    double netPrice = 0;
    double grossPrice = 0;
    double waterQuantity = 0;
    double coolWaterQuantity = 0;
    double deliveryFee = 0;
    double charges = 0;
};

// The ceiling panels and the cooling positions in whole pieces, counted without a price.
struct cProjectCoolingCount {
    int dspCount = 0;
    int coolingCount = 0;
};
