/*
 * Finds the one set of flow, return and room temperatures that the radiators and panels of a
 * project share. A walk over the records feeds two separate collections, heating and cooling; the
 * first non-zero value of each temperature is kept and later ones are compared with it. The
 * evaluation then hands out either the collected set or the settings' one. Collected values
 * outlive a walk until they are reset.
 */
#include "kivo/project/evaluation/ClsTemperatureEval.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/ClsHKProgProject.h"

#include <cmath>

namespace {

constexpr double kTolerance = 0.01;

} // namespace

void cTemperatureEval::Reset()
{
    m_heating = cCollected{};
    m_cooling = cCollected{};
}

void cTemperatureEval::cCollected::MergeOne(double& collected, double value)
{
    // A record without the temperature (an electric radiator has no flow and return) says
    // nothing about it, wherever it stands in the list.
    if (std::abs(value) <= kTolerance)
        return;
    // Later values are measured against the first, not the last: after 70, 70.008 fits but 70.016
    // is a conflict, so small steps cannot add up.
    if (std::abs(collected) <= kTolerance)
        collected = value;
    else if (std::abs(value - collected) > kTolerance)
        conflict = true;
}

void cTemperatureEval::cCollected::Merge(double roomTemperature, const cHKDataRecord& record)
{
    MergeOne(room, roomTemperature);
    MergeOne(flow, record.OutgoingTemperature);
    MergeOne(ret, record.ReturnTemperature);
}

void cTemperatureEval::visitRad(cHKProgPrjEleRad& record)
{
    cHKProgRadData& data = record.GetRadData();
    if (!data.HasData())
        data.GetCalcData();
    if (const cHKDataRecord* heating = data.PeekHeatingData())
        m_heating.Merge(data.GetRoomTemperatureHeat(), *heating);
    if (const cHKDataRecord* cooling = data.PeekCoolingData())
        m_cooling.Merge(data.GetRoomTemperatureCool(), *cooling);
}

void cTemperatureEval::visitDSP(cHKProgPrjEleDSP& record)
{
    cHKProgDSPData& data = record.GetDSPData();
    m_heating.Merge(data.GetRoomTemperatureHeat(), data.GetHeatingData());
    if (data.HasCoolingData())
        m_cooling.Merge(data.GetRoomTemperatureCool(), data.GetCoolingData());
}

bool cTemperatureEval::Eval(cHKProgProject& project, bool cooling, cTempInfo& temperatures)
{
    cCollected& collected = cooling ? m_cooling : m_heating;
    // Clears the flag only; temperatures of an earlier walk stay and are compared in this one too.
    collected.conflict = false;
    VisitAll(&project.GetElements());
    // Without a room temperature the collected set is not used, even when flow and return agree:
    // 70/55/0 gives the settings' values and still returns true.
    if (!collected.conflict && std::abs(collected.room) > kTolerance) {
        temperatures = cTempInfo(collected.flow, collected.ret, collected.room);
    } else {
        cHKProgOptions options;
        temperatures = cooling ? *options.GetTempInfoCooling() : *options.GetTempInfoHeating();
    }
    if (cooling)
        temperatures.SetCooling(true);
    return !collected.conflict;
}

bool cTemperatureEval::EvalHeating(cHKProgProject& project, cTempInfo& temperatures)
{
    return Eval(project, false, temperatures);
}

bool cTemperatureEval::EvalCooling(cHKProgProject& project, cTempInfo& temperatures)
{
    return Eval(project, true, temperatures);
}
