// The main window's project actions on the shipped sample catalogue: saving (and the question
// before the project goes), new, open, close, delete, the project data, conditions and print
// dialogs, the caption, the tool bars and icons, the terms document, and a new dialog language.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/DlgOptions.h"
#include "platform/System.h"
#include "kivo/ui/main/ProgramStart.h"
#include "kivo/ui/main/DlgObjList.h"
#include "kivo/ui/main/DlgSortTypeSelection.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QToolBar>
#include <QRegularExpression>
#include <QUrl>
#include <QComboBox>
#include <QDialog>
#include <QTableView>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the place of the desktop when a test asks what would have been opened. A test registers an
// instance with QDesktopServices::setUrlHandler under a URL scheme and the slot name "Open"; Qt
// then hands every URL of that scheme to the slot instead of a real program. The registration is
// process-wide, so the tests call unsetUrlHandler for the same schemes at their end.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Filled in the order of arrival. Tests clear it right before the action under test and often
    // compare the whole list, so a second, unwanted opening fails as surely as a missing one.
    QList<QUrl> urls;
public slots:
    // Qt looks the slot up by its name in a string, so renaming it compiles and then fails at run
    // time. That lookup is also why the class needs Q_OBJECT and the .moc include at the end.
    void Open(const QUrl& url) { urls << url; }
};

// Drives the main window with every question answered by the test. Start() from the base makes the
// window, display collects messages in shown and questions in asked and replies with answer, and
// the two file choosers return strings the test sets. The static helpers write and read project
// files through a cKIVOProject of their own, so the project in the window is not touched by them.
struct ProjectActions : MainWindowFixture {
    // What the save dialog answers; every question it was asked is counted.
    QString saveAnswer;
    // Counts up over the whole test, since the test library builds a new fixture object for each
    // test but not for each round of a loop. A test with several rounds sets it back to 0 itself.
    int saveAsked = 0;

    void SetUp() override
    {
        // The base goes first, because the settings and the chooser below are laid over what it
        // prepares.
        MainWindowFixture::SetUp();
        // Written before a test calls Start(), so that the window already finds these settings. A
        // test that writes other settings repeats the noupdatecheck line in its own text.
        WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n");
        // The arguments are ignored and saveAnswer is read at the moment of the question, so a
        // test can change the answer between two saves. An empty answer stands for a cancelled
        // dialog, which is the state at the start of each test.
        cKIVOProject::SetSaveFileChooser([this](QWidget*, const QString&, const QString&, const QString&) {
            ++saveAsked;
            return saveAnswer;
        });
    }
    void TearDown() override
    {
        // The window goes before the choosers are taken out, and the base is torn down last. Both
        // choosers are installed through functions outside this object and capture the fixture or
        // locals of a test body, so one left in place would point to dead objects in the next
        // test.
        window.reset();
        cKIVOProject::SetSaveFileChooser(nullptr);
        SetFileDialog(nullptr);
        MainWindowFixture::TearDown();
    }
    // Copies the texts of the messages so far, without their kind; a test that cares whether it
    // was an error or a warning looks at display->shown. Comparing the result with a QStringList
    // checks the number, the order and the wording in one step.
    QStringList Shown() const
    {
        QStringList out;
        for (const auto& s : display->shown)
            out << s.text;
        return out;
    }
    // Looks the text up at the time of the call, so the result follows the language loaded in the
    // translator at that moment. Fetch it after a language change, not before. Placeholders such
    // as @1 come back as they are, and the caller fills them in.
    static QString Text(int id) { return GetTranslator()->GetText(QStringLiteral("strings"), QString::number(id), false); }
    static QString FileIn(const QString& hint, const QString& name)
    {
        // Creates the folder but not the file: the returned path can be given to a save as a
        // target that does not exist yet.
        return kivotest::NewFolder(hint) + QLatin1Char('/') + name;
    }
    // A radiator record calculated at the given temperatures.
    static std::unique_ptr<cHKProgPrjEleRad> Radiator(double flow, double ret, double room)
    {
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord& data = record->GetRadData().GetHeatingData();
        // Zeroes every field the lines below do not set, for instance PriceValve, so that no stray
        // value gets into the saved file. This is allowed as long as the record holds plain data;
        // a member such as a QString would be destroyed by it. The cast to void* tells the
        // compiler that clearing a class object this way is meant.
        std::memset(static_cast<void*>(&data), 0, sizeof data);
        data.Producer = 1;
        data.ProductGroup = 100;
        data.Model = 2;
        // The record keeps temperatures as float. Whole numbers such as 60 or 45 are exact in a
        // float, so tests may compare them later as doubles without a tolerance.
        data.OutgoingTemperature = float(flow);
        data.ReturnTemperature = float(ret);
        record->GetRadData().SetRoomTemperatureHeat(room);
        // Every radiator holds the cooling room temperature of its day, heating ones too.
        record->GetRadData().SetRoomTemperatureCool(26);
        return record;
    }
    // Takes the records by value and moves them into the project, so the caller's vector is used
    // up. The path is handed back to let the call stand directly inside OpenProjectFile(...).
    static QString SavedProject(const QString& file, const QString& caption,
                                std::vector<std::unique_ptr<cHKProgPrjEleRad>> records = {})
    {
        cKIVOProject project;
        project.SetCaption(caption);
        for (auto& r : records)
            project.AddElement(std::move(r));
        // The name is set before Save, which makes this a named project that is written in place.
        project.SetFileName(file);
        project.Save();
        return file;
    }
    static QString CaptionInFile(const QString& file)
    {
        cKIVOProject project;
        // A fresh project reads the file from the disk, so the result is what was written and not
        // what the window still has in memory. A file that cannot be loaded gives a marker text
        // instead of an empty caption; otherwise a missing file would look like a project without
        // a name.
        return project.Load(file) ? project.GetCaption() : QStringLiteral("<unreadable>");
    }
};

// ---- saving and the question before the project goes ------------------------------------

// A control character cannot be typed, but comes with a pasted text. The file cannot keep it:
// the save leaves it out and says which ones, once; tab and line breaks stay as they are.
TEST_F(ProjectActions, ASaveSaysWhichControlCharactersItLeftOut)
{
    TFrmMain& w = Start();
    // The hex escape in a C++ literal runs on as long as hex digits follow, so the blank after
    // \x01 is what ends it. Were the 2 to follow directly, the literal would hold another
    // character.
    const QString name = QStringLiteral("Küche\x01 2. OG");
    // Holds one character to be dropped, U+0007, among others that have to survive: a tab and
    // three line breaks. A filter that removed everything below the blank would fail on them.
    const QString remark = QStringLiteral("Heizung\tKeller\x07\nZweite Zeile\nDritte, mit Komma\nVierte Zeile");
    QString typed;
    bool pasted = false;
    {
        // The script has to stand ready before the action is triggered, because the dialog is
        // modal: trigger() returns only after the step has closed it. Pending() at 0 afterwards
        // shows that the dialog came up and the step ran.
        dlgtest::ModalScript script;
        script.Then<TFrmPrjData>([&](TFrmPrjData& d) {
            d.EditPrjName->clear();
            d.EditPrjName->setFocus();
            // A key whose text is a control character, as Ctrl with a letter gives on some
            // keyboards: the field takes nothing of it.
            QTest::keyClicks(d.EditPrjName, QStringLiteral("A"));
            // Sends a key event that carries U+0001 as its text. The field held "A" before, so
            // reading exactly "A" afterwards shows that the event was delivered without adding
            // anything.
            QTest::sendKeyEvent(QTest::Click, d.EditPrjName, Qt::Key_unknown, QString(QChar(1)), Qt::NoModifier);
            typed = d.EditPrjName->text();
            d.EditPrjName->clear();
            QGuiApplication::clipboard()->setText(name);
            QTest::keyClick(d.EditPrjName, Qt::Key_V, Qt::ControlModifier);
            d.MemoBeschreibung->clear();
            d.MemoBeschreibung->setFocus();
            QGuiApplication::clipboard()->setText(remark);
            QTest::keyClick(d.MemoBeschreibung, Qt::Key_V, Qt::ControlModifier);
            // Checked before the dialog is confirmed: if the fields had already refused the pasted
            // characters, the save would have nothing to leave out and the rest of the test would
            // prove nothing.
            pasted = d.EditPrjName->text() == name && d.MemoBeschreibung->toPlainText() == remark;
            d.ActionOk->trigger();
        });
        w.ActionProperties->trigger();
        ASSERT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(typed, QStringLiteral("A"));
    ASSERT_TRUE(pasted);
    // The answer already ends in .KIVO, so the project's file name must equal it with nothing
    // appended. The umlaut and the comma test the name as well.
    saveAnswer = FileIn(QStringLiteral("control"), QStringLiteral("Küche, 2. OG.KIVO"));
    display->shown.clear();
    w.ActionSave->trigger();
    const QString file = w.Project.GetFileName();
    ASSERT_EQ(file, saveAnswer);
    // Without an @2 in the text, the replacement below would do nothing and the comparison would
    // pass without looking at the listed characters.
    ASSERT_TRUE(Text(1500).contains(QStringLiteral("@2")));
    QStringList shown;
    for (const auto& message : display->shown)
        shown << message.text;
    // One message is expected for both fields together, with the characters written as U+ and four
    // hex digits: the one from the name first, then the one from the remark.
    EXPECT_EQ(
        shown,
        QStringList{
            Text(1500).replace(QStringLiteral("@1"), file).replace(QStringLiteral("@2"), QStringLiteral("U+0001, U+0007"))});

    // Opened again: the texts without the characters, and nothing more to say.
    w.ActionCloseProject->trigger();
    // Drops the message of the save, so that whatever is in the list afterwards comes from opening
    // the file.
    display->shown.clear();
    w.OpenProjectFile(file);
    EXPECT_TRUE(display->shown.isEmpty()) << display->shown.value(0).text.toStdString();
    QString reopenedName, reopenedRemark;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmPrjData>([&](TFrmPrjData& d) {
            reopenedName = d.EditPrjName->text();
            reopenedRemark = d.MemoBeschreibung->toPlainText();
            d.ActionCancel->trigger();
        });
        w.ActionProperties->trigger();
    }
    // Only U+0001 is gone. The blank that followed it stays, so the name reads "Küche 2. OG" and
    // not "Küche2. OG".
    EXPECT_EQ(reopenedName, QStringLiteral("Küche 2. OG"));
    EXPECT_EQ(reopenedRemark, QStringLiteral("Heizung\tKeller\nZweite Zeile\nDritte, mit Komma\nVierte Zeile"));
}

