#pragma once
// Produces the text a selection list or result column shows for a model in place of the model's
// own text.

#include <QString>

class cModell;

class cTextEdit {
public:
    virtual ~cTextEdit() = default;
    virtual QString GetText(const cModell& model) const = 0;
};
