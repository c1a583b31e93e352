#pragma once
// The targets of a search: an output for heating and one for cooling (W), a length and a height
// (mm; the width for ceiling panels) and a price value. Each criterion is on when its value is
// above 0; -1 is the usual value of one that is off, and a value that is not a number counts as
// off. The values stay as passed. The same object carries the actual values of a result to the
// comparison frames.

class cHKCompInfo {
public:
    cHKCompInfo(double qSollHeat, double qSollCool, double lenSoll, double heightSoll, double price);
    cHKCompInfo(const cHKCompInfo&) = default;
    cHKCompInfo& operator=(const cHKCompInfo&) = default;
    virtual ~cHKCompInfo() = default;

    // Replaces the values and works the criteria out again.
    void set(double qSollHeat, double qSollCool, double lenSoll, double heightSoll, double price);

    bool IsPriceChecked() const { return m_priceChecked; }
    bool IsQChecked() const { return m_qChecked; }
    bool IsLenChecked() const { return m_lenChecked; }
    bool IsHeightChecked() const { return m_heightChecked; }
    // Any criterion on.
    bool HasComparison() const { return m_priceChecked || m_qChecked || m_lenChecked || m_heightChecked; }

    double GetQSollHeat() const { return m_qSollHeat; }
    double GetQSollCool() const { return m_qSollCool; }
    double GetLenSoll() const { return m_lenSoll; }
    double GetHeightSoll() const { return m_heightSoll; }

private:
    bool m_priceChecked = false;
    bool m_qChecked = false;
    bool m_lenChecked = false;
    bool m_heightChecked = false;
    double m_price = -1;
    double m_qSollHeat = -1;
    double m_qSollCool = -1;
    double m_lenSoll = -1;
    double m_heightSoll = -1;
};
