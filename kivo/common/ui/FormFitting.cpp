#include "kivo/common/ui/FormFitting.h"

#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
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
    w->resize(needed, w->height());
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

void FitToTexts(QWidget* root)
{
    if (!root)
        return;
    AlignLabelColumns(root);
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
        }
    }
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
