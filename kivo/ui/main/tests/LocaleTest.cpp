// One locale from the dialog language: Qt's file dialogs write sizes and dates in it, the
// program's numbers keep their own form whatever the system's region. ctest runs these under a
// C, a German-Swiss and a French-Swiss system locale.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "platform/IniFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <utime.h>

namespace {

// Both tests go through the languages 1 to 3. Each round sets the language before it builds a
// window and drops that window at its end, so no window lives through a change of language.
// Expected file types come straight from the language files in the source tree, picked from this
// array by the language number minus one. The save dialog is modal, so a timer queued beforehand
// looks at it from inside its own event loop and then closes it.
const char* const kFiles[] = {"german.ini", "french.ini", "italian.ini"};

// The language must be 1 to 3, as it indexes kFiles unchecked: 2 gives french.ini. A missing text
// is recorded as a failure, but the caller still goes on with an empty string.
QString ShippedText(int language, const QString& section, const QString& key)
{
    const platform::IniFile file(QStringLiteral(KIVO_SOURCE_DIR "/data/language/") + QLatin1String(kFiles[language - 1]));
    const QString text = file.ReadString(section, key, QString());
    if (text.isEmpty())
        ADD_FAILURE() << "no " << key.toStdString() << " in " << kFiles[language - 1];
    return text;
}

struct Locales : MainWindowFixture {
    void SetLanguage(int language)
    {
        // The language has to be set first, because the translator loads the file that belongs to
        // the current one. A failed load leaves only this method; the test that called it runs on
        // with the failure recorded.
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
};

// What the desktop's save dialog shows of a folder: its file types and its one file's row.
struct SeenInTheDialog {
    QStringList filters;
    QString size, date;
};

SeenInTheDialog LookAtTheSaveDialog(TFrmMain& w, const QString& folder, const QString& file)
{
    SeenInTheDialog seen;
    // Queued before the action is triggered, since trigger() returns only after the modal dialog
    // has closed. The dialog's event loop then runs this lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            return;
        }
        dialog->setDirectory(folder);
        seen.filters = dialog->nameFilters();
        // This is the object name of the detailed list in Qt's own dialog. Without it the loop is
        // skipped, size and date stay empty, and the caller's comparisons fail.
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QElapsedTimer clock;
        clock.start();
        // The file list fills from a thread of its own.
        while (list && clock.elapsed() < 10000) {
            // Fetched anew in each round: a plain model index may not be kept while the event loop
            // changes the model.
            const QModelIndex root = list->rootIndex();
            QAbstractItemModel* model = list->model();
            for (int r = 0; r < model->rowCount(root); ++r)
                if (model->index(r, 0, root).data().toString() == file) {
                    // In Qt's file system model column 1 is the size and column 3 the date of the
                    // last change.
                    seen.size = model->index(r, 1, root).data().toString();
                    seen.date = model->index(r, 3, root).data().toString();
                }
            if (!seen.size.isEmpty())
                break;
            // Waiting runs the event loop, which the file thread needs to hand its rows to the
            // model.
            QTest::qWait(20);
        }
        // Ends the dialog's loop without a choice of file, so that the triggered action can
        // return.
        dialog->reject();
    });
    w.ActionSaveAs->trigger();
    return seen;
}

TEST_F(Locales, FileDialogsWriteSizesAndDatesInTheDialogLanguageAndNameEachFileTypeOnce)
{
    const QString folder = kivotest::NewFolder(QStringLiteral("projects"));
    const QString file = QStringLiteral("Schule.kivo");
    kivotest::WriteFile(folder + u'/' + file, QByteArray(34, 'x'));
    // Built in local time, the time the dialog shows, so 10:00 is expected in whatever time zone
    // the test runs.
    const QDateTime changed(QDate(2026, 12, 16), QTime(10, 0));
    const utimbuf times{static_cast<time_t>(changed.toSecsSinceEpoch()), static_cast<time_t>(changed.toSecsSinceEpoch())};
    ASSERT_EQ(utime(QFile::encodeName(folder + u'/' + file).constData(), &times), 0);
    const struct {
        int language;
        const char* bytes;
        const char* month; // the month as the dialog language's long date writes it
    } cases[] = {{1, "34 Bytes", "Dezember"}, {2, "34 octets", "décembre"}, {3, "34 byte", "dicembre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguage(c.language);
        TFrmMain& w = Start();
        const SeenInTheDialog seen = LookAtTheSaveDialog(w, folder, file);
        // Each type as the language file names it, its patterns not repeated.
        QStringList expected;
        // The text holds names and patterns in turn, parted by bars: "A|*.a|B|*.b" splits into
        // four parts, of which 0 and 2 are the names. A last name without a pattern is left out.
        const QStringList parts = ShippedText(c.language, QStringLiteral("strings"), QStringLiteral("1130")).split(u'|');
        for (int i = 0; i + 1 < parts.size(); i += 2)
            expected << parts[i];
        EXPECT_EQ(seen.filters, expected);
        EXPECT_EQ(seen.size, QString::fromUtf8(c.bytes));
        EXPECT_EQ(seen.date, QStringLiteral("16.12.26 10:00"));
        EXPECT_TRUE(QLocale().toString(changed.date(), QLocale::LongFormat).contains(QString::fromUtf8(c.month)))
            << QLocale().toString(changed.date(), QLocale::LongFormat).toStdString();
        // Start builds the new window before its assignment frees the old one, so without this two
        // windows would exist at once.
        window.reset();
    }
}

TEST_F(Locales, NumbersOnScreenKeepThePointWhateverTheSystemAndTheDialogLanguage)
{
    for (int language : {1, 2, 3}) {
        SCOPED_TRACE(language);
        SetLanguage(language);
        EXPECT_EQ(FloatToText(324.07, 2), QStringLiteral("324.07"));
        // A value above a thousand would also show a grouping mark, which the expected text does
        // not have.
        EXPECT_EQ(FloatToText(1324.5, -1), QStringLiteral("1324.5"));
        TFrmMain& w = Start();
        ChooseModelAndLength(w, QStringLiteral("1200"));
        const QString price = GetTranslator()->GetText(QStringLiteral("FrameResults"), QStringLiteral("CaptionPriceHK"), true);
        QString shown;
        QTreeWidget* results = w.FrameResults->LVResults;
        for (int i = 0; i < results->topLevelItemCount(); ++i)
            if (results->topLevelItem(i)->text(0) == price)
                shown = results->topLevelItem(i)->text(1);
        // If no row carries the price caption, the text is still empty and this check fails, so a
        // missing row cannot pass.
        EXPECT_TRUE(shown.contains(u'.')) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u',')) << shown.toStdString();
        window.reset();
    }
}

} // namespace
