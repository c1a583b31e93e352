/*
 * Checks the log sink that shows the updater's lines in a list widget: which lines become rows,
 * which state image a row gets, and when the sink lets the window repaint.
 */
#include "patchrun/Clsloglistview.h"

#include "patchrun/Clslogobjlist.h"
#include "platform/testing/PrintQString.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(LogListView, ShowsLinesAsRowsWithTheirLevelsStateImage)
{
    QListWidget view;
    cLogObjList list;
    cLogListView sink(&view);
    list.Add(&sink);
    list.SetLevel(2);

    list.Debug("hidden");
    list.Info("copying");
    list.Error("failed");
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.item(0)->text(), "copying");
    // The row's state image has the number of its level: 2 for info, 4 for an error. Images exist
    // for 0 to 6.
    EXPECT_EQ(view.item(0)->data(cLogListView::kStateImageRole).toInt(), 2);
    EXPECT_EQ(view.item(1)->text(), "failed");
    EXPECT_EQ(view.item(1)->data(cLogListView::kStateImageRole).toInt(), 4);
    EXPECT_FALSE(view.item(1)->icon().isNull());
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(cLogListView::StateImage(i).isNull()) << i;
    EXPECT_TRUE(cLogListView::StateImage(7).isNull());
}

// Warnings and worse are painted while the update goes on: pending events run at once.
TEST(LogListView, WarningsAndWorseProcessPendingEvents)
{
    QListWidget view;
    cLogListView sink(&view);
    struct Case {
        int level;
        bool processed;
    } cases[] = {{2, false}, {3, true}, {4, true}, {5, true}};
    for (const Case& c : cases) {
        bool ran = false;
        // A timer of 0 ms fires only when events are processed, so the flag tells whether Log did
        // that itself.
        QTimer::singleShot(0, &view, [&] { ran = true; });
        sink.Log(c.level, "line");
        EXPECT_EQ(ran, c.processed) << c.level;
        // Runs the timer left over from level 2 while the flag it writes to still exists.
        QCoreApplication::processEvents();
    }
}

} // namespace
