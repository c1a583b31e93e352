#include "kivo/project/evaluation/ClsTemperatureEval.h"

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsHKProgProject.h"

#include <cmath>

namespace {

constexpr double kTolerance = 0.01;

} // namespace

void cTemperatureEval::Reset()
{
    m_conflict = false;
    m_flow = m_return = m_roomHeating = m_roomCooling = 0;
}

void cTemperatureEval::MergeOne(double& collected, double value)
{
    if (std::abs(collected) <= kTolerance)
        collected = value;
    else if (std::abs(value - collected) > kTolerance)
        m_conflict = true;
}

void cTemperatureEval::Merge(double roomHeating, double roomCooling, double flow, double ret)
{
    MergeOne(m_roomHeating, roomHeating);
    MergeOne(m_roomCooling, roomCooling);
    MergeOne(m_flow, flow);
    MergeOne(m_return, ret);
}

void cTemperatureEval::visitRad(cHKProgPrjEleRad& record)
{
    cHKProgRadData& data = record.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    Merge(data.GetRoomTemperatureHeat(), data.GetRoomTemperatureCool(), calc.OutgoingTemperature, calc.ReturnTemperature);
}

void cTemperatureEval::visitDSP(cHKProgPrjEleDSP& record)
{
    cHKProgDSPData& data = record.GetDSPData();
    const cHKDataRecord& heating = data.GetHeatingData();
    Merge(data.GetRoomTemperatureHeat(), data.GetRoomTemperatureCool(), heating.OutgoingTemperature, heating.ReturnTemperature);
}

bool cTemperatureEval::Eval(cHKProgProject& project, bool cooling, cTempInfo& temperatures)
{
    m_conflict = false;
    VisitAll(&project.GetElements());
    const double room = cooling ? m_roomCooling : m_roomHeating;
    if (!m_conflict && std::abs(room) > kTolerance) {
        temperatures = cTempInfo(m_flow, m_return, room);
    } else {
        cHKProgOptions options;
        temperatures = cooling ? *options.GetTempInfoCooling() : *options.GetTempInfoHeating();
    }
    if (cooling)
        temperatures.SetCooling(true);
    return !m_conflict;
}

bool cTemperatureEval::EvalHeating(cHKProgProject& project, cTempInfo& temperatures)
{
    return Eval(project, false, temperatures);
}

bool cTemperatureEval::EvalCooling(cHKProgProject& project, cTempInfo& temperatures)
{
    return Eval(project, true, temperatures);
}
