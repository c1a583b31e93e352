#pragma once
// The folder into which the update library downloads a program update, and from which the updater
// installs it: "<temporary folder>/vexoweblift/", the first of TEMP, TMP, the system's temporary
// folder and the current folder that exists. Shared by the update library, the updater and the main
// program, which has the updater remove what a killed update left there.

#include <QString>

QString UpdateDownloadFolder();
// True when the download folder holds anything.
bool HasUpdateDownloads();
// Removes what the download folder holds (never following a link) and then the folder itself.
void RemoveUpdateDownloads();
