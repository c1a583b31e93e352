// The main window on the shipped sample catalogue: start-up, the reduced window after a database
// failure, the search, project opening and closing, the saved view state, and the real program
// started on a broken installation.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameNavigation.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/pricing/ClsModellFilter.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "platform/IniFile.h"
#include "platform/Strings.h"
#include "kivo/ui/main/ProgramStart.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/testing/TestHome.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QRegularExpression>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QInputDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>

namespace {

// Drives the main window through its actions, lists, clicks and keys and compares what the user
// sees with the shipped language files. Tests write the user settings before Start, because the
// window takes its state from them; a changed language also needs ReadStored first. Messages pile
// up in the recording display, so a test clears it before the step it wants to judge. The last
// group runs the built program as a process of its own and reads its start-up report. The recorder
// declared here receives the addresses meant for the desktop, so that no viewer opens.
class PageRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

struct MainWindow : MainWindowFixture {
    void WriteUser(const QByteArray& text) { WriteUserIni(text); }
    // Gives the texts alone, in the order shown. Captions stay in display->shown, and questions
    // with an answer are recorded apart in display->asked.
    QStringList Messages() const
    {
        QStringList out;
        for (const auto& s : display->shown)
            out << s.text;
        return out;
    }
    // The text of a message id in the shipped file of the dialog language, "@1" replaced. Read
    // from the file itself, not from the program's translator: a text the file lacks, or one the
    // program never loaded, fails the test instead of matching any message as "".
    static QString Text(int id, const QString& param = QString())
    {
        static const char* const files[] = {"german.ini", "french.ini", "italian.ini"};
        // Other language numbers are pulled into the range of the array: 4 and 5 would read the
        // Italian file. The tests that compare texts run with 1 to 3.
        const int language = std::clamp(int(cDialogSprache()), 1, 3);
        const platform::IniFile file(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + QLatin1String(files[language - 1]));
        QString text = file.ReadString(QStringLiteral("strings"), QString::number(id), QString());
        if (text.isEmpty())
            ADD_FAILURE() << "no text " << id << " in " << files[language - 1];
        // What the display makes of the file's line breaks; the rest is compared by its start.
        text.replace(QStringLiteral("%0000000D%0000000A"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
        // Without a parameter the placeholder simply disappears, which suits callers that compare
        // only the start of a text. An "@2" is left in place for the caller to fill.
        return text.replace(QStringLiteral("@1"), param);
    }
    // Only fills the fields with 70/55/20 and the wanted output. No search runs until the test
    // triggers one or clicks the button.
    void SetTargets(TFrmMain& w, int output)
    {
        w.FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
        w.FrameIstSollComp->CheckBoxQ->setChecked(true);
        w.FrameIstSollComp->EditQSoll->setText(QString::number(output));
    }
    // The user's click on a group in the product-group pane.
    static void ChooseGroup(TFrmMain& w, int group)
    {
        // Selecting the group alone is not the whole click, so the handler is called as well, for
        // each list that holds the group. Lists without it, where the index is negative, are left
        // alone.
        TFrameProduktegruppe* frame = w.FrameProductGroup;
        frame->SelectProductGroup(group, false);
        for (QListWidget* list : {frame->LBMassHK, frame->LBDesignHK, frame->LBDeckenstrahler})
            if (cListBoxStrings::IndexOfObject(*list, group) >= 0)
                frame->AnyHKLBClick(list);
    }
    QString SaveProject(const QString& caption)
    {
        // The file is named p.KIVO whatever the caption, which is why the command-line test can
        // expect that name in the window title.
        const QString file = kivotest::NewFolder(QStringLiteral("prj")) + QStringLiteral("/p.KIVO");
        cKIVOProject project;
        project.SetCaption(caption);
        project.SetFileName(file);
        project.Save();
        return file;
    }
};

// ---- start-up ----------------------------------------------------------------------------

TEST_F(MainWindow, StartsWithTheCatalogueAndTheFirstStartDefaults)
{
    TFrmMain& w = Start();
    EXPECT_FALSE(w.IsReduced());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    // The group list is filled from the catalogue, so a count above zero shows that the database
    // was opened and read.
    EXPECT_GT(w.FrameProductGroup->LBMassHK->count(), 0);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("KIVO")));
    EXPECT_EQ(w.windowTitle(), w.GetMainCaption());
    // First start: no tool bars, the project action bar shown, results preferred, cooling off.
    EXPECT_FALSE(w.ActionViewToolBar->isChecked());
    EXPECT_FALSE(w.ActionViewToolBarRec->isChecked());
    EXPECT_TRUE(w.ActionViewActionBar->isChecked());
    EXPECT_TRUE(w.ActionViewImageNoLenOnly->isChecked());
    EXPECT_FALSE(w.FrameTempCool->EditVLT->isEnabled());
    EXPECT_FALSE(w.ActionViewMoreCAD->isVisible()); // "global"/"api" missing
    EXPECT_FALSE(w.Project.HasFileName());
    // Still open, because the window has been built but not shown. The check has to come before
    // show().
    EXPECT_FALSE(w.DeferredStepDone());
    EXPECT_EQ(w.GetHTMLHelp()->HelpFile(), QStringLiteral("kivo_d.chm"));
    // The deferred step waits for the visible window.
    w.show();
    // The step runs from the event loop, so the check polls while events are handled instead of
    // looking once right after show().
    QTRY_VERIFY(w.DeferredStepDone());
}

TEST_F(MainWindow, StoredViewStateComesBack)
{
    // Each entry differs from the first-start defaults tested above: tool bar on, action bar off,
    // picture never shown. The defaults alone could therefore not pass this test.
    WriteUser("[user]\nnoupdatecheck=1\nViewToolBar=1\nViewActionBar=0\nImageViewType=2\n[global]\napi=1\n");
    TFrmMain& w = Start();
    EXPECT_TRUE(w.ActionViewToolBar->isChecked());
    // Asks isHidden, not isVisible: the window is not shown here, and a child of an unshown window
    // is never visible. For actions isVisible is fine, as it does not depend on the window.
    EXPECT_FALSE(w.MainToolBar->isHidden());
    EXPECT_FALSE(w.ActionViewActionBar->isChecked());
    EXPECT_TRUE(w.ActionViewImageNever->isChecked());
    EXPECT_TRUE(w.PanelPicture->isHidden());
    EXPECT_TRUE(w.ActionViewMoreCAD->isVisible());
    // The picture stays hidden after a product-group change too.
    ChooseGroup(w, 100);
    EXPECT_TRUE(w.PanelPicture->isHidden());
}

// Whether a shown message is, as a whole, a text of the dialog language's file: the text with each
// placeholder standing for a full file path, a number or, once more, such a text. A tail in
// another language does not pass.
bool FromTheLanguageFile(const QString& message, int depth = 0)
{
    static const char* const files[] = {"german.ini", "french.ini", "italian.ini"};
    const int language = std::clamp(int(cDialogSprache()), 1, 3);
    const platform::IniFile file(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + QLatin1String(files[language - 1]));
    // Texts may carry the mark $supportcallmsg in place of text 1013. It is read once here and put
    // into each text before the comparison.
    const QString support = file.ReadString(QStringLiteral("strings"), QStringLiteral("1013"), QString());
    static const QRegularExpression placeholder(QStringLiteral("@\\d?"));
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9.,']*$"));
    // Decides whether one captured piece is allowed: a one-line path from the root, a number such
    // as 1'200.5, or again a text of the file. The depth limit allows two levels of nesting, which
    // bounds a search that goes through the whole section for each piece.
    const auto filled = [&](const QString& part) {
        return (part.startsWith(u'/') && !part.contains(u'\n')) || number.match(part).hasMatch()
            || (depth < 2 && FromTheLanguageFile(part, depth + 1));
    };
    for (const QString& key : file.ReadSection(QStringLiteral("strings"))) {
        QString text = file.ReadString(QStringLiteral("strings"), key, QString());
        text.replace(QStringLiteral("%0000000D%0000000A"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
        text.replace(QStringLiteral("$supportcallmsg"), support);
        // A text this short, above all one with a placeholder, would fit almost any message and
        // make the check worthless.
        if (text.size() < 8)
            continue;
        // Without a placeholder nothing may vary, so the message must equal the text in full.
        if (!text.contains(placeholder)) {
            if (message == text)
                return true;
            continue;
        }
        QString pattern;
        qsizetype at = 0;
        // Turns the text into a pattern: "Open @1 now" becomes the escaped "Open ", the group (.+)
        // and the escaped " now". Escaping matters because full stops, brackets and question marks
        // in a message would otherwise act as pattern signs.
        for (auto it = placeholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            pattern += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) + QStringLiteral("(.+)");
            at = m.capturedEnd();
        }
        // The literal text behind the last placeholder; without it a foreign ending would be
        // swallowed unnoticed.
        pattern += QRegularExpression::escape(text.mid(at));
        // Anchored at both ends, so the message must fit as a whole. The dot also matches line
        // breaks, as an inserted text may run over several lines.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = whole.match(message);
        if (!m.hasMatch())
            continue;
        // Fitting the pattern is not enough, since (.+) takes anything. One piece that is not
        // allowed rejects this text, and the search goes on with the next key.
        bool all = true;
        for (int i = 1; i <= m.lastCapturedIndex() && all; ++i)
            all = filled(m.captured(i));
        if (all)
            return true;
    }
    return false;
}

TEST_F(MainWindow, DatabaseFailureSpeaksTheDialogLanguageAndHelpStillWorks)
{
    PageRecorder desktop;
    // From here on Qt passes each file address the program opens to the recorder's Open slot and
    // not to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    for (int language : {1, 2, 3})
        for (const QByteArray& global : {QByteArray("databasefile=/nonexistent/KIVO.db"), QByteArray("databasefile=KIVO.INI"),
                                         QByteArray("databasetype=2")}) {
            SCOPED_TRACE(language);
            SCOPED_TRACE(global.toStdString());
            // The display lives through all nine rounds of three languages and three failures, so
            // messages of the round before must go.
            display->shown.clear();
            WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=" + QByteArray::number(language) + "\n[global]\n"
                      + global + "\n");
            // Takes over the language just written, before the window is built and reports the
            // failure in it.
            cDialogSprache::ReadStored();
            TFrmMain& w = Start();
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            // Lets queued events run, so that messages shown only after the window appears are
            // recorded too.
            QApplication::processEvents();
            ASSERT_TRUE(w.IsReduced());
            ASSERT_FALSE(Messages().isEmpty());
            // Every message is checked, not just the expected one, so a single text left in
            // another language fails the round.
            for (const auto& shown : display->shown) {
                EXPECT_TRUE(FromTheLanguageFile(shown.text)) << shown.text.toStdString();
                EXPECT_FALSE(shown.caption.contains(QStringLiteral("DB-Fehler"))) << shown.caption.toStdString();
            }
            // Compares only the first 30 characters of the text, so what is filled in further on
            // does not matter here. The loop above has already checked the messages in full.
            EXPECT_FALSE(Messages().filter(Text(1012).left(30)).isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
            // What is left of the window is translated, and F1 and the help menu open the help.
            const platform::IniFile file(QStringLiteral(KIVO_SOURCE_DIR "/data/language/")
                                         + QLatin1String(language == 1   ? "german.ini"
                                                         : language == 2 ? "french.ini"
                                                                         : "italian.ini"));
            EXPECT_EQ(w.ActionExit->text(),
                      file.ReadString(QStringLiteral("FrmMain"), QStringLiteral("ActionExit"), QStringLiteral("?")));
            display->shown.clear();
            desktop.urls.clear();
            // The key press goes to the window, so it is made the active one first.
            w.activateWindow();
            QTest::keyClick(&w, Qt::Key_F1);
            w.ActionHelp->trigger();
            // One address from the F1 key and one from the menu action. Three would mean that one
            // of them opened the help twice.
            EXPECT_EQ(desktop.urls.size(), 2);
            // The address alone proves little; the page it names must also exist on disk.
            for (const QUrl& url : desktop.urls)
                EXPECT_TRUE(url.isLocalFile() && QFileInfo::exists(url.toLocalFile())) << url.toString().toStdString();
            EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
            window.reset();
        }
    // The recorder lives only as long as this test, so the handler is taken away before the
    // recorder goes.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The language read by ReadStored outlives the window. It is put back to 1 for the tests that
    // follow in the same process.
    WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

// A settings file larger than any real one is not read and never written over; the user hears
// of it once at start, in the dialog language, with the file and the limit.
TEST_F(MainWindow, AnOversizedSettingsFileIsSaidOnceAndKeptAsItIs)
{
    // A comment line of 203 bytes, so the padding changes the size of the file but adds no
    // setting.
    const QByteArray padding = "; " + QByteArray(200, 'x') + "\n";
    QByteArray content = "[user]\nnoupdatecheck=1\nViewToolBar=1\n";
    // Stops at the first size above the limit, so the file is too large by 203 bytes at most. This
    // also catches a limit that is compared wrongly by a wide margin.
    while (content.size() <= platform::IniFile::LargestFileBytes())
        content += padding;
    WriteUser(content);
    // Taken before the start, as the start itself must not write to the file either.
    const QByteArray before = kivotest::ReadFile(UserIni());
    TFrmMain& w = Start();
    EXPECT_FALSE(w.IsReduced());
    // The limit goes in for the second placeholder, and the path is written as the platform writes
    // it, as in the message.
    const QString expected = Text(1196, QDir::toNativeSeparators(UserIni())).replace(QStringLiteral("@2"), QStringLiteral("4"));
    // If the text had no "@2", the replacement above would do nothing and the limit in the message
    // would go unchecked.
    ASSERT_TRUE(Text(1196).contains(QStringLiteral("@2")));
    // Compares the whole list, so a second telling of the same message fails as well.
    EXPECT_EQ(Messages(), QStringList{expected});
    EXPECT_TRUE(FromTheLanguageFile(Messages().value(0)));
    EXPECT_FALSE(w.ActionViewToolBar->isChecked()) << "the file was not read";
    display->shown.clear();
    // Gives the program something to store: switching the tool bar, closing the window and
    // destroying it are the moments at which settings may be written. The comparison below then
    // shows that none of them touched the file.
    w.ActionViewToolBar->trigger();
    EXPECT_TRUE(w.close());
    window.reset();
    EXPECT_EQ(kivotest::ReadFile(UserIni()), before);
    for (const QString& said : Messages())
        EXPECT_TRUE(FromTheLanguageFile(said)) << said.toStdString();
}

TEST_F(MainWindow, DatabaseFailureLeavesTheReducedWindow)
{
    // A missing file, a file that is no database (the program settings file), and a database
    // type the program cannot open.
    for (const QByteArray& global :
         {QByteArray("databasefile=/nonexistent/KIVO.db"), QByteArray("databasefile=KIVO.INI"), QByteArray("databasetype=2")}) {
        SCOPED_TRACE(global.toStdString());
        // The three failures share one display, so each round starts with an empty list.
        display->shown.clear();
        WriteUser("[user]\nnoupdatecheck=1\n[global]\n" + global + "\n");
        TFrmMain& w = Start();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The short cuts of the hidden actions reach nothing that needs the database.
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(w.IsReduced());
        EXPECT_FALSE(w.PanelRight->isVisible());
        EXPECT_FALSE(w.ToolButEdit->isVisible());
        EXPECT_FALSE(w.ToolButView->isVisible());
        EXPECT_FALSE(w.ToolButBasics->isVisible());
        EXPECT_TRUE(w.ToolButObject->isVisible());
        // Checks both directions: the six kept actions must be visible, and any other action of
        // the list must be hidden. An action added to the window later fails here until it is
        // either hidden or named among the kept ones.
        for (QAction* a : w.MainActionList) {
            const bool kept = a == w.ActionExit || a == w.ActionHelp || a == w.ActionHelpIdx || a == w.ActionShowAGB
                           || a == w.ActionShowInfoDlg || a == w.ActionCheckForUpdate;
            EXPECT_EQ(a->isVisible(), kept) << a->objectName().toStdString();
        }
        EXPECT_FALSE(Messages().filter(Text(1012).left(30)).isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
        // Code that runs in the reduced window has to expect a null database.
        EXPECT_EQ(w.Database, nullptr);
        // Runs the event loop for a moment. Without this wait the next check would pass simply
        // because the deferred step had no chance to run.
        QTest::qWait(50);
        EXPECT_FALSE(w.DeferredStepDone());
        window.reset();
    }
}

// ---- search ------------------------------------------------------------------------------

TEST_F(MainWindow, SearchSelectsTheBestRadiatorAndShowsItsOutput)
{
    TFrmMain& w = Start();
    ChooseGroup(w, 100);
    // The search works on the models of the chosen group, so an empty list would make the rest
    // meaningless.
    ASSERT_GT(w.LBModelle->count(), 0);
    SetTargets(w, 1200);
    QElapsedTimer clock;
    clock.start();
    w.ActionSuchenHK->trigger();
    const qint64 ms = clock.elapsed();
    // The time is printed for the reader and not asserted, since it depends on the machine.
    std::printf("search from the window: %lld ms\n", static_cast<long long>(ms));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    // A model number is the group times 10000 plus the model within it, so numbers of group 100
    // start at 1000000.
    EXPECT_GE(w.SelectedModelNo(), 100 * 10000);
    EXPECT_GT(w.SelectedLength(), 0);
    bool ok = false;
    const double shown = w.FrameIstSollComp->EditQIst->text().toDouble(&ok);
    ASSERT_TRUE(ok) << w.FrameIstSollComp->EditQIst->text().toStdString();
    // Radiators come in fixed sizes, so the output is hit only roughly: 900 to 1500 passes for a
    // wanted 1200.
    EXPECT_NEAR(shown, 1200, 1200 * 0.25);
    EXPECT_GT(w.FrameResults->LVResults->topLevelItemCount(), 0);
    EXPECT_TRUE(w.ActionAddHK->isEnabled());
    // Another product group empties the results again.
    ChooseGroup(w, 0);
    EXPECT_EQ(w.FrameResults->LVResults->topLevelItemCount(), 0);
}

TEST_F(MainWindow, SearchNeedsAComparisonAndAProductGroup)
{
    TFrmMain& w = Start();
    // Nothing chosen: the search actions are off.
    EXPECT_FALSE(w.ActionSuchenHK->isEnabled());
    ChooseGroup(w, 100);
    EXPECT_TRUE(w.ActionSuchenHK->isEnabled());
    // A group is chosen but no quantity to compare, so the action is enabled and yet answers with
    // a message.
    w.ActionSuchenHK->trigger();
    EXPECT_EQ(Messages(), QStringList{Text(1014)});
    // A negative number stands for no chosen model; the refused search must not have picked one.
    EXPECT_LT(w.SelectedModelNo(), 0);
    // An output no radiator of the group reaches.
    display->shown.clear();
    SetTargets(w, 900000);
    w.ActionSuchenHK->trigger();
    // Both outcomes are allowed, silence or the one message 1015, but no other message.
    EXPECT_TRUE(Messages().isEmpty() || Messages() == QStringList{Text(1015)})
        << Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindow, AnOutputThatIsNoNumberIsSaidAsSuch)
{
    TFrmMain& w = Start();
    w.resize(1000, 760);
    w.show();
    // Focus and real mouse clicks need a shown window, unlike the tests that trigger actions
    // directly.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ChooseGroup(w, 100);
    SetTargets(w, 1200);
    QLineEdit* output = w.FrameIstSollComp->EditQSoll;
    // The first entry has two letters O where zeros belong. Empty, negative and zero entries are
    // refused with the same message, so only numbers above zero reach the search.
    for (const QString& typed : {QStringLiteral("15OO"), QString(), QStringLiteral("-200"), QStringLiteral("0")}) {
        SCOPED_TRACE(typed.toStdString());
        display->shown.clear();
        output->setFocus();
        output->selectAll();
        // Needed for the empty entry: typing nothing would leave the selected old value in the
        // field.
        QTest::keyClick(output, Qt::Key_Delete);
        QTest::keyClicks(output, typed);
        QTest::mouseClick(w.ButSearchHK, Qt::LeftButton);
        // The message quotes the entry exactly as typed, so "15OO" must not be trimmed or
        // corrected on the way.
        EXPECT_EQ(Messages(), QStringList{Text(1134, typed)});
        // The click was on the search button, so the field has the focus only if the program gave
        // it back for a new entry.
        EXPECT_TRUE(output->hasFocus());
    }
    // A number goes on to the search.
    display->shown.clear();
    // The new digits replace the selected text, so no separate deletion is needed here.
    output->selectAll();
    QTest::keyClicks(output, QStringLiteral("1500"));
    QTest::mouseClick(w.ButSearchHK, Qt::LeftButton);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(w.SelectedModelNo(), 0);
}

TEST_F(MainWindow, LettersInATemperatureGoBackToTheValueUsedAndAreSaidInTheDialogLanguage)
{
    WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=2\n");
    cDialogSprache::ReadStored();
    TFrmMain& w = Start();
    w.show();
    w.activateWindow();
    // Leaving a field is noticed only in the active window, so being visible is not enough for
    // this test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
    // Kept from before the wrong entry, to show that the derived difference was not worked out
    // anew from it.
    const QString deltaT = w.FrameTempHeat->LabelDeltaT->text();
    display->shown.clear();
    QLineEdit* flow = w.FrameTempHeat->EditVLT;
    flow->setFocus();
    flow->selectAll();
    QTest::keyClicks(flow, QStringLiteral("7a0"));
    // The entry is checked when the field loses the focus, so moving to the next field is what
    // sets off the correction.
    w.FrameTempHeat->EditRLT->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(flow->text(), QStringLiteral("70"));
    EXPECT_EQ(w.FrameTempHeat->LabelDeltaT->text(), deltaT);
    EXPECT_EQ(Messages(), QStringList{Text(1133, QStringLiteral("7a0"))});
    EXPECT_TRUE(Text(1133).startsWith(QStringLiteral("«"))) << "the French text";
    // The field could show 70 while the calculation used something else, so the value in use is
    // asked for too.
    EXPECT_DOUBLE_EQ(w.GetTempInfo(false).GetTemperaturVL(), 70);
    WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

TEST_F(MainWindow, ModelAndLengthListsFollowTheChoice)
{
    TFrmMain& w = Start();
    ChooseGroup(w, 100);
    ASSERT_GT(w.LBModelle->count(), 0);
    // Choosing a group fills the model list but selects nothing in it.
    EXPECT_LT(w.SelectedModelNo(), 0);
    w.LBModelle->setCurrentRow(0);
    // Setting the row from code is followed by this action, which fills the length list for the
    // chosen model.
    w.ActionReloadLenOrGlieder->trigger();
    EXPECT_GT(w.FrameLaengen->LBLenGlieder->count(), 0);
    // Group 0 stands for no group, and all lists that depend on it must be emptied along with it.
    ChooseGroup(w, 0);
    EXPECT_EQ(w.LBModelle->count(), 0);
    EXPECT_EQ(w.FrameLaengen->LBLenGlieder->count(), 0);
    EXPECT_FALSE(w.ActionViewMoreImages->isEnabled());
}

// The second column of the results row whose first column is `caption`.
QString ResultRow(TFrmMain& w, const QString& caption)
{
    // Takes the first row with the caption. If there is none, the result begins with "<", so
    // callers can tell a missing row from an empty or "-" value.
    QTreeWidget* results = w.FrameResults->LVResults;
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        if (results->topLevelItem(i)->text(0) == caption)
            return results->topLevelItem(i)->text(1);
    return QStringLiteral("<no row %1>").arg(caption);
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    // A row outside the visible part has its rectangle there too, and the click would miss it, so
    // the list is scrolled first. The click goes to the viewport because visualItemRect is given
    // in its coordinates.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

TEST_F(MainWindow, MouseClicksOnAModelAndALengthCalculateThatLengthAndCtrlKeepsTheChoice)
{
    TFrmMain& w = Start();
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The targets are set before the clicks, so that the click on a length has all it needs for a
    // calculation.
    SetTargets(w, 1200);
    QListWidget* groups = w.FrameProductGroup->LBMassHK;
    ClickRow(groups, cListBoxStrings::IndexOfObject(*groups, 100));
    ASSERT_GT(w.LBModelle->count(), 0);
    ClickRow(w.LBModelle, 0);
    QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
    // The test clicks row 2, the third entry, so there must be at least three.
    ASSERT_GT(lengths->count(), 2);
    ClickRow(lengths, 2);
    // Compares with the number stored in the entry, not with its row, as the two need not agree.
    EXPECT_EQ(w.SelectedLength(), int(cListBoxStrings::SelectedObject(*lengths, -1)));
    const QString len = GetTranslator()->GetText(QStringLiteral("FrameResults"), QStringLiteral("CaptionLen"), true);
    const QString price = GetTranslator()->GetText(QStringLiteral("FrameResults"), QStringLiteral("CaptionPriceHK"), true);
    EXPECT_EQ(ResultRow(w, len), lengths->item(2)->text());
    // A "-" stands for a price that was not worked out. The check that follows rules out the
    // helper's answer for a missing row, which would also differ from "-".
    EXPECT_NE(ResultRow(w, price), QStringLiteral("-"));
    EXPECT_FALSE(ResultRow(w, price).startsWith(QLatin1Char('<')));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();

    // Ctrl with a click or with the space bar on a chosen entry leaves it chosen: the lists offer
    // one choice each.
    const int model = w.SelectedModelNo(), length = w.SelectedLength();
    // Goes from the length back to the group. Had one click dropped its choice, the dependent
    // lists and results would be lost and the checks in that round would fail.
    for (QListWidget* list : {lengths, w.LBModelle, groups}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ClickRow(list, list->currentRow(), Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), 100);
        EXPECT_EQ(w.SelectedModelNo(), model);
        EXPECT_EQ(w.SelectedLength(), length);
        EXPECT_NE(ResultRow(w, price), QStringLiteral("-"));
        EXPECT_TRUE(w.ActionAddHK->isEnabled());
    }
}

TEST_F(MainWindow, PictureBesideTheResultsOnlyWhenThereIsRoom)
{
    TFrmMain& w = Start();
    // The window is not shown, so the resize handler is called by hand after the size is set. The
    // cast relies on the panel having a box layout.
    auto direction = [&](int width) {
        w.PanelResults->resize(width, 300);
        w.PanelResultsResize();
        return static_cast<QBoxLayout*>(w.PanelResults->layout())->direction();
    };
    // The limit lies between 500 and 501 pixels: up to 500 the picture is above or below the
    // results, from 501 beside them.
    EXPECT_EQ(direction(500), QBoxLayout::TopToBottom);
    EXPECT_EQ(direction(501), QBoxLayout::LeftToRight);
}

TEST_F(MainWindow, GoToFindsAModelByItsCodeWithoutBlanks)
{
    TFrmMain& w = Start();
    // Queued before the action, because the question is modal and holds trigger() until it is
    // answered. The blanks around and inside the code test that they are ignored.
    AnswerTextQuery(QStringLiteral(" PL11 - 500 "));
    w.ActionGotoModell->trigger();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), 100);
    // 100 times 10000 plus 2, so the second model of group 100.
    EXPECT_EQ(w.SelectedModelNo(), 1000002);
    EXPECT_GT(w.FrameLaengen->LBLenGlieder->count(), 0);

    // An electric-only model: its group is chosen with the electric switch on.
    AnswerTextQuery(QStringLiteral("BE-1200"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Goes by way of the short cut this time. The queued answer may wait through show() above,
    // since it queues itself again until the question is open.
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), 310);
    EXPECT_TRUE(w.FrameProductGroup->isElektroOnly());
    EXPECT_EQ(w.SelectedModelNo(), 3100001);

    AnswerTextQuery(QStringLiteral("NO SUCH"));
    w.ActionGotoModell->trigger();
    EXPECT_EQ(Messages(), QStringList{Text(1054, QStringLiteral("NO SUCH"))});
    // A code that is not found changes nothing, so the electric model chosen before stays
    // selected.
    EXPECT_EQ(w.SelectedModelNo(), 3100001);
}

TEST_F(MainWindow, NavigationStepsThroughLengthsAndNeighbourModels)
{
    TFrmMain& w = Start();
    ChooseGroup(w, 100);
    EXPECT_FALSE(w.FrameNavigator->ActionLenPlus->isEnabled()); // no model chosen
    // Starts from model 1 by its number and not by its row, as the expected neighbours below
    // depend on it.
    cListBoxStrings::Select(*w.LBModelle, cListBoxStrings::IndexOfObject(*w.LBModelle, 1000001));
    w.ActionReloadLenOrGlieder->trigger();
    // The navigation buttons are switched on and off here, so this call must come before they are
    // checked.
    w.UpdateControls();
    ASSERT_TRUE(w.FrameNavigator->ActionLenPlus->isEnabled());
    QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
    ASSERT_GT(lengths->count(), 1);
    // The user data of an entry holds its length number, the value selectItem takes and
    // SelectedLength returns.
    const int last = int(lengths->item(lengths->count() - 1)->data(Qt::UserRole).value<qintptr>());
    const int before = int(lengths->item(lengths->count() - 2)->data(Qt::UserRole).value<qintptr>());
    w.FrameLaengen->selectItem(last);
    w.FrameNavigator->ActionLenPlus->trigger(); // past the end: nothing changes
    EXPECT_EQ(w.SelectedLength(), last);
    w.FrameNavigator->ActionLenMinus->trigger();
    // One step back from the last length must give the entry before it in the list.
    EXPECT_EQ(w.SelectedLength(), before);

    // Model 1 has no lower neighbour, model 2 above it and model 5 behind it.
    w.FrameNavigator->ActionHeightMinus->trigger();
    EXPECT_EQ(w.SelectedModelNo(), 1000001);
    w.FrameNavigator->ActionHeightPlus->trigger();
    EXPECT_EQ(w.SelectedModelNo(), 1000002);
    EXPECT_EQ(w.SelectedLength(), before); // the length goes along when the model has it
    // Goes from model 2 back to model 1 first, so that the step to model 5 starts from the same
    // place as the height steps.
    w.FrameNavigator->ActionHeightMinus->trigger();
    w.FrameNavigator->ActionModellPlus->trigger();
    EXPECT_EQ(w.SelectedModelNo(), 1000005);
}

TEST_F(MainWindow, PictureViewChoiceIsStoredAndFollowsTheRoom)
{
    TFrmMain& w = Start();
    ChooseGroup(w, 100);
    cListBoxStrings::Select(*w.LBModelle, 0);
    w.ActionReloadLenOrGlieder->trigger();
    // Results preferred: the picture only while no length is chosen or above 600 pixels.
    for (const auto& [width, length, visible] :
         {std::tuple{600, false, true}, std::tuple{600, true, false}, std::tuple{601, true, true}}) {
        // Traced: 600 pixels without a length shows the picture, 600 with one hides it, and 601
        // shows it even with a length. The last two differ by one pixel and so mark the limit.
        if (length)
            w.FrameLaengen->selectItem(int(w.FrameLaengen->LBLenGlieder->item(0)->data(Qt::UserRole).value<qintptr>()));
        else
            cListBoxStrings::Select(*w.FrameLaengen->LBLenGlieder, -1);
        w.PanelResults->resize(width, 300);
        // Applies the rule to the new width and choice, as nothing else here sets it off in an
        // unshown window.
        w.ActionReshowResults->trigger();
        EXPECT_EQ(!w.PanelPicture->isHidden(), visible) << width << " " << length;
    }
    cProgIniFileUAC user;
    w.ActionViewImageNever->trigger();
    EXPECT_TRUE(w.PanelPicture->isHidden());
    // The setting must be in the file at once, not only when the window closes. The default -1
    // would show a missing entry: 2 is stored for never and 1 for always.
    EXPECT_EQ(user.GetIniFile()->ReadInteger(QStringLiteral("user"), QStringLiteral("ImageViewType"), -1), 2);
    w.ActionViewImageAlways->trigger();
    EXPECT_FALSE(w.PanelPicture->isHidden());
    // The picture choices exclude each other, so turning one on must turn the other off.
    EXPECT_FALSE(w.ActionViewImageNever->isChecked());
    EXPECT_EQ(user.GetIniFile()->ReadInteger(QStringLiteral("user"), QStringLiteral("ImageViewType"), -1), 1);
}

TEST_F(MainWindow, CeilingPanelsSwitchThePanes)
{
    TFrmMain& w = Start();
    // The user's way to the ceiling panels: their tab, then the group.
    TFrameProduktegruppe* groups = w.FrameProductGroup;
    groups->TabControlTyp->setCurrentIndex(2);
    // The tab's handler is called by hand after the index is set, so the group list is ready
    // before a group is picked in it.
    groups->TabControlTypChange(groups->TabControlTyp);
    cListBoxStrings::Select(*groups->LBDeckenstrahler, cListBoxStrings::IndexOfObject(*groups->LBDeckenstrahler, 120));
    groups->AnyHKLBClick(groups->LBDeckenstrahler);
    // The rest depends on being among the ceiling panels, so the test stops here if the way there
    // failed.
    ASSERT_TRUE(groups->isDSPTab());
    ASSERT_EQ(groups->getSelectedProductGroupNr(), 120);
    EXPECT_FALSE(w.FrameCalcParamsDSP->isHidden());
    EXPECT_TRUE(w.GBVoreinstellungen->isHidden());
    EXPECT_FALSE(w.ActionSuchenHK->isVisible());
    EXPECT_TRUE(w.ActionSuchenDSP->isVisible());
    EXPECT_FALSE(w.PanelButSearchDSP->isHidden());
    EXPECT_TRUE(w.PanelButSearchHK->isHidden());
    // The weight limit belongs to the radiator groups: it is 0 here and 250 again once group 100
    // is chosen below.
    EXPECT_EQ(w.FrameLaengen->maxWeight(), 0);
    w.ActionSuchenErweitertExecute();
    EXPECT_EQ(Messages(), QStringList{Text(1052)});

    // Going back must undo every switch. A pane changed in one direction only would stay wrong
    // after the first visit to the ceiling panels.
    ChooseGroup(w, 100);
    EXPECT_TRUE(w.FrameCalcParamsDSP->isHidden());
    EXPECT_FALSE(w.GBVoreinstellungen->isHidden());
    EXPECT_TRUE(w.ActionSuchenHK->isVisible());
    EXPECT_EQ(w.FrameLaengen->maxWeight(), 250);
}

// ---- the article list's selection -------------------------------------------------------

TEST_F(MainWindow, SelectedRadiatorIsShownInTheSearchPanes)
{
    TFrmMain& w = Start();
    // A radiator of model 100/2 at its first length, as a search would have left it.
    ChooseGroup(w, 100);
    cListBoxStrings::Select(*w.LBModelle, cListBoxStrings::IndexOfObject(*w.LBModelle, 1000002));
    w.ActionReloadLenOrGlieder->trigger();
    // The first length the catalogue offers for this model, taken from the list so that the record
    // names one that exists.
    const int length = int(w.FrameLaengen->LBLenGlieder->item(0)->data(Qt::UserRole).value<qintptr>());
    // Two equal records: the first part selects one of them, the second part both.
    for (int i = 0; i < 2; ++i) {
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord& data = record->GetRadData().GetHeatingData();
        // The record is a plain block of data. Clearing it gives each field not set below a
        // defined zero.
        std::memset(static_cast<void*>(&data), 0, sizeof data);
        data.Producer = 1;
        data.ProductGroup = 100;
        data.Model = 2;
        // Stored in 16 bits, so the length number must be at most 65535.
        data.LenNo = std::uint16_t(length);
        data.PowerNeeded = 900;
        data.OutgoingTemperature = 70;
        data.ReturnTemperature = 55;
        // The record belongs to the project from here on; only its data was filled through the
        // reference before.
        w.Project.AddElement(std::move(record));
    }
    // Empties the search panes first, so that what they show afterwards can only come from the
    // record and not from the choice made above.
    ChooseGroup(w, 0);
    w.FrameObjRecListe->refresh(true);
    w.FrameObjRecListe->selectRow(0);
    // Called directly to carry the list's selection over into the search panes.
    w.ShowProject();
    EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), 100);
    EXPECT_FALSE(w.FrameProductGroup->isElektroOnly());
    EXPECT_EQ(w.SelectedModelNo(), 1000002);
    EXPECT_EQ(w.SelectedLength(), length);
    EXPECT_TRUE(w.FrameIstSollComp->CheckBoxQ->isChecked());
    // The wanted output comes from PowerNeeded of the record, and its check box must be on for it
    // to count.
    EXPECT_EQ(w.FrameIstSollComp->EditQSoll->text(), QStringLiteral("900"));
    EXPECT_TRUE(w.ActionMoveRecordUp->isEnabled());
    EXPECT_TRUE(w.ActionFastening->isEnabled());

    // Two records: the panes are reset; copying and deleting stay, moving goes.
    w.FrameObjRecListe->GridProject->selectAll();
    std::vector<cHKProgProjectElement*> selected;
    w.FrameObjRecListe->getSelectedRecords(selected);
    // Makes sure that both rows are really selected; otherwise the checks below would test the
    // single-record case again.
    ASSERT_EQ(selected.size(), 2u);
    w.ShowProject();
    EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), 0);
    EXPECT_EQ(w.LBModelle->count(), 0);
    EXPECT_EQ(w.FrameLaengen->LBLenGlieder->count(), 0);
    EXPECT_FALSE(w.ActionMoveRecordUp->isEnabled());
    EXPECT_FALSE(w.ActionFastening->isEnabled());
    EXPECT_TRUE(w.ActionCopyLine->isEnabled());
    EXPECT_TRUE(w.ActionErasePrjRec->isEnabled());
    EXPECT_TRUE(w.ActionSortRecords->isEnabled());
}

