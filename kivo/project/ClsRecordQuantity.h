#pragma once
// The quantity of a record as every form shows and prints it, and whether the record counts
// pieces. Whatever a list shows or a form prints is the quantity the price is multiplied by.

#include <QString>

#include <limits>

class cHKProgProjectElement;

// The quantity in its shortest decimal form with the user's decimal separator (2 or 2.5).
QString QuantityText(double quantity);

// Radiators, ceiling panels and catalogue articles sold per piece count whole pieces; articles
// priced per metre, articles the catalogue does not know and custom articles take any quantity.
bool CountedInPieces(cHKProgProjectElement& record);

// True when the quantity suits the record: a whole number for a record counted in pieces.
bool QuantityFits(cHKProgProjectElement& record, double quantity);

// The project file reads its numbers in single precision and refuses a larger one: a quantity or
// a price beyond this could be saved, but the file would then never open again.
constexpr double kLargestStoredNumber = std::numeric_limits<float>::max();
// The discount percents whose factor (1 - percent / 100) the project file holds.
constexpr double kSmallestStoredPercent = 100 - 100 * kLargestStoredNumber;
constexpr double kLargestStoredPercent = 100 + 100 * kLargestStoredNumber;

// True for a finite value within what the project file holds (0 up to kLargestStoredNumber for a
// quantity, the same on both sides of 0 for a price).
bool QuantityInFileRange(double quantity);
bool PriceInFileRange(double price);

// The text shown when a value outside that range is typed: "@1" the typed text, "@2" and "@3" the
// smallest and largest value admitted.
QString OutsideFileRangeText(const QString& typed, double smallest, double largest);
