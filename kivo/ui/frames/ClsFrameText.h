#pragma once
// What the parameter frames share about their edits and labels: font colours as the window
// library stores them, numbers as the user types them, and the deviation of an actual value from
// its target as the comparison panes show it.
//
// A value the owner sets raises no change event: selections made by code (lists, tabs, combo
// boxes) block their signals, so the owner is not called back for its own change; check boxes
// still report a change by code (toggled) where a frame relies on it, as the window library's
// OnClick does.

#include <QString>

class QLabel;
class QObject;
class QLineEdit;
class QWidget;

void SetFontColor(QWidget* widget, int bgr);
// The colour of a label's or an edit's text, as a window-library colour.
int FontColor(const QWidget* widget);

// A decimal number with a point, or with a lone decimal comma; false for anything else.
bool ReadFloat(const QString& text, double& value);
// The number of a target edit; -1 for "-" and for any text that is no number.
double TargetValue(const QLineEdit* edit);

// The deviation texts: "± ?" in grey where there is nothing to compare.
void ShowNoDeviation(QLabel* label);
// (1 - target / actual) in percent, rounded; red when the result falls short of the target.
void ShowOutputDeviation(QLabel* label, const QLineEdit* target, const QLineEdit* actual);
// actual - target in whole millimetres; red beyond the search's tolerances, which are percentages
// of the target. With `metres` a difference above 9999 mm shows in metres, else as "????mm".
void ShowDimensionDeviation(QLabel* label, const QLineEdit* target, const QLineEdit* actual, int tolBelow, int tolAbove,
                            bool metres);

#include <functional>

// A frame's callback to its owner: the owner's handler, bound to the owner, with the sender of
// the event. Empty until the owner installs one.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Runs `handler` (through the exception guard) whenever the widget gains (`enter`) or loses the
// focus to another control of its window; switching to another window is no exit.
void OnFocusChange(QWidget* widget, bool enter, std::function<void()> handler);

// Holds back a widget's repaints until the scope ends, also when it is left by an exception, so a
// list being filled repaints once.
class cRepaintLock {
public:
    explicit cRepaintLock(QWidget* widget);
    ~cRepaintLock();
    cRepaintLock(const cRepaintLock&) = delete;
    cRepaintLock& operator=(const cRepaintLock&) = delete;

private:
    QWidget* m_widget;
    bool m_wasEnabled;
};
