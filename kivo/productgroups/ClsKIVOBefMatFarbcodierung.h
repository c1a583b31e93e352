#pragma once
// The colour coding of a mounting-material article (a six-digit RGB text or a material code) as
// the colour's name in the dialog language, from the section "colors" of the language file.

#include <QString>

// The name of the colour the coding stands for; the empty text for a coding outside the known
// ones (compared exactly, letter case and blanks included). A name missing from the language
// file is reported by the translator, which answers the key.
QString BefMatFarbeToRGB(const QString& farbCodierung);
