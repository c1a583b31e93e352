/*
 * Checks the XML writer by comparing the files it leaves on disk, byte for byte, with what is
 * expected: encoding, indentation, escaping and number format. The later tests cover its states
 * and its failures: a closed writer, a save broken off by an exception and a write that hits a
 * size limit. They hold it to one rule, that the former file keeps its content until the new one
 * is complete.
 */
#include "kivo/common/ClsXMLWriter.h"

#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using kivotest::ReadFile;

namespace {

using kivotest::LocaleScope;

// The tests that count files afterwards need a folder holding nothing but their own file.
QString NewFile(const char* name = "out.xml")
{
    return kivotest::NewFolder("xmlw") + "/" + name;
}

} // namespace

TEST(XMLWriter, DeclarationAndByteOrderMarkPerKind)
{
    const QByteArray latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    const QByteArray text16 = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n";
    // Little-endian UTF-16 built by hand: each ASCII character is followed by a zero byte.
    QByteArray utf16;
    for (char c : text16)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // Kinds 0 and 7 fall back to the ISO-8859-1 form of kind 1. Kinds 3 and 5 are kinds 2 and 4
    // with a byte order mark in front.
    const std::pair<int, QByteArray> cases[] = {
        {1, latin}, {0, latin}, {7, latin}, {2, utf8}, {3, "\xEF\xBB\xBF" + utf8}, {4, utf16}, {5, "\xFF\xFE" + utf16},
    };
    for (const auto& [kind, expected] : cases) {
        const QString file = NewFile();
        cXMLExport writer(false, kind);
        ASSERT_TRUE(writer.Open(file)) << kind;
        EXPECT_TRUE(writer.Close());
        EXPECT_EQ(ReadFile(file), expected) << kind;
    }
}

TEST(XMLWriter, WritesLinesAndTypedElementsByteForByte)
{
    const QString file = NewFile();
    cXMLExport writer(false, 1);
    ASSERT_TRUE(writer.Open(file));
    EXPECT_TRUE(writer.WriteLine("<KIVOData>"));
    writer.IncIndent();
    EXPECT_TRUE(writer.WriteLine("<Record Index=\"1\">"));
    writer.IncIndent();
    EXPECT_TRUE(writer.WriteInt("Quantity", -3));
    EXPECT_TRUE(writer.WriteFloat("Price", 1234567.89, 2));
    EXPECT_TRUE(writer.WriteText("Comment", "a<b & c"));
    // A parser turns a raw CR LF into a single LF, so the line break must be written as references
    // to come back unchanged.
    EXPECT_TRUE(writer.WriteText("Comment", "a\r\nb"));
    EXPECT_TRUE(writer.WriteText("Comment", ""));
    // Characters beyond ASCII become decimal references, which also carries the euro sign that
    // ISO-8859-1 lacks. Quotes stay as they are in element text.
    EXPECT_TRUE(writer.WriteText("Name", QString::fromUtf8("Grüße 5 € \"x\" 'y'")));
    // 1 February 2024, 17:30 as days since 30 December 1899.
    EXPECT_TRUE(writer.WriteDate("SaveDate", 45323 + 17.5 / 24));
    // The second argument ends the line, the third leaves out the indent. An empty line at depth 2
    // is thus two tabs and CR LF, while the next two calls join into one unindented line, x
    // followed by é.
    EXPECT_TRUE(writer.WriteLine("", true, false));
    EXPECT_TRUE(writer.WriteLine("x", false, true));
    EXPECT_TRUE(writer.WriteLine(QString::fromUtf8("é"), true, true)); // raw lines keep their byte
    writer.DecIndent();
    EXPECT_TRUE(writer.WriteLine("</Record>"));
    writer.DecIndent();
    EXPECT_TRUE(writer.WriteLine("</KIVOData>"));
    EXPECT_TRUE(writer.Close());

    EXPECT_EQ(ReadFile(file), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                         "<KIVOData>\r\n"
                                         "\t<Record Index=\"1\">\r\n"
                                         "\t\t<Quantity>-3</Quantity>\r\n"
                                         "\t\t<Price>1234567.89</Price>\r\n"
                                         "\t\t<Comment>a&#60;b &#38; c</Comment>\r\n"
                                         "\t\t<Comment>a&#13;&#10;b</Comment>\r\n"
                                         "\t\t<Comment></Comment>\r\n"
                                         "\t\t<Name>Gr&#252;&#223;e 5 &#8364; \"x\" 'y'</Name>\r\n"
                                         "\t\t<SaveDate>01.02.2024</SaveDate>\r\n"
                                         "\t\t\r\n"
                                         "x\xE9\r\n"
                                         "\t</Record>\r\n"
                                         "</KIVOData>\r\n"));
}

