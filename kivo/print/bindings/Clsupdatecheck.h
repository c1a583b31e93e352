#pragma once
// The main program's update check: loads the update library from the program folder, asks it for
// an automatic update of the program key "kivo" and lets it run the update in its own window.
// Every call loads, initialises, releases and unloads the library anew; only the date of the last
// check ("user"/"lastupdatecheck" of the per-user settings) stays between calls, and it is written
// only once the library accepted the program, so a check that could not run is tried again at the
// next start.

#include <QtGlobal>

// Runs one update check. `showErrors` shows the failures of the library and the server, `report`
// also tells when the library is missing or no update exists. `mainWindow` is the handle of the
// program's main window, whose process the updater ends before it replaces files.
void CheckForUpdate(bool showErrors, bool report, quintptr mainWindow = 0);

// True when today is later than the date of the last check plus `days`.
bool IsUpdateCheckDue(int days);

// The check at the start of the program: silent, and only when the user setting "noupdatecheck" is
// not set and the last check is more than 10 days old. True when it ran.
bool CheckForUpdateAtStart(quintptr mainWindow = 0);