TEST_F(ProjectActions, SaveWritesANamedProjectAndAsksForAName)
{
    TFrmMain& w = Start();
    // Unnamed: the save dialog is asked; cancelling it leaves the flag and writes nothing.
    ChangeProject(w);
    // saveAnswer has not been set yet and is empty, which the window takes as a cancelled dialog.
    w.ActionSave->trigger();
    EXPECT_EQ(saveAsked, 1);
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_FALSE(w.Project.HasFileName());

    // A chosen name without extension gets ".KIVO"; the saved project is no longer changed.
    saveAnswer = FileIn(QStringLiteral("save"), QStringLiteral("Schule"));
    w.Project.SetCaption(QStringLiteral("Schule"));
    w.ActionSave->trigger();
    // The answer "…/Schule" has become "…/Schule.KIVO" both as the project's name and on the disk,
    // as the next check reads the caption from that very path.
    ASSERT_EQ(w.Project.GetFileName(), saveAnswer + QStringLiteral(".KIVO"));
    EXPECT_EQ(CaptionInFile(w.Project.GetFileName()), QStringLiteral("Schule"));
    EXPECT_FALSE(w.Project.IsChanged());
    // Sets the flag again after the save cleared it, so that the following save has a change to
    // write.
    ChangeProject(w);

    // Named: written in place, the flag cleared, no dialog.
    w.Project.SetCaption(QStringLiteral("Schule 2"));
    w.ActionSave->trigger();
    // Still 2, one for the cancelled dialog and one for the answered one: the third save had a
    // file name and asked nobody.
    EXPECT_EQ(saveAsked, 2);
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_EQ(CaptionInFile(w.Project.GetFileName()), QStringLiteral("Schule 2"));

    // "Save as" has to write the file whether or not there are changes, so both states are gone
    // through. In either case the project takes the new name and ends up unchanged.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        if (changed)
            ChangeProject(w);
        else
            w.Project.MarkUnchanged();
        saveAnswer = FileIn(QStringLiteral("saveas"), QStringLiteral("copy.KIVO"));
        w.ActionSaveAs->trigger();
        EXPECT_EQ(w.Project.GetFileName(), saveAnswer);
        EXPECT_TRUE(QFileInfo::exists(saveAnswer));
        EXPECT_FALSE(w.Project.IsChanged());
    }
    // A cancelled save as keeps the flag.
    ChangeProject(w);
    // Back to the cancelled dialog. The project has a name by now, and the flag must still
    // survive. The last check of the test adds that none of the saves and cancellations showed a
    // message.
    saveAnswer.clear();
    w.ActionSaveAs->trigger();
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

// Keeps a file or folder from being written for as long as it lives, whoever runs the test: the
// immutable flag binds root too, the permissions everybody else.
class Unwritable {
public:
    // The path is kept as the bytes the system calls below expect, in the encoding Qt uses for
    // file names.
    explicit Unwritable(const QString& path) : m_path(QFile::encodeName(path))
    {
        // Root is not held back by permission bits, so chmod would lock nothing for it; the
        // immutable flag does. An ordinary user may not set that flag but is bound by the
        // permissions.
        if (::geteuid() != 0) {
            // 0555 leaves a folder readable and open to enter while nothing can be created in it;
            // 0444 leaves a file readable. On a plain file the bits stop opening it for writing
            // but not replacing it by a rename, which depends on the folder.
            m_done = ::chmod(m_path.constData(), QFileInfo(path).isDir() ? 0555 : 0444) == 0;
            return;
        }
        m_done = SetImmutable(true);
    }
    // Lifts the lock the same way it was set, and only if setting it worked. Without this the test
    // folder could not be removed or written later. The user must be the same as in the
    // constructor, since geteuid() chooses the way again. The mode becomes 0755 for files too, not
    // the mode from before.
    ~Unwritable()
    {
        if (m_done && ::geteuid() == 0)
            SetImmutable(false);
        else if (m_done)
            ::chmod(m_path.constData(), 0755);
    }
    // To be asserted by the test: on a file system without the immutable flag the lock fails, and
    // a save that then succeeds would be misread.
    bool Done() const { return m_done; }

private:
    bool SetImmutable(bool on)
    {
        // Opening for reading is enough for both ioctl calls and works for folders as well. It
        // also has to be this way for taking the flag off again, since an immutable file cannot be
        // opened for writing.
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes a single bit and keeps the others the file system has set. With flags 0x80000
        // and the immutable bit 0x10, switching on gives 0x80010 and switching off gives 0x80000
        // again.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Runs only if the flags could be read; otherwise flags would still be 0 and writing it
        // would wipe the other bits. The descriptor is closed in either case.
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QByteArray m_path;
    // Stays false when locking failed, which keeps the destructor from undoing something that was
    // never done.
    bool m_done = false;
};

// A small file system of its own that the save fills, where the test may mount one.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        // Mounting needs root, so for anyone else nothing is tried and Mounted() stays false. The
        // size of 16k is 16384 bytes. The new file system covers whatever the folder held, so the
        // test's files have to be created after this object, not before.
        m_mounted = ::geteuid() == 0 && ::mount("kivotest", m_folder.constData(), "tmpfs", 0, "size=16k") == 0;
    }
    // The files live in memory and vanish with the unmount. They must be closed by then, because a
    // busy file system cannot be unmounted; that also holds for a folder in use as the current
    // one.
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount(m_folder.constData());
    }
    bool Mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// A save the system refuses says why in the dialog language and points to "Speichern unter";
// the file under the name stays as it was and the project stays changed.
TEST_F(ProjectActions, ASaveThatFailsNamesItsReasonAndKeepsTheFile)
{
    TFrmMain& w = Start();
    w.show();
    // Builds the whole expected message in four lines: the heading, the file, the reason with its
    // folder, and the advice. The file is left as @F because it differs from the folder that the
    // reason's own @1 takes; each caller puts it in.
    const auto reason = [](int id, const QString& folder) {
        return Text(4003) + u'\n' + QStringLiteral("@F") + u'\n' + Text(id).replace(QStringLiteral("@1"), folder) + u'\n'
             + Text(1185);
    };
    // An empty text would match an equally empty part of the message, so a missing translation has
    // to stop the test here.
    for (int id : {1181, 1182, 1183, 1184, 1185})
        ASSERT_FALSE(Text(id).isEmpty()) << id;

    // A file made read-only.
    {
        const QString folder = kivotest::NewFolder(QStringLiteral("rofile"));
        const QString file = SavedProject(folder + QStringLiteral("/Schule.KIVO"), QStringLiteral("Schule"));
        w.OpenProjectFile(file);
        // Read before the lock and the failed save, for a byte by byte comparison afterwards. The
        // block around this part matters too: its end runs the destructor of locked and frees the
        // file.
        const QByteArray before = kivotest::ReadFile(file);
        Unwritable locked(file);
        ASSERT_TRUE(locked.Done());
        // Changed after opening and after locking, so the save has something to write and meets
        // the lock.
        w.Project.SetCaption(QStringLiteral("Schule, 2. Etappe"));
        display->shown.clear();
        w.ActionSave->trigger();
        EXPECT_EQ(Shown(), QStringList{reason(1182, folder).replace(QStringLiteral("@F"), file)});
        EXPECT_EQ(kivotest::ReadFile(file), before);
        EXPECT_TRUE(w.Project.IsChanged());
        // Hidden files are listed as well, because a temporary file left over from the failed save
        // may begin with a dot.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Schule.KIVO")});
    }
    // A folder in which nothing may be created.
    {
        const QString folder = kivotest::NewFolder(QStringLiteral("rofolder"));
        Unwritable locked(folder);
        // The folder itself is locked while it is empty. The save therefore fails at creating a
        // file, a different reason (1183) from the read-only file before (1182).
        ASSERT_TRUE(locked.Done());
        saveAnswer = folder + QStringLiteral("/Neu.KIVO");
        display->shown.clear();
        w.ActionSaveAs->trigger();
        EXPECT_EQ(Shown(), QStringList{reason(1183, folder).replace(QStringLiteral("@F"), saveAnswer)});
        EXPECT_FALSE(QFileInfo::exists(saveAnswer));
        EXPECT_TRUE(w.Project.IsChanged());
    }
    // A full disk: the former file stays whole, no piece of the new one is left.
    {
        const QString folder = kivotest::NewFolder(QStringLiteral("full"));
        SmallDisk disk(folder);
        // Leaves the whole test, not just this block. A part added later has to stand before this
        // one, or it will be passed over wherever no file system can be mounted.
        if (!disk.Mounted()) {
            std::cout << "[ SKIPPED  ] the full disk: no file system can be mounted here" << std::endl;
            return;
        }
        const QString file = folder + QStringLiteral("/Halle.KIVO");
        saveAnswer = file;
        w.Project.SetComment(QString(2000, u'x'));
        // The first save has to succeed: two thousand characters fit into the 16384 bytes. It
        // gives the next save a former file that it could damage.
        w.ActionSaveAs->trigger();
        ASSERT_TRUE(QFileInfo::exists(file)) << Shown().join(u'\n').toStdString();
        const QByteArray before = kivotest::ReadFile(file);
        // Thirty thousand characters do not fit beside the former file.
        w.Project.SetComment(QString(30000, u'y'));
        display->shown.clear();
        w.ActionSave->trigger();
        EXPECT_EQ(Shown(), QStringList{reason(1181, folder).replace(QStringLiteral("@F"), file)});
        // With thirty thousand characters the new content is larger than the whole disk. A save
        // that emptied the old file before writing would have lost it here; the listing below
        // shows that no partial new file stays either.
        EXPECT_EQ(kivotest::ReadFile(file), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Halle.KIVO")});
        EXPECT_TRUE(w.Project.IsChanged());
    }
}

// Ctrl+S right after the data dialog of a new project closed is "Speichern unter…": the main
// window has the activation back, also without a window manager that hands it on.
TEST_F(ProjectActions, CtrlSOnANewProjectAsksForAFileAsSaveAsDoes)
{
    // The window must really be shown and active in this test, as the short cut is sent as a key
    // and only works in an active window.
    TFrmMain& w = Start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    dlgtest::ModalScript script;
    script.Then<TFrmPrjData>([&](TFrmPrjData& d) { d.ActionCancel->trigger(); });
    w.ActionNew->trigger();
    ASSERT_EQ(script.Pending(), 0u);
    // The dialog was cancelled and the project is still unnamed, which is the condition for Ctrl+S
    // to ask for a file.
    ASSERT_FALSE(w.Project.HasFileName());
    w.Project.SetCaption(QStringLiteral("Neubau Grünau"));
    // The window that opened the dialog answers keys again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000));
    saveAnswer = FileIn(QStringLiteral("ctrls"), QStringLiteral("Neubau"));
    // Sent to the main window itself rather than triggering the action, so the path through the
    // short cut is covered too.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveAsked, 1);
    ASSERT_EQ(w.Project.GetFileName(), saveAnswer + QStringLiteral(".KIVO"));
    EXPECT_EQ(CaptionInFile(w.Project.GetFileName()), QStringLiteral("Neubau Grünau"));
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectActions, ClosingRightAfterTheFirstSaveAsksNothingAndTheGridKeepsItsLook)
{
    TFrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto record = std::make_unique<cHKProgPrjEleRad>();
    w.Project.AddElement(std::move(record));
    w.Project.SetCaption(QStringLiteral("Schulhaus"));
    ChangeProject(w);
    // The changes above went directly into the project, past the window's own actions, so the
    // caption is brought up to date by hand before the fonts are looked at.
    w.UpdateCaption();
    const QFont before = w.FrameObjRecListe->font();
    EXPECT_FALSE(before.bold());
    saveAnswer = FileIn(QStringLiteral("first"), QStringLiteral("Schulhaus"));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_FALSE(w.FrameObjRecListe->font().bold());
    EXPECT_TRUE(w.GBArticleRecList->font().bold()) << "the title names the project in bold";
    // Qt passes the font of a group box on to its children unless they have one of their own. The
    // bold title must therefore be kept from every child, not just from the record list.
    for (QWidget* child : w.GBArticleRecList->findChildren<QWidget*>())
        EXPECT_FALSE(child->font().bold()) << child->objectName().toStdString();
    // The save has cleared the change flag, so closing finds nothing to ask about.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(display->asked.isEmpty()) << display->asked.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectActions, AnsweringYesKeepsTheWindowUnlessTheProjectWasSaved)
{
    TFrmMain& w = Start();
    w.show();
    // Every question in this test is answered with yes, so closing always leads to a save. What
    // varies is whether that save can succeed.
    display->answer = iMessageDisplay::Yes;

    // No name chosen: the window stays open, the project as it was.
    ChangeProject(w);
    w.Project.SetCaption(QStringLiteral("Unsaved"));
    // close() returns false when the window refuses the close event. The save dialog is cancelled
    // here, because saveAnswer is still empty.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(saveAsked, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Unsaved"));

    // A save that fails (the project's folder went away): the error is shown, the window stays,
    // the file that was there before is as it was.
    const QString folder = kivotest::NewFolder(QStringLiteral("gone"));
    const QString file = SavedProject(folder + QStringLiteral("/p.KIVO"), QStringLiteral("Before"));
    w.OpenProjectFile(file);
    w.Project.SetCaption(QStringLiteral("After"));
    ChangeProject(w);
    // Renaming the folder takes away the place the project is to be written to, while the old file
    // stays readable under the new folder name for the check below.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("-moved")));
    display->shown.clear();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Project.IsChanged());
    // The failed save must not cost the project its name: the later save, after the folder is
    // back, goes to this same path.
    EXPECT_EQ(w.Project.GetFileName(), file);
    EXPECT_FALSE(display->shown.isEmpty());
    EXPECT_EQ(CaptionInFile(folder + QStringLiteral("-moved/p.KIVO")), QStringLiteral("Before"));
    // Nor do new, open and close go on after the failed save.
    for (QAction* action : {w.ActionNew, w.ActionOpen, w.ActionCloseProject}) {
        SCOPED_TRACE(action->objectName().toStdString());
        // Each action asks, gets a yes, fails to save and has to stop before it replaces the
        // project. The caption "After" and the set flag show that the unsaved work is still there.
        action->trigger();
        EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("After"));
        EXPECT_TRUE(w.Project.IsChanged());
    }

    // A save that works lets the window close; the file holds the changes.
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral("-moved"), folder));
    // The same close that failed before now succeeds, since the folder is back under its old name.
    // Nothing else was changed in between, so the refusal came from the failed save alone.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_EQ(CaptionInFile(file), QStringLiteral("After"));

    // An unnamed project saved under the chosen name closes too.
    w.show();
    // Closing the project leaves an unnamed one, so the close further down has to go through the
    // save dialog and not write in place. The window can be shown and used again, because close()
    // only hid it; the fixture still owns it.
    w.ActionCloseProject->trigger();
    ChangeProject(w);
    saveAnswer = FileIn(QStringLiteral("named"), QStringLiteral("n.KIVO"));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFileInfo::exists(saveAnswer));
}

