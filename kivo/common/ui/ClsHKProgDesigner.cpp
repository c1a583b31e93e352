/*
 * Gives forms the program's look and then reacts to mouse and keys. DesignForm walks the widget
 * tree, colours the panels, connects the hover signals and notes the OK and Cancel buttons; an
 * event filter on the application later clicks the noted button on Enter or Escape. There is one
 * slot each for OK and Cancel, shared by all forms, and the button noted last holds it. Hover
 * entries lie in two lists: those of designed forms, dropped by RemoveControlsOf or
 * RemoveAllControls, and permanent ones, which stay until Reset.
 */
#include "kivo/common/ui/ClsHKProgDesigner.h"

#include "platform/widgets/VclWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTextEdit>

namespace {

const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// Draws list entries with the program's light-blue selection.
class cListBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so icons, check marks and the focus frame are not drawn. The
    // clip keeps long text inside its own row, and save and restore keep the changes from the rows
    // painted after it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? kSkyBlue : QColor(Qt::white));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->setClipRect(option.rect);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

// Without a list nothing is excluded. Names are compared regardless of case, unlike those of the
// OK and Cancel buttons.
bool Excluded(const QStringList* exclusions, const QObject* o)
{
    return exclusions && exclusions->contains(o->objectName(), Qt::CaseInsensitive);
}

// Return belongs to the widget itself: a multi-line edit inserts a line break (a read-only one
// has no use for it and leaves it to the dialog). Widgets below an item view's viewport are its
// open editors (or index widgets): Return commits, Escape cancels the edit, neither reaches the
// dialog.
bool KeepsKey(const QWidget* w, int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    auto* memo = qobject_cast<const QPlainTextEdit*>(w);
    auto* rich = qobject_cast<const QTextEdit*>(w);
    if (enter && ((memo && !memo->isReadOnly()) || (rich && !rich->isReadOnly())))
        return true;
    // Only Enter and Escape are bound to buttons, so other keys need no further look.
    if (!enter && key != Qt::Key_Escape)
        return false;
    // Climbs from the widget to its window. For a line edit open in a table cell, the step at the
    // viewport finds the view as its parent and the key is kept. The viewport itself is no editor,
    // hence w != p.
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        auto* view = qobject_cast<const QAbstractItemView*>(p->parentWidget());
        if (view && p == view->viewport() && w != p)
            return true;
    }
    return false;
}

} // namespace

cHKProgDesigner::cHKProgDesigner() = default;

void cHKProgDesigner::Reset()
{
    // This drops the form entries and key slots only; the permanent list has to be disconnected
    // separately before it is cleared, or its buttons would go on calling the handlers.
    RemoveAllControls();
    for (HoverEntry& e : m_permanentHover)
        Unhook(e);
    m_permanentHover.clear();
    m_listBoxes.clear();
    m_keyForms.clear();
    m_active = false;
    m_flatButtonsFollowEnabled = false;
    m_boldLabels = false;
    m_markLabels = false;
    m_labelColour = QColor();
}

cHKProgDesigner::~cHKProgDesigner()
{
    // The application object may already be gone when this runs.
    if (qApp)
        qApp->removeEventFilter(this);
}

cHKProgDesigner* cHKProgDesigner::GetInstance()
{
    static cHKProgDesigner* instance = new cHKProgDesigner; // lives until the program ends
    return instance;
}

// Takes effect in later DesignLabel calls; labels designed before keep their look.
void cHKProgDesigner::SetLabelLook(bool bold, bool mark, const QColor& colour)
{
    m_boldLabels = bold;
    m_markLabels = mark;
    m_labelColour = colour;
}

void cHKProgDesigner::DesignForm(QWidget* form, const QStringList* exclusions)
{
    if (!form)
        return;
    DesignControls(form, exclusions, form);
    // The filter is not removed when the set runs empty, it just lets events pass. Installing it
    // again moves it to the front and does not make it run twice.
    if (m_keyForms.isEmpty())
        qApp->installEventFilter(this);
    m_keyForms.insert(form);
    // A form designed again keeps a single connection. Qt can recognise the duplicate only for a
    // member function, not for a lambda.
    connect(form, &QObject::destroyed, this, &cHKProgDesigner::ForgetForm, Qt::UniqueConnection);
}

void cHKProgDesigner::ForgetForm(QObject* form)
{
    // Only the address is used: the form is half destroyed already.
    m_keyForms.remove(static_cast<QWidget*>(form));
}

void cHKProgDesigner::DesignControls(QWidget* container, const QStringList* exclusions, QWidget* owner)
{
    for (QObject* o : container->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // A window of its own among the children (a dialog kept hidden for later, a progress
        // window) gets its look, and binds its OK and Cancel, when it becomes active itself.
        if (!child || child->isWindow() || Excluded(exclusions, child) || qobject_cast<vcl::Frame*>(child))
            continue;
        // Contents come before the panel itself. A child skipped above takes everything below it
        // along, so excluding a container excludes its whole subtree.
        DesignControls(child, exclusions, owner);
        if (auto* panel = qobject_cast<vcl::Panel*>(child))
            ApplyPanelLook(panel, owner);
        // OK and Cancel standing straight in the form's own row answer Enter and Escape too.
        else if (auto* button = qobject_cast<vcl::SpeedButton*>(child); button && !qobject_cast<vcl::Panel*>(container))
            NoteKeyButton(nullptr, button, owner);
    }
}

