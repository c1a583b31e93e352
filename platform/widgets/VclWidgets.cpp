#include "VclWidgets.h"

#include <QAction>
#include <QEnterEvent>

namespace vcl {

Panel::Panel(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
}

QColor Panel::Color() const
{
    return palette().color(QPalette::Window);
}

void Panel::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

QColor Panel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void Panel::SetFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

SpeedButton::SpeedButton(QWidget* parent, const QString& name) : QToolButton(parent)
{
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus); // speed buttons never take the focus
}

void SpeedButton::SetAction(QAction* action)
{
    m_action = action;
    setDefaultAction(action);
}

QColor SpeedButton::FontColor() const
{
    return palette().color(QPalette::ButtonText);
}

void SpeedButton::SetFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void SpeedButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    emit MouseEnter(this);
}

void SpeedButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    emit MouseLeave(this);
}

SpeedButton* SoleSpeedButton(QWidget* widget)
{
    auto* panel = qobject_cast<Panel*>(widget);
    if (!panel || panel->isHidden())
        return nullptr;
    const QList<QWidget*> children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (children.size() != 1)
        return nullptr;
    return qobject_cast<SpeedButton*>(children.front());
}

UpDownEdit::UpDownEdit(QWidget* parent, const QString& name) : QSpinBox(parent)
{
    setObjectName(name);
    setRange(0, 100);
    setWrapping(false);
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, &UpDownEdit::Changed);
}

} // namespace vcl