// Tags are written in the file's encoding whatever their length, ASCII or not.
TEST(XMLWriter, TagsInEveryEncoding)
{
    // The literals are split because an e right after \x9F would be read as a further hex digit.
    const char* const tags[] = {"P", "Quantity", "PriceSpecialAxisDistance",
                                "Gr\xC3\xB6\xC3\x9F"
                                "e",
                                "Ma\xC3\x9F"
                                "einheitFuerLaengen"};
    for (int kind : {1, 2, 4}) {
        for (const char* tag : tags) {
            SCOPED_TRACE(std::to_string(kind) + " " + tag);
            const QString file = NewFile();
            cXMLExport writer(false, kind);
            ASSERT_TRUE(writer.Open(file));
            EXPECT_TRUE(writer.WriteInt(tag, 7));
            ASSERT_TRUE(writer.Close());
            // The writer is at depth 0, so no tab is expected before the element.
            const QString line = QStringLiteral("<%1>7</%1>\r\n").arg(QString::fromUtf8(tag));
            QByteArray expected;
            if (kind == 1)
                expected = line.toLatin1();
            else if (kind == 2)
                expected = line.toUtf8();
            else
                expected = QByteArray(reinterpret_cast<const char*>(line.utf16()), 2 * line.size());
            const QByteArray written = ReadFile(file);
            const QByteArray newline = kind == 4 ? QByteArray("\r\0\n\0", 4) : QByteArray("\r\n");
            // Only what follows the first line break is compared, which leaves the declaration
            // out. In UTF-16 that break is four bytes long.
            EXPECT_EQ(written.mid(written.indexOf(newline) + newline.size()), expected);
        }
    }
}

TEST(XMLWriter, EscapeFlagEscapesLinesButNotTheirMarkup)
{
    const QString file = NewFile();
    cXMLExport writer(true, 1);
    ASSERT_TRUE(writer.Open(file));
    // A raw line carries its own tags, so with the flag set < > and & stay and only the letters
    // beyond ASCII become references.
    writer.WriteLine(QString::fromUtf8("<a>é & ü</a>"), true, false);
    writer.Close();
    EXPECT_TRUE(ReadFile(file).endsWith("<a>&#233; & &#252;</a>\r\n"));
}

TEST(XMLWriter, EscapesEveryCharacterOutsidePrintableAscii)
{
    // The bool says whether markup characters are escaped as well. The emoji is a surrogate pair
    // in the string but must come out as one reference, U+1F600 being 128512; halves kept apart by
    // an x are each dropped.
    const std::tuple<const char*, QString, bool, QString> cases[] = {
        {"markup", "<x a=\"1\">&'", true, "&#60;x a=\"1\"&#62;&#38;'"},
        {"markup kept", "<x>&", false, "<x>&"},
        {"controls", "\t\r\n", true, "&#9;&#13;&#10;"},
        {"latin", QString::fromUtf8("é"), true, "&#233;"},
        {"euro", QString::fromUtf8("€"), true, "&#8364;"},
        {"delete", QString(QChar(127)), true, "&#127;"},
        {"beyond U+FFFF is one reference", QString::fromUtf8("a😀b"), true, "a&#128512;b"},
        // An XML 1.0 file cannot hold these in any form; written, the file would not read back.
        {"other controls left out",
         QString::fromUtf8("a\x01\x0B\x1F"
                           "b"),
         true, "ab"},
        {"unpaired surrogate left out", QString(QChar(0xD83D)) + "x" + QChar(0xDE00), true, "x"},
        {"non-characters left out", QString(QChar(0xFFFE)) + QChar(0xFFFF) + "z", true, "z"},
    };
    for (const auto& [name, text, markup, expected] : cases)
        EXPECT_EQ(XMLEscape(text, markup), expected) << name;
}

