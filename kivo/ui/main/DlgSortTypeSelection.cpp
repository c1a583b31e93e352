/*
 * A small fixed-size modal dialog asks for the sort order of the article list and hands back the
 * choice as a number. The constructor builds a radio group and two buttons and ties each button's
 * action to a handler, which ends the modal loop by accepting or rejecting. The static entry point
 * runs the whole cycle on a local form and turns the outcome into an item index or -1.
 */
#include "kivo/ui/main/DlgSortTypeSelection.h"

#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/main/DlgCommon.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>

TFrmSortTypeSelection::TFrmSortTypeSelection(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmSortTypeSelection"));
    setWindowTitle(QStringLiteral("Artikelliste sortieren"));
    setWindowFlag(Qt::Tool);
    setFixedSize(260, 190);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    RGSortType = new vcl::RadioGroup(this, QStringLiteral("RGSortType"));
    RGSortType->setTitle(QStringLiteral("Liste sortieren nach..."));
    // The position of a text here is the number the caller receives, so reordering or inserting
    // items changes the meaning of the answer.
    RGSortType->SetItems({QStringLiteral("Modell"), QStringLiteral("Raumbezeichnung"), QStringLiteral("Heizkörper, dann Zubehör"),
                          QStringLiteral("Produktegruppe")});
    // Preselecting the first item means that Ok without a click answers 0.
    RGSortType->SetItemIndex(0);
    RGSortType->setGeometry(8, 8, 244, 135);

    PanelBottom = BottomPanel(this, QStringLiteral("PanelBottom"), 41);
    ActionOk = FormAction(this, "ActionOk", QStringLiteral("&Ok"));
    ActionCancel = FormAction(this, "ActionCancel", QStringLiteral("&Abbruch"));
    PanelButOk = CommandButton(PanelBottom, QStringLiteral("PanelButOk"), QStringLiteral("ButOk"), ActionOk, 20, 9, 100, 23,
                               ButOk);
    PanelButCancel = CommandButton(PanelBottom, QStringLiteral("PanelButCancel"), QStringLiteral("ButCancel"), ActionCancel, 140,
                                   9, 100, 23, ButCancel);
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmSortTypeSelection::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmSortTypeSelection::ActionCancelExecute));
}

void TFrmSortTypeSelection::ActionOkExecute()
{
    accept();
}

void TFrmSortTypeSelection::ActionCancelExecute()
{
    reject();
}

int TFrmSortTypeSelection::Execute(QWidget* owner, cHTMLHelp* help)
{
    TFrmSortTypeSelection form(owner);
    form.setHTMLHelp(help);
    if (form.exec() != QDialog::Accepted)
        return -1;
    // The form is still alive after its modal loop, so its radio group can be read here.
    return form.RGSortType->ItemIndex();
}
