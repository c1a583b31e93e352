// The document model's numbering and geometry, and the file writer: structure, cross-reference
// table, trailer, identifier, saving again and failing to save.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include "pdfwriter/src/ClsMD5.h"
#include "pdfwriter/src/ClsPDFFont.h"

#include "platform/testing/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace vexopdf;
using pdftest::Doc;
using pdftest::Lines;
using pdftest::ObjectBody;

namespace {

// The test with the failing write counts the entries of this folder, so the folder has to start
// out empty. Only the path is built here; a test that needs an old file in place writes it itself.
std::string NewPath(const char* name)
{
    return (kivotest::NewFolder("pdf") + "/" + name).toStdString();
}

// Binary mode keeps the bytes exactly as written, which comparing PDF output needs. A file that
// cannot be opened reads as an empty string, so two missing files would compare equal; the test
// that compares two saved files therefore asserts both saves first.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets the process time zone (POSIX rule strings need no zone files) for one test.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // Tells an unset TZ from one set to an empty string, since the destructor has to restore
        // the two differently. The value itself is copied because setenv may invalidate the memory
        // getenv returned.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // The zone belongs to the whole process, so later tests would otherwise format their dates in
    // this one. tzset has to follow the change, or the C library may go on using the zone it read
    // before.
    ~ZoneGuard()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// Pins the time behind the creation date and the file identifier through an environment variable,
// so that expected dates can be spelled out. The destructor removes the variable instead of
// restoring an earlier value, so these guards must not be nested.
class FixedClock {
public:
    explicit FixedClock(long long seconds) { ::setenv("VEXOPDF_FIXED_TIME", std::to_string(seconds).c_str(), 1); }
    ~FixedClock() { ::unsetenv("VEXOPDF_FIXED_TIME"); }
};

} // namespace

TEST(DocumentModel, NumbersObjectsInCallOrder)
{
    Doc doc;
    doc.factory.createDocInfo("Ann");
    // With no page open yet, the text call first brings in the catalog, the tree and a page, and
    // only then its font and the font dictionary. That order fixes the numbers expected below.
    doc.factory.createText("x", 10, 10, 50, 5, 7, 10, "Helvetica", 0, nullptr, false, false);
    // 1 info, 2 catalog, 3 tree, 4 page, 5 resources, 6 content, 7 annotations, 8 font, 9 dictionary
    EXPECT_EQ(doc.factory.NextObjectNumber(), 10);
    const std::string text = doc.Text();
    EXPECT_EQ(ObjectBody(text, 4), "<< /Type /Page \n/Parent 3 0 R\n/MediaBox [ 0 0 595 842 ]\n/Resources 5 0 R\n"
                                   "/Contents 6 0 R\n/Annots 7 0 R\n>>\n");
    EXPECT_EQ(ObjectBody(text, 2), "<< /Type /Catalog \n/Pages 3 0 R\n>>\n");
    EXPECT_EQ(ObjectBody(text, 9), "<< /F1 8 0 R\n>>\n");

    // Without the information object the catalog is object 1, so the tree becomes 2 and the page
    // 3. rfind with position 0 matches only at the very start of the body.
    Doc plain;
    plain.factory.createText("x", 10, 10, 50, 5, 7, 10, "Helvetica", 0, nullptr, false, false);
    EXPECT_EQ(ObjectBody(plain.Text(), 3).rfind("<< /Type /Page \n/Parent 2 0 R\n", 0), 0u);
}

TEST(DocumentModel, OrientationActsOnLaterPagesOnly)
{
    // Catalog and tree take 1 and 2. A page takes four numbers, for page, resources, content and
    // annotations, so the pages are 3 and 7 and their contents 5 and 9.
    Doc doc;
    doc.factory.newPage();
    doc.factory.setLandscape(true);
    doc.factory.createLine(0, 10, 10, 10, 1, 0, 0); // still the portrait page
    doc.factory.newPage();
    doc.factory.createLine(0, 10, 10, 10, 1, 0, 0);
    const std::string text = doc.Text();
    EXPECT_NE(ObjectBody(text, 3).find("/MediaBox [ 0 0 595 842 ]"), std::string::npos);
    EXPECT_NE(ObjectBody(text, 7).find("/MediaBox [ 0 0 842 595 ]"), std::string::npos);
    // The tree keeps the portrait box; the landscape page overrides it with a /MediaBox of its
    // own.
    EXPECT_EQ(ObjectBody(text, 2), "<< /Type /Pages \n/MediaBox [0 0 595 842]\n/Kids [3 0 R 7 0 R]\n/Count 2\n>>\n");
    // y is flipped against the height of the page it lands on.
    EXPECT_NE(ObjectBody(text, 5).find(" 813.543307086614 m "), std::string::npos);
    EXPECT_NE(ObjectBody(text, 9).find(" 566.929133858268 m "), std::string::npos);
}

