// The main window's small dialogs: sort order, about box, object overview, extended search and
// the start-up window.

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/testing/ShippedCatalogue.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/pricing/ClsSeekCriteria.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/DlgInit.h"
#include "kivo/ui/main/DlgObjList.h"
#include "kivo/ui/main/DlgSeekExtended.h"
#include "kivo/ui/main/DlgSortTypeSelection.h"
#include "platform/testing/TestHome.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `act` on the modal dialog once it is open.
void WhenModal(std::function<void(QWidget*)> act)
{
    // The timer fires only when an event loop runs, which is normally the loop of the dialog
    // opened after this call. The action must therefore be queued before the blocking Execute. If
    // no modal widget is up yet, the function queues itself again and keeps trying until one
    // appears.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModal(act);
            return;
        }
        act(modal);
    });
}

// Form is deduced from the member pointer, so Trigger(&TFrmInfo::ActionClose) needs no explicit
// type. The cast is unchecked: the next modal dialog must really be of that class.
template <class Form>
void Trigger(QAction* Form::*action)
{
    WhenModal([action](QWidget* w) { (static_cast<Form*>(w)->*action)->trigger(); });
}

// Base for the dialog tests, on top of the shipped catalogue. Messages gives the texts the
// fixture's display has recorded so far, oldest first, so a test that expects a fresh count has to
// clear the display's list in between.
struct Dialogs : ShippedCatalogue {
    void SetUp() override { ShippedCatalogue::SetUp(); }
    QStringList Messages() const
    {
        QStringList out;
        for (const auto& s : display.shown)
            out << s.text;
        return out;
    }
};

// ---- sort order --------------------------------------------------------------------------

TEST_F(Dialogs, SortOrderAnswersTheChoiceOrMinusOne)
{
    Trigger(&TFrmSortTypeSelection::ActionOk);
    EXPECT_EQ(TFrmSortTypeSelection::Execute(nullptr, nullptr), 0);

    WhenModal([](QWidget* w) {
        auto* form = static_cast<TFrmSortTypeSelection*>(w);
        // 3 is the last of the four items, so this also covers the upper end of the range.
        form->RGSortType->SetItemIndex(3);
        form->ActionOk->trigger();
    });
    EXPECT_EQ(TFrmSortTypeSelection::Execute(nullptr, nullptr), 3);

    Trigger(&TFrmSortTypeSelection::ActionCancel);
    EXPECT_EQ(TFrmSortTypeSelection::Execute(nullptr, nullptr), -1);

    // Closing by the border counts as a rejection, so it must answer the same -1 as the cancel
    // button.
    WhenModal([](QWidget* w) { w->close(); }); // the border's close button
    EXPECT_EQ(TFrmSortTypeSelection::Execute(nullptr, nullptr), -1);
}

// ---- about box ---------------------------------------------------------------------------

TEST_F(Dialogs, AboutBoxShowsBothVersions)
{
    TFrmInfo form(nullptr, nullptr);
    form.FillVersions();
    EXPECT_EQ(form.LabelVersionData->text(), cKIVOVersion().GetVersionText());
    EXPECT_EQ(form.LabelDBData->text(), database->getValidityDate());
    EXPECT_FALSE(form.LabelDBData->text().isEmpty());
    EXPECT_EQ(form.MailSubject(), QStringLiteral("KIVO ") + form.LabelVersionData->text());

    // Without the registration the box has no validity date to show. It must fall back to the
    // translated "unknown" text and stay silent, which the empty message list below confirms.
    registration.reset(); // no product database
    TFrmInfo without(nullptr, nullptr);
    without.FillVersions();
    EXPECT_EQ(without.LabelDBData->text(),
              GetTranslator()->GetText(QStringLiteral("FrmInfo"), QStringLiteral("LabelDBDataUnknown"), false));
    EXPECT_TRUE(Messages().isEmpty());

    // The answer tells the two ways out apart: the close action gives true, the window border
    // gives false.
    Trigger(&TFrmInfo::ActionClose);
    EXPECT_TRUE(TFrmInfo::Execute(nullptr, nullptr, nullptr));
    WhenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(TFrmInfo::Execute(nullptr, nullptr, nullptr));
    // The keyboard closes the box as its button does, from wherever the focus stands.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        WhenModal([key](QWidget* w) {
            // Keys go to the focused widget when it lies inside the dialog, as real typing would,
            // and otherwise to the dialog itself. This shows that a focused child does not swallow
            // the key.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, key);
        });
        EXPECT_TRUE(TFrmInfo::Execute(nullptr, nullptr, nullptr)) << "key " << int(key);
    }
}

