#pragma once
// The choice of the order into which the article list is sorted: 0 by caption (model), 1 by room
// designation, 2 radiators before accessories, 3 by product group. The dialog only answers the
// choice; the project sorts.
#include "kivo/common/ui/DlgUrForm.h"

class QAction;
namespace vcl {
class Panel;
class RadioGroup;
class SpeedButton;
} // namespace vcl

class TFrmSortTypeSelection : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmSortTypeSelection(QWidget* owner = nullptr);
    // The chosen sort kind, or -1 when the dialog was not confirmed.
    static int Execute(QWidget* owner, cHTMLHelp* help);

    void ActionOkExecute();
    void ActionCancelExecute();

    vcl::RadioGroup* RGSortType;
    vcl::Panel* PanelBottom;
    vcl::Panel* PanelButOk;
    vcl::SpeedButton* ButOk;
    vcl::Panel* PanelButCancel;
    vcl::SpeedButton* ButCancel;
    QAction* ActionOk;
    QAction* ActionCancel;
};
