/*
 * Drives the progress handlers with and without their window and checks what a user or caller
 * would see. A handler makes its window hidden, Start shows it and End hides it; the count,
 * maximum and position calls feed its bars. Cancelling only sets a mark on the handler, which the
 * caller can ask for. The language test reads and changes the thread language, so its steps build
 * on each other.
 */
#include "weblift/ClsFileDownload.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/DlgDownloadProgress.h"
#include "weblift/WebliftLanguage.h"

#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DownloadProgressWindow, LongAddressesLoseTheirFrontTwoCharactersAtATime)
{
    QWidget owner;
    cDownloadProgress progress(&owner);
    TFrmDownloadProgress* w = progress.GetWindow();
    EXPECT_EQ(w->windowTitle(), "Internet-Download");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->LabelFileText->text(), "Datei");

    const QString url = "https://update.vexo-systemhaus.example/downloads/vxprgdl/kivo/240301/libVexoWeblift.so.z";
    progress.Start(url);
    EXPECT_TRUE(w->isVisible());
    const QString shown = w->LabelFileText->text();
    ASSERT_TRUE(shown.startsWith("...")) << shown.toStdString();
    const QString tail = shown.mid(3);
    EXPECT_TRUE(url.endsWith(tail));
    // The counter is even, so an odd number goes: 2 drops 1 character, 4 drops 3, 6 drops 5.
    EXPECT_EQ((url.size() - tail.size()) % 2, 1) << "the first counter - 1 characters are dropped, counter even";
    // 20 pixels stay free, and the dots count towards the width. Together with the next check this
    // pins the cut to the first step that fits.
    EXPECT_LE(QFontMetrics(w->font()).horizontalAdvance(shown), w->Bevel1->width() - 20);
    // Two characters more would still have fitted? Then it was cut too far.
    EXPECT_GT(QFontMetrics(w->font()).horizontalAdvance("..." + url.mid(url.size() - tail.size() - 2)), w->Bevel1->width() - 20);

    // Twelve characters or fewer are shown whole even when they do not fit.
    w->Bevel1->resize(30, w->Bevel1->height());
    // A bevel of 30 leaves 30 - 20 = 10 pixels, too few for either text below.
    FitFileText(w, "WWWWWWWWWWWW");
    EXPECT_EQ(w->LabelFileText->text(), "WWWWWWWWWWWW");
    // A text that cannot be cut short enough is shown whole, too.
    FitFileText(w, "WWWWWWWWWWWWWWWWWWWW");
    EXPECT_EQ(w->LabelFileText->text(), "WWWWWWWWWWWWWWWWWWWW");

    progress.End();
    EXPECT_FALSE(w->isVisible());
}

TEST(DownloadProgressWindow, FileCounterSetsTheLayout)
{
    cDownloadProgress progress(nullptr);
    TFrmDownloadProgress* w = progress.GetWindow();
    // A single file hides the file panel. With five files it takes 49 pixels at the top, and the
    // height grows from 67 to 67 + 49 = 116.
    progress.SetFileCount(0, 1);
    EXPECT_EQ(w->height(), 67);
    EXPECT_TRUE(w->PanelFile->isHidden());
    EXPECT_EQ(w->PanelClient->y(), 0);
    progress.SetFileCount(2, 5);
    EXPECT_EQ(w->height(), 116);
    EXPECT_FALSE(w->PanelFile->isHidden());
    EXPECT_EQ(w->PanelClient->y(), 49);
    EXPECT_EQ(w->ProgressBar1->maximum(), 5);
    // The number passed in counts from 0, the bar from 1: file 2 shows as 3.
    EXPECT_EQ(w->ProgressBar1->value(), 3);
}

TEST(DownloadProgressWindow, CancelButtonMarksTheHandlerForGood)
{
    cDownloadProgress progress(nullptr);
    TFrmDownloadProgress* w = progress.GetWindow();
    progress.Start("file");
    progress.SetMax(1000);
    progress.SetPosition(250);
    EXPECT_EQ(w->ProgressBar2->maximum(), 1000);
    EXPECT_EQ(w->ProgressBar2->value(), 250);
    EXPECT_FALSE(progress.IsCancelled());
    QTest::mouseClick(w->ButCancel, Qt::LeftButton);
    EXPECT_TRUE(progress.IsCancelled());
    // Neither End nor a new Start clears the mark, so it holds for the next file on the same
    // handler.
    progress.End();
    progress.Start("again");
    EXPECT_TRUE(progress.IsCancelled());
    // The caller owns the handler that HandleException returns. Its mark is unset although the
    // first handler is cancelled.
    std::unique_ptr<cUrProgressHndl> fresh(progress.HandleException());
    EXPECT_FALSE(fresh->IsCancelled());
}

