#pragma once
// What the program installs before its main window starts: the message boxes of the GUI, the
// catalogue's loaders, the dialogs the lower layers open through their hooks and the save dialog
// of the project.
void InstallProgramServices();
// Files and web addresses open through xdg-open, whose failure is shown (text 1132). Tests that
// record the addresses instead install handlers of their own.
void InstallDesktopOpener();