// ---- projects ----------------------------------------------------------------------------

TEST(CommandLine, NamesAProjectUnlessASwitch)
{
    // Switches are skipped in any letter case and at any place, and quotes around a path are
    // removed. An absolute path also begins with a slash, so the slash alone does not make a
    // switch. If only switches or an empty pair of quotes are given, there is no project.
    const struct {
        QStringList arguments;
        QString project;
    } cases[] = {
        {{}, QString()},
        {{QStringLiteral("/admin")}, QString()},
        {{QStringLiteral("/FieldStaff")}, QString()},
        {{QStringLiteral("\"/home/u/objects/a b.KIVO\"")}, QStringLiteral("/home/u/objects/a b.KIVO")},
        {{QStringLiteral("x.KIVO"), QStringLiteral("/admin")}, QStringLiteral("x.KIVO")},
        // A role switch before the project does not hide it.
        {{QStringLiteral("/admin"), QStringLiteral("p.KIVO")}, QStringLiteral("p.KIVO")},
        {{QStringLiteral("/FIELDSTAFF"), QStringLiteral("\"/home/u/p.KIVO\"")}, QStringLiteral("/home/u/p.KIVO")},
        {{QStringLiteral("/admin"), QStringLiteral("/fieldstaff")}, QString()},
        {{QStringLiteral("\"\"")}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFromCommandLine(c.arguments), c.project) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindow, ProjectOnTheCommandLineWinsOverTheLastOne)
{
    const QString named = SaveProject(QStringLiteral("Named"));
    const QString last = SaveProject(QStringLiteral("Last"));
    // Asks for the last project to be loaded as well, so that the two names really compete.
    WriteUser("[user]\nnoupdatecheck=1\nloadprojectonstart=1\nlastobject=" + last.toUtf8() + "\n");
    OverrideProgramArguments(QStringList{QLatin1Char('"') + named + QLatin1Char('"')});
    TFrmMain& w = Start();
    EXPECT_EQ(w.Project.GetFileName(), named);
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Named"));
    EXPECT_FALSE(w.Project.IsChanged());
    cProgIniFileUAC user;
    // The default "?" tells an entry that is present but empty from one that is missing; the entry
    // must have been emptied.
    EXPECT_EQ(user.GetIniFile()->ReadString(QStringLiteral("user"), QStringLiteral("lastobject"), QStringLiteral("?")),
              QString());
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - [p.KIVO]")));
}

// A project named on the command line that cannot be opened leaves the last project as it was:
// the start goes on as without the name.
TEST_F(MainWindow, AFailedCommandLineOpenKeepsTheLastProject)
{
    const QString last = SaveProject(QStringLiteral("Last"));
    const QString broken = kivotest::NewFolder(QStringLiteral("broken")) + QStringLiteral("/b.KIVO");
    // The text breaks off inside a tag, so the file exists and can be read but is not complete
    // XML.
    kivotest::WriteFile(broken, "<?xml version=\"1.0\"?><KIVO><broken");
    WriteUser("[user]\nnoupdatecheck=1\nloadprojectonstart=1\nlastobject=" + last.toUtf8() + "\n");
    // The path comes without quotes and after a switch, so it must still be taken for the project.
    OverrideProgramArguments(QStringList{QStringLiteral("/admin"), broken});
    TFrmMain& w = Start();
    ASSERT_FALSE(Messages().isEmpty()) << "the named file is reported";
    EXPECT_TRUE(Messages().join(QLatin1Char('\n')).contains(broken));
    EXPECT_EQ(w.Project.GetFileName(), last);
    cProgIniFileUAC user;
    // Unlike a successful open from the command line, which empties the entry, the failed one must
    // leave it as written.
    EXPECT_EQ(user.GetIniFile()->ReadString(QStringLiteral("user"), QStringLiteral("lastobject"), QString()), last);
}

TEST_F(MainWindow, LastProjectOpensAtStartWhenAsked)
{
    const QString last = SaveProject(QStringLiteral("Last"));
    WriteUser("[user]\nnoupdatecheck=1\nlastobject=" + last.toUtf8() + "\n");
    EXPECT_FALSE(Start().Project.HasFileName()); // "loadprojectonstart" off
    // The old window goes before the settings are written again, because a closing window can
    // change lastobject itself.
    window.reset();
    WriteUser("[user]\nnoupdatecheck=1\nloadprojectonstart=1\nlastobject=" + last.toUtf8() + "\n");
    EXPECT_EQ(Start().Project.GetFileName(), last);
}

TEST_F(MainWindow, FailedOpenKeepsTheOpenProject)
{
    TFrmMain& w = Start();
    const QString good = SaveProject(QStringLiteral("Good"));
    w.OpenProjectFile(good);
    ASSERT_EQ(w.Project.GetFileName(), good);

    // An empty name is what a cancelled choice of file gives: nothing is opened and nothing is
    // said.
    w.OpenProjectFile(QString());
    EXPECT_TRUE(Messages().isEmpty());

    const QString missing = QDir::temp().filePath(QStringLiteral("kivo-missing-project.KIVO"));
    w.OpenProjectFile(missing);
    EXPECT_EQ(Messages(), QStringList{Text(1040, missing)});

    display->shown.clear();
    const QString broken = kivotest::NewFolder(QStringLiteral("broken")) + QStringLiteral("/b.KIVO");
    kivotest::WriteFile(broken, "<?xml version=\"1.0\"?><KIVO><broken");
    EXPECT_FALSE(w.OpenProjectFile(broken));
    ASSERT_EQ(Messages().size(), 1) << Messages().join(QLatin1Char('\n')).toStdString();
    // Only the start is compared, as details about the broken place may follow. The one message
    // must still name the file.
    EXPECT_TRUE(Messages().front().startsWith(Text(1135, broken))) << Messages().front().toStdString();
    // The failed load must replace neither the name nor the content of the open project.
    EXPECT_EQ(w.Project.GetFileName(), good);
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Good"));
}

TEST_F(MainWindow, ClosingAsksOnlyAboutChanges)
{
    TFrmMain& w = Start();
    w.show();
    EXPECT_TRUE(w.close());
    // An unchanged project is closed without a question.
    EXPECT_TRUE(display->asked.isEmpty());

    // The close above hid the window, so it is shown again for the second part.
    w.show();
    ChangeProject(w);
    // The recorded display gives this answer to the next question. Cancel must keep the window
    // open and the change in place.
    display->answer = iMessageDisplay::Cancel;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(display->asked, QStringList{Text(1004)});
    EXPECT_TRUE(w.isVisible());

    // With No the window closes and the change is dropped, so the project still has no file name.
    display->answer = iMessageDisplay::No;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.Project.HasFileName()); // nothing was saved
}

