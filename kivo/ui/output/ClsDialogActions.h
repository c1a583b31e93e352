#pragma once
// The actions of the output dialogs and their flat buttons on a bottom panel, as every dialog of
// the program shows them, and the end of a dialog that undoes its changes unless confirmed.

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class QAction;
class QWidget;
class cConditionsSnapshot;

namespace vcl {
class Panel;
}

QAction* AddDialogAction(QWidget* form, const QString& name, const QString& text);
// One flat button per (button name, action), in that order.
vcl::Panel* MakeButtonPanel(QWidget* form, std::initializer_list<std::pair<QString, QAction*>> buttons);
// Puts the project back unless the dialog ends with OK; the snapshot is used up either way. A
// failure to put a file back is shown, and the dialog still closes.
void EndConditionsDialog(std::unique_ptr<cConditionsSnapshot>& snapshot, int result);
// A memo takes Enter as a new line: while it has the focus, the program look lets go of the
// dialog's Enter and Escape keys.
void ReleaseDialogKeysIn(QWidget* memo, QWidget* form);