TEST_F(ProjectActions, TheSaveDialogOffersProjectFilesInTheUsersFolderAndTheOverviewFindsThem)
{
    // Puts the program's own chooser in the place of the counting one from SetUp. The question
    // then arrives one level lower, at SetFileDialog, where the folder, filter and proposal can be
    // seen. saveAsked plays no part in this test.
    InstallProgramServices(); // the program's own save dialog
    QList<cFileDialogRequest> asked;
    QString answer;
    // Captures locals by reference: asked collects the requests in order, and answer is read anew
    // at each question. An empty string cancels the dialog.
    SetFileDialog([&](const cFileDialogRequest& r) {
        asked << r;
        return answer;
    });
    TFrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString folder = cHKProgOptions::DefaultProjectPath();
    ASSERT_TRUE(folder.startsWith(QDir::homePath() + QLatin1Char('/'))) << folder.toStdString();
    // The program's folder is usually not writable for its users, so the default place for
    // projects must lie elsewhere, under the home folder.
    ASSERT_FALSE(folder.startsWith(platform::ProgramFolder()));

    // The user takes the folder the dialog opens in.
    w.Project.SetCaption(QStringLiteral("Schulhaus"));
    answer = folder + QStringLiteral("/Schulhaus");
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].save);
    // The project has no file yet, so the dialog opens in the default folder. In the second
    // request below it is the folder of the saved file, which happens to be the same one.
    EXPECT_EQ(asked[0].folder, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "made when first needed";
    EXPECT_EQ(asked[0].filter, Text(1130));
    EXPECT_TRUE(asked[0].filter.contains(QStringLiteral("*.kivo"))) << asked[0].filter.toStdString();
    EXPECT_FALSE(asked[0].filter.contains(Text(3000).left(20)));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Schulhaus.KIVO")));

    // Save as again: the dialog opens beside the project, proposing its name.
    answer.clear();
    // Cancelled by the empty answer: what counts is the request, which must carry the project's
    // current file name as its proposal.
    w.ActionSaveAs->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].folder, folder);
    EXPECT_EQ(asked[1].proposal, QStringLiteral("Schulhaus.KIVO"));

    // "Übersicht Objekte" lists what was saved.
    int listed = -1;
    // trigger() does not return while the overview is open, so the look inside has to come from a
    // timer that fires in the dialog's own event loop. The result tells the failures apart: -1 if
    // the timer never ran, -2 if another dialog or none was open, otherwise the number of rows.
    QTimer::singleShot(0, [&] {
        auto* overview = qobject_cast<TFrmObjList*>(QApplication::activeModalWidget());
        listed = overview ? overview->ListViewObjects->topLevelItemCount() : -2;
        if (overview)
            overview->ActionCancel->trigger();
    });
    w.ActionObjList->trigger();
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
    QDir(folder).removeRecursively(); // the test home is the whole process's
}

// ---- caption ----------------------------------------------------------------------------

TEST_F(ProjectActions, CaptionNamesTheFileAndTheProject)
{
    TFrmMain& w = Start();
    // The title as the translator gives it, without a project. The checks below build on it, so
    // they hold whatever the wording is.
    const QString plain = GetTranslator()->GetText(QStringLiteral("FrmMain"), QStringLiteral("GBArticleRecList"), false);
    ASSERT_FALSE(plain.isEmpty());
    w.OpenProjectFile(SavedProject(FileIn(QStringLiteral("capt"), QStringLiteral("Schule.KIVO")), QStringLiteral("Schule")));
    EXPECT_EQ(w.windowTitle(), w.GetMainCaption() + QStringLiteral(" - [Schule.KIVO]"));
    EXPECT_EQ(w.GBArticleRecList->title(), plain + QStringLiteral(": [Schule]"));
    EXPECT_TRUE(w.GBArticleRecList->font().bold());

    // The first window has to go before a second one is started, so that the caption of the
    // nameless project is not helped by what the first window had set.
    window.reset();
    TFrmMain& other = Start();
    other.OpenProjectFile(SavedProject(FileIn(QStringLiteral("capt"), QStringLiteral("Ohne.KIVO")), QString()));
    EXPECT_EQ(other.windowTitle(), other.GetMainCaption() + QStringLiteral(" - [Ohne.KIVO]"));
    // A project without a caption adds nothing to the title, not even an empty pair of brackets,
    // and leaves it in normal weight. The window title still names the file, as the two are
    // independent.
    EXPECT_EQ(other.GBArticleRecList->title(), plain);
    EXPECT_FALSE(other.GBArticleRecList->font().bold());
    other.ActionCloseProject->trigger();
    EXPECT_EQ(other.windowTitle(), other.GetMainCaption());
}

// ---- new, open, close, delete ---------------------------------------------------------------

