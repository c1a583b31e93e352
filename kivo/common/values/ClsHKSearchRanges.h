#pragma once
// The tolerances of the radiator search, in percent, read once from the per-user settings
// (section "user") when built. The options object hands one out and owns it.

class cHKSearchRanges {
public:
    cHKSearchRanges();
    virtual ~cHKSearchRanges() = default;

    // How far length and height may fall short of / exceed their targets.
    int GetMaxDivNeg() const { return m_maxDivNeg; }
    int GetMaxDivPos() const { return m_maxDivPos; }
    // Read and held; the search does not use them.
    int GetMaxDivHeightNeg() const { return m_maxDivHeightNeg; }
    int GetMaxDivHeightPos() const { return m_maxDivHeightPos; }
    // How far the output may fall short of / exceed the target output.
    int GetMaxQUnderrun() const { return m_maxQUnderrun; }
    int GetMaxQOverrun() const { return m_maxQOverrun; }

private:
    int m_maxDivNeg;
    int m_maxDivPos;
    int m_maxDivHeightNeg;
    int m_maxDivHeightPos;
    int m_maxQUnderrun;
    int m_maxQOverrun;
};
