#pragma once
// What the program installs before its main window starts: the message boxes of the GUI, the
// catalogue's loaders, the dialogs the lower layers open through their hooks and the save dialog
// of the project.
void InstallProgramServices();
// Files and web addresses open through xdg-open, whose failure is shown (text 1132). Tests that
// record the addresses instead install handlers of their own.
void InstallDesktopOpener();
// Starts deriving the catalogue's key on a thread of its own, the longest step of the start, so
// that the main window is built meanwhile; the catalogue's first open takes the key (and reports
// whatever keeps it from opening, as without).
void StartCatalogueKeyDerivation();