TEST_F(ProjectActions, NewAndCloseStartAnEmptyProject)
{
    TFrmMain& w = Start();
    // The records are built in a lambda called on the spot, because a vector of unique_ptr cannot
    // be filled from a braced list: that would copy its elements.
    w.OpenProjectFile(SavedProject(FileIn(QStringLiteral("new"), QStringLiteral("old.KIVO")), QStringLiteral("Old"), [] {
        std::vector<std::unique_ptr<cHKProgPrjEleRad>> r;
        r.push_back(Radiator(70, 55, 20));
        return r;
    }()));
    ASSERT_EQ(w.Project.GetCount(), 1);

    // Cancel at the question keeps everything.
    ChangeProject(w);
    // Cancel must stop the action before anything is thrown away; the one record still there shows
    // it.
    display->answer = iMessageDisplay::Cancel;
    w.ActionNew->trigger();
    EXPECT_EQ(w.Project.GetCount(), 1);
    EXPECT_EQ(display->asked.size(), 1);

    // No: a new project, the project data dialog follows (cancelled here: the flag stays clear).
    display->answer = iMessageDisplay::No;
    dlgtest::ModalScript script;
    bool marked = false;
    script.Then<TFrmPrjData>([&](TFrmPrjData& d) {
        marked = !d.EditPrjName->text().isNull();
        d.ActionCancel->trigger();
    });
    // Two things happen within this call: the question is answered with no, which drops the old
    // project, and then the data dialog opens and is closed by the script.
    w.ActionNew->trigger();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(marked);
    EXPECT_EQ(w.Project.GetCount(), 0);
    EXPECT_FALSE(w.Project.HasFileName());
    EXPECT_TRUE(w.Project.GetCaption().isEmpty());
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_EQ(w.windowTitle(), w.GetMainCaption());

    // Close: asks nothing for an unchanged project and empties it.
    const QString file = SavedProject(FileIn(QStringLiteral("close"), QStringLiteral("c.KIVO")), QStringLiteral("C"));
    w.OpenProjectFile(file);
    // Forgets the questions asked above, so that the empty list below speaks for closing the
    // project alone.
    display->asked.clear();
    w.ActionCloseProject->trigger();
    EXPECT_TRUE(display->asked.isEmpty());
    EXPECT_FALSE(w.Project.HasFileName());
    EXPECT_TRUE(w.Project.GetCaption().isEmpty());
    // With no project file left there is nothing to close, so the action greys itself out. The
    // file on the disk is not touched by closing.
    EXPECT_FALSE(w.ActionCloseProject->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(ProjectActions, OpenTakesTheTemperaturesTheRecordsAgreeOn)
{
    TFrmMain& w = Start();
    const QString folder = kivotest::NewFolder(QStringLiteral("open"));
    // Two files are prepared: in one both radiators have 60/45/22 for flow, return and room, in
    // the other 60/45/22 stands against 75/65/20.
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> agree;
    agree.push_back(Radiator(60, 45, 22));
    agree.push_back(Radiator(60, 45, 22));
    const QString same = SavedProject(folder + QStringLiteral("/same.KIVO"), QStringLiteral("Same"), std::move(agree));
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> disagree;
    disagree.push_back(Radiator(60, 45, 22));
    disagree.push_back(Radiator(75, 65, 20));
    const QString mixed = SavedProject(folder + QStringLiteral("/mixed.KIVO"), QStringLiteral("Mixed"), std::move(disagree));

    QString answer;
    cFileDialogRequest asked;
    SetFileDialog([&](const cFileDialogRequest& r) {
        asked = r;
        return answer;
    });
    // "No" to the question drops the changes: the project opened is as its file, unmodified, so
    // closing asks nothing.
    ChangeProject(w);
    display->answer = iMessageDisplay::No;
    answer = same;
    w.ActionOpen->trigger();
    // Exactly one question, about the unsaved changes. The list is compared as a whole, so a
    // further question would show up.
    EXPECT_EQ(display->asked, QStringList{Text(1004)});
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_FALSE(asked.save);
    // With no project file open, the dialog starts in the project folder from the settings.
    EXPECT_EQ(asked.folder, cHKProgOptions().GetProjectPath());
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.kivo")));
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Same"));
    // All three values come from the records, as both radiators agree on them.
    const cTempInfo taken = w.FrameTempHeat->getTempInfo();
    EXPECT_DOUBLE_EQ(taken.GetTemperaturVL(), 60);
    EXPECT_DOUBLE_EQ(taken.GetTemperaturRL(), 45);
    EXPECT_DOUBLE_EQ(taken.GetTemperaturRoom(), 22);
    // A heating project says nothing about cooling: the cooling frame keeps the settings'.
    const cTempInfo cooling = w.FrameTempCool->getTempInfo();
    const cTempInfo settings = *cHKProgOptions().GetTempInfoCooling();
    EXPECT_DOUBLE_EQ(cooling.GetTemperaturVL(), settings.GetTemperaturVL());
    EXPECT_DOUBLE_EQ(cooling.GetTemperaturRL(), settings.GetTemperaturRL());
    EXPECT_DOUBLE_EQ(cooling.GetTemperaturRoom(), settings.GetTemperaturRoom());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();

    answer = mixed;
    w.ActionOpen->trigger();
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Mixed"));
    // The flow temperatures 60 and 75 contradict each other, so the window says so and leaves its
    // frame alone. The list has one entry although two projects were opened, so the first opening
    // was silent.
    EXPECT_EQ(Shown(), QStringList{Text(1066)});
    EXPECT_DOUBLE_EQ(w.FrameTempHeat->getTempInfo().GetTemperaturVL(), 60); // the frame kept its values
    // The proposal was put together while the first project was still open, hence its path and not
    // that of the file just chosen.
    EXPECT_EQ(asked.proposal, same);

    // Cancelled: nothing changes.
    answer.clear();
    w.ActionOpen->trigger();
    EXPECT_EQ(w.Project.GetFileName(), mixed);

    display->asked.clear();
    w.show();
    // Opening set temperatures in the window, but that is no change to the project, so closing
    // asks nothing.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(display->asked.isEmpty());
}

TEST_F(ProjectActions, AFileThatIsNoProjectIsSaidAtOnceAndTheOpenProjectStays)
{
    TFrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString folder = kivotest::NewFolder(QStringLiteral("bad"));
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> records;
    records.push_back(Radiator(60, 45, 22));
    records.push_back(Radiator(75, 65, 20));
    const QString good = SavedProject(folder + QStringLiteral("/good.KIVO"), QStringLiteral("Gut"), std::move(records));
    const QByteArray whole = kivotest::ReadFile(good);
    // Four ways of not being a project: another format, a real project cut off in the middle,
    // nothing at all, and plain text. The cut one is the hardest, because it begins correctly and
    // fails only after part of it has been read.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"document.kivo", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"},
        {"truncated.KIVO", whole.left(whole.size() / 2)},
        {"empty.KIVO", ""},
        {"text.KIVO", "Raumliste\r\nEG;2\r\n"},
    };
    QString answer;
    SetFileDialog([&](const cFileDialogRequest&) { return answer; });
    display->answer = iMessageDisplay::No;
    for (const QString& language : {QStringLiteral("1"), QStringLiteral("2")}) {
        // The order counts: the setting is stored, read into the program, and then the translator
        // loads the texts. After that, Text() gives the expected wording in the same language as
        // the window.
        WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[language]\nactivelanguage=" + language.toUtf8() + "\n");
        cDialogSprache::ReadStored();
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.name) + " language " + language.toStdString());
            // Opened again in every round, so each bad file meets a project that is known to be
            // intact.
            w.OpenProjectFile(good);
            ASSERT_EQ(w.Project.GetCaption(), QStringLiteral("Gut"));
            const QString bad = kivotest::WriteFile(folder + QLatin1Char('/') + QLatin1String(f.name), f.bytes);
            display->shown.clear();
            answer = bad;
            w.ActionOpen->trigger();
            // One message, before anything else happens, in the dialog language, naming the file.
            EXPECT_EQ(Shown().size(), 1) << Shown().join(QLatin1Char('\n')).toStdString();
            if (Shown().isEmpty())
                continue;
            // Compares just the beginning, since the reason, which differs from file to file, may
            // follow the sentence.
            EXPECT_TRUE(Shown().front().startsWith(Text(1135).replace(QStringLiteral("@1"), bad)))
                << Shown().front().toStdString();
            EXPECT_EQ(display->shown.front().kind, iMessageDisplay::Kind::Error) << "a box with the error's title";
            EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Gut"));
            EXPECT_EQ(w.Project.GetFileName(), good);
            // Both records are still there: the bad file was not read into the open project, not
            // even in part.
            EXPECT_EQ(w.Project.GetCount(), 2);
            // Nothing comes later either.
            QTest::qWait(50);
            // Moving the focus and clicking into the list sets off the events in which a delayed
            // message would come up. The count of one must hold after them too.
            w.ButConditions->setFocus();
            QTest::mouseClick(w.FrameObjRecListe, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(Shown().size(), 1) << Shown().join(QLatin1Char('\n')).toStdString();
        }
    }
    // The stored language is read into state shared by the whole process, so the first language is
    // put back for the tests that follow.
    WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

// A file the reader refuses is said with the place of the fault in the dialog language: the
// element and line of a value that cannot be read, the line and column of broken markup, and
// nothing of the XML library's own English.
TEST_F(ProjectActions, AFileThatCannotBeReadSaysWhereInTheDialogLanguage)
{
    TFrmMain& w = Start();
    const QString folder = kivotest::NewFolder(QStringLiteral("where"));
    WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[language]\nactivelanguage=2\n");
    cDialogSprache::ReadStored();
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    const QString negative =
        kivotest::WriteFile(folder + QStringLiteral("/negativ.KIVO"),
                            "<KIVOData><FileType>object</FileType><Data><RecordList><Record><RecordType>Custom</RecordType>\n"
                            "<Quantity>-5</Quantity></Record></RecordList></Data></KIVOData>");
    const QString broken = kivotest::WriteFile(folder + QStringLiteral("/kaputt.KIVO"),
                                               "<KIVOData>\n<FileType>object</FileType>\n<Data></KIVOData>\n");
    const QString ebcdic = kivotest::WriteFile(
        folder + QStringLiteral("/ebcdic.KIVO"),
        "<?xml version=\"1.0\" encoding=\"EBCDIC-CP-DE\"?>\n<KIVOData><FileType>object</FileType>\n<Data><RecordList>"
        "<Record><RecordType>Custom</RecordType><Text>M\xFCller</Text></Record></RecordList></Data></KIVOData>");
    // Each place is put together from the translated texts, the inner one set into the @1 of the
    // outer. For the broken markup the expected text stops before @2: section(…, 0, 0) returns
    // what stands before the first @2, so the line is checked and the column left open.
    const struct {
        QString file;
        QString place;
    } cases[] = {
        {ebcdic, ebcdic + u' '
                     + Text(1170).replace(QStringLiteral("@1"), Text(1175)
                                                                    .replace(QStringLiteral("@1"), QStringLiteral("EBCDIC-CP-DE"))
                                                                    .replace(QStringLiteral("@2"), QStringLiteral("3")))},
        {negative, negative + u' '
                       + Text(1170).replace(QStringLiteral("@1"), Text(1171)
                                                                      .replace(QStringLiteral("@1"), QStringLiteral("Quantity"))
                                                                      .replace(QStringLiteral("@2"), QStringLiteral("2")))},
        {broken, Text(1174).replace(QStringLiteral("@1"), QStringLiteral("3")).section(QStringLiteral("@2"), 0, 0)},
    };
    QString answer;
    SetFileDialog([&](const cFileDialogRequest&) { return answer; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // An empty string is contained in every other, so the check below would pass for any
        // message if the place had come out empty.
        ASSERT_FALSE(c.place.trimmed().isEmpty());
        display->shown.clear();
        answer = c.file;
        w.ActionOpen->trigger();
        ASSERT_EQ(Shown().size(), 1) << Shown().join(QLatin1Char('\n')).toStdString();
        const QString said = Shown().front();
        EXPECT_TRUE(said.startsWith(Text(1135).replace(QStringLiteral("@1"), c.file))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.place)) << said.toStdString();
        // These words belong to the XML library's English messages; finding one would mean that
        // its text was passed through to the user.
        EXPECT_FALSE(said.contains(QStringLiteral("mismatch")) || said.contains(QStringLiteral(" line "))) << said.toStdString();
    }
    WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[language]\nactivelanguage=1\n");
    cDialogSprache::ReadStored();
}

