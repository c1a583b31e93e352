#pragma once
// The texts a model list shows in place of a model's own text: the code of a purely electric
// model, and the section spacing for the list of distinct spacings of a product group. A filling
// creates its producer and deletes it afterwards; neither holds anything.

#include "kivo/models/ClsTextEdit.h"

class cTextEditPureElektro : public cTextEdit {
public:
    // "CodeOnlyElektro" when it holds more than blanks, else the model text in the dialog language.
    QString GetText(const cModell& model) const override;
};

class cTextEditFillElementabstand : public cTextEdit {
public:
    // The spacing in whole millimetres (halves away from zero) with " mm".
    QString GetText(const cModell& model) const override;
};