TEST_F(Dialogs, AboutBoxLinks)
{
    TFrmInfo form(nullptr, nullptr);
    EXPECT_EQ(form.HomePageAddress(), QStringLiteral("https://") + form.LabelHomePageMsg->text());
    // The form already exists when the setting is written, so the changed answer proves that the
    // address is looked up at each call and not kept from construction.
    WriteUserIni("[global]\nhomepage=https://example.org/kivo\n");
    EXPECT_EQ(form.HomePageAddress(), QStringLiteral("https://example.org/kivo"));

    // The support mail's body: text 1000, then the user's contact person when there is one.
    const QString body = form.MailBody();
    EXPECT_FALSE(body.isEmpty());
    cHKProgOptions options;
    cHKProgUser* user = options.GetUser();
    TFrmInfo withUser(nullptr, user);
    // The body for a user is the plain body with the contact person appended directly, so an empty
    // contact gives the same text as no user.
    EXPECT_EQ(withUser.MailBody(), body + user->GetAddress()->GetKontakt());

    // The terms document of the dialog language, in the program folder.
    const QString terms = TFrmInfo::TermsDocument();
    EXPECT_TRUE(terms.endsWith(QStringLiteral("agb_d.pdf"))) << terms.toStdString();
    EXPECT_FALSE(terms.contains(QStringLiteral("$progpath")));
    for (const auto& [language, document] : {std::pair{2, "agb_f.pdf"}, std::pair{3, "agb_i.pdf"}}) {
        WriteUserIni("[language]\nactivelanguage=" + QByteArray::number(language) + "\n");
        // The order matters: the setting is written first, then read as the current language, and
        // only then is that language's file loaded.
        cDialogSprache::ReadStored();
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        EXPECT_TRUE(TFrmInfo::TermsDocument().endsWith(QLatin1String(document))) << document;
    }
}

// ---- object overview ---------------------------------------------------------------------

struct Overview : Dialogs {
    QString folder;
    // Each test gets a new folder of its own, and the user's projectpath setting points the
    // overview at it. The base set-up comes first, before the user settings are written.
    void SetUp() override
    {
        Dialogs::SetUp();
        folder = kivotest::NewFolder(QStringLiteral("objects"));
        WriteUserIni("[user]\nprojectpath=" + folder.toUtf8() + "\n");
    }
    // Writes a real project file below the folder. The relative name may contain a subfolder,
    // which is created before saving, and an invalid QDate stands for a project without an order
    // date.
    void Save(const QString& relative, const QString& caption, const QDate& ordered)
    {
        cKIVOProject project;
        project.SetCaption(caption);
        project.SetPurchaseOrderDate(ordered);
        project.SetFileName(folder + QLatin1Char('/') + relative);
        QDir().mkpath(QFileInfo(project.GetFileName()).path());
        project.Save();
    }
};