TEST_F(MainWindow, ClosingRemembersTheLastProject)
{
    // Names a project that is not there, so that the start cannot open it and the project stays
    // without a file.
    WriteUser("[user]\nnoupdatecheck=1\nloadprojectonstart=1\nlastobject=/old/p.KIVO\n");
    Start();
    window.reset(); // a project that was never saved
    cProgIniFileUAC user;
    // The default comes back, so the entry is gone from the file; an empty entry would have given
    // an empty text.
    EXPECT_EQ(user.GetIniFile()->ReadString(QStringLiteral("user"), QStringLiteral("lastobject"), QStringLiteral("none")),
              QStringLiteral("none"));

    const QString saved = SaveProject(QStringLiteral("Saved"));
    TFrmMain& w = Start();
    w.OpenProjectFile(saved);
    window.reset();
    EXPECT_EQ(user.GetIniFile()->ReadString(QStringLiteral("user"), QStringLiteral("lastobject"), QString()), saved);
    // Closing stores the view state as well. The default is false, so only a stored entry can give
    // true.
    EXPECT_TRUE(user.GetIniFile()->ReadBool(QStringLiteral("user"), QStringLiteral("ViewActionBar"), false));
}

TEST_F(MainWindow, HelpFollowsTheDialogLanguage)
{
    WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=4\n");
    cDialogSprache::ReadStored();
    // Built without FormCreate, so the only message comes from the call being tested.
    TFrmMain w;
    w.SetHelpFile();
    ASSERT_EQ(display->shown.size(), 1);
    EXPECT_EQ(display->shown.front().text, QStringLiteral("language not yet supported"));
    EXPECT_EQ(display->shown.front().caption, QStringLiteral("fatal error"));
    EXPECT_TRUE(w.GetHTMLHelp()->HelpFile().isEmpty());
    bool callHelp = true;
    // The call counts as handled and sets callHelp to false, so the caller must not go on to open
    // help that has no file.
    EXPECT_TRUE(w.FormHelp(3, 0, callHelp));
    EXPECT_FALSE(callHelp);
}

