#include "platform/Version.h"

#include <QFile>

#include <algorithm>

// Set by the marker of a program built by this project (cmake/Kivo.cmake): its own version.
extern "C" __attribute__((weak)) const char kivo_program_version_text[];

namespace platform {

namespace {

// The four numbers of a marker's text ("1.2.3.4"), or nothing.
std::optional<FileVersion> ParseVersion(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return std::nullopt;
    FileVersion v{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<FileVersion> ReadFileVersion(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read in pieces, never mapped: a file that shrinks meanwhile (a download, an installed file
    // being replaced) only ends the search early. The marker lies near the front of a program,
    // so the search stops at the first one that parses.
    // This function's own binary holds the tag too, as a bare string without a version, so every
    // occurrence is tried until one parses.
    const QByteArray tag = QByteArray("\001KIVO-FILE-") + "VERSION:";
    constexpr qint64 kPiece = 1 << 20;
    constexpr qsizetype kLongestVersion = 64;
    const qsizetype keep = tag.size() + kLongestVersion + 1;
    QByteArray window;
    for (;;) {
        const QByteArray piece = f.read(kPiece);
        const bool last = piece.size() < kPiece;
        window += piece;
        // What could still be the start of a marker goes on with the next piece.
        qsizetype keepFrom = std::max<qsizetype>(0, window.size() - keep);
        qsizetype from = 0;
        for (qsizetype at = window.indexOf(tag, from); at >= 0; at = window.indexOf(tag, from)) {
            const qsizetype start = at + tag.size();
            const qsizetype end = window.indexOf('\001', start);
            if (end < 0 && !last && window.size() - start <= kLongestVersion) {
                keepFrom = std::min(keepFrom, at); // the rest of this marker comes with the next piece
                break;
            }
            from = at + 1;
            if (end < 0 || end - start > kLongestVersion)
                continue;
            if (const auto v = ParseVersion(window.mid(start, end - start)))
                return v;
        }
        if (last)
            return std::nullopt;
        window = window.mid(keepFrom);
    }
}

std::optional<FileVersion> OwnProgramVersion()
{
    if (&kivo_program_version_text == nullptr)
        return std::nullopt;
    return ParseVersion(QByteArray(kivo_program_version_text));
}

QString FormatFileVersion(const FileVersion& v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

} // namespace platform