TEST_F(Overview, EmptyFolderOffersOnlyANewProject)
{
    TFrmObjList form;
    form.LoadProjects();
    EXPECT_EQ(form.ListViewObjects->topLevelItemCount(), 0);
    EXPECT_FALSE(form.ActionObjLoad->isEnabled());

    // A marker value: neither asking for a new project (-1) nor cancelling (0) may touch the
    // caller's file name.
    QString name = QStringLiteral("unchanged");
    Trigger(&TFrmObjList::ActionObjCreate);
    EXPECT_EQ(TFrmObjList::Execute(nullptr, name, nullptr), -1);
    // It says where it looked.
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().front(), GetTextById(1131).replace(QStringLiteral("@1"), QDir::toNativeSeparators(folder)));
    display.shown.clear();
    Trigger(&TFrmObjList::ActionObjLoad); // nothing selected: the dialog stays, then is cancelled
    // Queued behind the load trigger, so it acts on the same dialog afterwards. The 20 ms timer
    // has the dialog as its context and dies with it: had the load action closed the dialog, the
    // cancel would never run.
    WhenModal([](QWidget* w) { QTimer::singleShot(20, w, [w] { static_cast<TFrmObjList*>(w)->ActionCancel->trigger(); }); });
    EXPECT_EQ(TFrmObjList::Execute(nullptr, name, nullptr), 0);
    EXPECT_EQ(name, QStringLiteral("unchanged"));
}

