/*
 * Runs cFileDllLocker against the real lock library while a second process plays another program
 * on the same installation. The fixture builds an installation in a fresh folder. A test then
 * writes the settings, links the library into place and only after that constructs a locker, whose
 * Lock either succeeds, asks through the scripted asker or fails with a code. Holder's answer line
 * shows the same lock from the other side, so a test can check what the locker's registration or
 * claim does to a program that comes later.
 */
#include "patchrun/Clsfiledlllocker.h"

#include "patchrun/ClsPatchrunTexts.h"
#include "platform/System.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Another program of the maker that holds the installation's lock file until it is let go.
class Holder {
public:
    // Returns only after the other process has printed its line, so its registration is decided
    // before the test goes on. The answer reads "ready <registration> <claim>", and the second
    // number is -1 when no claim was requested.
    Holder(const QString& lockFile, bool claim)
    {
        QStringList args{QStringLiteral(FLKIDX_LIBRARY), lockFile};
        if (claim)
            args << "claim";
        m_process.start(QStringLiteral(FLKIDX_HOLDER), args);
        EXPECT_TRUE(m_process.waitForReadyRead(10000));
        answer = QString::fromLatin1(m_process.readLine().trimmed());
    }
    ~Holder() { Release(); }
    void Release()
    {
        // The destructor calls this again after a test has released the holder by hand, so a
        // process that has already ended is left alone.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The end of its input makes the holder give its registration back and exit. Without the
        // wait the next step could still meet the old registration.
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(10000));
    }
    QString answer;

private:
    QProcess m_process;
};

class FileLock : public ::testing::Test {
protected:
    // The settings form a chain: the program file lies in bin/, VEXOLOCAL.INI there names TXDAT,
    // and TXINIT.INI in TXDAT names the lock file and the THERMOX folder.
    void SetUp() override
    {
        m_root = kivotest::NewFolder("install");
        QDir().mkpath(m_root + "/bin");
        QDir().mkpath(m_root + "/THERMOX");
        QDir().mkpath(m_root + "/TXDAT");
        platform::OverrideProgramFile(m_root + "/bin/Patchrun");
        kivotest::WriteFile(m_root + "/bin/VEXOLOCAL.INI", ("[TXINIT]\nVEXOPath=" + m_root + "/TXDAT\n").toUtf8());
        lockFile = m_root + "/TXDAT/LOCK.DAT";
        Settings(false, false);
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }

    // Rewrites the whole settings file, so a later call replaces both flags and the lock path
    // together. An empty lock stands for the fixture's own lock file.
    void Settings(bool installed, bool multiApp, const QString& lock = QString())
    {
        kivotest::WriteFile(m_root + "/TXDAT/TXINIT.INI",
                            QString("[NetWork]\nInstalled=%1\nMultiApp=%2\nLockFile=%3\n[Login]\nEXEPfad=%4\n")
                                .arg(int(installed))
                                .arg(int(multiApp))
                                .arg(lock.isEmpty() ? lockFile : lock)
                                .arg(m_root + "/THERMOX")
                                .toUtf8());
    }
    // Linking fails if the name is already taken, so a test can place the library only once in
    // each folder.
    QString PlaceLibrary(const QString& folder)
    {
        const QString path = m_root + folder + "/" + cFileDllLocker::LibraryFileName();
        EXPECT_TRUE(QFile::link(QStringLiteral(FLKIDX_LIBRARY), path));
        return path;
    }
    // Every locker gets an instance of its own, as each updater run has.
    static void* NewInstance()
    {
        // The numbers stay allocated until the process ends, so no address comes back for a later
        // locker. When the vector grows it moves the pointers, not the numbers they point to.
        static std::vector<std::unique_ptr<int>> instances;
        instances.push_back(std::make_unique<int>(0));
        return instances.back().get();
    }
    // Records the questions and answers them from a script; a hook may act before answering.
    cFileDllLocker::tAsk Asker(std::vector<cFileDllLocker::eChoice> answers, std::function<void()> before = {})
    {
        // The question is recorded before the hook runs, so a hook that looks at questions.size()
        // already counts the one being asked.
        return [this, answers, before](const QString& text, const QString& caption) mutable {
            questions.push_back(caption + "|" + text);
            if (before)
                before();
            // Each question uses up one answer, so a script needs at least as many answers as the
            // test provokes questions.
            const auto choice = answers.front();
            answers.erase(answers.begin());
            return choice;
        };
    }