TEST(XMLWriter, FormatsNumbersWithAPointAtFullPrecisionUnderAnyLocale)
{
    // Rounding follows the decimal digits, not the binary value: 2.675 is stored slightly below
    // itself and still gives 2.68. A result of zero loses its minus sign, negative decimals count
    // as 0, and 1e20 lies beyond the range of a 64-bit integer.
    const std::tuple<double, int, const char*> cases[] = {
        {2.0, 2, "2.00"},
        {1.01, 2, "1.01"},
        {1234567.89, 2, "1234567.89"}, // a price keeps every digit it has
        {98765432.125, 3, "98765432.125"},
        {0.125, 2, "0.13"}, // halves away from zero, as the value reads
        {2.675, 2, "2.68"},
        {9.995, 2, "10.00"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.001, 2, "0.00"},
        {1.5, -1, "2"},
        {0.1, 5, "0.10000"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const auto& [value, decimals, expected] : cases)
        EXPECT_EQ(cXMLExport::FormatFloat(value, decimals), expected) << value << " " << decimals;

    // German writes this number as 1.234.567,89, so a formatter that followed the locale would
    // fail both checks.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(cXMLExport::FormatFloat(2.0, 2), "2.00");
    EXPECT_EQ(cXMLExport::FormatFloat(1234567.89, 2), "1234567.89"); // no grouping
}

TEST(XMLWriter, DepthAndClosedWriter)
{
    cXMLExport writer(false, 1);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteLine("x"));
    EXPECT_FALSE(writer.WriteInt("a", 1));
    // At depth 0 a further step out changes nothing, so the indent cannot go negative.
    writer.DecIndent();
    EXPECT_EQ(writer.GetIndent(), "");
    writer.IncIndent();
    writer.IncIndent();
    writer.IncIndent();
    // Close reports false because no file was open, yet the depth is 0 afterwards.
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(writer.Depth(), 0);

    // A second file from the same writer starts at depth 0 again.
    const QString file = NewFile();
    ASSERT_TRUE(writer.Open(file));
    // The step in is left unmatched on purpose: without the reset, the second file's element would
    // start with a tab.
    writer.IncIndent();
    EXPECT_TRUE(writer.Close());
    ASSERT_TRUE(writer.Open(file));
    writer.WriteLine("<a/>");
    EXPECT_TRUE(writer.Close());
    EXPECT_TRUE(ReadFile(file).endsWith("\r\n<a/>\r\n"));

    EXPECT_FALSE(writer.Open(kivotest::Home() + "/no/such/folder/x.xml"));
    EXPECT_FALSE(writer.IsOpen());
}

TEST(XMLWriter, FormerFileStaysUntilTheNewOneIsComplete)
{
    const QString file = NewFile("project.KIVO");
    kivotest::WriteFile(file, "former project");
    ::chmod(QFile::encodeName(file).constData(), 0640);
    const QString folder = QFileInfo(file).absolutePath();

    {
        cXMLExport writer(false, 1);
        ASSERT_TRUE(writer.Open(file));
        writer.WriteLine("<KIVOData>");
        EXPECT_EQ(ReadFile(file), "former project") << "nothing replaced while writing";
        // The saver fails half-way; the writer goes with the unwinding stack.
        try {
            // A second writer on the same target while the first is still open: neither may
            // disturb the other or the file in place.
            cXMLExport inner(false, 1);
            ASSERT_TRUE(inner.Open(file));
            inner.WriteLine("<KIVOData>");
            throw std::runtime_error("save failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(ReadFile(file), "former project");
        writer.WriteLine("</KIVOData>");
    }
    // The outer writer was never closed by a call. Leaving its scope normally puts the new file in
    // place, whereas the inner one, destroyed during unwinding, changed nothing.
    EXPECT_TRUE(ReadFile(file).endsWith("<KIVOData>\r\n</KIVOData>\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its rights";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << "no new file left behind";
}

TEST(XMLWriter, FailedWriteKeepsTheFormerFile)
{
    const QString file = NewFile("project.KIVO");
    kivotest::WriteFile(file, "former project");
    // Files may not grow beyond 4 KiB for a moment: the write fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write beyond the limit returns an error instead of ending the
    // process.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Results are noted here and checked later, because a failing ASSERT would return with the
    // limit still lowered.
    bool wrote = true;
    bool closed = true;
    {
        cXMLExport writer(false, 1);
        writer.Open(file);
        // Each element takes 35 bytes with its CR LF, so 4096 bytes are used up after about 117 of
        // the 1000 rounds, and the loop ends at the first write that reports failure.
        for (int i = 0; i < 1000 && wrote; ++i)
            wrote = writer.WriteText("Line", QString(20, u'x'));
        // Close has to report the earlier failure too, since a caller may look at its result
        // alone.
        closed = writer.Close();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(closed);
    EXPECT_EQ(ReadFile(file), "former project");
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 1);
}
