// The navigation pad and the address frame.

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameNavigation.h"
#include "platform/testing/Cost.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// ---- navigation ----------------------------------------------------------------------------

struct Navigation : Installation {
    // Made at the end of SetUp and dropped in TearDown, so each case starts with a pad that has no
    // pending command and no background.
    std::unique_ptr<TFrameHKNavigation> frame;
    // Ends in a slash, so a bare file name can be appended to it.
    QString images;
    void SetUp() override
    {
        Installation::SetUp();
        images = kivotest::NewFolder(QStringLiteral("images")) + u'/';
        // The image path is in the user ini before the frame exists, so it does not matter whether
        // the frame reads it when built or at a refresh.
        WriteUserIni("[global]\nimagepath=" + images.toUtf8() + "\n");
        frame = std::make_unique<TFrameHKNavigation>();
    }
    void TearDown() override
    {
        // The reverse of SetUp. Left to the fixture's destructor, the frame would outlive the base
        // class's TearDown.
        frame.reset();
        Installation::TearDown();
    }
};

TEST_F(Navigation, EachButtonHandsItsCommandOnce)
{
    QList<QObject*> senders;
    frame->setOnCommand([&](QObject* sender) { senders << sender; });
    const struct {
        QAction* action;
        int command;
    } cases[] = {{frame->ActionModellPlus, 1}, {frame->ActionModellMinus, -1}, {frame->ActionLenPlus, 2},
                 {frame->ActionLenMinus, -2},  {frame->ActionHeightPlus, 3},   {frame->ActionHeightMinus, -3}};
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison with a one-element list proves exactly one call
        // and the right sender.
        senders.clear();
        c.action->trigger();
        EXPECT_EQ(senders, QList<QObject*>{c.action});
        // takeCommand hands the command over and resets it, so the second call gives 0. Plus and
        // minus of one quantity differ only in sign: 2 lengthens, -2 shortens.
        EXPECT_EQ(frame->takeCommand(), c.command);
        EXPECT_EQ(frame->takeCommand(), 0);
    }
    // The buttons run their actions.
    QTest::mouseClick(frame->ButLenPlus, Qt::LeftButton);
    EXPECT_EQ(frame->takeCommand(), 2);
}

TEST_F(Navigation, APressBeforeTheOwnerListensStaysPending)
{
    // No callback is set here. The command has to be stored in the frame itself until somebody
    // takes it.
    frame->ActionHeightMinus->trigger();
    EXPECT_EQ(frame->takeCommand(), -3);
}

TEST_F(Navigation, UpdateButtonsEnablesThePadAndLoadsItsBackground)
{
    frame->UpdateButtons(false);
    EXPECT_FALSE(frame->hasBackground()) << "no block.wmf yet";
    for (QAction* a : {frame->ActionModellPlus, frame->ActionLenMinus, frame->ActionHeightPlus})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(frame->ButModPlus->isEnabled());
    // The mode stays on for the rest of this frame's checks; enabling the pad has to work in it as
    // well.
    frame->setDSPMode(true);
    frame->UpdateButtons(true);
    EXPECT_TRUE(frame->ButModPlus->isEnabled());
    EXPECT_FALSE(frame->hasBackground());

    // The next refresh finds the picture.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/db/images/block.wmf"), images + QStringLiteral("block.wmf")));
    // The same frame is refreshed, so a picture missing at an earlier refresh must not count as
    // missing for good.
    frame->UpdateButtons(true);
    EXPECT_TRUE(frame->hasBackground());

    // A file that is no metafile leaves the pad as it is, without a message.
    auto broken = std::make_unique<TFrameHKNavigation>();
    // The first frame already holds its background, so the damaged file is tried on a new frame
    // that has nothing to fall back on.
    QFile::remove(images + QStringLiteral("block.wmf"));
    kivotest::WriteFile(images + QStringLiteral("block.wmf"), "not a metafile");
    broken->UpdateButtons(true);
    EXPECT_FALSE(broken->hasBackground());
    EXPECT_TRUE(broken->ButLenMinus->isEnabled());
}

