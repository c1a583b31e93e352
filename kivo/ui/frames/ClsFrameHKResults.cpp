#include "kivo/ui/frames/ClsFrameHKResults.h"

#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int clSkyBlue = 0xF0CAA6;
constexpr int kUnitWidth = 38;

// Marked rows in red and bold, every other row in the window text colour.
class cMarkedRowDelegate : public QStyledItemDelegate {
public:
    cMarkedRowDelegate(const TFrameHKResults& frame, QObject* parent) : QStyledItemDelegate(parent), m_frame(frame) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_frame.isMarked(index.row())) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, vclcolor::FromBGR(vclcolor::clRed));
            option->palette.setColor(QPalette::HighlightedText, vclcolor::FromBGR(vclcolor::clRed));
        }
    }

private:
    const TFrameHKResults& m_frame;
};

} // namespace

TFrameHKResults::TFrameHKResults(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(352, 169);
    LVResults = new QTreeWidget(this);
    LVResults->setObjectName(QStringLiteral("LVResults"));
    LVResults->setMinimumWidth(50);
    LVResults->setColumnCount(3);
    LVResults->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Wert"), QStringLiteral("Typ")});
    LVResults->setHeaderHidden(true);
    LVResults->setRootIsDecorated(false);
    LVResults->setIndentation(0);
    LVResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVResults->header()->setStretchLastSection(false);
    LVResults->setColumnWidth(0, 153);
    LVResults->setColumnWidth(1, 70);
    LVResults->setColumnWidth(2, kUnitWidth);
    LVResults->setItemDelegate(new cMarkedRowDelegate(*this, LVResults));
    LVResults->setAutoFillBackground(true);
    LVResults->viewport()->setAutoFillBackground(true);
    LVResults->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LVResults);
    clear();
}

void TFrameHKResults::Fill(iHKResFrameFiller* filler, const cHKDataRecord* heating, const cHKDataRecord* cooling,
                           double coolingRoom, cHKProgOptions* options)
{
    m_marked.clear();
    const cRepaintLock repaint(LVResults);
    LVResults->clear();
    QPalette palette = LVResults->palette();
    if (heating && filler) {
        filler->SetProgOptions(options);
        filler->SetMarkedRows(m_marked);
        palette.setColor(QPalette::Base, vclcolor::FromBGR(clSkyBlue));
        LVResults->setPalette(palette);
        filler->Fill(*LVResults, *heating, cooling, coolingRoom);
        FitResultColumns();
    } else {
        palette.setColor(QPalette::Base, LVResults->style()->standardPalette().color(QPalette::Button));
        LVResults->setPalette(palette);
    }
    LVResults->viewport()->update();
}

void TFrameHKResults::clear()
{
    Fill(nullptr, nullptr, nullptr, 0, nullptr);
}

bool TFrameHKResults::ColumnWidths(int clientWidth, double scale, int& caption, int& value)
{
    if (scale > -0.0001 && scale < 0.0001)
        return false;
    double w = clientWidth - (kUnitWidth * scale + 4);
    // A very narrow list gets wide columns and a horizontal scroll bar.
    if (w < 100)
        w = 200;
    // The proportions 153 : 70 of the design widths.
    caption = int(w * 0.686098655);
    value = int(w * 0.313901345);
    return true;
}

void TFrameHKResults::LVResultsResize(QObject*)
{
    int caption = 0;
    int value = 0;
    if (!ColumnWidths(LVResults->viewport()->width(), LVResults->logicalDpiX() / 96.0, caption, value))
        return;
    LVResults->setColumnWidth(0, caption);
    LVResults->setColumnWidth(1, value);
    FitResultColumns();
    LVResults->viewport()->update();
}

void TFrameHKResults::FitResultColumns()
{
    // Texts longer than their share get their width. The values stand right-aligned at the value
    // column's right edge, so a value column grown to a long model name would push every number
    // and unit out of sight: captions and units keep what they need, the values take the rest,
    // and only what still does not fit makes the list scroll sideways.
    FitColumnsToTexts(LVResults);
    const auto contents = [this](int column) {
        const int before = LVResults->columnWidth(column);
        LVResults->resizeColumnToContents(column);
        const int needed = LVResults->columnWidth(column);
        LVResults->setColumnWidth(column, before);
        return needed;
    };
    const int captions = contents(0);
    const int units = contents(2);
    const int room = LVResults->viewport()->width() - LVResults->columnWidth(0) - LVResults->columnWidth(2);
    if (LVResults->columnWidth(1) <= room)
        return;
    if (captions > 0 && captions < LVResults->columnWidth(0))
        LVResults->setColumnWidth(0, captions);
    if (units > 0 && units < LVResults->columnWidth(2))
        LVResults->setColumnWidth(2, units);
    const int values = contents(1);
    const int rest = LVResults->viewport()->width() - LVResults->columnWidth(0) - LVResults->columnWidth(2);
    // A name longer than even that is shortened in sight and given whole as the row's tool tip,
    // so the numbers stay where the user reads them; only a list too narrow for its numbers
    // scrolls.
    const int digits = LVResults->fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    const int width = std::max(std::min(values, rest), std::min(values, digits));
    LVResults->setColumnWidth(1, width);
    const QFontMetrics metrics(LVResults->font());
    for (int i = 0; i < LVResults->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LVResults->topLevelItem(i);
        if (metrics.horizontalAdvance(item->text(1)) + 8 > width)
            item->setToolTip(1, item->text(1));
    }
}

bool TFrameHKResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LVResults->viewport() && event->type() == QEvent::Resize)
        GuardedCall([&] { LVResultsResize(LVResults); });
    return vcl::Frame::eventFilter(watched, event);
}