// An older project whose models left the catalogue, opened through the window: the user reads
// once that those positions were not recalculated.
TEST_F(ProjectActions, AnOlderProjectWithWithdrawnModelsSaysSoOnceWhenOpened)
{
    TFrmMain& w = Start();
    const QString path = kivotest::NewFolder(QStringLiteral("older")) + QStringLiteral("/Altbau.KIVO");
    // Works on a copy, so that nothing the program does to the opened file can change the sample
    // in the source tree.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_SOURCE_DIR "/kivo/project/document/tests/data/older-catalogue.KIVO"), path));
    // A copied file takes over the permissions of its source, and a source tree may be read-only.
    // The copy is made writable, as a user's project would be.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SetFileDialog([&](const cFileDialogRequest&) { return path; });
    display->shown.clear();
    w.ActionOpen->trigger();
    ASSERT_EQ(w.Project.GetCount(), 3);
    EXPECT_EQ(w.Project.GetFileName(), path);
    // The positions are counted from 1 as the user sees them: the first and the third of the three
    // are named, the second is not.
    const QString gone = Text(1074).replace(QStringLiteral("@1"), QStringLiteral("1, 3"));
    // Counts this one text rather than the whole list, so other messages may appear beside it, but
    // it must come once and not once per position.
    ASSERT_EQ(Shown().count(gone), 1) << Shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(display->shown[Shown().indexOf(gone)].kind, iMessageDisplay::Kind::Warning);
}

// Files of older programs and older catalogues, opened through the window, keep what they hold:
// a price part the block lacks adds nothing, a radiator that only cooled before files said so
// still only cools, and one whose length left the catalogue keeps its stored record and is named.
TEST_F(ProjectActions, OpenedOlderFilesKeepWhatTheyHold)
{
    TFrmMain& w = Start();
    const QString folder = kivotest::NewFolder(QStringLiteral("older"));
    QString answer;
    SetFileDialog([&](const cFileDialogRequest&) { return answer; });
    // Opens a file as the user would and returns its single record, or null if there is not
    // exactly one radiator. The record belongs to the project in the window, so the pointer is
    // good only until the next file is opened.
    const auto open = [&](const QString& file) {
        display->shown.clear();
        answer = file;
        w.ActionOpen->trigger();
        EXPECT_EQ(w.Project.GetFileName(), file);
        return w.Project.GetCount() == 1 ? dynamic_cast<cHKProgPrjEleRad*>(w.Project.GetElement(0)) : nullptr;
    };

    // No <PriceValve>: the position costs what it cost with a valve price of 0.
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> priced;
    priced.push_back(Radiator(70, 55, 20));
    // Gives the position a price other than 0, so a total that was lost along with the missing
    // valve price can be told from a correct one.
    priced.back()->GetRadData().GetHeatingData().PriceRadiator = 166.8;
    const QString withoutValve = SavedProject(folder + QStringLiteral("/ventil.KIVO"), QStringLiteral("Ventil"),
                                              std::move(priced));
    // Makes an older file out of a new one by cutting elements from its text. Reading and writing
    // as Latin-1 maps each byte to one character and back, so all bytes outside the match stay as
    // they were, whatever the file's encoding.
    const auto removed = [](const QString& file, const QString& pattern) {
        QString text = QString::fromLatin1(kivotest::ReadFile(file));
        text.remove(QRegularExpression(pattern));
        kivotest::WriteFile(file, text.toLatin1());
    };
    // The pattern takes the indentation and the line end along with the element, so no empty line
    // is left where it stood.
    removed(withoutValve, QStringLiteral("[ \\t]*<PriceValve>[^<]*</PriceValve>\\r?\\n"));
    ASSERT_FALSE(kivotest::ReadFile(withoutValve).contains("PriceValve"));
    if (cHKProgPrjEleRad* rad = open(withoutValve)) {
        EXPECT_DOUBLE_EQ(rad->GetRadData().GetCalcData().PriceValve, 0.0);
        EXPECT_GT(rad->GetPrice(), 0.0);
    } else {
        // Without this branch a file that did not open would skip the checks above and the test
        // would pass.
        ADD_FAILURE() << Shown().join(QLatin1Char('\n')).toStdString();
    }

    // Cooling only, written before the marker existed.
    auto cooling = Radiator(16, 19, 26);
    // A copy, made before the next line gives up the heating data it comes from. After that the
    // record holds cooling data alone.
    cHKDataRecord coolingRecord = cooling->GetRadData().GetHeatingData();
    cooling->GetRadData().FreeHeatingData();
    cooling->GetRadData().SetCoolingData(coolingRecord);
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> cools;
    cools.push_back(std::move(cooling));
    const QString unmarked = SavedProject(folder + QStringLiteral("/kuehlen.KIVO"), QStringLiteral("Kühlen"), std::move(cools));
    removed(unmarked, QStringLiteral("[ \\t]*<CoolingOnly>1</CoolingOnly>\\r?\\n"));
    ASSERT_FALSE(kivotest::ReadFile(unmarked).contains("CoolingOnly"));
    if (cHKProgPrjEleRad* rad = open(unmarked)) {
        // The marker was cut from the file, so the reader has to tell by other means that this
        // radiator only cools. Filing the data under heating would fail both this check and the
        // next.
        EXPECT_FALSE(rad->GetRadData().HasHeatingData());
        ASSERT_TRUE(rad->GetRadData().HasCoolingData());
        EXPECT_EQ(rad->GetRadData().PeekCoolingData()->OutgoingTemperature, 16);
    } else {
        ADD_FAILURE() << Shown().join(QLatin1Char('\n')).toStdString();
    }

    // Saved under an older catalogue with a length the model no longer comes in.
    auto withdrawn = Radiator(70, 55, 20);
    // A reference into the radiator, so the values set below land in the record that is saved. The
    // length with its number 77, the output and the price are made up to be told apart from
    // anything the catalogue would give.
    cHKDataRecord& stale = withdrawn->GetRadData().GetHeatingData();
    stale.Model = 3;
    stale.LenNo = 77;
    stale.Len = 1770;
    stale.PowerReal = 1480;
    stale.PriceRadiator = 166.8;
    // Copied because the radiator is moved into the project below and is gone once SavedProject
    // returns; the reference would then point nowhere.
    const cHKDataRecord stored = stale;
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> old;
    old.push_back(std::move(withdrawn));
    const QString outdated = SavedProject(folder + QStringLiteral("/alt.KIVO"), QStringLiteral("Alt"), std::move(old));
    QByteArray bytes = kivotest::ReadFile(outdated);
    // "<SaveDate>" is 10 characters long, so from is the position of the first character of the
    // date. The replacement reaches up to the closing tag and thus works for a date of any length.
    const qsizetype from = bytes.indexOf("<SaveDate>") + 10;
    bytes.replace(from, bytes.indexOf("</SaveDate>") - from, "31.03.2025");
    kivotest::WriteFile(outdated, bytes);
    if (cHKProgPrjEleRad* rad = open(outdated)) {
        const cHKDataRecord& loaded = rad->GetRadData().GetCalcData();
        // Length, output and price must be those of the file. A recalculation that found no such
        // length could have replaced them or set them to 0.
        EXPECT_EQ(loaded.Len, stored.Len);
        EXPECT_EQ(loaded.PowerReal, stored.PowerReal);
        EXPECT_DOUBLE_EQ(loaded.PriceRadiator, stored.PriceRadiator);
        EXPECT_EQ(Shown().count(Text(1074).replace(QStringLiteral("@1"), QStringLiteral("1"))), 1)
            << Shown().join(QLatin1Char('\n')).toStdString();
    } else {
        ADD_FAILURE() << Shown().join(QLatin1Char('\n')).toStdString();
    }
}

