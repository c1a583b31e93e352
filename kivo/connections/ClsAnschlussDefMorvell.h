#pragma once
// The maker's four-digit connection code. A 0 in the tens place stands for the position of the
// venting connection, a 0 in the units place for that of the draining connection; the printed
// code names the full arrangement with both filled from the definition's own connections.

#include <QString>

class cAnschluss;
class cAnschlussDef;

// The definition's code text with its open tens and units filled from its first venting and
// draining connection; any other text (not four characters, not a number from 1000) unchanged.
QString CompleteAnschlussCode(const cAnschlussDef& definition);

// The digit of the connection's position group: 3 bottom left, 4 bottom middle, 5 bottom right,
// 6 right lower, 7 right upper, 8 top right, 0 top middle, 9 top left, 1 left upper, 2 left lower;
// 0 for a position of 0 or below.
int AnschlussPosDigit(const cAnschluss& connection);