TEST_F(Overview, ListsProjectsAndAnswersTheChosenOne)
{
    Save(QStringLiteral("b.KIVO"), QStringLiteral("Later"), QDate(2024, 5, 1));
    Save(QStringLiteral("sub/a.KIVO"), QStringLiteral("Earlier"), QDate(2023, 1, 2));
    Save(QStringLiteral("c.KIVO"), QStringLiteral("No date"), QDate());
    // A file that is no project is left out without a message.
    kivotest::WriteFile(folder + QStringLiteral("/broken.KIVO"), "<?xml version=\"1.0\"?><nothing/>");
    // Collects the messages raised from here on, apart from the fixture's own display, so its
    // empty list speaks for this load alone.
    RecordingDisplay quiet;
    // Remembered to check that loading leaves the error handler's target as it found it, even
    // after meeting a file that is no project.
    cKIVOErrorHandler* before = cKIVOErrorHandler::GetInstance()->Target();

    TFrmObjList form;
    form.LoadProjects();
    EXPECT_TRUE(quiet.shown.isEmpty());
    EXPECT_EQ(cKIVOErrorHandler::GetInstance()->Target(), before);
    ASSERT_EQ(form.ListViewObjects->topLevelItemCount(), 3);
    QStringList captions;
    for (int i = 0; i < 3; ++i)
        captions << form.ListViewObjects->topLevelItem(i)->text(0);
    EXPECT_TRUE(captions.contains(QStringLiteral("Earlier")));
    QTreeWidgetItem* earlier = form.ListViewObjects->findItems(QStringLiteral("Earlier"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(earlier);
    // The column shows the path relative to the project folder. Separators are normalised before
    // comparing because they may be shown as backslashes.
    EXPECT_EQ(earlier->text(4).replace(u'\\', u'/'), QStringLiteral("sub/a.KIVO"));
    EXPECT_EQ(earlier->text(1), TFrmObjList::DateText(QDate(2023, 1, 2)));
    QTreeWidgetItem* undated = form.ListViewObjects->findItems(QStringLiteral("No date"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(undated);
    // A project without an order date is still listed, and its date column shows this fixed text
    // instead of staying empty.
    EXPECT_EQ(undated->text(1), QStringLiteral("00:00:00"));

    EXPECT_FALSE(form.ActionObjLoad->isEnabled());
    // The load action has to follow the selection in both directions: enabled with a selected row,
    // disabled again once the selection is cleared.
    earlier->setSelected(true);
    EXPECT_TRUE(form.ActionObjLoad->isEnabled());
    form.ListViewObjects->clearSelection();
    EXPECT_FALSE(form.ActionObjLoad->isEnabled());

    QString name;
    WhenModal([](QWidget* w) {
        auto* f = static_cast<TFrmObjList*>(w);
        // Execute builds its own dialog, so the row must be found again in that dialog's list; the
        // items of the form above belong to another widget.
        f->ListViewObjects->findItems(QStringLiteral("Earlier"), Qt::MatchExactly).value(0)->setSelected(true);
        f->ActionObjLoad->trigger();
    });
    EXPECT_EQ(TFrmObjList::Execute(nullptr, name, nullptr), 1);
    // Canonical paths make the comparison independent of separators and links. They are empty for
    // files that do not exist, but the expected file was saved above, so two empty strings cannot
    // match here.
    EXPECT_EQ(QFileInfo(name).canonicalFilePath(), QFileInfo(folder + QStringLiteral("/sub/a.KIVO")).canonicalFilePath());
}

TEST_F(Overview, SelectedRowIsDrawnRed)
{
    Save(QStringLiteral("a.KIVO"), QStringLiteral("One"), QDate(2023, 1, 2));
    Save(QStringLiteral("b.KIVO"), QStringLiteral("Two"), QDate(2023, 1, 3));
    TFrmObjList form;
    form.LoadProjects();
    form.show();
    form.ListViewObjects->topLevelItem(0)->setSelected(true);
    // Lets the pending show and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage image = form.ListViewObjects->viewport()->grab().toImage();
    const QRect first = form.ListViewObjects->visualItemRect(form.ListViewObjects->topLevelItem(0));
    const QRect second = form.ListViewObjects->visualItemRect(form.ListViewObjects->topLevelItem(1));
    // Two pixels in from the right edge at half height, the sample is meant to hit the row's
    // background and not its text. The second row is the control: it must stay white.
    EXPECT_EQ(image.pixelColor(first.right() - 2, first.center().y()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(second.right() - 2, second.center().y()), QColor(Qt::white));
}

// ---- extended search ---------------------------------------------------------------------

TEST_F(Dialogs, ExtendedSearchOffersTheGroupsSpacings)
{
    TFrmSeekExtended form;
    // The first number is the heat output wanted, and -1 means no target. So 1200 arrives as a
    // ticked box with "1200", while the length shows "-" in a disabled field.
    form.Open(cProdukteGruppeKey(1, 100), cHKCompInfo(1200, -1, -1, -1, -1), nullptr);
    // A group built by length has no spacing choice.
    EXPECT_EQ(form.ChckLstBxElementabstand->count(), 0);
    EXPECT_FALSE(form.ChckLstBxElementabstand->isEnabled());
    EXPECT_TRUE(form.ChkBoxSeekQ->isChecked());
    EXPECT_EQ(form.EditQ->text(), QStringLiteral("1200"));
    EXPECT_EQ(form.EditLen->text(), QStringLiteral("-"));
    EXPECT_FALSE(form.EditLen->isEnabled());
    EXPECT_FALSE(form.CheckBoxLamellen->isHidden()); // group 100 offers the fins choice
    EXPECT_FALSE(form.CheckBox1->isHidden());
    EXPECT_TRUE(form.CheckBox2->isHidden());

    for (int group : {210, 300, 310}) {
        SCOPED_TRACE(group);
        const QStringList texts = TFrmSeekExtended::SpacingTexts(cProdukteGruppeKey(1, group));
        QList<int> numbers;
        for (const QString& t : texts) {
            EXPECT_TRUE(t.endsWith(QStringLiteral(" mm")));
            // Takes the number in front of the space, so "50 mm" gives 50. Comparing numbers
            // matters because as text "100 mm" would sort before "50 mm".
            numbers << t.section(u' ', 0, 0).toInt();
        }
        QList<int> sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(numbers, sorted);
        // Equal to its sorted copy still allows repeats: 50, 50 would pass. The set then holds one
        // entry against two in the list, so both checks together demand strictly rising values.
        EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()).size(), numbers.size());
    }
}

TEST_F(Dialogs, ExtendedSearchReadsTargetsAndBuildsCriteria)
{
    TFrmSeekExtended form;
    form.Open(cProdukteGruppeKey(1, 100), cHKCompInfo(-1, -1, 1200.5, -1, -1), nullptr);
    // A target with a fractional part is the number shown, and so is one typed with either
    // decimal separator; text that is no number is no target.
    EXPECT_EQ(form.ReadTargets().GetLenSoll(), 1200.5);
    form.show();
    // Typed text and the length it must yield, -1 meaning no target. An apostrophe, straight or
    // typographic, separates thousands only with digits before it and groups of three after it:
    // "1'200" is 1200, but "12'00" and "'200" are refused. Point and comma are both decimal
    // separators, so "1.200,5" is refused too. The typographic text is split into two literals
    // because a hex escape runs on through following hex digits and would swallow the 200.
    const std::pair<const char*, double> typed[] = {{"1200,5", 1200.5},
                                                    {"1200.5", 1200.5},
                                                    {" 987.25 ", 987.25},
                                                    {"1400", 1400},
                                                    {"12a", -1},
                                                    {"1.200,5", -1},
                                                    {"1'200", 1200},
                                                    {"1\xe2\x80\x99"
                                                     "200.5",
                                                     1200.5},
                                                    {"12'000'000", 12000000},
                                                    {"12'00", -1},
                                                    {"'200", -1}};
    for (const auto& [text, value] : typed) {
        // The field still holds the previous entry, and typed keys would be added to it.
        form.EditLen->clear();
        // QTest types ASCII only; the typographic apostrophe comes as a keyboard layout gives it.
        for (const QChar c : QString::fromUtf8(text)) {
            if (c.unicode() < 128)
                QTest::keyClicks(form.EditLen, QString(c));
            else
                QTest::sendKeyEvent(QTest::KeyAction::Click, form.EditLen, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        EXPECT_EQ(form.ReadTargets().GetLenSoll(), value) << text;
        // A text that is no number must also leave the target unchecked, not merely give it the
        // value -1.
        EXPECT_EQ(form.ReadTargets().IsLenChecked(), value > 0) << text;
    }

    // Unchecking a box sets its edit to "-", checking it again gives "0" and the focus.
    form.ChkBoxSeekLen->click();
    EXPECT_EQ(form.EditLen->text(), QStringLiteral("-"));
    form.ChkBoxSeekLen->click();
    EXPECT_EQ(form.EditLen->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.EditLen->hasFocus() || !form.isActiveWindow());

    // A ticked target that is no number is said to be none; a search without any target is
    // said to lack criteria.
    RecordingDisplay messages;
    form.EditLen->clear();
    QTest::keyClicks(form.EditLen, QStringLiteral("abc"));
    form.ActionSeek->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front().text, GetTextById(1007));
    EXPECT_TRUE(form.isVisible());
    messages.shown.clear();
    // Zero is a valid number but no target. It therefore leads to the message about missing
    // criteria (1014), not to the one about an invalid number (1007) that "abc" caused.
    form.EditLen->setText(QStringLiteral("0"));
    form.ActionSeek->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.front().text, GetTextById(1014));
    EXPECT_TRUE(form.isVisible());

    form.EditLen->setText(QStringLiteral("1400"));
    cSeekCriteriaList grey;
    form.BuildCriteria(grey);
    EXPECT_EQ(grey.Count(), 0); // all three-state boxes grey
    // Ticked and unticked are both demands and add one criterion each, which makes the 2 below.
    // Only the grey middle state leaves a property out of the search.
    form.CheckBox1->setCheckState(Qt::Checked);
    form.CheckBoxLamellen->setCheckState(Qt::Unchecked);
    cSeekCriteriaList criteria;
    form.BuildCriteria(criteria);
    EXPECT_EQ(criteria.Count(), 2);
    const cHKCompInfo targets = form.ReadTargets();
    EXPECT_TRUE(targets.IsLenChecked());
    EXPECT_EQ(targets.GetLenSoll(), 1400);
    EXPECT_FALSE(targets.IsQChecked());
}

TEST_F(Dialogs, ExtendedSearchConfirmedWritesTheTargetsBack)
{
    cHKCompInfo comparison(1200, -1, -1, -1, -1);
    cSeekCriteriaList criteria;
    Trigger(&TFrmSeekExtended::ActionCancel);
    EXPECT_FALSE(TFrmSeekExtended::Execute(nullptr, nullptr, cProdukteGruppeKey(1, 100), comparison, criteria, nullptr));
    // Cancelling must leave the caller's targets as they were.
    EXPECT_EQ(comparison.GetQSollHeat(), 1200);

    WhenModal([](QWidget* w) {
        auto* f = static_cast<TFrmSeekExtended*>(w);
        // Ticking the box puts "0" into the field, so the length has to be entered after the click
        // or it would be overwritten.
        f->ChkBoxSeekLen->click();
        f->EditLen->setText(QStringLiteral("1000"));
        f->ActionSeek->trigger();
    });
    EXPECT_TRUE(TFrmSeekExtended::Execute(nullptr, nullptr, cProdukteGruppeKey(1, 100), comparison, criteria, nullptr));
    EXPECT_EQ(comparison.GetLenSoll(), 1000);
    // The heat target was passed in and not edited, so it must survive beside the new length. The
    // criteria stay empty because the three-state boxes were left alone.
    EXPECT_EQ(comparison.GetQSollHeat(), 1200);
    EXPECT_EQ(criteria.Count(), 0);
}

// ---- start-up window ---------------------------------------------------------------------

TEST_F(Dialogs, StartupWindowComesWithTheFirstStart)
{
    {
        cKIVOInitProgress progress(nullptr);
        EXPECT_EQ(progress.Window(), nullptr); // nothing before the first Start
        // Setting a range or position before the first Start is allowed, but must not bring up the
        // window.
        progress.SetMax(10);
        progress.SetPosition(3);
        EXPECT_EQ(progress.Window(), nullptr);
        progress.Start(QString());
        ASSERT_NE(progress.Window(), nullptr);
        EXPECT_TRUE(progress.Window()->isVisible());
        EXPECT_EQ(progress.Window()->LabelInfo->text(), QStringLiteral("Initialisierung..."));
        EXPECT_TRUE(progress.Window()->Label1->text().startsWith(QStringLiteral("Version: ")));
        EXPECT_TRUE(progress.Window()->Panel2->isHidden());
        progress.Start(QStringLiteral("Modelle"));
        // An empty text keeps the caption already shown. Only when no text has been given yet does
        // the default appear, as after the first Start above.
        progress.Start(QString());
        EXPECT_EQ(progress.Window()->LabelInfo->text(), QStringLiteral("Modelle"));
        progress.SetMax(10);
        progress.SetPosition(4);
        EXPECT_EQ(progress.Window()->MainProgressBar->value(), 4);
        progress.End();
        EXPECT_TRUE(progress.Window()->isVisible()); // stays up between the load steps
    }

    // With this user setting, Start creates no window at all, so callers must be ready for a null
    // Window.
    WriteUserIni("[user]\nnoprogressshow=1\n");
    cKIVOInitProgress quiet(nullptr);
    quiet.Start(QStringLiteral("x"));
    EXPECT_EQ(quiet.Window(), nullptr);
}

TEST_F(Dialogs, MissingSplashShowsTheProductName)
{
    TFrmInit form;
    // A failed load answers false but still leaves a picture in place, which is examined next.
    EXPECT_FALSE(form.LoadSplash(QStringLiteral("/nonexistent/kivosplash.wmf")));
    const QImage shown = form.Image1->picture();
    ASSERT_FALSE(shown.isNull());
    bool red = false;
    // Searches the top left 40 by 20 pixels for one clearly red pixel and stops at the first hit.
    // The thresholds, red above 200 and green below 100, also accept smoothed letter edges without
    // depending on an exact glyph shape.
    for (int y = 0; y < 20 && !red; ++y)
        for (int x = 0; x < 40 && !red; ++x)
            red = shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(red);
    // The same form then loads an existing metafile, so an earlier failure does not block a later
    // success.
    EXPECT_TRUE(form.LoadSplash(QStringLiteral(KIVO_DIST_DIR "/db/images/sketch_planora.wmf")));
}

} // namespace