// ---- languages ---------------------------------------------------------------------------

TEST_F(MainWindow, DialogLanguagesFourAndFiveListTheGermanCatalogue)
{
    // The German names are collected first and serve as the measure for both other languages.
    QStringList german;
    {
        TFrmMain& w = Start();
        for (int i = 0; i < w.FrameProductGroup->LBMassHK->count(); ++i)
            german << w.FrameProductGroup->LBMassHK->item(i)->text();
        window.reset();
    }
    // Two empty lists would be equal, so the comparison below means something only if this one has
    // entries.
    ASSERT_FALSE(german.isEmpty());
    for (int language : {4, 5}) {
        SCOPED_TRACE(language);
        WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=" + QByteArray::number(language) + "\n");
        cDialogSprache::ReadStored();
        // The catalogue kept in memory from the round before would hide what is read in the new
        // language.
        GetQK97Cache().clear();
        TFrmMain& w = Start();
        QStringList shown;
        for (int i = 0; i < w.FrameProductGroup->LBMassHK->count(); ++i)
            shown << w.FrameProductGroup->LBMassHK->item(i)->text();
        EXPECT_EQ(shown, german);
        ChooseGroup(w, 100);
        EXPECT_GT(w.LBModelle->count(), 0);
        window.reset();
    }
    WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

TEST_F(MainWindow, GrabsInGermanFrenchAndItalian)
{
    const struct {
        int language;
        const char* name;
        QString heating;
    } languages[] = {
        {1, "de", QStringLiteral("Heizung")}, {2, "fr", QStringLiteral("Chauffage")}, {3, "it", QStringLiteral("Riscaldamento")}};
    const QString folder = kivotest::NewFolder(QStringLiteral("grabs"));
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        WriteUser("[user]\nnoupdatecheck=1\n[language]\nactivelanguage=" + QByteArray::number(l.language) + "\n");
        cDialogSprache::ReadStored();
        TFrmMain& w = Start();
        ChooseGroup(w, 100);
        SetTargets(w, 1200);
        w.ActionSuchenHK->trigger();
        // Sets a fixed size, so the pictures of the three languages can be laid side by side.
        w.resize(1024, 768);
        w.show();
        EXPECT_EQ(w.GBHeat->title(), l.heating);
        const QString file = folder + QStringLiteral("/main_") + QLatin1String(l.name) + QStringLiteral(".png");
        EXPECT_TRUE(w.grab().save(file));
        // More than 1000 bytes is only a rough sign that the file holds a picture; whether it
        // looks right is for the reader of the folder printed below.
        EXPECT_GT(QFileInfo(file).size(), 1000);
        window.reset();
    }
    std::printf("grabs in %s\n", qPrintable(folder));
}

