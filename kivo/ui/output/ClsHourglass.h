#pragma once
// The hourglass cursor for as long as the scope lasts, also when it is left by an error.

#include <QGuiApplication>

class cHourglass {
public:
    cHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~cHourglass() { QGuiApplication::restoreOverrideCursor(); }
    cHourglass(const cHourglass&) = delete;
    cHourglass& operator=(const cHourglass&) = delete;
};
