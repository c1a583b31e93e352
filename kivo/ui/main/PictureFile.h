#pragma once
// A picture file of the image folder as an image for the screen: JPEG and bitmap files through
// Qt's readers, Windows metafiles replayed at their own size. A missing or unreadable file gives a
// null image.
#include <QByteArray>
#include <QImage>
#include <QString>

QImage LoadPictureFile(const QString& fileName);
// Whether the bytes are a whole Windows metafile.
bool IsMetafile(const QByteArray& bytes);