// ---- start-up time ----------------------------------------------------------------------

// Start-up to a usable main window, against a bare window started the same way. Prints the
// figures; the machine is shared, so they are not asserted.
TEST_F(MainWindow, StartUpTimeAgainstABareWindow)
{
    WriteUser("[user]\nnoupdatecheck=1\nnoprogressshow=1\n");
    QElapsedTimer clock;
    clock.start();
    {
        // The inner block ends before the clock is read, so the reference covers building, showing
        // and destroying the bare window.
        QMainWindow bare;
        bare.show();
        QApplication::processEvents();
    }
    const double reference = clock.nsecsElapsed() / 1e6;
    auto startUp = [&] {
        // Without this a second start would find the catalogue in memory and look faster than it
        // is.
        GetQK97Cache().clear();
        QElapsedTimer timer;
        timer.start();
        TFrmMain& w = Start();
        w.show();
        QApplication::processEvents();
        // Read before the window is destroyed, so that its end is not counted as start-up.
        const double ms = timer.nsecsElapsed() / 1e6;
        EXPECT_FALSE(w.IsReduced());
        window.reset();
        return ms;
    };
    const double sample = startUp();
    std::printf("start-up: bare window %.1f ms, sample catalogue %.1f ms (%.1fx)\n", reference, sample, sample / reference);
    const QString x20 = QStringLiteral(KIVO_DIST_DIR "/../bench-data/catalogue-x20.db");
    // The large catalogue exists only after a separate build, so its part is left out with a note
    // and does not fail.
    if (QFileInfo::exists(x20)) {
        WriteUser("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[global]\ndatabasefile=" + x20.toUtf8() + "\n");
        const double big = startUp();
        std::printf("start-up: 20x catalogue %.1f ms (%.1fx)\n", big, big / reference);
    } else {
        std::printf("start-up: no 20x catalogue (build the bench preset)\n");
    }
}

