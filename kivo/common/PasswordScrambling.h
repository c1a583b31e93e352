#pragma once
// The mail and proxy passwords in the settings files are stored scrambled, not as typed: a
// random shift k (1 to 8) of every character, a prefix that names k ("b" to "i") followed by k
// random letters, and random "%XXXXXXXX" escapes of single bytes (always for a byte outside the
// allowed characters, 0 among them). It has no key: a disguise
// against reading over a shoulder, nothing more; the per-user settings file that holds it is
// readable by its owner only. DecryptPassword also takes values stored without scrambling, as long
// as they do not start with one of the letters "a" to "i".
//
// The scheme works on bytes: a character is taken as its Windows-1252 byte and given back from that
// byte, so every character of the code page comes back unchanged; one outside it becomes "?".

#include <QString>

QString EncryptPassword(const QString& password);
QString DecryptPassword(const QString& stored);

// Every character code plus `amount`, kept in 0 to 255; a code that becomes 0 shows the error
// message "Fehler beim ver-/entschlüsseln des Passworts" and gives the empty text.
QString ShiftPasswordChars(const QString& text, int amount);
// The letter "a" + k, then k random letters from "a" to "y".
QString MakePasswordPrefix(int k);
// Each character as itself (when it is one of the allowed characters and the dice say so) or as
// "%" and the eight hexadecimal digits of its low byte taken as a signed number.
QString EscapePasswordText(const QString& text);
QString UnescapePasswordText(const QString& text);
// Seeds the generator with the current time in seconds: two scramblings within one second draw
// the same numbers.
void SeedPasswordRandom();
// A number from 0 to n - 1; 0 for n = 0.
int PasswordRandom(int n);
