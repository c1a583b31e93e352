#pragma once
// Inside the product-data cache: ends a progress display when a load step is over, also when the
// load failed (the load's error is the one that matters then, so the display's is dropped).

#include "kivo/common/ClsProgress.h"

class cEndDisplay {
public:
    explicit cEndDisplay(cUrProgressHndl* display) : m_display(display) {}
    ~cEndDisplay()
    {
        if (m_display) {
            try {
                m_display->End();
            } catch (...) {
            }
        }
    }
    cEndDisplay(const cEndDisplay&) = delete;
    cEndDisplay& operator=(const cEndDisplay&) = delete;

private:
    cUrProgressHndl* m_display;
};