void cHKProgDesigner::ApplyPanelLook(vcl::Panel* panel, QWidget* owner)
{
    // A hidden panel gets no colours and no hover entry, and a button on it is not bound to a key.
    if (panel->isHidden())
        return;
    if (panel->GetAlign() == vcl::Align::Bottom) {
        panel->SetColor(Qt::white);
        // Command buttons standing straight on the bottom band keep their plain look, but OK and
        // Cancel still answer Enter and Escape.
        for (QObject* o : panel->children())
            if (auto* button = qobject_cast<vcl::SpeedButton*>(o))
                NoteKeyButton(panel, button, owner);
        return;
    }
    // A panel that holds more than a single speed button keeps its colours.
    if (vcl::SpeedButton* button = vcl::SoleSpeedButton(panel)) {
        panel->SetColor(cHKProgDesigner::ButtonPanelColor());
        panel->SetFontColor(Qt::white);
        button->SetFontColor(Qt::white);
        button->SetFlat(true);
        RegisterHoverControl(m_formHover, panel, button, owner);
    }
}

void cHKProgDesigner::RegisterHoverControl(QList<HoverEntry>& list, vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner)
{
    // Entries of forms that were destroyed while designed point to nothing any more.
    list.removeIf([](const HoverEntry& e) { return e.button.isNull() || e.panel.isNull(); });
    // A panel already in the list ends the call, so its signals are not connected twice. The key
    // slots stay as they are too; they are noted here only with a new entry.
    for (const HoverEntry& e : list)
        if (static_cast<QWidget*>(e.button.data()) == panel || e.panel == panel)
            return;
    // The two connections are kept in the entry because Unhook needs them to disconnect later.
    HoverEntry entry{owner, button, panel, {}, {}};
    entry.enter = connect(button, &vcl::SpeedButton::MouseEnter, this, &cHKProgDesigner::OnMouseEnter);
    entry.leave = connect(button, &vcl::SpeedButton::MouseLeave, this, &cHKProgDesigner::OnMouseLeave);
    list.append(entry);
    NoteKeyButton(panel, button, owner);
}

// The names must match exactly. A later button of the same name replaces the earlier one, and the
// entry carries no connections, so it can be overwritten without Unhook.
void cHKProgDesigner::NoteKeyButton(vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner)
{
    if (button->objectName() == QLatin1String("ButOk"))
        m_ok = {owner, button, panel, {}, {}};
    else if (button->objectName() == QLatin1String("ButCancel"))
        m_cancel = {owner, button, panel, {}, {}};
}

void cHKProgDesigner::Unhook(HoverEntry& entry)
{
    QObject::disconnect(entry.enter);
    QObject::disconnect(entry.leave);
}

void cHKProgDesigner::RemoveControlsOf(QWidget* form)
{
    m_keyForms.remove(form);
    // Both slots are emptied whichever form filled them.
    m_ok = {};
    m_cancel = {};
    for (auto it = m_formHover.begin(); it != m_formHover.end();) {
        if (it->owner == form) {
            Unhook(*it);
            // erase already returns the next entry, so the iterator moves on only in the other
            // branch.
            it = m_formHover.erase(it);
        } else {
            ++it;
        }
    }
}

// Permanent entries and the forms noted for key handling stay; Reset clears those as well.
void cHKProgDesigner::RemoveAllControls()
{
    m_ok = {};
    m_cancel = {};
    for (HoverEntry& e : m_formHover)
        Unhook(e);
    m_formHover.clear();
}

void cHKProgDesigner::DesignComponents(QObject* component, QWidget* owner)
{
    for (QObject* o : component->children()) {
        auto* widget = qobject_cast<QWidget*>(o);
        if (!widget || widget->isWindow()) // child windows design themselves, see DesignControls
            continue;
        if (vcl::SpeedButton* button = vcl::SoleSpeedButton(widget)) {
            // The cast relies on SoleSpeedButton returning a button only when the widget is a
            // vcl::Panel.
            auto* panel = static_cast<vcl::Panel*>(widget);
            // A panel that rests in the hover colour is left out: entering would show no change,
            // and leaving would turn it grey for good.
            if (panel->Color() != cHKProgDesigner::HoverPanelColor())
                RegisterHoverControl(m_permanentHover, panel, button, owner);
        }
        DesignComponents(widget, owner);
    }
}

void cHKProgDesigner::DesignMainForm(QWidget* mainForm)
{
    if (!mainForm) {
        // The search takes the first main window among the top-level widgets; if there is none,
        // nothing is designed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow*>(w)) {
                mainForm = w;
                break;
            }
        }
    }
    if (mainForm)
        DesignComponents(mainForm, mainForm);
}