// ---- the program -------------------------------------------------------------------------

// Runs the built program on the test's settings until it has started; its start-up report, or
// empty when it did not end normally.
QString RunProgram()
{
    const QString report = kivotest::NewFolder(QStringLiteral("report")) + QStringLiteral("/report.txt");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program draws without a screen, so it runs on a machine that has no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Tells the program where to write its report. The folder is new, so no report of an earlier
    // run can be read by mistake.
    env.insert(QStringLiteral("KIVO_STARTUP_REPORT"), report);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KIVO_DIST_DIR "/KIVO"), QStringList());
    // The order counts: the exit status and code mean something only once the process has ended
    // within the 60 seconds.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        ADD_FAILURE() << "the program did not end normally: " << program.readAllStandardError().toStdString();
        // Stops a program that is still running after the time limit and then waits for its end,
        // so that it does not outlive the test.
        program.kill();
        program.waitForFinished();
        return QString();
    }
    QFile in(report);
    // A report that was never written gives an empty text, in which the callers miss the "reduced"
    // line they look for.
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

TEST_F(MainWindow, ProgramOnABrokenInstallationShowsTheReducedWindow)
{
    // A catalogue the program's password does not open: the key derived while the window is
    // built must not hide the reason or say it twice.
    const QString other = kivotest::NewFolder(QStringLiteral("other")) + QStringLiteral("/KIVO.db");
    // A valid database under a different password, which separates this failure from a missing
    // file and from one that is no database.
    kivotest::CreateDatabase(other, QStringLiteral("another password"), QStringLiteral("CREATE TABLE t (a INTEGER);"));
    for (const QByteArray& file : {QByteArray("/nonexistent/KIVO.db"), QByteArray("KIVO.INI"), other.toUtf8()}) {
        SCOPED_TRACE(file.toStdString());
        WriteUser("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[global]\ndatabasefile=" + file + "\n");
        const QString text = RunProgram();
        EXPECT_TRUE(text.contains(QStringLiteral("reduced: 1"))) << text.toStdString();
        // Counts exactly one message with the reason: none would mean it was hidden, two that it
        // was said again. The first 20 characters are enough to find it.
        EXPECT_EQ(text.count(QStringLiteral("message: ") + Text(1146).left(20)), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("message: ") + Text(1012).left(20))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ActionExit"))) << text.toStdString();
        // The search needs the catalogue, so its action must not appear in the report of a reduced
        // window, while the one for leaving the program must.
        EXPECT_FALSE(text.contains(QStringLiteral("ActionSuchenHK"))) << text.toStdString();
    }
}