// A quote letter takes a number that the client now has: closing after it asks to save.
TEST_F(ProjectActions, ClosingAfterAPrintThatTookAQuoteNumberAsksToSave)
{
    OverrideProgramArguments(QStringList{QStringLiteral("/fieldstaff")});
    // The program arguments hold for the whole process. The destructor puts them back on every way
    // out, also when a failed ASSERT returns from the middle of the test.
    struct Restore {
        ~Restore() { OverrideProgramArguments(std::nullopt); }
    } restore;
    TFrmMain& w = Start();
    w.Project.SetCaption(QStringLiteral("Schulhaus Müller"));
    w.Project.SetPhoneNo(QStringLiteral("031 123 45 67"));
    const cAdresse client(QStringLiteral("Müller AG"), QStringLiteral("Hauptstrasse 5, Postfach\nHaus B"), QStringLiteral("3000"),
                          QStringLiteral("Bern"), QStringLiteral("Herr Müller"), {}, {}, {}, {});
    w.Project.SetClientAddress(&client);
    auto article = std::make_unique<cHKProgPrjEleCustom>();
    article->SetCustomData(cHKProgCustomData(120, QStringLiteral("Montage Küche"), nullptr));
    w.Project.AddElement(std::move(article));
    w.Project.SetQuoteNo(QString());
    // Everything above counts as saved from here on, so the set flag further down can come only
    // from printing.
    w.Project.MarkUnchanged();
    const QString pdf = FileIn(QStringLiteral("quote"), QStringLiteral("Angebot.pdf"));
    {
        dlgtest::ModalScript script;
        script.Then<TFrmPrint>([&](TFrmPrint& d) {
            // Chooses the letter and then the output to a file, and names that file before
            // confirming, since printing starts with the OK.
            d.RBForm7->click();
            d.RGOutput6->click();
            d.EditOutputFile->setText(pdf);
            d.ActionOk->trigger();
        });
        w.ButPrint->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(QFileInfo::exists(pdf)) << Shown().join(QLatin1Char('\n')).toStdString();
    // The number was empty before and has been given by the print. It is part of the project,
    // which is why the flag must be set although the user edited nothing.
    EXPECT_FALSE(w.Project.GetQuoteNo().isEmpty());
    EXPECT_TRUE(w.Project.IsChanged());
    display->asked.clear();
    display->answer = iMessageDisplay::No;
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(display->asked, QStringList{Text(1004)});
}

// A quantity typed into the article list and not yet confirmed: a short cut, a tool button or
// closing the window leaves the focus in the cell, and each takes what is typed as leaving the
// cell does, so the save writes it and the close asks to save it.
TEST_F(ProjectActions, WhatIsTypedInTheArticleListIsSavedAndAskedForBeforeItIsConfirmed)
{
    enum class Way { CtrlS, ToolButton, Close };
    // Every way starts with its own window and project, because the close at the end of a round
    // uses up the window.
    for (const Way way : {Way::CtrlS, Way::ToolButton, Way::Close}) {
        SCOPED_TRACE(int(way));
        TFrmMain& w = Start();
        w.show();
        // The cell editor is found through the application's focus widget, and there is none as
        // long as no window is active.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto article = std::make_unique<cHKProgPrjEleCustom>();
        article->SetCustomData(cHKProgCustomData(120, QStringLiteral("Montage Küche, 2. OG"), nullptr));
        article->SetQuantity(1);
        w.Project.AddElement(std::move(article));
        w.FrameObjRecListe->refresh(true);
        // The quantity of 1 counts as saved, so a set flag or a question afterwards comes from
        // what is typed.
        w.Project.MarkUnchanged();

        auto* grid = w.FrameObjRecListe->GridProject;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
        // F2 opens the editor in the clicked cell and gives it the focus. The ASSERT below catches
        // a click that missed the cell or a column that cannot be edited.
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selected so that the 7 replaces the 1. Otherwise the digits would stand side by side and
        // give another quantity.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7"));

        saveAnswer = FileIn(QStringLiteral("editing"), QStringLiteral("Küche"));
        display->asked.clear();
        display->answer = iMessageDisplay::No;
        switch (way) {
        case Way::CtrlS:
            // Sent to the editor, where the user's key would arrive. The short cut has to work
            // from inside the cell and finish the entry first.
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
            break;
        case Way::ToolButton: {
            auto* button = qobject_cast<QToolButton*>(w.MainToolBar->widgetForAction(w.ActionSave));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Way::Close:
            EXPECT_TRUE(w.close());
            EXPECT_EQ(display->asked, QStringList{Text(1004)});
            // The question was answered with no, so nothing is written, but the typed 7 must
            // already be in the project: without it there would have been no reason to ask.
            EXPECT_DOUBLE_EQ(w.Project.GetElement(0)->GetQuantity(), 7);
            // Goes on with the loop and not just out of the switch; the checks below are about a
            // saved file, which this way does not have.
            continue;
        }
        EXPECT_EQ(saveAsked, 1);
        // Set back for the next round, which again expects exactly one question.
        saveAsked = 0;
        // Reads the file with a second project, to see the 7 on the disk and not just in the
        // window.
        cKIVOProject saved;
        ASSERT_TRUE(saved.Load(saveAnswer + QStringLiteral(".KIVO")));
        ASSERT_EQ(saved.GetCount(), 1);
        EXPECT_DOUBLE_EQ(saved.GetElement(0)->GetQuantity(), 7);
        EXPECT_FALSE(w.Project.IsChanged());
        EXPECT_TRUE(w.close());
        EXPECT_TRUE(display->asked.isEmpty()) << display->asked.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ProjectActions, DeleteRemovesTheFileOnlyWhenConfirmed)
{
    TFrmMain& w = Start();
    EXPECT_FALSE(w.ActionDeleteProject->isEnabled());
    w.ActionDeleteProjectExecute(); // the handler itself: the action is disabled without a file
    // Called directly, the handler has to notice the missing file itself. It says so and does not
    // go on to ask for a confirmation.
    EXPECT_EQ(Shown(), QStringList{Text(1002)});
    EXPECT_TRUE(display->asked.isEmpty());

    const QString folder = kivotest::NewFolder(QStringLiteral("del"));
    const QString file = SavedProject(folder + QStringLiteral("/d.KIVO"), QStringLiteral("D"));
    // Opened by a name relative to the current folder, deleted from another one.
    const QString previous = QDir::currentPath();
    // The relative name is valid only in this folder. Leaving the folder before the deletion shows
    // that the project keeps hold of the right file and does not look for d.KIVO wherever the
    // program happens to stand.
    QDir::setCurrent(folder);
    w.OpenProjectFile(QStringLiteral("d.KIVO"));
    QDir::setCurrent(QDir::rootPath());
    // Given a value here, so that the last check of the test can show that deleting clears it.
    w.OpenDialogXMLFileName = file;

    display->answer = iMessageDisplay::No;
    w.ActionDeleteProject->trigger();
    EXPECT_EQ(display->asked, QStringList{Text(1001)});
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(w.Project.HasFileName());

    display->answer = iMessageDisplay::Yes;
    ChangeProject(w); // deleting asks nothing about saving
    display->asked.clear();
    w.ActionDeleteProject->trigger();
    // The current folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(previous);
    // Just the question about deleting. Although the project had changes, the one about saving
    // (1004) must not appear as well.
    EXPECT_EQ(display->asked, QStringList{Text(1001)});
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(w.Project.HasFileName());
    EXPECT_TRUE(w.Project.GetCaption().isEmpty());
    EXPECT_FALSE(w.Project.IsChanged());
    EXPECT_TRUE(w.OpenDialogXMLFileName.isEmpty());
}

TEST_F(ProjectActions, CaptionsAndTheOpenFilterAreTheFormsOwnBuiltInAndInGerman)
{
    // Pairs of an action's object name and its German caption, mnemonic included. The same table
    // is held against two windows: one made without Start() and one made with it.
    const std::pair<const char*, const char*> captions[] = {{"ActionErasePrjRec", "Zeile(n) &löschen"},
                                                            {"ActionCopyLine", "Zeile(n) kopieren"},
                                                            {"ActionMoveRecordToBottom", "Ans Ende"},
                                                            {"ActionOptimize", "&Optimieren..."},
                                                            {"ActionCloseProject", "&Schliessen"},
                                                            {"ActionDeleteProject", "&Löschen"},
                                                            {"ActionProperties", "Objekte&igenschaften..."},
                                                            {"ActionObjList", "&Übersicht..."},
                                                            {"ActionViewToolBar", "&Buttonleiste anzeigen"},
                                                            {"ActionViewActionBar", "Projektfunktionsleiste anzeigen"},
                                                            {"ActionViewIcons", "&Icons anzeigen"},
                                                            {"ActionShowAGB", "AGB"},
                                                            {"ActionShowInfoDlg", "&Info..."}};
    {
        // Made directly, so it shows the captions the form brings with it. It goes at the end of
        // the block, before the regular window is started.
        TFrmMain untranslated;
        for (const auto& [name, text] : captions) {
            const auto* action = untranslated.findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->text(), QString::fromUtf8(text)) << name;
        }
    }
    TFrmMain& w = Start();
    for (const auto& [name, text] : captions)
        EXPECT_EQ(w.findChild<QAction*>(QString::fromLatin1(name))->text(), QString::fromUtf8(text)) << name;

    QString filter;
    SetFileDialog([&](const cFileDialogRequest& r) {
        filter = r.filter;
        // An empty result cancels the dialog: the test wants to see the filter and not to open
        // anything.
        return QString();
    });
    w.ActionOpen->trigger();
    EXPECT_EQ(filter, QStringLiteral("Objektdateien (*.kivo,*.xml)|*.XML;*.KIVO;*.xml;*.kivo|Alle Dateien (*.*)|*.*"));
    // Matched as case-sensitive file names are, the project patterns offer the files the
    // program saves (".KIVO") and those named by hand alike.
    const QString folder = kivotest::NewFolder(QStringLiteral("filter"));
    for (const char* name : {"Schule.KIVO", "halle.kivo", "export.xml", "notiz.txt"})
        kivotest::WriteFile(folder + QLatin1Char('/') + QLatin1String(name), "x");
    // The filter alternates descriptions and patterns, separated by bars. Field 1, counted from 0,
    // is "*.XML;*.KIVO;*.xml;*.kivo", which is then split into four patterns.
    const QStringList patterns = filter.section(u'|', 1, 1).split(u';');
    // Without CaseSensitive a single spelling would match both, and the test could not show why
    // the filter needs each in upper and lower case. Sorting by name puts capitals first, so
    // "Schule" comes before "export".
    QStringList offered = QDir(folder).entryList(patterns, QDir::Files | QDir::CaseSensitive, QDir::Name);
    EXPECT_EQ(offered, QStringList({"Schule.KIVO", "export.xml", "halle.kivo"}));
}

TEST_F(ProjectActions, DeletionThatFailsSaysSoAndKeepsTheUnsavedWork)
{
    TFrmMain& w = Start();
    const QString folder = kivotest::NewFolder(QStringLiteral("undeletable"));
    std::vector<std::unique_ptr<cHKProgPrjEleRad>> saved;
    saved.push_back(Radiator(70, 55, 20));
    const QString file = SavedProject(folder + QStringLiteral("/u.KIVO"), QStringLiteral("U"), std::move(saved));
    w.OpenProjectFile(file);
    ASSERT_TRUE(w.Project.HasFileName());
    // Remembered to show that the records are still there after the failed deletion; the ASSERT
    // makes sure that there is something to lose.
    const int records = w.Project.GetCount();
    ASSERT_GT(records, 0);
    w.Project.SetComment(QStringLiteral("Nachtrag Treppenhaus West")); // work done since the last save
    // The project file's name now stands for a folder that is not empty: no removal succeeds,
    // whoever runs the test.
    ASSERT_TRUE(QFile::remove(file));
    // The folder is given content because an empty one might still be removed, while removing one
    // that holds something fails for root too.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));
    display->answer = iMessageDisplay::Yes;
    display->shown.clear();
    w.ActionDeleteProject->trigger();
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(Shown(), QStringList{Text(1144).replace(QStringLiteral("@1"), file)});
    // The order of work in the deletion is what counts here: the project may be emptied only after
    // the file is really gone. Name, records, caption and change flag all have to be as before.
    EXPECT_EQ(w.Project.GetFileName(), file);
    EXPECT_EQ(w.Project.GetCount(), records);
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("U"));
    EXPECT_TRUE(w.Project.IsChanged());
}

// ---- project data, conditions, print ------------------------------------------------------

TEST_F(ProjectActions, DialogsChangeTheProjectOnlyByWhatTheyChange)
{
    TFrmMain& w = Start();
    dlgtest::ModalScript script;
    // Six steps, used up in this order by the six dialogs opened below: the project data twice,
    // the conditions three times, the print dialog once. Adding or moving a trigger means changing
    // the script along with it.
    script.Then<TFrmPrjData>([](TFrmPrjData& d) { d.ActionCancel->trigger(); })
        .Then<TFrmPrjData>([](TFrmPrjData& d) {
            d.EditPrjName->setText(QStringLiteral("Turnhalle"));
            d.ActionOk->trigger();
        })
        .Then<TFrmRabatte>([](TFrmRabatte& d) { d.ActionCancel->trigger(); })
        .Then<TFrmRabatte>([](TFrmRabatte& d) { d.ActionOk->trigger(); })
        .Then<TFrmRabatte>([](TFrmRabatte& d) {
            d.EditInstRabatt->setText(QStringLiteral("22"));
            d.ActionOk->trigger();
        })
        .Then<TFrmPrint>([](TFrmPrint& d) { d.ActionCancel->trigger(); });
    w.ActionProperties->trigger();
    EXPECT_FALSE(w.Project.IsChanged());
    w.ActionProperties->trigger();
    EXPECT_TRUE(w.Project.IsChanged());
    EXPECT_EQ(w.Project.GetCaption(), QStringLiteral("Turnhalle"));

    // Clears the flag the new name has set, so that the following dialogs are judged by
    // themselves.
    w.Project.MarkUnchanged();
    w.ActionConditions->trigger();
    // The menu action and the button open the same kind of dialog; this first one is cancelled.
    EXPECT_FALSE(w.Project.IsChanged());
    // Confirmed as they were, the conditions changed nothing; a new base discount is saved with
    // the project, so closing must ask about it.
    w.ButConditions->click();
    EXPECT_FALSE(w.Project.IsChanged());
    w.ButConditions->click();
    // The third conditions dialog entered 22 as a discount, the first real change among them.
    EXPECT_TRUE(w.Project.IsChanged());

    w.Project.MarkUnchanged();
    w.ButPrint->click();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(w.Project.IsChanged());
}

// ---- view, terms, deactivation -----------------------------------------------------------

TEST_F(ProjectActions, BarsAndIconsFollowTheirChecks)
{
    TFrmMain& w = Start();
    // The tool bar is there as soon as at least one of the two marks is set. The four cases cover
    // every combination.
    const struct {
        bool toolBar, toolBarRec, visible;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolBar << c.toolBarRec);
        // trigger() toggles the mark, so it may only be called when the mark differs from the
        // wanted state.
        if (w.ActionViewToolBar->isChecked() != c.toolBar)
            w.ActionViewToolBar->trigger();
        if (w.ActionViewToolBarRec->isChecked() != c.toolBarRec)
            w.ActionViewToolBarRec->trigger();
        // Asks isHidden and not isVisible, because the window is never shown in this test: a child
        // of a window that is not shown is not visible, whatever its own state.
        EXPECT_EQ(!w.MainToolBar->isHidden(), c.visible);
    }
    // Unchecking the tool bar while the edit bar's mark is set leaves the tool bar shown.
    w.ActionViewToolBar->trigger();
    EXPECT_FALSE(w.ActionViewToolBar->isChecked());
    EXPECT_FALSE(w.MainToolBar->isHidden());

    ASSERT_TRUE(w.ActionViewActionBar->isChecked()); // the first start's default
    EXPECT_FALSE(w.ToolBarWorkList->isHidden());
    w.ActionViewActionBar->trigger();
    EXPECT_TRUE(w.ToolBarWorkList->isHidden());
    // The mark hides the bar inside the panel, while the panel itself stays in place.
    EXPECT_FALSE(w.PanelFunctions->isHidden());

    EXPECT_FALSE(w.ActionViewIcons->isChecked());
    EXPECT_FALSE(w.ActionNew->isIconVisibleInMenu());
    w.ActionViewIcons->trigger();
    EXPECT_TRUE(w.ActionNew->isIconVisibleInMenu());
    EXPECT_TRUE(w.ActionHelp->isIconVisibleInMenu());
}

