#include "kivo/common/ui/FormFitting.h"

#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QMap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <tuple>

bool FitFormToWorkArea(QWidget* form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    return FitFormToWorkArea(form, screen->geometry(), screen->availableGeometry());
}

bool FitFormToWorkArea(QWidget* form, const QRect& screen, const QRect& workArea)
{
    if (!form || screen.width() < 800 || screen.height() < 600)
        return false;
    // The work area is for the whole window: its frame (title bar, border) lies inside it, and
    // setGeometry places the client area.
    const QRect client = form->geometry();
    const QRect frame = form->frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    form->setGeometry(workArea.marginsRemoved(margins));
    return true;
}

namespace {

int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(u'&')));
    return widest;
}

bool InLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

// A widget placed by hand that grew from `oldRight` to the right pushes the neighbours it now runs
// into along its line, keeping their gap (a few pixels at least: the design's gap was the grown
// widget's spare room); a neighbour pushed past the edge of what holds them gives up the room
// its own text does not need.
void MakeRoomRight(QWidget* w, int oldRight)
{
    QWidget* parent = w->parentWidget();
    if (!parent)
        return;
    const QRect grown = w->geometry();
    for (QWidget* other : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect g = other->geometry();
        if (other == w || other->isWindow() || InLayout(other) || g.left() <= oldRight || g.left() > grown.right() + 1
            || g.top() >= grown.bottom() || g.bottom() <= grown.top())
            continue;
        const int left = grown.right() + 1 + std::max(g.left() - oldRight - 1, 6);
        int width = g.width();
        if (left + width > parent->width())
            width = std::max(other->sizeHint().width(), parent->width() - left);
        other->setGeometry(left, g.top(), width, g.height());
    }
}

void GrowInPlace(QWidget* w, int needed)
{
    const int oldRight = w->geometry().right();
    w->resize(needed, w->height());
    MakeRoomRight(w, oldRight);
}

// A widget placed by its layout gets its hint as its minimum; one placed by hand grows to the
// right (a command button's panel with it).
void Widen(QWidget* w, int needed)
{
    if (InLayout(w)) {
        if (w->maximumWidth() < needed)
            w->setMaximumWidth(QWIDGETSIZE_MAX);
        if (w->minimumWidth() < needed)
            w->setMinimumWidth(needed);
        return;
    }
    if (w->width() >= needed)
        return;
    if (w->maximumWidth() < needed)
        w->setMaximumWidth(QWIDGETSIZE_MAX);
    GrowInPlace(w, needed);
    QWidget* panel = w->parentWidget();
    if (panel && !InLayout(w) && panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() == 1
        && panel->width() < needed) {
        if (panel->maximumWidth() < needed)
            panel->setMaximumWidth(QWIDGETSIZE_MAX);
        if (InLayout(panel))
            panel->setMinimumWidth(needed);
        else
            panel->resize(needed, panel->height());
    }
}

} // namespace

// Labels of one frame designed to one width (the captions before the edits of its rows) stay
// one column: all take the width of the widest caption.
static void AlignLabelColumns(QWidget* root)
{
    QMap<QPair<QWidget*, int>, QList<QLabel*>> columns;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->buddy() || label->minimumWidth() <= 0 || !InLayout(label))
            continue;
        QWidget* frame = label->parentWidget();
        while (frame && !qobject_cast<vcl::Frame*>(frame) && !frame->isWindow())
            frame = frame->parentWidget();
        columns[{frame, label->minimumWidth()}].append(label);
    }
    for (const QList<QLabel*>& labels : columns) {
        if (labels.size() < 2)
            continue;
        int widest = 0;
        for (QLabel* label : labels)
            widest = std::max({widest, label->minimumWidth(), label->sizeHint().width()});
        for (QLabel* label : labels)
            label->setMinimumWidth(widest);
    }
}

// Captions placed by hand one below the other at one place and width (the captions before the
// values of an info box) stay one column: all grow to the widest, and what stands right of them
// moves along alike.
static void AlignPlacedColumns(QWidget* root)
{
    QMap<std::tuple<QWidget*, int, int>, QList<QLabel*>> columns;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (!InLayout(label) && label->parentWidget() && !label->wordWrap() && !label->text().isEmpty()
            && !Qt::mightBeRichText(label->text()))
            columns[{label->parentWidget(), label->x(), label->width()}].append(label);
    for (const QList<QLabel*>& labels : columns) {
        if (labels.size() < 2)
            continue;
        int widest = 0;
        for (QLabel* label : labels)
            widest = std::max({widest, label->width(), label->sizeHint().width()});
        for (QLabel* label : labels)
            if (label->width() < widest) {
                if (label->maximumWidth() < widest)
                    label->setMaximumWidth(QWIDGETSIZE_MAX);
                GrowInPlace(label, widest);
            }
    }
}

