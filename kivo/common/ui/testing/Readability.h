#pragma once
// What a user sees of a window, judged on its pixels and its font metrics: the contrast of a
// command button's label in each state, and the texts that do not fit where they are shown.

#include <QString>
#include <QStringList>

class QWidget;
namespace vcl {
class SpeedButton;
}

namespace uitest {

// The contrast ratio (1 to 21) of a button's label against what lies behind it, on grabbed
// pixels: the window is grabbed with the label and without it, and the glyph pixel farthest from
// its background counts. 0 when the label draws nothing.
double LabelContrast(vcl::SpeedButton* button);

// The lowest contrast of the label at rest, under the mouse and pressed (the mouse is released
// beside the button, so nothing is clicked); a disabled button only at rest.
struct ButtonContrast {
    double normal = 0, hover = 0, pressed = 0;
    double Lowest(bool enabled) const;
};
ButtonContrast MeasureButton(vcl::SpeedButton* button);

// Every visible command button below `root` whose label falls under 4.5:1 in some state, as
// "name: state ratio" lines.
QStringList UnreadableButtons(QWidget* root);

// Every visible button below `root` that draws nothing of its own at rest, neither a face nor an
// edge, and reads as a label (a command button alone on its panel has the panel as its face).
QStringList FlatButtons(QWidget* root);

// Every visible text below `root` that does not fit its place (labels, buttons, check boxes,
// group box titles, tab captions, column and row headers), as "name: text" lines. Lists and grids
// are judged by the texts they paint: a text cut by its cell or by the edge of the view, or
// shortened with an ellipsis (unless its cell gives the whole text as its tool tip).
QStringList ElidedTexts(QWidget* root);

// Every caption below `root` (label, button, check box, group box title) that runs into a
// neighbour or past the edge of what holds it, as lines naming both.
QStringList OverlappingTexts(QWidget* root);

} // namespace uitest
