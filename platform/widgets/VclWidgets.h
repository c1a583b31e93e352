#pragma once
// Small widgets that carry the window-library conventions the forms rely on: a panel that knows
// its alignment and colours, the flat speed button that sits alone on such a panel, and the edit
// with an up-down control. Everything else maps to plain Qt widgets.

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QSpinBox>
#include <QToolButton>

class QAction;
class QButtonGroup;
class QShortcut;
class QVBoxLayout;

namespace vcl {

enum class Align { None, Top, Bottom, Left, Right, Client };

// A panel: its alignment is a property the program look reads (a bottom panel turns white); the
// forms' layouts place it accordingly.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr, const QString& name = QString());

    Align GetAlign() const { return m_align; }
    void SetAlign(Align align) { m_align = align; }

    QColor Color() const;
    void SetColor(const QColor& color);
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

private:
    Align m_align = Align::None;
};

// A speed button: Flat is the tool button's auto-raise; a button linked to an action shows and
// runs that action. Mouse enter and leave are reported as signals (the hover effect). It never
// takes the focus, but the accelerator of its action's caption ("&Ok": Alt+O) presses it while its
// window is active, the only way to reach it from the keyboard.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr, const QString& name = QString());

    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    void SetAction(QAction* action);
    QAction* Action() const { return m_action; }

    QColor FontColor() const;
    void SetFontColor(const QColor& color);

signals:
    void MouseEnter(QWidget* self);
    void MouseLeave(QWidget* self);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Alone on a dark panel the button is its label: the panel's colour shows through in every
    // state (the style's light bevels of hover, press and the raised look would hide a light
    // label), a disabled label is dimmed only as far as it stays readable, and a raised button
    // gets a thin frame.
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateAccelerator();

    QAction* m_action = nullptr;
    QShortcut* m_accelerator = nullptr;
};

// The panel of a command button when `widget` is a visible panel whose only child widget is a
// speed button: that button, else null.
SpeedButton* SoleSpeedButton(QWidget* widget);

// The base of every frame: the program look and the translator treat frames apart (own section,
// own look), so they must be recognisable as such.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr, const QString& name = QString()) : QWidget(parent) { setObjectName(name); }
};

// An edit with an up-down control. The position is clamped to [Min, Max] and stepping by
// Increment stops at the ends (no wrap-around). Changed fires whenever the position changes, by
// the user or by code, as the window library's OnChange does.
class UpDownEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit UpDownEdit(QWidget* parent = nullptr, const QString& name = QString());

    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
    void SetRange(int min, int max) { setRange(min, max); }
    void SetIncrement(int increment) { setSingleStep(increment); }

signals:
    void Changed(int position);
};

// A radio group: a group box whose radio buttons come from a list of entries, one choice by index
// (-1 for none). Replacing the entries keeps nothing checked unless the index is set again.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr, const QString& name = QString());

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void Clicked(int index);

private:
    QStringList m_items;
    QButtonGroup* m_group;
    QVBoxLayout* m_layout;
};

} // namespace vcl