TEST_F(ProjectActions, LosingTheActivationDropsTheDialogsHoverButtons)
{
    TFrmMain& w = Start();
    cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
    cHKProgOptions options;
    TFrmInfo dialog(nullptr, options.GetUser());
    // Registers the dialog's buttons with the designer, apart from the permanent ones. The ASSERT
    // below makes sure there is something to drop.
    designer->DesignForm(&dialog);
    ASSERT_GT(designer->FormHoverCount(), 0);
    const int permanent = designer->PermanentHoverCount();
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent directly, so this part needs neither a shown window nor a window manager, and the
    // effect is there when the call returns.
    QCoreApplication::sendEvent(&w, &deactivate);
    EXPECT_EQ(designer->FormHoverCount(), 0);
    EXPECT_EQ(designer->PermanentHoverCount(), permanent);

    // A dialog opened over the window keeps its Enter and Escape buttons, though Qt tells the
    // dialog of its activation before the window of the loss.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    bool okBound = false;
    dlgtest::ModalScript script;
    script.Then<TFrmSortTypeSelection>([&](TFrmSortTypeSelection& d) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        // Lets the main window's own loss of activation arrive while the dialog is open. Looking
        // at the OK button before that would miss the very order of events this part is about.
        QCoreApplication::processEvents();
        okBound = designer->OkEntry().button == d.ButOk;
        d.ActionCancel->trigger();
    });
    TFrmSortTypeSelection::Execute(&w, w.GetHTMLHelp());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(okBound);
}

TEST_F(ProjectActions, TermsDocumentOpensAsOneFileUrlPerLanguage)
{
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    const struct {
        int language;
        const char* document;
    } languages[] = {{1, "agb_d.pdf"}, {2, "agb_f.pdf"}, {3, "agb_i.pdf"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.document);
        WriteUserIni("[user]\nnoupdatecheck=1\nnoprogressshow=1\n[language]\nactivelanguage=" + QByteArray::number(l.language)
                     + "\n");
        // Read before Start(), so the window comes up in the language under test.
        cDialogSprache::ReadStored();
        TFrmMain& w = Start();
        desktop.urls.clear();
        w.ActionShowAGB->trigger();
        // Stops the test if nothing was opened, because front() below needs an entry. More than
        // one would fail as well.
        ASSERT_EQ(desktop.urls.size(), 1);
        EXPECT_TRUE(desktop.urls.front().isLocalFile());
        EXPECT_EQ(QFileInfo(desktop.urls.front().toLocalFile()).fileName(), QLatin1String(l.document));
        window.reset();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(ProjectActions, TheAboutBoxOpensAWebHomePageOnly)
{
    // A handler is set for the schemes that must be refused too. Should the dialog let one of them
    // pass, it lands in the recorder, where the test sees it, and not in a program on the desktop.
    const QStringList schemes = {"http", "https", "file", "smb", "ftp", "javascript", "mailto"};
    UrlRecorder desktop;
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &desktop, "Open");
    const struct {
        QByteArray setting;
        QString opened; // empty: nothing opened
    } cases[] = {
        {"https://example.org/kivo", "https://example.org/kivo"},
        {"HTTP://example.org", "http://example.org"},
        {"file:///usr/bin/xterm", ""},
        {"/usr/bin/xterm", ""},
        {"smb://server/share/run.desktop", ""},
        {"javascript:alert(1)", ""},
        {"mailto:info@example.org", ""},
        {"https://", ""},
    };
    TFrmInfo form(nullptr, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // Written while the dialog is already open: the page is read from the settings at the
        // click, so one form serves all the cases.
        WriteUserIni("[user]\nnoupdatecheck=1\n[global]\nhomepage=" + c.setting + "\n");
        desktop.urls.clear();
        QTest::mouseClick(form.LabelHomePageMsg, Qt::LeftButton);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
        } else {
            ASSERT_EQ(desktop.urls.size(), 1);
            EXPECT_EQ(desktop.urls.front(), QUrl(c.opened));
        }
    }
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

// ---- help -----------------------------------------------------------------------------------

TEST_F(ProjectActions, F1ShowsThePageOfWhereTheUserWorksAndTheMenuTheContents)
{
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    TFrmMain& w = Start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Lets the help itself say which page belongs to a context number, so the test holds no page
    // names. If nothing was opened, value(0) gives an empty URL, which the isLocalFile check below
    // turns down.
    auto pageOf = [&](quint16 context) {
        desktop.urls.clear();
        w.GetHTMLHelp()->ShowHelpContext(nullptr, context);
        return desktop.urls.value(0);
    };
    QWidget* grid = w.FrameObjRecListe->findChild<QTableView*>();
    ASSERT_TRUE(grid);
    // Pairs a widget in each of four areas of the window with the context number whose page F1
    // must show there.
    const struct {
        QWidget* focus;
        quint16 context;
    } cases[] = {{w.FrameTempHeat->EditVLT, 10}, {w.FrameResults->LVResults, 13}, {grid, 14}, {w.LBModelle, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        c.focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.focus->hasFocus());
        const QUrl expected = pageOf(c.context);
        ASSERT_TRUE(expected.isLocalFile());
        // pageOf has just opened the expected page through the same recorder; without clearing,
        // that entry would be counted as the answer to F1.
        desktop.urls.clear();
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(desktop.urls, QList<QUrl>{expected});
    }
    // The menu's "Inhalt..." opens the contents.
    desktop.urls.clear();
    w.ActionHelp->trigger();
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.urls[0].toLocalFile()).fileName(), QStringLiteral("index.html"));

    // F1 in a dialog shows the dialog's page.
    const QUrl about = pageOf(88);
    desktop.urls.clear();
    // Runs inside the dialog's event loop, since the trigger below waits for the dialog to close.
    // If no dialog came up, nothing is recorded and the comparison fails.
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // The key goes to the field with the focus, as it would for a user, and to the dialog
        // itself if no field has it.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
        static_cast<QDialog*>(dialog)->reject();
    });
    w.ActionShowInfoDlg->trigger();
    EXPECT_EQ(desktop.urls, QList<QUrl>{about});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

// The room field of a record dialog, with the focus as the user's Tab gives it.
static QWidget* FocusRoomField(QWidget& form, TFrameRecordDetails& details)
{
    // In an editable combo box the keys go to the line edit inside it, so that is what is
    // returned; otherwise the box itself. The events are processed first, so that the activation
    // and the change of focus have taken effect.
    QComboBox* room = details.CBRaum;
    form.activateWindow();
    room->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return room->lineEdit() ? static_cast<QWidget*>(room->lineEdit()) : room;
}

