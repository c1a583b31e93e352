/*
 * Turns each log line into a list row: Write asks StateImage for the level's dot, keeps the number
 * in the row and appends it to the view.
 */
#include "patchrun/Clsloglistview.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

cLogListView::cLogListView(QListWidget* view) : cLogObject(1), m_view(view) {}

cLogListView::~cLogListView() = default;

QIcon cLogListView::StateImage(int index)
{
    // Blank, then grey (debug), blue (information), amber (warning), red (error), dark red (fatal)
    // and green (done).
    static const QColor colours[] = {Qt::transparent,     QColor(150, 150, 150), QColor(40, 110, 200), QColor(230, 160, 0),
                                     QColor(210, 30, 30), QColor(120, 0, 0),     QColor(30, 150, 60)};
    // Level 0 passes and gets a fully transparent picture, while -1 or 7 gets a null icon.
    if (index < 0 || index >= int(std::size(colours)))
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours[index]);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

void cLogListView::Write(int level, const QString& text)
{
    if (!m_view)
        return;
    auto* item = new QListWidgetItem(StateImage(level), text);
    item->setData(kStateImageRole, level);
    m_view->addItem(item);
    // Besides painting, this handles waiting clicks and timers, so slots of the window can run
    // before Write returns.
    if (level > 2)
        QApplication::processEvents();
}
