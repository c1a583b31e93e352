// Form translation: the operations of the translator that walk a window's objects and set their
// texts. They live with the widgets; the text lookup itself is GUI-free.
//
// The window library's ownership is flat (a form owns every component on it, a frame every
// component on the frame), so an excluded component keeps only its own texts while the controls
// it holds are still translated; only an excluded frame keeps everything inside it.

#include "kivo/common/ClsVCLTranslator.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/common/ui/FormFitting.h"
#include "platform/CommaText.h"
#include "platform/IniFile.h"
#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The tab widget and index when the widget is a page of a tab widget (a tab sheet).
QTabWidget* TabOf(QWidget* w, int& index)
{
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(w) : -1;
    return index >= 0 ? tabs : nullptr;
}

// What the user types into an input control is the user's: its text comes from the language file
// the first time the control is translated (the first activation of its dialog) and never again,
// or closing a message box would undo the typing. Its hint keeps following the file.
const char* const kTextTaken = "kivoInputTextTranslated";

bool IsInputControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

// The text a control keeps as its caption or text; false for controls without one.
bool ControlText(QWidget* w, QString& text)
{
    int tab = -1;
    // A menu is a window of its own (a popup); its caption is the title its menu bar shows.
    if (auto* m = qobject_cast<QMenu*>(w))
        text = m->title();
    else if (w->isWindow())
        text = w->windowTitle();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        text = g->title();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        text = p->toPlainText();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        text = t->toPlainText();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (QTabWidget* tabs = TabOf(w, tab))
        text = tabs->tabText(tab);
    else
        return false;
    return true;
}

// A language file holds one line per key: a memo's text there marks its line breaks as "\n".
QString MemoLines(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

void SetControlText(QWidget* w, const QString& text)
{
    int tab = -1;
    if (auto* m = qobject_cast<QMenu*>(w))
        m->setTitle(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(MemoLines(text));
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(MemoLines(text));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(text);
    } else if (QTabWidget* tabs = TabOf(w, tab))
        tabs->setTabText(tab, text);
}

// The caption as an action shows it as its default tool tip: without "&" marks and without any
// "..." (a single full stop stays, as in "Nr.").
QString StrippedCaption(QString text)
{
    text.remove(QStringLiteral("..."));
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out.trimmed();
}

} // namespace

QString cVCLTranslator::GetSectionName(const QString& frameName)
{
    return frameName.startsWith(QLatin1String("FrameAdr")) ? QStringLiteral("FrameAdresse") : frameName;
}

void cVCLTranslator::TranslateComponent(const QString& section, QObject* root, const QStringList* exclusions)
{
    if (!root || !HasStore())
        return;
    const platform::IniFile::ReadScope once(m_store->File());
    // An excluded form or frame keeps its own caption; what it holds is translated.
    auto* w = qobject_cast<QWidget*>(root);
    if (w && !(exclusions && exclusions->contains(root->objectName(), Qt::CaseInsensitive)))
        TranslateControl(section, w);
    TranslateOwned(section, root, exclusions);
    // Texts of another language need another room.
    if (w)
        FitToTexts(w);
}

void cVCLTranslator::TranslateOwned(const QString& section, QObject* owner, const QStringList* exclusions)
{
    for (QObject* c : owner->children()) {
        const bool excluded = exclusions && exclusions->contains(c->objectName(), Qt::CaseInsensitive);
        if (qobject_cast<vcl::Frame*>(c)) {
            if (!excluded)
                TranslateFrame(c, exclusions);
            continue;
        }
        // A dialog owned by this one (kept for later, or a progress window above it) translates
        // itself in its own section, with its own exclusions, when it becomes active.
        if (auto* form = qobject_cast<TUrForm*>(c); form && form->isWindow())
            continue;
        if (!excluded) {
            if (auto* w = qobject_cast<QWidget*>(c))
                TranslateControl(section, w);
            TranslateAction(section, qobject_cast<QAction*>(c));
            TranslateTabControl(section, qobject_cast<QTabBar*>(c));
            TranslateComboBox(section, qobject_cast<QComboBox*>(c));
            TranslateListView(section, qobject_cast<QTreeWidget*>(c));
            TranslateToolBar(section, qobject_cast<QToolBar*>(c));
            TranslateItems(section, qobject_cast<vcl::RadioGroup*>(c));
        }
        TranslateOwned(section, c, exclusions);
    }
}

bool cVCLTranslator::TranslateFrame(QObject* component, const QStringList* exclusions)
{
    if (!qobject_cast<vcl::Frame*>(component))
        return false;
    TranslateComponent(GetSectionName(component->objectName()), component, exclusions);
    return true;
}