TEST(DocumentModel, ConvertsCoordinatesAndSizes)
{
    Doc doc;
    EXPECT_EQ(FormatGeneral(cPDFObjFactory::mmToPoints(10)), "28.3464566929134");
    // The float nearest to 0.025 is slightly larger, so size 400 becomes 10.0000001490116 and not
    // 10. The content stream is expected to carry that value unrounded.
    doc.factory.setFontSizeFactor(0.025f);
    doc.factory.createRectangle(20, 30, 40, 10, 4, 0, 0, kNoFill);
    doc.factory.createText("x", 20, 30, 40, 10, 7, 400, "Helvetica", 0, nullptr, false, false);
    // Links take their corners in either order.
    doc.factory.createLink("u", 60, 40, 20, 30, 0);
    const std::string content = doc.factory.CurrentContent()->getContent();
    // The rectangle is given as left, top, width and height in mm. PDF wants the lower left
    // corner, so y is taken from the bottom edge: 30 + 10 = 40 mm down, which is 297 - 40 = 257 mm
    // up.
    EXPECT_EQ(content.rfind("1 w " + FormatGeneral(cPDFObjFactory::mmToPoints(20)) + ' '
                                + FormatGeneral(cPDFObjFactory::mmToPoints(297 - 40)) + " 113.385826771654 "
                                + "28.3464566929134 re s\n",
                            0),
              0u);
    EXPECT_NE(content.find("BT /F1 10.0000001490116 Tf\n"), std::string::npos);
    const std::string text = doc.Text();
    // Object 9 is the link, after page 3 to 6, font 7 and font dictionary 8. Its corners are
    // sorted to 20..60 and 30..40 mm, so /Rect starts with 20 mm, then 297 - 40 mm, then 60 mm.
    EXPECT_NE(ObjectBody(text, 9).find("/Rect[ 56.6929133858268 728.503937007874 170.07874015748 "), std::string::npos)
        << ObjectBody(text, 9);
}

TEST(DocumentModel, DocumentInformationIsMadeOnce)
{
    // Both guards stand before the document, so they cover the making of the date as well as the
    // writing of the file.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    FixedClock clock(1610000000); // 2021-01-07 06:13:20 UTC
    Doc doc;
    cPDFObjectDic* first = doc.factory.createDocInfo("A. (Test) \\ Mustermann");
    // A second call hands back the existing object and its author is dropped, as the expected
    // /Author shows.
    EXPECT_EQ(doc.factory.createDocInfo("Other"), first);
    doc.factory.newPage();
    const std::string text = doc.Text();
    EXPECT_EQ(ObjectBody(text, 1), "<< /Author (A. \\(Test\\) \\\\ Mustermann)\n/Creator (VAV_Izeriv)\n"
                                   "/Producer (vexo pdf script 0.09)\n/CreationDate (D:20210107071320+01'00')\n>>\n");
}

TEST(DocumentModel, CreationDateCarriesTheRealOffset)
{
    // POSIX zone strings count hours west of Greenwich as positive, so their sign is the reverse
    // of the one in the PDF date: EST5 gives -05'00' and <+0530>-5:30 gives +05'30'. The first
    // case lies in summer time: 20:53:20 UTC becomes 22:53:20 with +02'00'.
    const struct {
        const char* zone;
        long long moment;
        const char* date;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1625000000, "D:20210629225320+02'00'"},
        {"EST5EDT,M3.2.0,M11.1.0", 1610000000, "D:20210107011320-05'00'"},
        {"UTC0", 1610000000, "D:20210107061320+00'00'"},
        {"<+0530>-5:30", 1610000000, "D:20210107114320+05'30'"},
    };
    for (const auto& c : cases) {
        ZoneGuard zone(c.zone);
        FixedClock clock(c.moment);
        Doc doc;
        doc.factory.createDocInfo("x");
        doc.factory.newPage();
        EXPECT_NE(ObjectBody(doc.Text(), 1).find(std::string("/CreationDate (") + c.date + ")\n"), std::string::npos) << c.zone;
    }
}

