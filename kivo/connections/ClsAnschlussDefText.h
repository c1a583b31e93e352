#pragma once
// A connection definition as one line of text, the form in which a user's preferred definition
// per product group is kept in the per-user settings (section "defaultaccession", key = the
// product-group number). Version 1:
//
//   1;<code text>;;;;;;<count>;<position>,<type>,<dimension>;...
//
// The surcharge is not part of the text. Fields are neither quoted nor escaped.

#include <QString>

class cAnschlussDef;

QString AnschlussDefToText(const cAnschlussDef& definition);

// Reads a text into `target` (a new unique-types definition assigned at the end, so a failure
// leaves `target` as it was). False, and nothing changed, when the text is not of version 1. A
// connection entry with a missing or non-numeric part raises platform::db::EConvertError; a count
// that is no number reads as 0; text after the counted entries is ignored.
bool AnschlussDefFromText(const QString& text, cAnschlussDef& target);

// The stored text of a product group, empty when none.
QString ReadDefaultAccession(int produkteGruppeNr);
// Raises EIniFileException when the settings file cannot be saved; the file stays as it was.
void WriteDefaultAccession(int produkteGruppeNr, const QString& text);
