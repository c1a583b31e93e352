#pragma once
// The program's settings dialog: the user's address and proxy, program defaults, design
// temperatures, folders, language, currency and user profiles.
#include "kivo/common/ui/DlgUrForm.h"

class cHKProgOptions;

class TFrmOptions : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget* owner = nullptr);
    // True when the user confirmed with OK and every setting was stored.
    static bool Execute(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help);
};
