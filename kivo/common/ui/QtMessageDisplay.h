#pragma once
// The message display of the GUI: modal message boxes by kind. Installed by the programs at
// start-up (SetMessageDisplay); core code keeps talking to the message handler only.

#include "kivo/common/ClsKIVOErrorHandler.h"

class cQtMessageDisplay : public iMessageDisplay {
public:
    void Show(Kind kind, const QString& text, const QString& caption) override;
    Answer Ask(const QString& text, bool withCancel) override;

    // The title of a kind in the dialog language (the language file's, section "global").
    static QString StandardTitle(Kind kind);
    static QString QuestionTitle();
};
