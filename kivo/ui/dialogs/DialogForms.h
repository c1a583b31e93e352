#pragma once
// The record dialogs of this folder, handed to the registry of forms.

class cFormRegistry;

void RegisterDialogForms(cFormRegistry& registry);
