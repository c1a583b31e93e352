/*
 * Implements small Qt widgets with the behaviour the forms expect. Colours live in each widget's
 * palette, so a panel's font colour also reaches child buttons that set none of their own. A speed
 * button follows its action: each change of the action rebuilds the keyboard accelerator, and
 * painting asks the parent panel whether the button stands alone on a dark ground. The radio group
 * uses list positions as button ids, which makes the checked id the item index. A separate event
 * filter keeps the chosen entry of a list view.
 */
#include "platform/widgets/VclWidgets.h"

#include "platform/widgets/KeepOneChosen.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QButtonGroup>
#include <QEnterEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vcl {

namespace {

// Swallows what would take the chosen entry away: a Ctrl click on it, Ctrl+Space on it.
class KeepChoiceFilter : public QObject {
public:
    // The view is the filter's parent and deletes it, so the plain pointer to the view needs no
    // clean-up.
    explicit KeepChoiceFilter(QAbstractItemView* view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto chosen = [this](const QModelIndex& index) {
            // A click below the last entry gives an invalid index and passes through to the view.
            return index.isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Returning true ends the event here, so the view does not get to toggle the entry.
            if (watched == m_view->viewport() && (mouse->modifiers() & Qt::ControlModifier)
                && chosen(m_view->indexAt(mouse->position().toPoint())))
                return true;
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == m_view && key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)
                && chosen(m_view->currentIndex()))
                return true;
            break;
        }
        default: break;
        }
        return false;
    }

private:
    QAbstractItemView* m_view;
};

} // namespace

void KeepOneChosen(QAbstractItemView* view)
{
    auto* filter = new KeepChoiceFilter(view);
    // Both are needed: keys arrive at the view itself, mouse events at its viewport.
    view->installEventFilter(filter);
    view->viewport()->installEventFilter(filter);
}

Panel::Panel(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    // Without this a plain frame would let its parent's background show instead of the panel's
    // colour.
    setAutoFillBackground(true);
    // A panel paints its own colour, whatever role the form it lies on paints with.
    setBackgroundRole(QPalette::Window);
}

QColor Panel::Color() const
{
    return palette().color(QPalette::Window);
}

void Panel::SetColor(const QColor& color)
{
    QPalette p = palette();
    // Setting a role without naming a group covers the active, inactive and disabled states alike.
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
    // Buttons draw their caption with ButtonText, so both roles must change together for child
    // buttons to follow.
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
    // Drops the link to the previous action first; otherwise its changes would go on triggering
    // updates here.
    if (m_action)
        disconnect(m_action, &QAction::changed, this, &SpeedButton::UpdateAccelerator);
    m_action = action;
    setDefaultAction(action);
    if (action)
        connect(action, &QAction::changed, this, &SpeedButton::UpdateAccelerator);
    // Run at once, since the new action may not emit a change for a long time. A null action
    // removes the accelerator.
    UpdateAccelerator();
}

void SpeedButton::UpdateAccelerator()
{
    // The caption may change with the language, and with it the accelerator.
    const QKeySequence key = m_action ? QKeySequence::mnemonic(m_action->text()) : QKeySequence();
    if (key.isEmpty()) {
        delete m_accelerator;
        m_accelerator = nullptr;
        return;
    }
    if (!m_accelerator) {
        // A shortcut of a hidden or disabled widget does not fire, so only a button the user can
        // see and press answers its key.
        m_accelerator = new QShortcut(this);
        // The button has no keyboard focus, so the shortcut must listen for the whole window.
        m_accelerator->setContext(Qt::WindowShortcut);
        connect(m_accelerator, &QShortcut::activated, this, [this] {
            if (isVisible() && isEnabled())
                click();
        });
    }
    // Any change of the action leads here, for instance enabling it, so the key is registered anew
    // just when it differs.
    if (m_accelerator->key() != key)
        m_accelerator->setKey(key);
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
    // The base class goes first, so that the button's own hover state is up to date when listeners
    // run.
    QToolButton::enterEvent(event);
    emit MouseEnter(this);
}

void SpeedButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    emit MouseLeave(this);
}

void SpeedButton::paintEvent(QPaintEvent* event)
{
    auto* panel = qobject_cast<Panel*>(parentWidget());
    // The style paints the button unless it is the sole child of a panel with a lightness below
    // one half.
    if (!panel || SoleSpeedButton(panel) != this || panel->Color().lightnessF() >= 0.5) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QColor label = FontColor();
    // A quarter of the way to the panel: still well apart from it, but visibly not the label of
    // an enabled button.
    const QColor back = panel->Color();
    // Each channel is three parts label and one part panel: label 255 on panel 55 gives (765 + 55)
    // / 4 = 205.
    const QColor dimmed((label.red() * 3 + back.red()) / 4, (label.green() * 3 + back.green()) / 4,
                        (label.blue() * 3 + back.blue()) / 4);
    const QColor text = isEnabled() ? label : dimmed;
    if (!autoRaise()) {
        painter.setPen(dimmed);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
        // reduced to keep it inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QRect area = rect().adjusted(2, 0, -2, 0);
    // The caption moves by one pixel while pressed, the sole sign of the press in this drawing.
    if (isDown())
        area.translate(1, 1);
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
}

SpeedButton* SoleSpeedButton(QWidget* widget)
{
    auto* panel = qobject_cast<Panel*>(widget);
    // Asks for isHidden, not for visibility: a panel in a window that is not shown yet still
    // counts unless it was hidden itself.
    if (!panel || panel->isHidden())
        return nullptr;
    // Hidden child widgets count too, so a second, invisible child is enough to give null.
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
    // Typed digits are reported once the entry is finished: typing 25 gives one change to 25, not
    // first one to 2.
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, &UpDownEdit::Changed);
}

RadioGroup::RadioGroup(QWidget* parent, const QString& name)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    setObjectName(name);
    m_group->setExclusive(true);
    // idClicked follows clicks but not setChecked, so SetItemIndex does not emit Clicked.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

void RadioGroup::SetItems(const QStringList& items)
{
    // buttons() returns a list of its own, so removing and deleting during the loop does not
    // disturb it.
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The id is the position in the list; ItemIndex and SetItemIndex depend on that.
        m_group->addButton(b, i);
        m_layout->addWidget(b);
    }
}

int RadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted for
        // that moment. An index outside the list, such as -1, ends up here.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

} // namespace vcl
