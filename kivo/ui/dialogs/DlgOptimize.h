#pragma once
// Recalculates and re-selects every radiator position of a project under changed conditions on a
// working copy, and takes the chosen results over into the project.
#include "kivo/common/ui/DlgUrForm.h"

class cHKSearchRanges;
class cKIVOProject;

class TFrmOptimize : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmOptimize(QWidget* owner = nullptr);
    // True exactly when results were taken over into the project.
    static bool Execute(QWidget* owner, cKIVOProject* project, cHKSearchRanges* ranges, cHTMLHelp* help);
};
