#pragma once
// The library's interface language and its string tables. The library has tables in German,
// French and Italian under the Swiss locale ids 2055, 4108 and 2064; the language of the calling
// thread picks the table (German for any other), as the thread's UI language picks a resource
// string table on Windows. "@" in a text stands for an inserted file name or number.

#include <QString>

// "DialogSprache" numbers: 1 German, 2 French, 3 Italian; any other German.
int DialogLanguageToLcid(int language);
// Sets the thread's language from the number, or from the user setting "Login"/"DialogSprache" of
// the legacy user settings file when no number in 1 to 3 is given; returns the thread's locale id
// before the call. Nothing is set when it is already that language, unless forced.
int SetDialogLanguage(int language, bool force);
// The thread's interface language; false for a locale id of 0 or below.
bool SetThreadLanguage(int lcid);
int GetThreadLanguage();
// Linux has no Windows version; it offers what Windows 6.0 and later offer.
bool IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor);

// The text of a string id in the thread's language; empty for an unknown id.
QString LoadLibraryText(int id);
// The text of a result code (-1 … -201); unknown codes share the text of -1.
QString ResultCodeText(int code);
