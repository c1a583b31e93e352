#pragma once
// After a project file was opened, the main window takes its design temperatures from the
// project when all radiators and ceiling panels were calculated at the same flow, return and room
// temperatures; otherwise the settings' temperatures stay. This visitor collects and compares
// them: the heating temperatures from the records' heating data, the cooling temperatures from
// their cooling data, so a heating project says nothing about cooling. A value of 0 counts as not
// yet collected, so the first non-zero value is taken over; a later record that disagrees by more
// than 0.01 °C (0 included) is a conflict.

#include "kivo/database/ClsHKDataRecord.h"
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
    struct cCollected {
        bool conflict = false;
        double flow = 0;
        double ret = 0;
        double room = 0;
        void Merge(double roomTemperature, const cHKDataRecord& record);
        void MergeOne(double& collected, double value);
    };

    bool Eval(cHKProgProject& project, bool cooling, cTempInfo& temperatures);

    cCollected m_heating;
    cCollected m_cooling;
};
