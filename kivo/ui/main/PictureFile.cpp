/*
 * Turns a picture file into an image, choosing the way by file extension: names ending in .wmf are
 * checked and replayed through a painter, and the rest goes to Qt's own reader. The metafile check
 * is itself a trial replay, so a picture is drawn twice before it is returned.
 */
#include "kivo/ui/main/PictureFile.h"

#include "kivo/print/ClsPrintMetafile.h"

#include <QFile>
#include <QPainter>

#include <cstdint>

QImage LoadPictureFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return QImage();
    if (fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const QByteArray bytes = file.readAll();
        if (!IsMetafile(bytes))
            return QImage();
        QSize size = MetafileSize(bytes);
        if (size.isEmpty())
            return QImage();
        // A metafile names its size in its header; a huge one would cost memory for nothing.
        size = size.boundedTo(QSize(4000, 4000));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and a metafile need not paint its whole area.
        image.fill(Qt::white);
        QPainter painter(&image);
        if (!DrawMetafile(painter, bytes, QRect(QPoint(0, 0), size)))
            return QImage();
        return image;
    }
    return QImage(fileName);
}

bool IsMetafile(const QByteArray& bytes)
{
    // A placeable header's key, or a plain header: type 1 or 2, nine words long.
    if (bytes.size() < 18)
        return false;
    // Plain char may be signed, and 0xD7 would then compare as a negative number.
    const auto byte = [&](int i) { return std::uint8_t(bytes[i]); };
    const bool placeable = byte(0) == 0xD7 && byte(1) == 0xCD && byte(2) == 0xC6 && byte(3) == 0x9A;
    const bool plain = (byte(0) == 1 || byte(0) == 2) && byte(1) == 0 && byte(2) == 9 && byte(3) == 0;
    if (!placeable && !plain)
        return false;
    // Replaying onto a single pixel tests the records behind the header at little memory cost.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&probe);
    return DrawMetafile(painter, bytes, QRect(0, 0, 1, 1));
}
