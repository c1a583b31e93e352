/*
 * Checks how XML bytes are assigned an encoding, scanned for bad UTF-8 and converted in place to
 * UTF-8. Each test runs tables of inputs against expected results, and the UTF-8 table is held
 * against Qt's decoder as well. Error positions count bytes from the start of the data.
 */
#include "kivo/common/XMLText.h"

#include "kivo/common/ClsXMLReader.h"
#include "platform/testing/PrintQString.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// A file is read as its mark and declaration say, whatever the spelling of the declaration.
TEST(XMLText, EncodingByMarkAndDeclaration)
{
    using xmltext::Encoding;
    // ISO-8859-1 counts as Cp1252, ISO-8859-15 falls back to UTF-8, and a byte order mark beats
    // the declaration. The last rows give their length because a plain literal would end at its
    // first zero byte.
    const std::pair<QByteArray, Encoding> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", Encoding::Cp1252},
        {"<?xml version='1.0' encoding = 'windows-1252' ?><a/>", Encoding::Cp1252},
        {"<?xml version=\"1.0\" encoding=\"Latin1\"?><a/>", Encoding::Cp1252},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", Encoding::Utf8},
        {"<?xml version=\"1.0\"?><a encoding=\"ISO-8859-1\"/>", Encoding::Utf8},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a/>", Encoding::Utf8},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", Encoding::Utf8},
        {"<a/>", Encoding::Utf8},
        {"", Encoding::Utf8},
        {QByteArray("\xFF\xFE<\0", 4), Encoding::Wide},
        {QByteArray("\0<\0?", 4), Encoding::Wide},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(xmltext::EncodingOf(bytes), expected) << bytes.toStdString();
}

// The UTF-8 check finds the first bad byte wherever it stands in a run of ASCII (the run is
// tested in words), and takes what Qt's own decoder takes.
TEST(XMLText, Utf8CheckFindsTheFirstBadByteAndAgreesWithQt)
{
    // The number is the offset of the first bad sequence, -1 for none. It points at the lead byte,
    // not at the byte that breaks the sequence: E2 82 AC C3 28 gives 3, where C3 stands.
    const std::pair<QByteArray, int> sequences[] = {
        {"\xC3\xBC", -1},
        {"\xE2\x82\xAC", -1},
        {"\xF0\x9F\x98\x80", -1},
        {"\xF4\x8F\xBF\xBF", -1},
        {"\xC0\x80", 0},
        {"\xC1\xBF", 0},
        {"\xE0\x80\x80", 0},
        {"\xED\xA0\x80", 0},
        {"\xF0\x80\x80\x80", 0},
        {"\xF4\x90\x80\x80", 0},
        {"\xF5\x80\x80\x80", 0},
        {"\x80", 0},
        {"\xC3", 0},
        {"\xE2\x82", 0},
        {"\xC3\xBC\xFF", 2},
        {"\xE2\x82\xAC\xC3\x28", 3},
    };
    for (int before : {0, 1, 7, 31, 32, 33, 63, 64, 100}) {
        for (const auto& [sequence, at] : sequences) {
            SCOPED_TRACE(before);
            SCOPED_TRACE(sequence.toHex().toStdString());
            // The tail makes a cut sequence such as E2 82 break on a letter, not on the end of the
            // data.
            const QByteArray bytes = QByteArray(before, 'a') + sequence + QByteArray(40, 'z');
            EXPECT_EQ(xmltext::InvalidUtf8At(bytes), at < 0 ? -1 : before + at);
            // Qt puts U+FFFD in place of bad bytes, so only valid input survives the round trip
            // unchanged.
            const bool qtTakes = QString::fromUtf8(bytes).toUtf8() == bytes;
            EXPECT_EQ(qtTakes, at < 0);
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
            EXPECT_EQ(xmltext::NextNonAscii(p, 0, bytes.size()), before);
        }
    }
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" + QByteArray(70, 'x') + "\xED\xA0\x80</a>";
    try {
        xmltext::PrepareBytes(file, xmltext::Encoding::Utf8);
        ADD_FAILURE() << "no error for an encoded surrogate";
    } catch (const eXMLConvertError& error) {
        EXPECT_EQ(error.Offset(), file.indexOf("\xED"));
    }
    QByteArray latin = "M\xFCller \x80";
    xmltext::PrepareBytes(latin, xmltext::Encoding::Cp1252);
    EXPECT_EQ(QString::fromUtf8(latin), QString::fromUtf8("Müller €"));
}

} // namespace