TEST(DownloadProgressWindow, EscapeAndTheCloseBoxCancelAndTheWindowStays)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // Made anew in each round, because the mark from Escape would still be set for the close
        // box.
        cDownloadProgress progress(nullptr);
        TFrmDownloadProgress* w = progress.GetWindow();
        progress.Start("file");
        ASSERT_TRUE(w->isVisible());
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        EXPECT_TRUE(progress.IsCancelled()) << "a hidden window could not be cancelled any more";
        EXPECT_TRUE(w->isVisible()) << "it shows the download until it stops";
    }
}

TEST(DownloadProgressWindow, AnOwnerThatGoesTakesTheWindowAndLeavesNothingDangling)
{
    // Held by pointer so it can be destroyed while progress lives on. Qt deletes child widgets
    // with their parent, so the handler must notice that its window is gone.
    auto owner = std::make_unique<QWidget>();
    cDownloadProgress progress(owner.get());
    progress.Start("file");
    owner.reset();
    EXPECT_EQ(progress.GetWindow(), nullptr);
    // The download goes on without its window.
    progress.SetMax(10);
    progress.SetPosition(5);
    progress.SetFileCount(1, 3);
    progress.Start("next");
    progress.End();
    EXPECT_FALSE(progress.IsCancelled());
}

TEST(DownloadProgressWindow, MadeOnlyForAProgressOwner)
{
    // Without a progressOwner the result is null, which callers must expect.
    EXPECT_EQ(NewDownloadProgress(0, 1), nullptr);
    QWidget owner;
    LibraryState().progressOwner = &owner;
    const auto progress = NewDownloadProgress(1, 3);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetWindow()->parentWidget(), &owner);
    EXPECT_EQ(progress->GetWindow()->ProgressBar1->value(), 2);

    QProgressBar bar;
    cProgressBarDecorator decorator(&bar);
    decorator.Start("ignored");
    decorator.SetMax(40);
    decorator.SetPosition(10);
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_EQ(bar.value(), 10);
    decorator.Cancel();
    EXPECT_TRUE(decorator.IsCancelled());
}

TEST(InterfaceLanguage, UserSettingChoosesTheStringTable)
{
    struct Case {
        const char* settings;
        int lcid;
        const char* text;
    };
    const Case cases[] = {
        {"[Login]\nDialogSprache=2\n", 4108, "Tâche non valable"},
        {"[Login]\nDialogSprache=3\n", 2064, "Task non valido"},
        {"[Login]\nDialogSprache=0\n", 2055, "Ungültiger Task"},
        {"[Login]\nDialogSprache=4\n", 2055, "Ungültiger Task"},
        {"[Login]\n", 2055, "Ungültiger Task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The user's part of the legacy settings lies beside the main file (user "ZZ" by default).
        const QString main = weblifttest::WriteMainSettings("[Login]\n");
        kivotest::WriteFile(QFileInfo(main).path() + "/TXINITZZ.INI", c.settings);
        // Starts each case from a language none of them expects, so a leftover cannot pass.
        // SetDialogLanguage returns the language that was in force before, here 1033.
        SetThreadLanguage(1033);
        EXPECT_EQ(SetDialogLanguage(0, false), 1033);
        EXPECT_EQ(GetThreadLanguage(), c.lcid);
        EXPECT_EQ(ResultCodeText(-101), QString::fromUtf8(c.text));
    }
    // A number given wins over the setting.
    EXPECT_EQ(SetDialogLanguage(3, false), 2055);
    EXPECT_EQ(GetThreadLanguage(), 2064);
    EXPECT_EQ(DialogLanguageToLcid(2), 4108);
    EXPECT_EQ(DialogLanguageToLcid(7), 2055);
    EXPECT_FALSE(SetThreadLanguage(0));
    EXPECT_EQ(GetThreadLanguage(), 2064);
    // German again for the texts below. An unknown code such as -999 gets the text of -1, and the
    // @ comes back unfilled.
    SetThreadLanguage(2055);
    EXPECT_EQ(ResultCodeText(-999), ResultCodeText(-1));
    EXPECT_EQ(ResultCodeText(-7), "Das Verzeichnis @ konnte nicht erstellt werden.");
    EXPECT_EQ(ResultCodeText(-201), "Die Aktualisierung wurde vor der Fertigstellung abgebrochen.");
}

} // namespace
