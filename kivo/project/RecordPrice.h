#pragma once
// The gross unit price of a project record from its data object, in the user's currency: the
// radiator's price parts, executions, colour and connection surcharges and the maker's colour
// factor, rounded by the maker's rounding mode and then multiplied by the exchange rate (never
// rounded after it). A ceiling panel has no price that can be calculated. Surcharges that the
// catalogue marks as not calculable raise eHKProgCalcErrorNoCalcAllowed; nothing is caught here.

class cDiscount;
class cHKProgRadData;
class cHKProgDSPData;
class cHKProgAccData;
class cHKProgCustomData;

// 0.0 without data or without a calculated data record. Reading the colour factor gives a
// radiator without main colour its default colour.
double CalcRadPrice(cHKProgRadData* data);
double CalcRadBasePrice(cHKProgRadData& data);
// 0.0 without an executions vector (none is created).
double CalcExecutionsPrice(cHKProgRadData& data);
// The changes the main colour's resp. the connection's surcharge make to `basePrice`; 0.0 when the
// data holds no calculated record or no such part.
double CalcMainColorSurcharge(cHKProgRadData* data, double basePrice);
double CalcConnectionSurcharge(cHKProgRadData* data, double basePrice);
// 1.0 unless a colour with finish flag 1 finds the maker's colour-factor row.
double CalcPentorColorFactor(cHKProgRadData& data);
// By the maker's rounding mode (1 whole units, 2 twentieths, 3 none, anything else whole units);
// `force005` rounds to twentieths whenever the maker is known. An unknown maker gives whole units.
double RoundPrice(int herstellerNr, double price, bool force005);
double CalcAccPrice(const cHKProgAccData* data);
double CalcCustomPrice(const cHKProgCustomData* data);
[[noreturn]] double CalcDSPPrice(const cHKProgDSPData* data);
double ApplyDiscount(const cDiscount& discount, double price);
