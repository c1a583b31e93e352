#pragma once
// The forms of this folder, and every form of the program: this folder stands above all the
// others that have forms, so it gathers theirs too.

class cFormRegistry;

void RegisterMainForms(cFormRegistry& registry);
// The main window first, then the forms of this folder and of every folder below.
void RegisterEveryForm(cFormRegistry& registry);