// A block.wmf whose box is huge costs a bitmap of the pad's size at start-up, not of the box's.
TEST_F(Navigation, AHugeBackgroundIsDrawnAtThePadsSize)
{
    QByteArray bytes;
    // Metafile words are little-endian, so the low byte goes first: 0xCDD7 is written as D7 CD.
    const auto u16 = [&bytes](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    // A placeable header with a box of 8000 by 6000 units at 96 to the inch, then the standard
    // header and the end record. At one pixel a unit and four bytes a pixel, that box would need
    // 192 MB.
    for (int v : {0xCDD7, 0x9AC6, 0, 0, 0, 8000, 6000, 96, 0, 0, 0, 1, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0})
        u16(v);
    kivotest::WriteFile(images + QStringLiteral("block.wmf"), bytes);
    frame->UpdateButtons(true);
    ASSERT_TRUE(frame->hasBackground());
    const QSize pixmap = frame->Image1->pixmap().size();
    // Both sides are bounded by the label, whatever the box says. A pixmap smaller than the label
    // passes too, for instance one that keeps the box's proportions.
    EXPECT_LE(pixmap.width(), frame->Image1->width());
    EXPECT_LE(pixmap.height(), frame->Image1->height());
}

// A refused background is read once a run: the main window refreshes the pad at every change of
// its controls, and a large damaged picture read each time held it for most of a second. A file
// put in its place is taken at the next refresh.
TEST_F(Navigation, ARefusedBackgroundIsReadOnce)
{
    // A metafile of 30 lines of 10,000 points each: read and parsed up to the 250,001st point,
    // which no pad picture has.
    QByteArray bytes;
    const auto u16 = [&bytes](int v) {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    };
    // The standard header alone, without a placeable one. 20004 is the length in words of the
    // largest record, the same number that opens each line below.
    for (int v : {1, 9, 0x0300, 0, 0, 0, 20004, 0, 0})
        u16(v);
    for (int line = 0; line < 30; ++line) {
        for (int v : {20004, 0, 0x0325, 10000})
            u16(v);
        for (int point = 0; point < 10000; ++point) {
            u16(point % 86);
            u16(point % 50);
        }
    }
    kivotest::WriteFile(images + QStringLiteral("block.wmf"), bytes);
    const double first = kivotest::ProcessorSeconds([&] { frame->UpdateButtons(true); }, 1);
    ASSERT_FALSE(frame->hasBackground());
    const double tenMore = kivotest::ProcessorSeconds(
        [&] {
            // The last pass has i = 9 and so hands in false, which is why the buttons are expected
            // to be disabled afterwards.
            for (int i = 0; i < 10; ++i)
                frame->UpdateButtons(i % 2 == 0);
        },
        1);
    EXPECT_FALSE(frame->hasBackground());
    // Compared with the first refresh and not with a fixed time, so the machine's speed does not
    // matter. Reading the file at each of the ten refreshes would cost about ten times the first.
    EXPECT_LT(tenMore, first) << "the first refresh took " << first << " s, ten more " << tenMore << " s";
    EXPECT_FALSE(frame->ButLenMinus->isEnabled()) << "the pad still follows the refresh";

    // QFile::copy does not overwrite an existing file but returns false, so the damaged picture
    // has to go first.
    QFile::remove(images + QStringLiteral("block.wmf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_DIST_DIR "/db/images/block.wmf"), images + QStringLiteral("block.wmf")));
    frame->UpdateButtons(true);
    EXPECT_TRUE(frame->hasBackground());
}

// ---- addresses -----------------------------------------------------------------------------

struct Address : Installation {
    // Built with the fixture, so it already exists when SetUp runs. It has no parent, which makes
    // the fixture its owner.
    TFrameAdresse frame{nullptr, QStringLiteral("FrameAdrClient")};
    // The address text has CR LF between its two lines and none at the end; the round trip below
    // depends on that.
    cAdresse full{QStringLiteral("Muster AG"),     QStringLiteral("Bahnhofstrasse 1\r\nPostfach"),
                  QStringLiteral("8000"),          QStringLiteral("Zürich"),
                  QStringLiteral("Hans Muster"),   QStringLiteral("044 000 00 00"),
                  QStringLiteral("044 000 00 01"), QStringLiteral("info@muster.ch"),
                  QStringLiteral("K-17")};
};

TEST_F(Address, RoundTripKeepsWhatTheFrameDoesNotEdit)
{
    // Needed for the customer number to make the round trip: while its panel is hidden, the number
    // is neither filled in nor handed back.
    frame.showKundenNo();
    frame.setAdresse(&full);
    EXPECT_EQ(frame.MemoAdresse->toPlainText(), QStringLiteral("Bahnhofstrasse 1\nPostfach"));
    const std::unique_ptr<cAdresse> back = frame.getAdresse();
    EXPECT_EQ(back->GetName(), QStringLiteral("Muster AG"));
    // Each line of the memo is ended with CR LF, the last one included, so the text comes back two
    // characters longer than it went in.
    EXPECT_EQ(back->GetAdresse(), QStringLiteral("Bahnhofstrasse 1\r\nPostfach\r\n"));
    EXPECT_EQ(back->GetPLZ(), QStringLiteral("8000"));
    EXPECT_EQ(back->GetOrt(), QStringLiteral("Zürich"));
    EXPECT_EQ(back->GetKontakt(), QStringLiteral("Hans Muster"));
    EXPECT_EQ(back->GetKundenNo(), QStringLiteral("K-17"));
    // Telephone, fax and mail have no field among those checked here; the frame has to carry them
    // over from the address it was given.
    EXPECT_EQ(back->GetTel(), QStringLiteral("044 000 00 00"));
    EXPECT_EQ(back->GetFax(), QStringLiteral("044 000 00 01"));
    EXPECT_EQ(back->GetMail(), QStringLiteral("info@muster.ch"));

    // Saving it again changes nothing.
    frame.setAdresse(back.get());
    // The closing CR LF must not turn into an empty line on the second pass, or the address would
    // grow with each save.
    EXPECT_EQ(frame.getAdresse()->GetAsLine(), back->GetAsLine());
}

TEST_F(Address, HiddenPanels)
{
    frame.EditKundenNo->setText(QStringLiteral("kept"));
    frame.setAdresse(&full);
    EXPECT_EQ(frame.EditKundenNo->text(), QStringLiteral("kept")) << "the hidden number is left alone";
    EXPECT_EQ(frame.EditKontakt->text(), QStringLiteral("Hans Muster")) << "the contact goes in while hidden";
    const std::unique_ptr<cAdresse> back = frame.getAdresse();
    // Neither the text left in the hidden field nor the K-17 of the address comes back.
    EXPECT_TRUE(back->GetKundenNo().isEmpty());
    EXPECT_EQ(back->GetKontakt(), QStringLiteral("Hans Muster"));
    // Null clears more than an address overwrites: the hidden number goes as well, and so does the
    // telephone number carried over from the last address.
    frame.setAdresse(nullptr);
    for (QLineEdit* e : {frame.EditName, frame.EditPLZ, frame.EditOrt, frame.EditKundenNo, frame.EditKontakt})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(frame.MemoAdresse->toPlainText().isEmpty());
    EXPECT_TRUE(frame.getAdresse()->GetTel().isEmpty());
}

TEST_F(Address, TypedLinesAndQuotes)
{
    frame.MemoAdresse->setPlainText(QStringLiteral("Haus \"Sonne\"\nWeg 2"));
    // Double quotes come back as single ones, and the typed line break as CR LF.
    EXPECT_EQ(frame.getAdresse()->GetAdresse(), QStringLiteral("Haus 'Sonne'\r\nWeg 2\r\n"));
    frame.MemoAdresse->clear();
    // An empty memo gives an empty text, not a lone CR LF.
    EXPECT_TRUE(frame.getAdresse()->GetAdresse().isEmpty());
}

TEST_F(Address, ReadOnlyGreysAndDisablesTheFields)
{
    const QList<QWidget*> fields{frame.EditPLZ,  frame.EditOrt,     frame.EditKundenNo,
                                 frame.EditName, frame.MemoAdresse, frame.EditKontakt};
    frame.setReadOnly(true);
    for (QWidget* w : fields) {
        EXPECT_FALSE(w->isEnabled());
        // The colours come from the default palette, so the check holds under any theme.
        EXPECT_EQ(w->palette().color(QPalette::Base), QPalette().color(QPalette::Button));
    }
    frame.setReadOnly(false);
    for (QWidget* w : fields) {
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    }
}

TEST_F(Address, EnterInTheMemoStartsALineWhileTheLookIsApplied)
{
    cHKProgDesigner::GetInstance()->Activate();
    TUrForm dialog;
    dialog.setObjectName(QStringLiteral("FrmTest"));
    auto* address = new TFrameAdresse(&dialog, QStringLiteral("FrameAdrUser"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(address);
    // The command row of the forms: OK alone on its panel, on a bottom panel.
    auto* bottom = new vcl::Panel(&dialog, QStringLiteral("PanelBottomRow"));
    bottom->SetAlign(vcl::Align::Bottom);
    auto* panelOk = new vcl::Panel(bottom, QStringLiteral("PanelButOk"));
    auto* butOk = new vcl::SpeedButton(panelOk, QStringLiteral("ButOk"));
    auto* ok = new QAction(QStringLiteral("OK"), &dialog);
    // The button runs the action, so counting the action's signal also counts an OK that comes
    // from the keyboard.
    butOk->SetAction(ok);
    (new QHBoxLayout(panelOk))->addWidget(butOk);
    (new QHBoxLayout(bottom))->addWidget(panelOk);
    layout->addWidget(bottom);
    int okClicks = 0;
    QObject::connect(ok, &QAction::triggered, [&] { ++okClicks; });
    EXPECT_EQ(address->findParentDialog(), &dialog);

    dialog.show();
    dialog.activateWindow();
    // Keyboard focus needs an active window; without one the key checks below would say nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    cHKProgDesigner::GetInstance()->DesignForm(&dialog);
    address->EditName->setFocus();
    QTest::keyClick(address->EditName, Qt::Key_Return);
    // An assertion that stops the case, since the later counts of 1 and 2 build on this one.
    ASSERT_EQ(okClicks, 1) << "Enter in an edit is the dialog's OK";

    address->MemoAdresse->setFocus();
    QTest::keyClicks(address->MemoAdresse, QStringLiteral("a"));
    QTest::keyClick(address->MemoAdresse, Qt::Key_Return);
    QTest::keyClicks(address->MemoAdresse, QStringLiteral("b"));
    EXPECT_EQ(address->MemoAdresse->toPlainText(), QStringLiteral("a\nb"));
    // Return in the memo made a new line and did not reach OK as well.
    EXPECT_EQ(okClicks, 1);

    address->EditOrt->setFocus();
    QTest::keyClick(address->EditOrt, Qt::Key_Return);
    EXPECT_EQ(okClicks, 2) << "leaving the memo gives the dialog its keys back";
    EXPECT_EQ(address->getAdresse()->GetAdresse(), QStringLiteral("a\r\nb\r\n"));
}

} // namespace
