// The comma text of a list as the language files and settings hold it: the input's bytes as UTF-8
// (a lone byte becomes the replacement character), and once more with each byte as one UTF-16
// code unit, so that NUL and control characters reach the splitter as they are. What it splits
// must join and split back to the same entries.

#include "platform/CommaText.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(const QString& text)
{
    const QStringList entries = platform::SplitCommaText(text);
    const QStringList again = platform::SplitCommaText(platform::JoinCommaText(entries));
    if (again != entries && !(entries.isEmpty() && again == QStringList{QString()}))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    Check(QString::fromUtf8(chars, qsizetype(size)));
    QString units(qsizetype(size), Qt::Uninitialized);
    for (std::size_t i = 0; i < size; ++i)
        units[qsizetype(i)] = QChar(char16_t(data[i]));
    Check(units);
    return 0;
}
