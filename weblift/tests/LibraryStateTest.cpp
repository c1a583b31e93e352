/*
 * Tests the state that the update library keeps between calls: its open tasks, its current
 * downloader and its last error. A task list hands out numbered tasks made by an exchangeable
 * creator. The downloader is created on demand, kept for later requests, and set aside instead of
 * destroyed if it is replaced during a download. Since this state is shared by the process, the
 * downloader test leaves none behind.
 */
#include "weblift/ClsWebliftLibrary.h"

#include "platform/testing/PrintQString.h"
#include "weblift/ClsFileDownload.h"
#include "weblift/WebliftBase.h"
#include "weblift/tests/WebliftTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

class CountingTask : public cTask {
public:
    // Counted by the creator, not by a constructor, so it tells how often the creator was asked.
    static inline int made = 0;
};

class CountingCreator : public ITaskCreator {
public:
    std::unique_ptr<cTask> CreateTask() override
    {
        ++CountingTask::made;
        return std::make_unique<CountingTask>();
    }
};

TEST(TaskList, HandsOutRisingHandlesThroughItsCreator)
{
    cTaskList tasks;
    int a = 0, b = 0;
    // Opened before a creator is set, so the list makes this task itself; the new creator serves
    // only later calls, and the count below is 1.
    ASSERT_NE(tasks.Open(a), nullptr);
    tasks.SetCreator(std::make_unique<CountingCreator>());
    cTask* second = tasks.Open(b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(CountingTask::made, 1);
    EXPECT_NE(dynamic_cast<CountingTask*>(second), nullptr);
    tasks.Close(1);
    EXPECT_EQ(tasks.Find(1), nullptr);
    EXPECT_EQ(tasks.Find(2), second);
    // Frees the tasks but not the numbering: the next handle is 3, so an old handle cannot reach a
    // newer task.
    tasks.Clear();
    EXPECT_EQ(tasks.Find(2), nullptr);
    int c = 0;
    tasks.Open(c);
    EXPECT_EQ(c, 3) << "handles are never used twice";
}

TEST(TaskList, ShowsItsErrorOnlyWhenItHasOne)
{
    cTask task;
    task.ShowError();
    EXPECT_TRUE(weblifttest::Messages().isEmpty());
    // This error is shown by its number, the next by its text. Each SetError replaces the one
    // before.
    task.SetError(-9, "");
    task.ShowError();
    task.SetError(cTaskError(-4, "Dateizugriff verweigert."));
    EXPECT_EQ(task.GetErrorCode(), -4);
    task.ShowError();
    EXPECT_EQ(weblifttest::Messages(), (QStringList{"Error: Fatal error! Error ID: -9", "Error: Dateizugriff verweigert."}));
}

TEST(LibraryState, ADownloaderInUseIsReplacedOnlyWhenItsDownloadEnds)
{
    LibraryState().httpUser = "first";
    cFileDownload* https = GetDownloader(1, true);
    ASSERT_NE(dynamic_cast<cFileDownloadHTTPS*>(https), nullptr);
    EXPECT_EQ(https->GetKind(), 1);
    EXPECT_EQ(GetDownloader(0, false), https) << "kept whatever the next program asks for";
    {
        // Marks a download as running until the end of this block, which is also when the retired
        // downloaders are released.
        cRunningDownload running;
        // A setter called from a message handler inside the download returns at once ...
        ReplaceDownloader();
        EXPECT_EQ(LibraryState().downloader, nullptr);
        // ... and the running download's downloader lives on until it ends.
        ASSERT_EQ(LibraryState().retired.size(), 1u);
        EXPECT_EQ(LibraryState().retired.front().get(), https);
        cFileDownload* next = GetDownloader(0, false);
        EXPECT_NE(dynamic_cast<cFileDownloadHTTP*>(next), nullptr);
    }
    EXPECT_TRUE(LibraryState().retired.empty());
    EXPECT_EQ(LibraryState().runningDownloads, 0);
    ReplaceDownloader();
    // With no download running, the replaced one is not kept in the retired list but goes at once.
    EXPECT_EQ(LibraryState().downloader, nullptr);
    EXPECT_EQ(NewFileDownload("", "", "", 0, "", "", "", 0, 3), nullptr);
}

TEST(LibraryState, DateTextsAndBuffers)
{
    int result = 0;
    EXPECT_DOUBLE_EQ(ParseDateText("05.03.2024 14:07", result), weblift::ToDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7))));
    EXPECT_EQ(result, 0);
    for (const char* bad : {"2024-03-05", "31.02.2024", "5/3/2024", ""}) {
        // Reset for each text, so the -5 must come from this call.
        result = 0;
        EXPECT_EQ(ParseDateText(bad, result), 0) << bad;
        EXPECT_EQ(result, -5);
        EXPECT_FALSE(LibraryState().lastErrorText.isEmpty());
    }
    char buffer[6] = "#####";
    // Six characters need a seventh byte for the terminator. The buffer is left untouched instead
    // of being filled with a cut text.
    EXPECT_EQ(WriteToBuffer("abcdef", buffer, 6), -5);
    EXPECT_STREQ(buffer, "#####");
    EXPECT_EQ(WriteToBuffer("abc", buffer, 6), 0);
    // Compared over all six bytes, because the rest of the buffer is zeroed too and a string
    // comparison would stop at the first zero.
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray("abc\0\0\0", 6));
    EXPECT_EQ(WriteToBuffer("", nullptr, 0), -5);
}

TEST(LibraryState, AccessCodeComesFromTheSettings)
{
    weblifttest::UseSettings("accesscode=Code-Of-Twenty-Nine-Characters\n");
    EXPECT_TRUE(CheckAccessCode("Code-Of-Twenty-Nine-Characters"));
    EXPECT_FALSE(CheckAccessCode("code-of-twenty-nine-characters"));
    EXPECT_FALSE(CheckAccessCode(nullptr));
    weblifttest::UseSettings("");
    EXPECT_FALSE(CheckAccessCode("")) << "without the setting no code opens a task";
    const sConnectionState state = CheckInternetConnection();
    // Whether the machine is online is unknown here, so only the agreement of the two fields is
    // tested.
    EXPECT_EQ(state.flags != 0, state.connected);
}

} // namespace