    QString m_root;
    QString lockFile;
    // One entry per question in the order asked, as "caption|text".
    std::vector<QString> questions;
};

TEST_F(FileLock, NetworkModeAndWhereTheLibraryIsLoadedFrom)
{
    struct Case {
        bool installed, multiApp, network;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    // Either flag alone is enough for network mode; only with both off is the installation a local
    // one.
    for (const Case& c : cases) {
        Settings(c.installed, c.multiApp);
        EXPECT_EQ(cFileDllLocker(NewInstance()).IsNetwork(), c.network) << c.installed << c.multiApp;
    }

    Settings(false, false);
    {
        cFileDllLocker none(NewInstance());
        EXPECT_FALSE(none.IsUsable());
        // With no library in either folder the bare file name is left as the path.
        EXPECT_EQ(none.GetLibraryPath(), "libFLKIDX32.so");
        // Nothing was locked, and the caller is told so.
        EXPECT_EQ(none.Lock(), cFileDllLocker::kNoLibrary);
        EXPECT_FALSE(none.IsLocked());
    }
    const QString beside = PlaceLibrary("/bin");
    EXPECT_EQ(cFileDllLocker(NewInstance()).GetLibraryPath(), beside);
    EXPECT_TRUE(cFileDllLocker(NewInstance()).IsUsable());
    // Now both folders hold the library, and the one in the folder named by EXEPfad wins over the
    // one beside the program.
    const QString settingsFolder = PlaceLibrary("/THERMOX");
    EXPECT_EQ(cFileDllLocker(NewInstance()).GetLibraryPath(), settingsFolder);
}

TEST_F(FileLock, ALibraryWithoutAllFourCallsIsUnusable)
{
    // Any shared library without the lock calls, here the test's own helper library of the system.
    ASSERT_TRUE(QFile::link(QStringLiteral(FLKIDX_LIBRARY).replace("libFLKIDX32.so", "libIMPXPL.so"),
                            m_root + "/bin/" + cFileDllLocker::LibraryFileName()));
    // The file is found under the right name, yet Lock gives the same code as when there is no
    // library at all.
    cFileDllLocker locker(NewInstance());
    EXPECT_FALSE(locker.IsUsable());
    EXPECT_EQ(locker.Lock(), cFileDllLocker::kNoLibrary);
}

TEST_F(FileLock, RegistersAndGivesTheRegistrationBack)
{
    PlaceLibrary("/bin");
    // Held by pointer so that the test can destroy the locker midway and look at the lock
    // afterwards.
    auto locker = std::make_unique<cFileDllLocker>(NewInstance());
    EXPECT_EQ(locker->Lock(), 0);
    EXPECT_TRUE(locker->IsLocked());
    EXPECT_TRUE(QFile::exists(lockFile));
    EXPECT_EQ(locker->Lock(), 0); // already locked: the library is not asked again
    {
        // While the updater is registered, no other program can claim the installation alone.
        Holder other(lockFile, true);
        // The other program may register (0), but its claim yields 0 instead of 1 because the
        // updater is registered too.
        EXPECT_EQ(other.answer, "ready 0 0");
    }
    locker.reset(); // unlocks
    Holder after(lockFile, true);
    EXPECT_EQ(after.answer, "ready 0 1");
}

TEST_F(FileLock, WaitsUntilTheOtherProgramHasEnded)
{
    Settings(true, false);
    PlaceLibrary("/bin");
    Holder other(lockFile, false);
    ASSERT_EQ(other.answer, "ready 0 -1");

    // The first Retry meets a holder that is still registered, which brings the second question.
    // The hook ends the holder during that one, so the second Retry gets the claim.
    cFileDllLocker locker(NewInstance(), Asker({cFileDllLocker::eChoice::Retry, cFileDllLocker::eChoice::Retry}, [&] {
                              if (questions.size() == 2)
                                  other.Release();
                          }));
    EXPECT_EQ(locker.Lock(), 0);
    EXPECT_TRUE(locker.IsLocked());
    EXPECT_TRUE(locker.IsNetwork());
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], PatchrunText(10002) + "|" + PatchrunText(10001));

    // The updater is alone now: a program that starts cannot register.
    {
        Holder late(lockFile, false);
        // Registration fails with -3 while another process has the installation to itself; the -1
        // only says that no claim was tried.
        EXPECT_EQ(late.answer, "ready -3 -1");
    }
    locker.Unlock();
    EXPECT_FALSE(locker.IsLocked());
    Holder later(lockFile, true);
    EXPECT_EQ(later.answer, "ready 0 1");
}

