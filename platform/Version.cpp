#include "platform/Version.h"

#include <QFile>

#include <cstring>

namespace platform {

std::optional<FileVersion> ReadFileVersion(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = f.readAll();
    // This function's own binary holds the tag too, as a bare string without a version, so every
    // occurrence is tried until one parses.
    const QByteArray tag = QByteArray("\001KIVO-FILE-") + "VERSION:";
    for (qsizetype pos = data.indexOf(tag); pos >= 0; pos = data.indexOf(tag, pos + 1)) {
        const qsizetype start = pos + tag.size();
        const qsizetype end = data.indexOf('\001', start);
        if (end < 0 || end - start > 64)
            continue;
        const QList<QByteArray> parts = data.mid(start, end - start).split('.');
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