void FitToTexts(QWidget* root)
{
    if (!root)
        return;
    AlignLabelColumns(root);
    AlignPlacedColumns(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->wordWrap() && !label->text().isEmpty() && !Qt::mightBeRichText(label->text()))
                Widen(label, label->sizeHint().width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty())
                Widen(button, button->sizeHint().width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty()) {
                const int needed = TextWidth(group->fontMetrics(), group->title()) + 24;
                if (group->minimumWidth() < needed && InLayout(group))
                    group->setMinimumWidth(needed);
                else if (!InLayout(group) && group->width() < needed)
                    group->resize(needed, group->height());
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Whole captions: the bar asks for the room of all its tabs.
            tabs->setElideMode(Qt::ElideNone);
            tabs->setUsesScrollButtons(false);
        } else if (auto* table = qobject_cast<QTableView*>(w)) {
            FitColumnsToTexts(table);
        } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
            FitColumnsToTexts(tree);
        } else if (auto* list = qobject_cast<QListView*>(w)) {
            FitListToItems(list);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w);
                   memo && memo->isReadOnly() && memo->lineWrapMode() == QPlainTextEdit::NoWrap) {
            // A read-only note of lines that do not wrap: as wide as its longest line.
            const int margins = 2 * int(memo->document()->documentMargin()) + 2 * memo->frameWidth()
                              + memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo) + 4;
            Widen(memo, TextWidth(memo->fontMetrics(), memo->toPlainText()) + margins);
        }
    }
}

void FitListToItems(QListView* list)
{
    if (!list || !list->model() || list->viewMode() != QListView::ListMode || list->model()->rowCount() == 0)
        return;
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The view lays its entries out with its spacing on both sides and a little room to spare.
    const int needed = list->sizeHintForColumn(0) + 2 * list->frameWidth() + 2 * list->spacing() + scrollBar + 8;
    if (list->minimumWidth() < needed)
        list->setMinimumWidth(needed);
    if (list->maximumWidth() < needed)
        list->setMaximumWidth(QWIDGETSIZE_MAX);
}

void FitEditToText(QLineEdit* edit)
{
    if (!edit)
        return;
    const QMargins margins = edit->textMargins();
    int needed = TextWidth(edit->fontMetrics(), edit->text()) + margins.left() + margins.right() + 12;
    if (const QScreen* screen = edit->screen())
        needed = std::min(needed, screen->availableGeometry().width() * 3 / 4);
    if (edit->minimumWidth() < needed)
        edit->setMinimumWidth(needed);
}

void FitColumnsToTexts(QTableView* table)
{
    QHeaderView* header = table ? table->horizontalHeader() : nullptr;
    QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!header || !model)
        return;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    // The rows in view: long lists are measured as far as the user sees them, and a cell's text
    // is worked out no sooner than for its painting.
    // The grid line is drawn inside the section, beside the cell.
    const int grid = table->showGrid() ? 1 : 0;
    // A table not shown yet has no rows in view: its titles count until it shows.
    const int rows = table->isVisible() ? model->rowCount() : 0;
    const int first = std::max(0, table->rowAt(0));
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
            continue;
        const int title = TextWidth(header->fontMetrics(), model->headerData(c, Qt::Horizontal).toString()) + margin;
        // The cells as the view draws them: its delegate's hints in the view's font.
        int needed = title;
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.font = table->font();
        option.features = QStyleOptionViewItem::HasDisplay;
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, c);
            if (QAbstractItemDelegate* delegate = table->itemDelegateForIndex(index))
                needed = std::max(needed, delegate->sizeHint(option, index).width() + grid);
        }
        if (header->sectionSize(c) < needed)
            header->resizeSection(c, needed);
    }
}

void FitColumnsToTexts(QTreeView* tree)
{
    if (!tree || !tree->model())
        return;
    for (int c = 0; c < tree->model()->columnCount(); ++c) {
        if (tree->isColumnHidden(c))
            continue;
        const int before = tree->columnWidth(c);
        tree->resizeColumnToContents(c);
        if (tree->columnWidth(c) < before)
            tree->setColumnWidth(c, before);
    }
}