TEST_F(FileLock, IgnoreGoesOnWithoutTheClaim)
{
    Settings(true, false);
    PlaceLibrary("/bin");
    Holder other(lockFile, false);
    cFileDllLocker locker(NewInstance(), Asker({cFileDllLocker::eChoice::Ignore}));
    EXPECT_EQ(locker.Lock(), 0);
    EXPECT_TRUE(locker.IsLocked());
    // The settings still say Installed=1, but after Ignore the locker no longer counts itself as
    // working in network mode, although Lock returned 0 and it is locked.
    EXPECT_FALSE(locker.IsNetwork());
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(locker.Unlock());
    EXPECT_FALSE(locker.IsLocked());
}

TEST_F(FileLock, AbortCancelsAndLeavesTheInstallationFree)
{
    Settings(false, true);
    PlaceLibrary("/bin");
    {
        Holder other(lockFile, false);
        cFileDllLocker locker(NewInstance(), Asker({cFileDllLocker::eChoice::Abort}));
        EXPECT_EQ(locker.Lock(), cFileDllLocker::kCancelled);
        EXPECT_FALSE(locker.IsLocked());
        // Without an asker nobody can agree to go on: cancelled as well.
        cFileDllLocker silent(NewInstance());
        EXPECT_EQ(silent.Lock(), cFileDllLocker::kCancelled);
    }
    // The cancelled updater keeps no registration that would keep a later claim out.
    Holder after(lockFile, true);
    EXPECT_EQ(after.answer, "ready 0 1");
}

TEST_F(FileLock, AFailedRegistrationIsReportedWithoutAQuestion)
{
    Settings(true, false);
    PlaceLibrary("/bin");
    {
        Holder alone(lockFile, true);
        ASSERT_EQ(alone.answer, "ready 0 1");
        cFileDllLocker locker(NewInstance(), Asker({cFileDllLocker::eChoice::Retry}));
        // The installation is claimed by the holder, so registering itself fails and the library's
        // code goes straight to the caller. The scripted Retry stays unused, because only a failed
        // claim leads to a question.
        EXPECT_EQ(locker.Lock(), -3);
        EXPECT_FALSE(locker.IsLocked());
        EXPECT_TRUE(questions.empty());
    }
    // The folder of this lock file does not exist. That gives -2, which a caller can tell from the
    // -3 of an installation in use.
    Settings(false, false, m_root + "/missing/LOCK.DAT");
    cFileDllLocker locker(NewInstance());
    EXPECT_EQ(locker.Lock(), -2);
    EXPECT_FALSE(locker.IsLocked());
}

} // namespace
