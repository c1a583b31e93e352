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
// program's main window, whose process the updater ends before it replaces files; without one the
// main window the program made known (UpdateCheckMainWindow) is passed.
void CheckForUpdate(bool showErrors, bool report, quintptr mainWindow = 0);

// The program's main window as the checks know it: the last handle given to CheckForUpdate or
// CheckForUpdateAtStart; 0 before.
quintptr UpdateCheckMainWindow();

// True when today is later than the date of the last check plus `days`.
bool IsUpdateCheckDue(int days);

// The check at the start of the program: silent, and only when an update server is set, the user
// setting "noupdatecheck" is not set and the last check is more than 10 days old. True when it ran. The main window is made
// known to every later check, whether this one runs or not.
bool CheckForUpdateAtStart(quintptr mainWindow = 0);

// An update the updater could not finish (it was ended half way) is finished or rolled back by the
// updater before the program reads any of its files; the call waits for it. False when there was
// nothing to finish or the updater could not be run.
bool FinishPendingUpdate();
