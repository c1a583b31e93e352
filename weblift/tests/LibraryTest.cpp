// The update library as its callers see it: loaded at run time, bound by name.

#include "weblift/include/VexoWeblift.h"

#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/Version.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStringList>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The functions under test, bound by name. SetUp fills the struct by position, so the members and
// the Bind calls must stay in the same order.
struct Api {
    tInitVexoWebliftDLL init;
    tReleaseVexoWebliftDLL release;
    tVWLgetDLLVersion version;
    tVWLsetAlternateServer alternate;
    tVWLsetIdentification identification;
    tVWLsetProxyData proxy;
    tVWLgetDLL getDll;
    tVWLactAs32Bit actAs32Bit;
};

// Read from the settings file that lies with the built library, so the tests use the code that
// this library accepts.
QByteArray AccessCode()
{
    return platform::IniFile(KIVO_DIST_DIR "/libVexoWeblift.ini").ReadString("weblift", "accesscode", "").toLatin1();
}

// Loads the library anew for each test. The tests count on that: the numbering of handles starts
// at 1 in each of them, whatever ran before.
class WebliftLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.Load(VEXOWEBLIFT_LIBRARY)) << lib.ErrorText().toStdString();
        api = {lib.Bind<tInitVexoWebliftDLL>("initVexoWebliftDLL"),
               lib.Bind<tReleaseVexoWebliftDLL>("releaseVexoWebliftDLL"),
               lib.Bind<tVWLgetDLLVersion>("VWLgetDLLVersion"),
               lib.Bind<tVWLsetAlternateServer>("VWLsetAlternateServer"),
               lib.Bind<tVWLsetIdentification>("VWLsetIdentification"),
               lib.Bind<tVWLsetProxyData>("VWLsetProxyData"),
               lib.Bind<tVWLgetDLL>("VWLgetDLL"),
               lib.Bind<tVWLactAs32Bit>("VWLactAs32Bit")};
        // A name that is not found leaves a null pointer. Stopping here keeps the test body from
        // calling it.
        ASSERT_TRUE(api.init && api.release && api.version && api.alternate && api.identification && api.proxy && api.getDll
                    && api.actAs32Bit);
        code = AccessCode();
        // The tests with wrong codes cut and change the code at fixed positions and need this
        // length.
        ASSERT_EQ(code.size(), 29);
    }
    platform::DynamicLibrary lib;
    Api api{};
    QByteArray code;
};

