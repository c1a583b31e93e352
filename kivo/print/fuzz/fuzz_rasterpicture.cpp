// A raster picture file (a logo or product picture of a print form) as the program takes it:
// loaded by cPrintPicture::LoadFromFile, made a bitmap by ToBitmap, and handed to the PDF library
// as the PDF visitor hands it (a 32-bit BMP of the bitmap), where the library's bitmap reader
// decodes it and writes the image object. What the library is given it must read back at the
// bitmap's size.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/print/ClsPrintAttribut.h"
#include "pdfwriter/fuzz/FuzzSupport.h"
#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/src/ClsPDFImageBMP.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// The bytes the PDF visitor passes for a raster picture.
QByteArray AsTheVisitorHandsIt(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vexofuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rasterpicture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-raster-XXXXXX"));
    static cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    const QString file = dir.path() + QStringLiteral("/picture.png");
    {
        QFile out(file);
        Require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    cPrintPicture picture;
    try {
        picture.LoadFromFile(file);
    } catch (const eHKProgError& error) {
        error.MarkHandled();
        return 0;
    }
    const QImage bitmap = picture.ToBitmap();
    if (bitmap.isNull())
        return 0;
    // A picture of many megapixels costs the fuzzer seconds without reaching other code.
    if (qint64(bitmap.width()) * bitmap.height() > 4'000'000)
        return 0;
    const QByteArray bmp = AsTheVisitorHandsIt(bitmap);
    vexopdf::cPDFGraphic graphic;
    graphic.bytes = reinterpret_cast<const std::uint8_t*>(bmp.constData());
    graphic.length = std::size_t(bmp.size());
    auto decoded = std::make_unique<vexopdf::cPDFImageDataBMP>(graphic);
    Require(decoded->IsValid());
    vexopdf::cPDFImage image(1, 0, 1, "", 0, 100, 100, 100, std::move(decoded));
    Require(vexofuzz::WriteImage(image) > 0);
    return 0;
}
