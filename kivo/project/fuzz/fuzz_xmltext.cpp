// The text layer under the project-file reader (kivo/common/XMLText.h) on any bytes: the
// encoding is found, the UTF-8 check takes what Qt's decoder takes, the bytes are made ready for
// the parser or refused with the offset of a bad byte, the references of a text resolve into a
// text that holds no NUL, and the short way through a number agrees with the general reader.

#include "kivo/common/ClsXMLReader.h"
#include "kivo/common/XMLText.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const xmltext::Encoding encoding = xmltext::EncodingOf(bytes);

    const qsizetype bad = xmltext::InvalidUtf8At(bytes);
    Check(bad >= -1 && bad < bytes.size());
    // Behind an ASCII letter, so that Qt does not take a leading byte-order mark away.
    const QByteArray behind = "a" + bytes;
    Check((bad < 0) == (QString::fromUtf8(behind).toUtf8() == behind));
    QByteArray prepared = bytes;
    try {
        xmltext::PrepareBytes(prepared, encoding);
        Check(encoding != xmltext::Encoding::Utf8 || bad < 0);
        if (encoding == xmltext::Encoding::Cp1252)
            Check(xmltext::InvalidUtf8At(prepared) < 0);
    } catch (const eXMLConvertError& error) {
        Check(encoding == xmltext::Encoding::Utf8 && error.Offset() == bad);
    }

    // As the parser leaves a text: no NUL inside.
    const std::string text(bytes.constData(), std::size_t(bytes.size()));
    const QString resolved = xmltext::TextOf(text.c_str());
    Check(!resolved.contains(QChar(0)));
    if (bad < 0 && !text.empty() && text.find('&') == std::string::npos && text.find('\0') == std::string::npos)
        Check(resolved == QString::fromUtf8(bytes));

    // The short way through a plain number gives the double the standard parser gives, and reads
    // the same whether the text ends where its bytes do or in a NUL, as the parser's texts do.
    xmltext::PlainNumber plain;
    const bool plainRead = xmltext::ReadPlainNumber(text, true, plain);
    for (const bool decimal : {true, false}) {
        xmltext::PlainNumber bounded, terminated;
        const bool read = xmltext::ReadPlainNumber(text, decimal, bounded);
        const bool readTerminated = xmltext::ReadPlainNumber(text.c_str(), decimal, terminated);
        if (text.find('\0') == std::string::npos)
            Check(read == readTerminated);
        if (read && readTerminated)
            Check(bounded.mantissa == terminated.mantissa && bounded.decimals == terminated.decimals
                  && bounded.negative == terminated.negative);
    }
    if (plainRead) {
        std::string trimmed = QByteArray::fromStdString(text).trimmed().toStdString();
        std::replace(trimmed.begin(), trimmed.end(), ',', '.');
        if (!trimmed.empty() && trimmed.front() == '+')
            trimmed.erase(0, 1);
        double expected = 0;
        const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), expected);
        Check(ec == std::errc() && end == trimmed.data() + trimmed.size());
        const double value = plain.Value();
        Check(std::memcmp(&value, &expected, sizeof value) == 0);
    }
    for (const char separator : {'.', ','}) {
        double value = 0;
        Check(!xmltext::BytesToFloat(text, separator, value) || std::isfinite(value));
    }
    qint64 integer = 0;
    if (xmltext::BytesToInt(text, integer) && text.find('-') == std::string::npos)
        Check(integer >= 0);
    return 0;
}