TEST(FileWriter, HeaderTableAndTrailerDescribeTheFile)
{
    FixedClock clock(1610000000);
    Doc doc;
    doc.factory.newPage(); // 6 objects: catalog, tree, page, resources, content, annotations
    const std::string text = doc.Text();
    // The version line has 9 bytes and the comment line with four high bytes has 6, so the first
    // object starts at offset 15.
    EXPECT_EQ(text.substr(0, 15), "%PDF-1.4\n%\xE4\xF6\xFC\xDF\n");
    EXPECT_EQ(text.substr(15, 8), "1 0 obj\n");

    // The leading line break keeps the search from matching inside "startxref"; adding 1 moves
    // from that break to the keyword itself.
    const std::size_t xref = text.find("\nxref\n") + 1;
    const std::vector<std::string> tail = Lines(text.substr(xref));
    // Three lines open the table, six describe the objects, and six follow from "trailer" to
    // "%%EOF".
    ASSERT_EQ(tail.size(), 3u + 6u + 6u);
    EXPECT_EQ(tail[0], "xref");
    EXPECT_EQ(tail[1], "0 7");
    EXPECT_EQ(tail[2], "0000000000 65535 f ");
    for (int i = 1; i <= 6; ++i) {
        const std::string& line = tail[2 + i];
        // Readers reach table entries by position, so an entry must be exactly 20 bytes: these 19
        // characters and the line break.
        ASSERT_EQ(line.size(), 19u);
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_EQ(line.substr(10), " 00000 n ");
        const std::string head = std::to_string(i) + " 0 obj\n";
        EXPECT_EQ(text.compare(offset, head.size(), head), 0) << i;
    }
    EXPECT_EQ(tail[9], "trailer");
    // Both halves of /ID carry the same MD5, made from the pinned second. /Size is 7 because it
    // counts the free entry 0 besides the six objects.
    const std::string id = md5Hex(cPDFFile::IdentifierText(1610000000));
    EXPECT_EQ(tail[10], "<< /Size 7 /Root 1 0 R /ID [<" + id + "><" + id + ">]");
    EXPECT_EQ(tail[11], ">>");
    EXPECT_EQ(tail[12], "startxref");
    EXPECT_EQ(std::stoul(tail[13]), xref);
    EXPECT_EQ(tail[14], "%%EOF");
    EXPECT_EQ(text.back(), '\n');
}

TEST(FileWriter, IdentifierChangesWithTheSecond)
{
    const std::string first = md5Hex(cPDFFile::IdentifierText(1610000000));
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(md5Hex(cPDFFile::IdentifierText(1610000001)), first);
    EXPECT_EQ(cPDFFile::IdentifierText(1610000000).substr(0, 7), "VEXOPDF");
}

TEST(FileWriter, SavingAgainWritesAMatchingTable)
{
    FixedClock clock(1610000000);
    Doc doc;
    doc.factory.createDocInfo("x");
    doc.factory.createText("a", 10, 10, 50, 5, 7, 10, "Arial", 0, nullptr, false, false);
    const std::string first = NewPath("first.pdf");
    const std::string second = NewPath("second.pdf");
    ASSERT_TRUE(doc.file.Save(first));
    ASSERT_TRUE(doc.file.Save(second));
    // The files can only be equal if the second save starts its offsets afresh and the clock is
    // pinned, since date and identifier both depend on the time.
    EXPECT_EQ(Slurp(first), Slurp(second));
    EXPECT_TRUE(pdftest::ReadersAccept(QString::fromStdString(second)));

    // Objects added after a save take their place in the next one.
    doc.factory.newPage();
    doc.factory.createText("b", 10, 10, 50, 5, 7, 10, "Courier", 0, nullptr, false, false);
    ASSERT_TRUE(doc.file.Save(second));
    EXPECT_TRUE(pdftest::ReadersAccept(QString::fromStdString(second)));
    EXPECT_EQ(pdftest::PdfInfo(QString::fromStdString(second), "Pages"), "2");
}

