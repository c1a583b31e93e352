#pragma once
// Puts the dialogs of this folder where the lower layers reach them: the purchase-conditions
// dialog behind cREK::ShowDialog, the conditions dialog behind the record dialogs' conditions
// button and the article list's double click, and the print forms and dialogs the print dialog offers. The program calls it once at
// start-up.

struct cPrintDialogServices;

void InstallOutputDialogs();
// The print forms the program has, by form key.
void InstallPrintForms(cPrintDialogServices& services);
