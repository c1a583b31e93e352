#pragma once
// After a project file was opened, the main window takes its design temperatures from the
// project when all radiators and ceiling panels were calculated at the same flow, return and room
// temperatures; otherwise the settings' temperatures stay. This visitor collects and compares
// them. A value of 0 counts as not yet collected, so the first non-zero value is taken over; a
// later record that disagrees by more than 0.01 °C (0 included) is a conflict.

#include "kivo/project/ClsHKProgEleVisitor.h"

class cHKProgProject;
class cTempInfo;

class cTemperatureEval : public cHKProgEleVisitor {
public:
    cTemperatureEval() = default;

    void visitRad(cHKProgPrjEleRad& record) override;
    void visitDSP(cHKProgPrjEleDSP& record) override;
    virtual void Reset();

    // Write the collected temperatures, or the settings' design temperatures when the records
    // disagree or none holds a room temperature, into `temperatures`; true when they agree.
    // The collected values stay between the two, so the main window takes a new evaluator for each.
    bool EvalHeating(cHKProgProject& project, cTempInfo& temperatures);
    bool EvalCooling(cHKProgProject& project, cTempInfo& temperatures);

private:
    bool Eval(cHKProgProject& project, bool cooling, cTempInfo& temperatures);
    void Merge(double roomHeating, double roomCooling, double flow, double ret);
    void MergeOne(double& collected, double value);

    bool m_conflict = false;
    double m_flow = 0;
    double m_return = 0;
    double m_roomHeating = 0;
    double m_roomCooling = 0;
};
