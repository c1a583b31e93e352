#pragma once
// The data objects of the radiator and ceiling-panel records: design room temperatures, colours,
// calculated data records and, for a radiator, its connection and the executions chosen. A data
// object owns all of them and never shares one with another object; every setter stores a copy.
// The getters named Get create the part they are asked for when it is missing (so a reader always
// gets one), Peek gives it as held (null when missing), Has tests it.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <memory>

// The colour a record gets when it has none: traffic white, no surcharge.
cHKFarbe DefaultRecordColor();

class cHKProgRadData {
public:
    // The values of the flags: how the radiator was chosen from a search.
    enum { FlagChosen = 1, FlagChosenElectric = 2 };

    cHKProgRadData() = default;
    virtual ~cHKProgRadData() = default;
    cHKProgRadData(const cHKProgRadData&) = delete;
    cHKProgRadData& operator=(const cHKProgRadData&) = delete;

    // A new deep copy owned by the caller; parts the source lacks stay missing (an empty
    // executions vector is taken over as such).
    std::unique_ptr<cHKProgRadData> Clone() const;

    double GetRoomTemperatureHeat() const { return m_roomHeat; }
    void SetRoomTemperatureHeat(double value) { m_roomHeat = value; }
    double GetRoomTemperatureCool() const { return m_roomCool; }
    void SetRoomTemperatureCool(double value) { m_roomCool = value; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

    bool HasHeatingData() const { return bool(m_heating); }
    bool HasCoolingData() const { return bool(m_cooling); }
    bool HasData() const { return HasHeatingData() || HasCoolingData(); }
    bool HasMainColor() const { return bool(m_mainColor); }
    bool HasSecondColor() const { return bool(m_secondColor); }
    bool HasConnection() const { return bool(m_connection); }
    bool HasExecutions() const { return bool(m_executions); }

    // Created zero-filled when missing.
    cHKDataRecord& GetHeatingData();
    cHKDataRecord& GetCoolingData();
    const cHKDataRecord* PeekHeatingData() const { return m_heating.get(); }
    const cHKDataRecord* PeekCoolingData() const { return m_cooling.get(); }
    // The cooling record as a cooling output, or null: an electric radiator's record at the
    // cooling temperatures holds the output of its heating element, which cools nothing.
    const cHKDataRecord* PeekCoolingOutput() const { return (m_flags & FlagChosenElectric) ? nullptr : m_cooling.get(); }
    // Copy the whole record in.
    void SetHeatingData(const cHKDataRecord& record) { GetHeatingData() = record; }
    void SetCoolingData(const cHKDataRecord& record) { GetCoolingData() = record; }
    void FreeHeatingData() { m_heating.reset(); }
    void FreeCoolingData() { m_cooling.reset(); }
    // The heating record, else the cooling record, else a new zero-filled heating record.
    cHKDataRecord& GetCalcData();

    // Created as the default colour when missing.
    cHKFarbe& GetMainColor();
    cHKFarbe& GetSecondColor();
    const cHKFarbe* PeekMainColor() const { return m_mainColor.get(); }
    const cHKFarbe* PeekSecondColor() const { return m_secondColor.get(); }
    // Copy the colour in when it differs from the held (or default) one.
    void SetMainColor(const cHKFarbe& colour);
    void SetSecondColor(const cHKFarbe& colour);
    void FreeColors();

    // Created empty, with unique connection types, when missing.
    cAnschlussDef& GetConnection();
    const cAnschlussDef* PeekConnection() const { return m_connection.get(); }
    void SetConnection(const cAnschlussDef& connection) { GetConnection() = connection; }
    void FreeConnection() { m_connection.reset(); }

    // The chosen executions, created empty when missing.
    cHKProgExecutionList& GetExecutions();
    const cHKProgExecutionList* PeekExecutions() const { return m_executions.get(); }
    void SetExecutions(const cHKProgExecutionList& executions) { GetExecutions() = executions; }
    void FreeExecutions() { m_executions.reset(); }

private:
    double m_roomHeat = 20.0;
    double m_roomCool = 26.0;
    int m_flags = 0;
    std::unique_ptr<cHKFarbe> m_mainColor;
    std::unique_ptr<cHKFarbe> m_secondColor;
    std::unique_ptr<cHKDataRecord> m_heating;
    std::unique_ptr<cHKDataRecord> m_cooling;
    std::unique_ptr<cAnschlussDef> m_connection;
    std::unique_ptr<cHKProgExecutionList> m_executions;
};

class cHKProgDSPData {
public:
    cHKProgDSPData() = default;
    // Deep copies.
    cHKProgDSPData(const cHKProgDSPData& other);
    cHKProgDSPData& operator=(const cHKProgDSPData& other);
    virtual ~cHKProgDSPData() = default;
    std::unique_ptr<cHKProgDSPData> Clone() const { return std::make_unique<cHKProgDSPData>(*this); }

    double GetRoomTemperatureHeat() const { return m_roomHeat; }
    void SetRoomTemperatureHeat(double value) { m_roomHeat = value; }
    double GetRoomTemperatureCool() const { return m_roomCool; }
    void SetRoomTemperatureCool(double value) { m_roomCool = value; }

    bool HasColor() const { return bool(m_color); }
    // Created as the default colour when missing.
    cHKFarbe& GetColor();
    const cHKFarbe* PeekColor() const { return m_color.get(); }
    // Copies the colour when it differs; the caller keeps its argument.
    void SetColor(const cHKFarbe& colour);

    bool HasHeatingData() const { return bool(m_heating); }
    bool HasCoolingData() const { return bool(m_cooling); }
    // Created zero-filled when missing.
    cHKDataRecord& GetHeatingData();
    cHKDataRecord& GetCoolingData();
    void SetHeatingData(const cHKDataRecord& record) { GetHeatingData() = record; }
    void SetCoolingData(const cHKDataRecord& record) { GetCoolingData() = record; }

private:
    double m_roomHeat = 20.0;
    double m_roomCool = 26.0;
    std::unique_ptr<cHKFarbe> m_color;
    std::unique_ptr<cHKDataRecord> m_heating;
    std::unique_ptr<cHKDataRecord> m_cooling;
};
