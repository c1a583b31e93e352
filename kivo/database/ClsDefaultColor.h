#pragma once
// The default colour of a model: the colour of the product group's default colour text among the
// colours of the model's first body-colour execution (execution type 1), or the only colour of
// that execution group. The main window applies it to a newly built radiator or ceiling-panel
// record.

#include <QString>

#include <memory>

class cHKFarbe;
class cHKFarbListe;

// A new colour owned by the caller, or null: when the model has no execution of type 1, its
// product group is not in the catalogue (or the product groups are not loaded), or the colours
// offer neither the default colour nor a single colour.
std::unique_ptr<cHKFarbe> GetDefaultColor(int herstellerNr, int produkteGruppeNr, int modellNr);
// The choice GetDefaultColor makes among an execution group's colours: the colour whose code (or
// else name) is the product group's default colour text, else the only colour, else null.
std::unique_ptr<cHKFarbe> ChooseDefaultColor(const cHKFarbListe& colours, const QString& produkteGruppeFarbe);
