#pragma once
// The output dialogs of this folder (project data, discounts, print, offer details, preview,
// mail, purchase conditions), handed to the registry of forms.

class cFormRegistry;

void RegisterOutputForms(cFormRegistry& registry);