TEST_F(MainWindow, ProgramStartsOnTheSampleCatalogue)
{
    WriteUser("[user]\nnoupdatecheck=1\nnoprogressshow=1\n");
    const QString text = RunProgram();
    EXPECT_TRUE(text.contains(QStringLiteral("reduced: 0"))) << text.toStdString();
    // Any message at all on a sound installation is an error, whatever its text.
    EXPECT_FALSE(text.contains(QStringLiteral("message:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ActionSuchenHK"))) << text.toStdString();
}

// Metafiles that cost far more to draw than their size tells: thousands of texts of thousands of
// glyphs at a huge font, and millions of polygon points.
std::string GlyphBomb()
{
    wmftest::WmfBuilder wmf;
    wmf.Placeable(0, 0, 30000, 30000, 1440).WindowExt(30000, 30000).Font(30000, 400, "Arial").SelectObject(0);
    const std::string text(2000, 'W');
    // 2000 texts of 2000 letters each make 4 million glyphs, all at the same place and at a font
    // height as large as the whole picture.
    for (int i = 0; i < 2000; ++i)
        wmf.TextOut(text, 0, 0);
    return wmf.Eof().Bytes();
}

std::string PointBomb()
{
    wmftest::WmfBuilder wmf;
    wmf.Placeable(0, 0, 30000, 30000, 1440).WindowExt(30000, 30000).Brush(0, 0x3C64A0).SelectObject(0);
    // 32000 points drawn 400 times below make 12.8 million.
    std::vector<std::pair<int, int>> points(32000);
    // The remainders throw the points about: number 0 is at (0, 0), number 1 at (7919, 14729), so
    // the edges run across the whole picture. The product is formed in std::size_t, because 31999
    // * 104729 is 3351223271 and too large for a 32-bit int.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {int(i * 7919 % 30000), int(i * 104729 % 30000)};
    for (int i = 0; i < 400; ++i)
        wmf.Polygon(points);
    return wmf.Eof().Bytes();
}

