#pragma once
// The texts of the electric-control grid that come from the catalogue and the language file: the
// wattage read from an article's row, and a column header split into its word and its unit in
// square brackets. QtCore only, so that both can be fuzzed alone.

#include <QString>
#include <QStringList>

// A whole number, or 0 for any other text (the window library's conversion with a default).
int WholeNumberOr0(const QString& text);

// The wattage of a row: with a value column (a grid of three or more columns) its entry 1 as a
// whole number; else, or when that is 0, the number directly before a word "watt…" or "w" in the
// name (entry 0); else the last multiple of 5 in the name; 0 when there is none.
int ControlRowWattage(const QStringList& entries, bool valueColumn);

// A header holding "[" on two lines: the text before its first blank, and from that blank up to
// and including the first "]" after it (the rest when there is none). False, and the lines left
// alone, for a text without "[".
bool SplitBracketHeader(const QString& text, QString& line1, QString& line2);
