#pragma once
// What the main window's small dialogs share: the command button on its grey panel, as the
// program look expects it (a flat speed button alone on a small panel), and the modal result the
// window library calls "Yes".
#include <QString>

class QAction;
class QWidget;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

constexpr int ModalResultYes = 6;

// A panel of `width` x `height` at (x, y) holding one flat speed button that runs `action`.
vcl::Panel* CommandButton(QWidget* parent, const QString& panelName, const QString& buttonName, QAction* action, int x, int y,
                          int width, int height, vcl::SpeedButton*& button);
// A white panel along the bottom of a dialog, `height` high.
vcl::Panel* BottomPanel(QWidget* form, const QString& name, int height);
// An action of the form with its caption.
QAction* FormAction(QWidget* form, const char* name, const QString& caption);