// The start-up pictures lie in the user's picture folder: whatever they hold, the program starts
// within a small multiple of its time with the shipped ones.
TEST_F(MainWindow, ProgramStartsAsFastWithAnyStartUpPicture)
{
    const QString images = kivotest::NewFolder(QStringLiteral("images"));
    const QDir shipped(QStringLiteral(KIVO_DIST_DIR "/db/images"));
    // Works on copies, so the shipped pictures stay as they are for other tests even if this one
    // breaks off.
    for (const QString& file : shipped.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), images + u'/' + file)) << file.toStdString();
    // The path ends in a slash, and from here on the program takes its pictures from the copied
    // folder.
    WriteUser("[user]\nnoupdatecheck=1\n[global]\nimagepath=" + images.toUtf8() + "/\n");
    const auto startUp = [] {
        QElapsedTimer clock;
        clock.start();
        const QString text = RunProgram();
        // A reduced start would be short for the wrong reason, so each timed start must also be a
        // full one.
        EXPECT_TRUE(text.contains(QStringLiteral("reduced: 0"))) << text.toStdString();
        return double(clock.nsecsElapsed()) / 1e9;
    };
    // The measure is taken on the same machine just before, with the shipped pictures, so the
    // limit grows with a slow machine.
    const double reference = std::min(startUp(), startUp());
    const struct {
        const char* name;
        std::string bytes;
    } bombs[] = {{"glyphs", GlyphBomb()}, {"points", PointBomb()}};
    for (const auto& bomb : bombs) {
        // Each of the two contents is tried in each of the two files, four cases with two starts
        // each.
        for (const char* file : {"block.wmf", "kivosplash.wmf"}) {
            SCOPED_TRACE(std::string(bomb.name) + " as " + file);
            const QString path = images + u'/' + QLatin1StringView(file);
            // Kept so that the shipped picture can be put back after the round.
            const QByteArray before = kivotest::ReadFile(path);
            kivotest::WriteFile(path, QByteArray::fromStdString(bomb.bytes));
            // The cheaper of two starts: a busy machine only ever adds to a start's time.
            const double seconds = std::min(startUp(), startUp());
            std::printf("start-up with %s as %s: %.2f s (shipped pictures %.2f s)\n", bomb.name, file, seconds, reference);
            // Drawn in full, such pictures held the start for 4 to 10 seconds.
            EXPECT_LT(seconds, 4 * reference);
            // Puts the picture back, so that the next round has only one costly file and its time
            // can be laid to that one.
            kivotest::WriteFile(path, before);
        }
    }
}

} // namespace

#include "MainWindowTest.moc"
