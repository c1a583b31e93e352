// The text helpers that cut and patch outside text (server lists, state-file lines, address
// fields), over inputs of up to megabytes: each result is checked against what the helper
// promises, and each call must stay linear (libFuzzer's -timeout catches one that does not).
// The first byte chooses the separator; the rest is the text.

#include "shared/StrUtils.h"
#include "weblift/ClsUpdateStatus.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QChar separator = QChar(char16_t(data[0]));
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QStringList pieces;
    const int count = SplitToList(text, pieces, separator);
    Require(count == pieces.size());
    Require(pieces.join(separator) == (text.endsWith(separator) ? text.chopped(1) : text));

    QString rest = text;
    int cut = 0;
    while (!rest.isEmpty()) {
        const QString head = SplitAtChar(rest, separator);
        Require(cut < pieces.size() && head == pieces[cut]);
        ++cut;
    }
    Require(cut == count);

    const QString search = QString(separator) + QString(separator);
    QString replaced = text;
    StrReplace(replaced, search, QStringLiteral("<>"), true);
    Require(replaced.size() == text.size());
    Require(separator == u'<' || separator == u'>' || !replaced.contains(search));

    const QString url = cUpdateStatus::NormalizeUrl(text);
    Require(!url.contains(QStringLiteral("/../")));
    Require(url.size() <= text.size());
    return 0;
}