TEST_F(ProjectActions, F1InTheMountingAndAccessoryDialogsShowsTheirPageAndEscapeInTheRoomFieldCloses)
{
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
    WriteUserIni("[user]\nnoupdatecheck=1\n[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                 "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    TFrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    desktop.urls.clear();
    w.GetHTMLHelp()->ShowHelpContext(nullptr, 52);
    ASSERT_EQ(desktop.urls.size(), 1);
    // The page for context 52 is taken once and serves as the expected page for both dialogs.
    const QUrl mounting = desktop.urls.front();
    EXPECT_EQ(QFileInfo(mounting.toLocalFile()).fileName(), QStringLiteral("mounting.html"));

    // A new radiator, then its mounting material: F1 there.
    ChooseModelAndLength(w, QStringLiteral("1200"));
    QList<QUrl> fromMounting;
    {
        dlgtest::ModalScript script;
        script
            .Then<TFrmHKDetails>([](TFrmHKDetails& form) {
                // Choosing the standard and confirming leads from the radiator to its mounting
                // material, the second step of the script. If the dialog is still open after the
                // OK, it is cancelled, as its event loop would otherwise never end and the test
                // would hang.
                form.ActionStandard->trigger();
                form.ActionOk->trigger();
                if (form.isVisible())
                    form.ActionCancel->trigger();
            })
            .Then<TFrmBefMat>([&](TFrmBefMat& form) {
                desktop.urls.clear();
                QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_F1);
                fromMounting = desktop.urls;
                form.ActionCancel->trigger();
            });
        w.ActionAddHKExecute();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(fromMounting, QList<QUrl>{mounting});

    // The accessory dialog: F1 in its room field shows its page, Escape there closes it.
    QList<QUrl> fromAccessory;
    bool closed = false;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
            QWidget* field = FocusRoomField(form, *form.FrameRecDetails);
            desktop.urls.clear();
            QTest::keyClick(field, Qt::Key_F1);
            fromAccessory = desktop.urls;
            // Escape reaches the line edit of the combo box first and must be passed on from there
            // to the dialog. Should it not close, the cancel below ends the dialog so that the
            // test can report it.
            QTest::keyClick(field, Qt::Key_Escape);
            closed = !form.isVisible();
            if (!closed)
                form.ActionCancel->trigger();
        });
        w.ButAddAcc->click();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(fromAccessory, QList<QUrl>{mounting});
    EXPECT_TRUE(closed);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(ProjectActions, EscapeInAFieldOfTheRadiatorDialogClosesItAndAddsNothing)
{
    WriteUserIni("[user]\nnoupdatecheck=1\n[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                 "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    TFrmMain& w = Start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ChooseModelAndLength(w, QStringLiteral("1200"));
    bool closed = false;
    {
        dlgtest::ModalScript script;
        script.Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
            QWidget* field = FocusRoomField(form, *form.FrameRecDetails);
            QTest::keyClick(field, Qt::Key_Escape);
            // Noted inside the step, before the cancel below could close the dialog and hide that
            // Escape did nothing.
            closed = !form.isVisible();
            if (!closed)
                form.ActionCancel->trigger();
        });
        QTest::mouseClick(w.ButAddHK, Qt::LeftButton);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(closed);
    // Escape counts as cancelling: the chosen model and length were ready to be added, yet no
    // record was.
    EXPECT_EQ(w.Project.GetCount(), 0);
}

TEST_F(ProjectActions, APageTheDesktopCannotOpenIsSaid)
{
    // The desktop's opener is a script of the test's: it notes its argument and answers as told.
    const QString bin = kivotest::NewFolder(QStringLiteral("bin"));
    const QString record = bin + QStringLiteral("/opened");
    const QByteArray path = qgetenv("PATH");
    // The test's folder comes first in the search path, so its xdg-open is found before the
    // system's. The old value is kept and put back at the end.
    qputenv("PATH", bin.toUtf8() + ':' + path);
    auto opener = [&](int exitCode) {
        // Removed with every new script, so a record found later comes from that script and not
        // from the call before.
        QFile::remove(record);
        kivotest::WriteFile(bin + QStringLiteral("/xdg-open"),
                            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(record).arg(exitCode).toUtf8());
        // Without the right to execute it, the script would be passed over in the search.
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    InstallDesktopOpener();
    TFrmMain& w = Start();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.FrameResults->LVResults->setFocus();

    // No program for the page: one message, which names it, and the window goes on at once.
    opener(3);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(w.FrameResults->LVResults, Qt::Key_F1);
    // The window must not wait for the opener, so the key press returns quickly and the message
    // comes later. That is why the next line waits for it and does not look just once.
    EXPECT_LT(clock.elapsed(), 2000);
    QTRY_COMPARE(Shown().size(), 1);
    const QString page = QString::fromUtf8(kivotest::ReadFile(record));
    EXPECT_TRUE(page.endsWith(QStringLiteral(".html"))) << page.toStdString();
    EXPECT_EQ(Shown().front(), Text(1132).replace(QStringLiteral("@1"), page));
    // Leaves time for a second message that would come late.
    QTest::qWait(100);
    EXPECT_EQ(Shown().size(), 1);

    // A program that shows it: nothing said.
    display->shown.clear();
    opener(0);
    QTest::keyClick(w.FrameResults->LVResults, Qt::Key_F1);
    // The record shows that the script has run. The pause after it gives a wrong message time to
    // appear before the list is found empty.
    QTRY_VERIFY(QFileInfo::exists(record));
    QTest::qWait(200);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();

    // Without the help folder, the contents say that the help is missing.
    w.GetHTMLHelp()->setHelpFile(QStringLiteral("kivo_x.chm"));
    w.ActionHelp->trigger();
    EXPECT_EQ(Shown(), QStringList{Text(1136).replace(QStringLiteral("@1"), QStringLiteral("kivo_x.chm"))});
    // Takes out the handlers for the schemes InstallDesktopOpener has set up, so that later tests
    // do not start programs.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    qputenv("PATH", path);
}

// ---- a new dialog language ------------------------------------------------------------------

TEST_F(ProjectActions, NewDialogLanguageReachesCatalogueWindowAndHelp)
{
    TFrmMain& w = Start();
    w.OpenProjectFile(SavedProject(FileIn(QStringLiteral("lang"), QStringLiteral("Schule.KIVO")), QStringLiteral("Schule")));
    const QString mainCaption = w.GetMainCaption();
    const QString germanGroup = w.FrameProductGroup->LBMassHK->item(0)->text();
    // Put there by hand, so that it can be seen to survive a dialog without a change and to be
    // dropped after a new language.
    w.HintServer = std::make_unique<cEMHintServer>();

    // Options closed without a new language: nothing is read or translated again.
    const quint64 generation = GetQK97Cache().generation();
    dlgtest::ModalScript script;
    script.Then<TFrmOptions>([](TFrmOptions& d) { d.reject(); });
    w.ActionOptions->trigger();
    EXPECT_EQ(GetQK97Cache().generation(), generation);
    EXPECT_EQ(w.GBHeat->title(), QStringLiteral("Heizung"));
    EXPECT_NE(w.HintServer, nullptr);

    // French stored and loaded, as the options dialog does it.
    cDialogSprache().SetNewLanguage(2);
    cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache());
    // Last of three steps: the language is stored, the translator loads its texts, and then the
    // window is told. The window takes its captions from the translator, so telling it earlier
    // would give it the old ones.
    w.DialogLanguageChanged();
    EXPECT_NE(GetQK97Cache().generation(), generation);
    EXPECT_EQ(w.GBHeat->title(), QStringLiteral("Chauffage"));
    EXPECT_EQ(w.GetHTMLHelp()->HelpFile(), QStringLiteral("kivo_f.chm"));
    EXPECT_EQ(w.HintServer, nullptr);
    EXPECT_GT(w.FrameProductGroup->LBMassHK->count(), 0);
    // The group names come from the catalogue and not from the translator; a different first entry
    // shows that the catalogue was read in the new language.
    EXPECT_NE(w.FrameProductGroup->LBMassHK->item(0)->text(), germanGroup);
    // The version is not added twice; the open file and project stay in the captions.
    EXPECT_EQ(w.GetMainCaption(), mainCaption);
    EXPECT_EQ(w.windowTitle(), mainCaption + QStringLiteral(" - [Schule.KIVO]"));
    EXPECT_TRUE(w.GBArticleRecList->title().endsWith(QStringLiteral(": [Schule]")));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectActions, ChosenGroupModelAndLengthStayChosenInTheNewLanguage)
{
    TFrmMain& w = Start();
    ChooseModelAndLength(w, QStringLiteral("1200"));
    const int group = w.FrameProductGroup->getSelectedProductGroupNr();
    const int model = w.SelectedModelNo(), length = w.SelectedLength();
    const int models = w.LBModelle->count();
    // A length of 0 before and after would be equal too, so the choice has to be a real one for
    // the comparisons below to mean something.
    ASSERT_GT(length, 0);
    // Ends with the first language again, so each round is a real change from another language,
    // including the way back.
    for (int language : {2, 3, 1}) {
        SCOPED_TRACE(language);
        cDialogSprache().SetNewLanguage(language);
        cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache());
        w.DialogLanguageChanged();
        EXPECT_EQ(w.FrameProductGroup->getSelectedProductGroupNr(), group);
        EXPECT_EQ(w.LBModelle->count(), models);
        // The lists are filled anew in the other language, so the choice has to be found again by
        // its number and not by its text. The enabled add button shows that the window also treats
        // it as chosen.
        EXPECT_EQ(w.SelectedModelNo(), model);
        EXPECT_EQ(w.SelectedLength(), length);
        EXPECT_TRUE(w.ActionAddHK->isEnabled());
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectActions, ItalianChosenInTheOptionsDialogTakesEffectAtOnce)
{
    TFrmMain& w = Start();
    const quint64 generation = GetQK97Cache().generation();
    dlgtest::ModalScript script;
    script.Then<TFrmOptions>([](TFrmOptions& d) {
        // The list counts from 0 and the languages from 1, so index 2 is language 3, as the stored
        // value below confirms.
        d.CBLanguage->setCurrentIndex(2);
        d.ActionOk->trigger();
    });
    w.ActionOptions->trigger();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(cDialogSprache().GetValue(), 3);
    // Unlike the tests above, nothing here calls DialogLanguageChanged: the changed catalogue,
    // captions and help file show that closing the options dialog with OK leads there by itself.
    EXPECT_NE(GetQK97Cache().generation(), generation);
    EXPECT_EQ(w.GBHeat->title(), QStringLiteral("Riscaldamento"));
    EXPECT_EQ(w.GetHTMLHelp()->HelpFile(), QStringLiteral("kivo_i.chm"));
    EXPECT_EQ(w.ActionOptions->text(),
              GetTranslator()->GetText(QStringLiteral("FrmMain"), QStringLiteral("ActionOptions"), false));
    EXPECT_TRUE(w.isEnabled());
}

} // namespace

#include "ProjectActionsTest.moc"
