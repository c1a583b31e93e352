/*
 * Builds the shared parts of the small dialogs. Panels, buttons and actions all get a Qt parent,
 * which deletes them, so callers keep plain pointers. An action has to exist before the button
 * that runs it.
 */
#include "kivo/ui/main/DlgCommon.h"

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>

vcl::Panel* CommandButton(QWidget* parent, const QString& panelName, const QString& buttonName, QAction* action, int x, int y,
                          int width, int height, vcl::SpeedButton*& button)
{
    auto* panel = new vcl::Panel(parent, panelName);
    panel->SetColor(cHKProgDesigner::ButtonPanelColor());
    panel->SetFontColor(Qt::white);
    panel->setGeometry(x, y, width, height);
    button = new vcl::SpeedButton(panel, buttonName);
    button->setGeometry(0, 0, width, height);
    button->SetFlat(true);
    button->SetFontColor(Qt::white);
    button->SetAction(action);
    return panel;
}

vcl::Panel* BottomPanel(QWidget* form, const QString& name, int height)
{
    auto* panel = new vcl::Panel(form, name);
    panel->SetAlign(vcl::Align::Bottom);
    panel->SetColor(Qt::white);
    // Placed from the form's present height, so the form needs its final size first: 264 - 41 puts
    // the panel at y = 223.
    panel->setGeometry(0, form->height() - height, form->width(), height);
    return panel;
}

QAction* FormAction(QWidget* form, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, form);
    action->setObjectName(QLatin1String(name));
    // Being the parent is not enough: only an action added to a widget reacts to its shortcut
    // there.
    form->addAction(action);
    return action;
}