bool cVCLTranslator::TranslateControl(const QString& section, QWidget* control)
{
    if (!control)
        return false;
    QString text;
    const bool hasText = ControlText(control, text);
    QString hint = control->toolTip();
    const bool input = IsInputControl(control);
    const bool keepText = input && control->property(kTextTaken).toBool();
    if (FindText(section, control->objectName(), text, hint)) {
        if (hasText && !keepText)
            SetControlText(control, ExpandTextMacros(text));
        control->setToolTip(hint);
    }
    if (input)
        control->setProperty(kTextTaken, true);
    // A date field shows its date, and its calendar the names, of the dialog language.
    if (auto* date = qobject_cast<QDateTimeEdit*>(control))
        date->setLocale(cDialogSprache::DateLocale());
    return false;
}

bool cVCLTranslator::TranslateAction(const QString& section, QAction* action)
{
    if (!action || action->objectName().isEmpty())
        return false;
    QString text = action->text();
    // An action without a hint of its own shows its caption as tool tip; that is no hint.
    QString hint = action->toolTip();
    if (hint == StrippedCaption(text))
        hint.clear();
    if (FindText(section, action->objectName(), text, hint)) {
        action->setText(text);
        action->setToolTip(hint.isEmpty() ? text : hint);
    }
    return false;
}

void cVCLTranslator::TranslateStrings(const QString& section, QWidget* control, QStringList& entries,
                                      const std::function<void(const QStringList&)>& apply)
{
    QString text = platform::JoinCommaText(entries);
    QString hint = control->toolTip();
    if (FindText(section, control->objectName(), text, hint)) {
        control->setToolTip(hint);
        entries = platform::SplitCommaText(text);
        apply(entries);
    }
}

bool cVCLTranslator::TranslateTabControl(const QString& section, QTabBar* tabs)
{
    if (!tabs)
        return false;
    QStringList entries;
    for (int i = 0; i < tabs->count(); ++i)
        entries << tabs->tabText(i);
    TranslateStrings(section, tabs, entries, [tabs](const QStringList& found) {
        while (tabs->count() > found.size())
            tabs->removeTab(tabs->count() - 1);
        for (int i = 0; i < found.size(); ++i) {
            if (i < tabs->count())
                tabs->setTabText(i, found[i]);
            else
                tabs->addTab(found[i]);
        }
    });
    return false;
}

bool cVCLTranslator::TranslateComboBox(const QString& section, QComboBox* combo)
{
    if (!combo)
        return false;
    const int selected = combo->currentIndex();
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // The attached objects survive only when the first or second entry carries one.
    const bool keepObjects = (combo->count() > 0 && combo->itemData(0).isValid())
                          || (combo->count() > 1 && combo->itemData(1).isValid());
    QList<QVariant> objects;
    if (keepObjects)
        for (int i = 0; i < combo->count(); ++i)
            objects << combo->itemData(i);
    // The choice stays what it was: the dialog's change handlers must not run for new texts.
    const QSignalBlocker block(combo);
    // Only new entries need the choice set again: setting it would also put the entry's text back
    // into an editable combo box, over what the user typed.
    TranslateStrings(section, combo, entries, [&](const QStringList& found) {
        combo->clear();
        combo->addItems(found);
        for (int i = 0; i < found.size() && i < objects.size(); ++i)
            combo->setItemData(i, objects[i]);
        combo->setCurrentIndex(selected < combo->count() ? selected : -1);
    });
    return false;
}

bool cVCLTranslator::TranslateListView(const QString& section, QTreeWidget* view)
{
    if (!view)
        return false;
    QTreeWidgetItem* header = view->headerItem();
    QStringList entries;
    for (int i = 0; i < view->columnCount(); ++i)
        entries << header->text(i);
    TranslateStrings(section, view, entries, [&](const QStringList& found) {
        for (int i = 0; i < view->columnCount() && i < found.size(); ++i)
            header->setText(i, found[i]);
    });
    return false;
}

bool cVCLTranslator::TranslateToolBar(const QString&, QToolBar* bar)
{
    // The tool-bar rule belongs to tool bars that carry a menu. A Qt tool bar never does (a menu
    // bar is a widget of its own, whose menus and actions are translated like any other), and its
    // buttons show the captions of their actions, which the action rule translates.
    (void)bar;
    return false;
}

bool cVCLTranslator::TranslateItems(const QString& section, vcl::RadioGroup* group)
{
    if (!group)
        return false;
    const int selected = group->ItemIndex();
    QString text = platform::JoinCommaText(group->Items());
    QString hint;
    if (FindText(section, group->objectName() + QStringLiteral("ITEMS"), text, hint))
        group->SetItems(platform::SplitCommaText(text));
    group->SetItemIndex(selected);
    return false;
}
