#pragma once
// A custom article that counts how often it is priced: for tests of how many prices a walk, a
// paint or a sort takes.

#include "kivo/project/ClsHKProgProjectElement.h"

namespace projecttest {

class cCountedCustom : public cHKProgPrjEleCustom {
public:
    explicit cCountedCustom(int& count) : m_count(count) {}
    double GetPrice() override
    {
        ++m_count;
        return cHKProgPrjEleCustom::GetPrice();
    }

private:
    int& m_count;
};

} // namespace projecttest