void cHKProgDesigner::RegisterButton(vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner)
{
    RegisterHoverControl(m_permanentHover, panel, button, owner);
}

void cHKProgDesigner::UpdateSpeedButtons(QWidget* container)
{
    if (!m_flatButtonsFollowEnabled || !container)
        return;
    // Looks at direct children only. A button with an action is flat while enabled and raised
    // while disabled; one without an action is left alone.
    for (QObject* o : container->children()) {
        vcl::SpeedButton* button = vcl::SoleSpeedButton(qobject_cast<QWidget*>(o));
        if (button && button->Action())
            button->SetFlat(button->isEnabled());
    }
}

void cHKProgDesigner::SetBoldOnly(QLabel* label)
{
    QFont f = label->font();
    f.setBold(true);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    label->setFont(f);
}

void cHKProgDesigner::DesignLabel(QLabel* label)
{
    if (!label)
        return;
    if (m_boldLabels)
        SetBoldOnly(label);
    // The check makes repeated calls harmless to the text: "Name" becomes "Name*" and stays so.
    if (m_markLabels && !label->text().endsWith(u'*'))
        label->setText(label->text() + u'*');
    if (m_labelColour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, m_labelColour);
        label->setPalette(p);
    }
}

void cHKProgDesigner::AddListBox(QListWidget* listBox)
{
    // A list box already noted is skipped, otherwise each further call would add another delegate.
    if (!listBox || m_listBoxes.contains(listBox))
        return;
    m_listBoxes.insert(listBox);
    // The view does not take ownership of a delegate, so the list box is made its parent and
    // deletes it.
    listBox->setItemDelegate(new cListBoxDelegate(listBox));
    listBox->setUniformItemSizes(true);
    listBox->setFrameShape(QFrame::Box);
    listBox->setLineWidth(1);
    // Without this, a new list box created at the same address would be taken for one already
    // designed.
    connect(listBox, &QObject::destroyed, this, [this, listBox] { m_listBoxes.remove(listBox); });
}

void cHKProgDesigner::RemoveListBox(QListWidget* listBox)
{
    // Only list boxes noted by AddListBox go on from here, so a delegate set by other code is not
    // deleted. The box frame stays.
    if (!m_listBoxes.remove(listBox))
        return;
    QAbstractItemDelegate* own = listBox->itemDelegate();
    // The view gets its new delegate before the old one is deleted, so it never points to a
    // deleted object.
    listBox->setItemDelegate(new QStyledItemDelegate(listBox));
    delete own;
}

// Finds an entry by its button or by its panel, permanent ones first. The pointer leads into the
// list and holds only until that list changes.
const cHKProgDesigner::HoverEntry* cHKProgDesigner::FindHover(QWidget* control) const
{
    for (const QList<HoverEntry>* list : {&m_permanentHover, &m_formHover})
        for (const HoverEntry& e : *list)
            if (static_cast<QWidget*>(e.button.data()) == control || static_cast<QWidget*>(e.panel.data()) == control)
                return &e;
    return nullptr;
}

void cHKProgDesigner::OnMouseEnter(QWidget* control)
{
    const HoverEntry* e = FindHover(control);
    if (!e || !e->button || !e->button->isEnabled() || e->button->isHidden())
        return;
    if (m_windows11)
        e->button->SetFontColor(Qt::black);
    else if (e->panel)
        e->panel->SetColor(cHKProgDesigner::HoverPanelColor());
}

void cHKProgDesigner::OnMouseLeave(QWidget* control)
{
    const HoverEntry* e = FindHover(control);
    // Unlike on entering, the button's state is not asked: one disabled or hidden while under the
    // mouse must still lose the hover look.
    if (!e)
        return;
    if (m_windows11) {
        if (e->button)
            e->button->SetFontColor(Qt::white);
    } else if (e->panel) {
        e->panel->SetColor(cHKProgDesigner::ButtonPanelColor());
    }
}

bool cHKProgDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every event of the application, so the cheap tests come first.
    if (event->type() != QEvent::KeyPress || m_keyForms.isEmpty())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys in windows that were never designed, or whose controls were removed, pass through
    // untouched.
    if (!widget || !m_keyForms.contains(widget->window()))
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A key the focus widget keeps and then passes on unhandled (a grid editor hands Return on to
    // the view and the form after committing) still is not the dialog's.
    QWidget* focus = QApplication::focusWidget();
    if (KeepsKey(widget, key) || (focus && widget->isAncestorOf(focus) && KeepsKey(focus, key)))
        return false;
    // The pointer turns null when the button is destroyed, and the key then goes its normal way.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_ok.button) {
        m_ok.button->click();
        // The key ends here, so the focus widget does not act on it as well. Nothing after the
        // click touches the form, which the click may have closed.
        return true;
    }
    if (key == Qt::Key_Escape && m_cancel.button) {
        m_cancel.button->click();
        return true;
    }
    return false;
}