TEST(WebliftExports, OnlyTheCFunctionsLeaveTheLibraryWithItsVersion)
{
    QProcess nm;
    // Lists the dynamic symbols the library defines, as address, type and name separated by
    // spaces; the third part is the name.
    nm.start("nm", {"-D", "--defined-only", VEXOWEBLIFT_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList exported;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        exported << line.section(' ', 2);
    exported.sort();
    // The whole list is compared, so an additional export fails as well as a missing one. Sorting
    // puts capitals first, which is why the two names with a small initial stand at the end.
    EXPECT_EQ(exported, (QStringList{"VWLactAs32Bit", "VWLautoUpdateExecute", "VWLautoUpdateRequest", "VWLdownloadProgramm",
                                     "VWLgetDLL", "VWLgetDLLVersion", "VWLgetDataUpdate", "VWLgetFile", "VWLhasFileUpdate",
                                     "VWLhasProgrammUpdate", "VWLhasUpdateDLL", "VWLsetAlternateServer", "VWLsetIdentification",
                                     "VWLsetProxyData", "initVexoWebliftDLL", "releaseVexoWebliftDLL"}));
    const auto version = platform::ReadFileVersion(VEXOWEBLIFT_LIBRARY);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(platform::FormatFileVersion(*version), KIVO_PROJECT_VERSION);
}

TEST_F(WebliftLibrary, OnlyTheRightAccessCodeOpensATask)
{
    QByteArray wrongChar = code;
    // Picks a letter that surely differs from the one in place, so the code is wrong whatever it
    // contains.
    wrongChar[5] = wrongChar[5] == 'x' ? 'y' : 'x';
    // One changed character, other letter case, one character too few, one too many, and none at
    // all. A null pointer is a separate case below, since constData does not return null.
    for (const QByteArray& wrong : {wrongChar, code.toLower(), code.left(28), code + "x", QByteArray()})
        EXPECT_EQ(api.init(wrong.constData()), -103) << wrong.constData();
    EXPECT_EQ(api.init(nullptr), -103);
    EXPECT_EQ(api.init(code.constData()), 1) << "no task was opened by the refused codes";
}

TEST_F(WebliftLibrary, HandlesAreNeverReusedAndTheFirstTaskStandsAlone)
{
    EXPECT_EQ(api.init(code.constData()), 1);
    // Only the first task excludes others. Once it is released, the handles 2 and 3 can be open
    // side by side.
    EXPECT_EQ(api.init(code.constData()), -1) << "the first task of the process is still open";
    EXPECT_EQ(api.release(1), 0);
    EXPECT_EQ(api.release(1), -101);
    EXPECT_EQ(api.init(code.constData()), 2);
    EXPECT_EQ(api.init(code.constData()), 3);
    char buffer[16] = "unchanged";
    // Four ways to be invalid: zero, negative, already released, and not yet given out.
    for (int32_t handle : {0, -1, 1, 4}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(api.release(handle), -101);
        EXPECT_EQ(api.version(handle, buffer, sizeof buffer), -101);
        EXPECT_EQ(api.alternate(handle, "https://h/"), -101);
        EXPECT_EQ(api.identification(handle, "u", "p"), -101);
        EXPECT_EQ(api.proxy(handle, "h", 80, "", "u", "p"), -101);
        EXPECT_EQ(api.getDll(handle, "", "", "", 0, buffer, sizeof buffer), -101);
    }
    // None of the refused calls wrote to the caller's buffer.
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(api.actAs32Bit(nullptr), 0);
    // Tasks still open when the library is unloaded go with it (the next load starts at 1).
}

TEST_F(WebliftLibrary, SmallExportsAnswerTheirCodes)
{
    const int32_t h = api.init(code.constData());
    ASSERT_EQ(h, 1);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The version text has seven characters and needs an eighth byte for its terminator. With 7
    // the call is refused and writes nothing; with 8 it just fits.
    EXPECT_EQ(api.version(h, buffer, 7), -5);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(api.version(h, buffer, 8), 0);
    EXPECT_STREQ(buffer, "1.0.7.0");

    EXPECT_EQ(api.getDll(h, "a", "b", "c", 1, buffer, sizeof buffer), -1);
    // Refused servers answer -3, unlike the -101 of a bad handle: the handle is valid here, only
    // the address is not accepted.
    EXPECT_EQ(api.alternate(h, ""), -3) << "an empty server must not end the call";
    EXPECT_EQ(api.alternate(h, nullptr), -3);
    EXPECT_EQ(api.alternate(h, "ftp://update.example/"), -3);
    EXPECT_EQ(api.alternate(h, "http://update.example/"), -3) << "plain http is off in the shipped settings";
    EXPECT_EQ(api.alternate(h, "https://update.example/updates"), 0);
    // The setters return at once; nothing is being downloaded.
    EXPECT_EQ(api.identification(h, "user", "secret"), 0);
    // Port 0 and an empty login are accepted.
    EXPECT_EQ(api.proxy(h, "proxy.local", 0, "", "", ""), 0);
    EXPECT_EQ(api.proxy(h, "proxy.local", 3128, "", "u", "p"), 0);
    EXPECT_EQ(api.release(h), 0);
}

// Needs a process of its own, because what the library does while its host exits cannot be
// observed from inside the test program. A local folder plays the server: prglinks.txt leads from
// the program name to a folder, and info.txt there gives the offered version.
TEST(WebliftHost, AProgramThatEndsWithTheLibraryLoadedEndsCleanly)
{
    QTemporaryDir server;
    ASSERT_TRUE(server.isValid());
    const QString folder = server.path() + "/";
    QFile links(folder + "prglinks.txt");
    ASSERT_TRUE(links.open(QIODevice::WriteOnly));
    links.write(("kivo=" + folder + "\n").toUtf8());
    links.close();
    QFile info(folder + "info.txt");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The host asks with version 1.0, so the 2 offered here makes the answer 1.
    info.write("vexowebliftinfo\nfileversion=1.0\nprogversion=2\n");
    info.close();
    QProcess host;
    host.start(WEBLIFT_LIBRARY_HOST, {VEXOWEBLIFT_LIBRARY, QString::fromLatin1(AccessCode()), folder});
    ASSERT_TRUE(host.waitForFinished(20000));
    // A crash while the library is torn down shows here and not in the output, which the host has
    // flushed before it returns.
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << host.readAllStandardError().toStdString();
    // The host ends with a code of its own for each step that fails, such as 3 for loading and 5
    // for a refused access code or server.
    EXPECT_EQ(host.exitCode(), 0);
    EXPECT_EQ(host.readAllStandardOutput().trimmed(), "1") << "the query ran and filled the library's caches";
}

} // namespace
