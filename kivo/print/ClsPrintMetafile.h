#pragma once
// Windows metafile pictures in the main program: the records read with the PDF writer's metafile
// model and replayed on a QPainter, so that a logo looks the same on screen, printer and in PDF.

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <memory>

class QPainter;
namespace vexopdf {
class cWMFObjList;
}

// The records of a metafile (optionally placeable); null when the bytes are no whole metafile.
std::unique_ptr<vexopdf::cWMFObjList> ReadMetafileRecords(const QByteArray& bytes);

// The picture's own size in pixels at 96 dpi (from a placeable header), or 0 x 0.
QSize MetafileSize(const QByteArray& bytes);

// Replays the metafile into the rectangle of the painter; false when it cannot be read.
bool DrawMetafile(QPainter& painter, const QByteArray& bytes, const QRect& target);

// A placeable metafile of width x height logical units holding a filled ellipse inscribed in it
// (a polygon, no outline), for outputs that take pictures but draw no ellipses.
QByteArray EllipseMetafile(int width, int height, std::int32_t fillColor);
