#pragma once
// Numbers as the record views show and read them.

#include <QString>

// The window library's default text of a floating-point number: up to 15 significant digits, no
// trailing zeros, the user's decimal separator, no grouping ("2.5", "3", "1200").
QString GeneralFloatText(double value);

// A quantity the user typed: a number of 0 or more in the user's notation or with a point; false
// for anything else, `quantity` then unchanged.
bool ReadQuantity(const QString& text, double& quantity);
