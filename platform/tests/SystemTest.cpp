/*
 * Checks the platform layer against the real environment, file system and loader: known folders,
 * the program's path, write access, shared libraries and version markers. Files are made under the
 * test home, and build macros supply the plugin's path and the version expected in it. The version
 * tests also compose files byte by byte, to lead the marker search through a malformed marker,
 * piece boundaries and a file that shrinks under it.
 */
#include "platform/DynamicLibrary.h"
#include "platform/System.h"
#include "platform/Version.h"

#include "platform/testing/TestHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>

using namespace platform;

TEST(KnownFolders, FollowTheEnvironment)
{
    EXPECT_EQ(*KnownFolderPath(KnownFolder::LocalAppData), kivotest::Home() + "/.local/share");
    EXPECT_EQ(*KnownFolderPath(KnownFolder::ProgramData), kivotest::Home() + "/programdata");
    EXPECT_EQ(*KnownFolderPath(KnownFolder::Windows), kivotest::Home() + "/.config/VEXO");
    // An empty variable yields no folder at all, whereas an unset XDG_DATA_HOME falls back to
    // .local/share under the home.
    kivotest::SetEnv("KIVO_PROGRAMDATA", "");
    EXPECT_FALSE(KnownFolderPath(KnownFolder::ProgramData).has_value());
    kivotest::UnsetEnv("XDG_DATA_HOME");
    EXPECT_EQ(*KnownFolderPath(KnownFolder::LocalAppData), kivotest::Home() + "/.local/share");
}

TEST(ProgramFile, IsTheRunningExecutableUnlessOverridden)
{
    EXPECT_EQ(QFileInfo(ProgramFile()).fileName(), "platform_tests");
    EXPECT_TRUE(ProgramFolder().endsWith('/'));
    OverrideProgramFile("/opt/prog/KIVO");
    EXPECT_EQ(ProgramFile(), "/opt/prog/KIVO");
    EXPECT_EQ(ProgramFolder(), "/opt/prog/");
    // A null name lifts the override, so the real executable is reported again.
    OverrideProgramFile(QString());
    EXPECT_EQ(QFileInfo(ProgramFile()).fileName(), "platform_tests");
}

TEST(Access, WriteTestForTheEffectiveUser)
{
    const QString dir = kivotest::NewFolder();
    const QString file = kivotest::WriteFile(dir + "/f.ini", "x");
    EXPECT_TRUE(IsWritable(dir));
    EXPECT_TRUE(IsWritable(file));
    EXPECT_FALSE(IsWritable(dir + "/missing.ini"));
    EXPECT_FALSE(IsWritable(QString()));
    // Root may write whatever the permission bits say, so the read-only check makes sense for
    // other users alone.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(file).constData(), 0444);
        EXPECT_FALSE(IsWritable(file));
    }
}

TEST(DynamicLibrary, LoadsByFullPathOnly)
{
    // Folder and extension are dropped, the case of the name stays, and "lib" and ".so" are put
    // around it.
    EXPECT_EQ(LibraryFileName("VexoPDF32.DLL"), "libVexoPDF32.so");
    EXPECT_EQ(LibraryFileName("C:\\x\\vxexpxls.dll"), "libvxexpxls.so");
    EXPECT_EQ(LibraryFileName("zlib1"), "libzlib1.so");

    DynamicLibrary lib;
    ASSERT_TRUE(lib.Load(KIVO_TEST_PLUGIN)) << lib.ErrorText().toStdString();
    auto answer = lib.Bind<int (*)(int)>("kivo_test_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(20), 41);
    EXPECT_EQ(lib.Symbol("no_such_symbol"), nullptr);

    // Moving hands the loaded library over, and the source must then report itself unloaded.
    DynamicLibrary moved = std::move(lib);
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());

    DynamicLibrary relative;
    EXPECT_FALSE(relative.Load("libTestPlugin.so"));
    EXPECT_FALSE(relative.IsLoaded());
    DynamicLibrary missing;
    EXPECT_FALSE(missing.Load(kivotest::Home() + "/libNone.so"));
    EXPECT_FALSE(missing.ErrorText().isEmpty());
}

TEST(Version, MarkerIsReadBackFromTheFile)
{
    const auto v = ReadFileVersion(KIVO_TEST_PLUGIN);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(FormatFileVersion(*v), KIVO_PROJECT_VERSION);

    // This executable holds the search tag but no marker of its own.
    EXPECT_FALSE(ReadFileVersion(ProgramFile()).has_value());
    EXPECT_FALSE(ReadFileVersion(kivotest::Home() + "/none").has_value());
    // Built at run time so that this executable does not carry a marker itself.
    const QByteArray tag = QByteArray("\001KIVO-FILE-") + "VERSION:";
    // The first marker breaks off at the "x", so the search must go on to the second, whose text
    // ends at the \001 byte.
    const QString fake = kivotest::WriteFile(kivotest::Home() + "/fake.bin", "xx" + tag + "1.x\001yy" + tag + "2.3.4.5\001");
    EXPECT_EQ(FormatFileVersion(*ReadFileVersion(fake)), "2.3.4.5");
    EXPECT_FALSE(OwnProgramVersion().has_value()) << "a test is no program of the build";
}

TEST(Version, IsReadInPiecesAndAFileThatShrinksMeanwhileEndsTheSearch)
{
    const QByteArray tag = QByteArray("\001KIVO-FILE-") + "VERSION:";
    // Markers where a piece of the read ends: across the boundary and right behind it.
    for (const qint64 at :
         {qint64(1 << 20) - 10, qint64(1 << 20) - qint64(tag.size()) - 3, qint64(1 << 20), qint64(3 << 20) + 7}) {
        // The tag has 19 bytes. At 2^20 - 10 it is split 10 to 9 by the 1 MiB boundary; at 2^20 -
        // 22 it ends 3 bytes before it, so the version is split after "7.8".
        QByteArray bytes(at, 'z');
        bytes += tag + "7.8.9.10\001tail";
        const QString file = kivotest::WriteFile(kivotest::Home() + "/pieces.bin", bytes);
        const auto v = ReadFileVersion(file);
        ASSERT_TRUE(v.has_value()) << at;
        EXPECT_EQ(FormatFileVersion(*v), "7.8.9.10") << at;
    }
    // A large file without a marker is cut short while it is searched: the search ends, the
    // process goes on.
    const QString big = kivotest::Home() + "/shrinking.bin";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This sets the size without writing data: the 2 GiB read back as zeros and hold no
        // marker.
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    std::atomic<bool> searching{false};
    std::thread cutter([&] {
        while (!searching)
            std::this_thread::yield();
        // The pause after the flag lets the search get under way, so that the cut tends to fall in
        // the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ::truncate(QFile::encodeName(big).constData(), 4096);
    });
    searching = true;
    EXPECT_FALSE(ReadFileVersion(big).has_value());
    // The thread uses locals by reference, and destroying it unjoined would terminate the process.
    cutter.join();
    QFile::remove(big);
}
