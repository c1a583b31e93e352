#pragma once
// Design temperatures: flow, return and room temperature in degrees Celsius, with a heating and a
// cooling flag. Stored as whole degrees under "TemperaturVL", "TemperaturRL" and "TemperaturRoom",
// each followed by a suffix ("_H" heating, "_C" cooling in section "user" of the per-user
// settings).

#include <QString>

class cTempInfo {
public:
    // Heating flag set, cooling flag clear.
    cTempInfo(double flow, double ret, double room);
    cTempInfo(const cTempInfo&) = default;
    cTempInfo& operator=(const cTempInfo&) = default;
    virtual ~cTempInfo() = default;

    void SetCooling(bool cooling) { m_cooling = cooling; }
    bool IsHeating() const { return m_heating; }
    bool IsCooling() const { return m_cooling; }

    double GetTemperaturVL() const { return m_flow; }
    double GetTemperaturRL() const { return m_return; }
    double GetTemperaturRoom() const { return m_room; }

    // Reads the three keys from the per-user settings; defaults are cut to whole degrees first.
    // The flags stay as they are.
    cTempInfo& Read(const QString& section, const QString& suffix, double flowDefault, double returnDefault, double roomDefault);
    // Writes the three temperatures cut to whole degrees toward zero.
    void Write(const QString& section, const QString& suffix) const;

    // Heating: flow > return > room; cooling: flow < return < room (strict); either flag's
    // condition suffices when both are set.
    bool IsValid() const;
    // The logarithmic mean temperature difference; 0 for a set that is not valid.
    double GetLMTD() const;

private:
    bool m_heating = true;
    bool m_cooling = false;
    double m_flow;
    double m_return;
    double m_room;
};
