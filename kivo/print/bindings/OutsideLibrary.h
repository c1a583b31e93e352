#pragma once
// What the bindings of the maker's outside libraries share: where a library is found, the access
// text it expects, the beep when it is missing, and opening a document the library hands over.

#include <QByteArray>
#include <QString>

#include <functional>

// The library of `windowsName` in the program folder. When no such file lies there, the default
// beep sounds and the path of `fallbackName` in the program folder is taken. A library is never
// looked for on the system's library path, so one planted elsewhere cannot load in its place.
QString OutsideLibraryPath(const QString& windowsName, const QString& fallbackName);

// The access text of a library: the program settings file, section "libraries", as 8-bit text.
QByteArray OutsideLibraryAccess(const QString& key);

// What a beep is; the window program installs the desktop's beep, tests count. Null restores the
// default (BEL on standard error).
void SetOutsideLibraryBeep(std::function<void()> beep);

// Opens a path or address in the desktop's program for it (xdg-open), started with an argument
// vector, never through a shell. A text that would read as an option is refused. True when the
// opener was started.
bool OpenWithDesktop(const QString& pathOrAddress);
