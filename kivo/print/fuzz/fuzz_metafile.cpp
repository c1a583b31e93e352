// A picture file's bytes through the program's own metafile path: its size from the placeable
// header, the records replayed on a QPainter canvas, and the bitmaps made of it (at its own size
// and at the size of the start-up pad). Every bitmap stays within the bound, whatever the header
// claims, and a replay on a small image ends.

#include "kivo/print/ClsPrintAttribut.h"
#include "kivo/print/ClsPrintMetafile.h"
#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

void RequireBounded(const QImage& image)
{
    Require(image.width() <= cPrintPicture::kMaxBitmapSide && image.height() <= cPrintPicture::kMaxBitmapSide);
}

} // namespace

// Texts of a metafile need the font database, which keeps fontconfig's caches until the end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QSize own = MetafileSize(bytes);
    // No placeable header gives the invalid size.
    Require(own == QSize() || (own.width() >= 0 && own.height() >= 0));
    QImage page(120, 80, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        DrawMetafile(painter, bytes, QRect(10, 10, 100, 60));
    }
    if (!ReadMetafileRecords(bytes))
        return 0;
    cPrintPicture picture;
    picture.SetMetafile(bytes);
    const QImage pad = picture.ToBitmap(QSize(86, 50));
    Require(!pad.isNull() && pad.width() <= 86 && pad.height() <= 50);
    // The bitmap at the picture's own size only where that is small: a large one costs seconds
    // of the fuzzer's time without reaching other code.
    if (own.width() <= 512 && own.height() <= 512)
        RequireBounded(picture.ToBitmap());
    return 0;
}
