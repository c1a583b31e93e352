#pragma once

class cHKProgRadData;
class cHKProgDSPData;

// Set the record's (main) colour to its model's default colour; true when one was set. A radiator
// without heating and cooling data is left alone.

bool SetDefaultColorRad(cHKProgRadData& data);
bool SetDefaultColorDSP(cHKProgDSPData& data);
