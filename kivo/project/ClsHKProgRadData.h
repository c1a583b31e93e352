#pragma once
// The data objects of the radiator and ceiling-panel records: their colours, their calculated data
// records and, for a radiator, the executions chosen. A data object owns all of them; every setter
// stores a copy. Most getters create the part they are asked for, so a reader always gets one.

#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/project/ClsHKDataRecord.h"
#include "kivo/database/ClsHKFarbe.h"

#include <memory>

// The colour a record gets when it has none: traffic white, no surcharge.
cHKFarbe DefaultRecordColor();

class cHKProgRadData {
public:
    cHKProgRadData() = default;
    virtual ~cHKProgRadData() = default;
    cHKProgRadData(const cHKProgRadData&) = delete;
    cHKProgRadData& operator=(const cHKProgRadData&) = delete;

    bool HasHeatingData() const { return bool(m_heating); }
    bool HasCoolingData() const { return bool(m_cooling); }
    bool HasData() const { return HasHeatingData() || HasCoolingData(); }
    bool HasMainColor() const { return bool(m_mainColor); }

    // Created zero-filled when missing.
    cHKDataRecord& GetHeatingData();
    cHKDataRecord& GetCoolingData();
    // The heating record, else the cooling record, else a new zero-filled heating record.
    cHKDataRecord& GetCalcData();

    // Created as the default colour when missing.
    cHKFarbe& GetMainColor();
    // Copies the colour when it differs from the main colour; the caller keeps its argument.
    void SetMainColor(const cHKFarbe& colour);

    // The chosen executions, created empty when missing.
    cHKProgExecutionList& GetExecutions();

private:
    std::unique_ptr<cHKFarbe> m_mainColor;
    std::unique_ptr<cHKDataRecord> m_heating;
    std::unique_ptr<cHKDataRecord> m_cooling;
    std::unique_ptr<cHKProgExecutionList> m_executions;
};

class cHKProgDSPData {
public:
    cHKProgDSPData() = default;
    virtual ~cHKProgDSPData() = default;
    cHKProgDSPData(const cHKProgDSPData&) = delete;
    cHKProgDSPData& operator=(const cHKProgDSPData&) = delete;

    bool HasColor() const { return bool(m_color); }
    // Created as the default colour when missing.
    cHKFarbe& GetColor();
    // Copies the colour when it differs; the caller keeps its argument.
    void SetColor(const cHKFarbe& colour);
    // Created zero-filled when missing.
    cHKDataRecord& GetHeatingData();

private:
    std::unique_ptr<cHKFarbe> m_color;
    std::unique_ptr<cHKDataRecord> m_heating;
};
