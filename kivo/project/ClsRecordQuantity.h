#pragma once
// The quantity of a record as every form shows and prints it, and whether the record counts
// pieces. Whatever a list shows or a form prints is the quantity the price is multiplied by.

#include <QString>

class cHKProgProjectElement;

// The quantity in its shortest decimal form with the user's decimal separator (2 or 2.5).
QString QuantityText(double quantity);

// Radiators, ceiling panels and catalogue articles sold per piece count whole pieces; articles
// priced per metre, articles the catalogue does not know and custom articles take any quantity.
bool CountedInPieces(cHKProgProjectElement& record);

// True when the quantity suits the record: a whole number for a record counted in pieces.
bool QuantityFits(cHKProgProjectElement& record, double quantity);