TEST(FileWriter, AFailedSaveLeavesNoFileAndKeepsTheOldOne)
{
    Doc doc;
    doc.factory.createText("a", 10, 10, 50, 5, 7, 10, "Arial", 0, nullptr, false, false);
    // Three targets that cannot be written: an empty path, a path in a missing folder, and a path
    // that is itself a folder. The folder must still be empty afterwards, so no temporary file may
    // stay in it either.
    EXPECT_FALSE(doc.file.Save(""));
    EXPECT_FALSE(doc.file.Save(kivotest::Home().toStdString() + "/missing/dir/x.pdf"));
    const QString folder = kivotest::NewFolder("pdf");
    EXPECT_FALSE(doc.file.Save(folder.toStdString()));
    EXPECT_TRUE(std::filesystem::is_empty(folder.toStdString()));
}

TEST(FileWriter, AFileWithoutWritePermissionIsLeftAlone)
{
    Doc doc;
    doc.factory.newPage();
    const std::string locked = NewPath("locked.pdf");
    std::ofstream(locked) << "old";
    ::chmod(locked.c_str(), 0444);
    // Root may write to the file despite mode 0444, and then the refusal cannot be tested.
    if (::access(locked.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore file permissions";
    // Renaming a new file over an old one needs write permission on the folder only, so the save
    // has to respect the mode of the file itself.
    EXPECT_FALSE(doc.file.Save(locked));
    EXPECT_EQ(Slurp(locked), "old");
}

TEST(FileWriter, AWriteThatFailsMidwayKeepsTheOldFile)
{
    Doc doc;
    // Enough text to push the file well past the 4096 bytes allowed below; i % 250 keeps the lines
    // between 10 and 259 mm, on the page.
    for (int i = 0; i < 400; ++i)
        doc.factory.createText("Zeile " + std::to_string(i), 10, 10 + i % 250, 50, 5, 7, 10, "Arial", 0, nullptr, false, false);
    const std::string target = NewPath("full.pdf");
    std::ofstream(target) << "good old file";

    // The file size limit makes the write fail after a few kilobytes, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that Save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process without special rights could not raise its
    // hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is lifted, because the limit also applies to
    // test output that goes to a file.
    const bool saved_ok = doc.file.Save(target);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(Slurp(target), "good old file");
    // No temporary file is left beside it.
    const std::string folder = target.substr(0, target.rfind('/'));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // With room again the same document saves.
    EXPECT_TRUE(doc.file.Save(target));
    EXPECT_TRUE(pdftest::ReadersAccept(QString::fromStdString(target)));
}

TEST(FileWriter, ReplacesAFileThroughItsLinkAndKeepsItsPermissions)
{
    Doc doc;
    doc.factory.newPage();
    const std::string real = NewPath("real.pdf");
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0640);
    const std::string link = real.substr(0, real.rfind('/')) + "/link.pdf";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(doc.file.Save(link));
    struct stat info {};
    // lstat looks at the link itself, stat at the file it leads to. Together they show that the
    // link was not replaced by a plain file and that the target kept mode 0640.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Slurp(real).substr(0, 8), "%PDF-1.4");
}

TEST(FileWriter, RefusesObjectNumbersWithGaps)
{
    Doc doc;
    doc.factory.newPage();
    // The page uses 1 to 6, 7 is taken and dropped, and the string becomes 8. The cross-reference
    // table lists its numbers as one unbroken run, so Write must throw instead of writing a table
    // with a hole.
    doc.factory.takeObjectNumber(); // a number no object carries
    doc.file.AddObject(std::make_unique<cPDFObjectString>(doc.factory.takeObjectNumber(), 0, "", ""));
    cPDFStringOutput out;
    EXPECT_THROW(doc.file.Write(out), ePDFError);
}
