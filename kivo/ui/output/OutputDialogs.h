#pragma once
// Puts the dialogs of this folder where the lower layers reach them: the purchase-conditions
// dialog behind cREK::ShowDialog. The program calls it once at start-up.

void InstallOutputDialogs();
