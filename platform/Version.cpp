#include "platform/Version.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <string_view>

namespace platform {

std::optional<FileVersion> ReadFileVersion(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A program file is many megabytes and its marker lies near the front: mapped, only the
    // pages up to the marker are read (the program asks for its own version at every start).
    QByteArray copy;
    const qint64 size = f.size();
    const uchar* mapped = size > 0 ? f.map(0, size) : nullptr;
    if (!mapped)
        copy = f.readAll();
    const std::string_view data = mapped ? std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(size))
                                         : std::string_view(copy.constData(), std::size_t(copy.size()));
    // This function's own binary holds the tag too, as a bare string without a version, so every
    // occurrence is tried until one parses.
    const QByteArray tagText = QByteArray("\001KIVO-FILE-") + "VERSION:";
    const std::string_view tag(tagText.constData(), std::size_t(tagText.size()));
    const std::boyer_moore_horspool_searcher searcher(tag.begin(), tag.end());
    for (auto at = std::search(data.begin(), data.end(), searcher); at != data.end();
         at = std::search(at + 1, data.end(), searcher)) {
        const std::size_t start = std::size_t(at - data.begin()) + tag.size();
        const std::size_t end = data.find('\001', start);
        if (end == std::string_view::npos || end - start > 64)
            continue;
        const QList<QByteArray> parts = QByteArray(data.data() + start, qsizetype(end - start)).split('.');
        if (parts.size() != 4)
            continue;
        FileVersion v{};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i)
            v[i] = parts[i].toInt(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

QString FormatFileVersion(const FileVersion& v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

} // namespace platform
