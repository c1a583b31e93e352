#pragma once
// Test support of the print engine: a visitor that records what it is shown, an installation
// with a recording message display, and small builders of elements.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitor.h"
#include "platform/testing/PrintQString.h"

#include <QString>
#include <QStringList>

namespace printtest {

// Writes down every call as "<kind> <text or rect> @<y offset>".
class RecordingVisitor : public cPrintVisitor {
public:
    RecordingVisitor() : cPrintVisitor(1.0, 1.0) {}
    QStringList calls;
    QList<int> unsupported;

    bool isSupported(int kind) override { return !unsupported.contains(kind); }
    void visitText(cPrintAttributText& e) override { Note("text", e.getText()); }
    void visitTextBlock(cPrintAttributTextBlock& e) override { Note("block", e.getText()); }
    void visitTextRotated(cPrintAttributTextRotated& e) override { Note("rotated", e.getText()); }
    void visitLine(cPrintAttributLine& e) override { Note("line", Rect(e.getRect())); }
    void visitLineFeed(cPrintAttributLineFeed& e) override
    {
        Note("feed", QString::number(e.getHeight()));
        setYOffset(getYOffset() + e.getHeight());
    }
    void visitCircle(cPrintAttributCircle& e) override { Note("circle", Rect(e.getRect())); }
    void visitImage(cPrintAttributImage& e) override { Note("image", e.getFileName()); }
    void visitRect(cPrintAttributRect& e) override { Note("rect", Rect(e.getRect())); }
    void visitPageCount(cPrintAttributPageCount& e) override { Note("count", e.getText()); }
    void visitPageNo(cPrintAttributPageNo& e) override { Note("pageno", e.getText()); }

    static QString Rect(const sPrintRect& r)
    {
        return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }

private:
    void Note(const char* kind, const QString& what)
    {
        calls.append(QStringLiteral("%1 %2 @%3").arg(QLatin1String(kind), what).arg(getYOffset()));
    }
};

inline cPrintAttributText* Text(const QString& text, int top, int bottom, int id = 0, int left = 0)
{
    return new cPrintAttributText(id, {left, top, left + 500, bottom}, text, 0, nullptr, nullptr);
}

inline cPrintAttributRect* Box(int top, int bottom, int id = 0)
{
    return new cPrintAttributRect(id, {0, top, 100, bottom}, 1, 0, kNoColor);
}

// An installation whose messages are recorded and whose language file is the one given.
class PrintTest : public Installation {
protected:
    RecordingDisplay display;

    void UseLanguageFile(const QByteArray& text)
    {
        kivotest::WriteFile(Prog() + QStringLiteral("language/german.ini"), text);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    }
    // The program's own German texts.
    void UseShippedLanguage()
    {
        UseLanguageFile(kivotest::ReadFile(QStringLiteral(KIVO_SOURCE_DIR "/data/language/german.ini")));
    }
    QStringList Shown() const
    {
        QStringList out;
        for (const auto& s : display.shown)
            out.append(s.text + QStringLiteral(" | ") + s.caption);
        return out;
    }
};

} // namespace printtest

#include "kivo/print/ClsPrintVisitorCanvas.h"

#include <QImage>
#include <QPainter>

namespace printtest {

constexpr tPrintColor kRed = 0x0000FF, kBlue = 0xFF0000, kDarkBlue = 0x800000, kGreen = 0x00C000, kYellow = 0x00FFFF;

inline cPrintFont Font(int height, tPrintColor colour = 0, int style = 0)
{
    cPrintFont f;
    f.name = QStringLiteral("Liberation Sans");
    f.height = height;
    f.color = colour;
    f.style = style;
    return f;
}

// A page of a print list drawn on a white bitmap at `scale` pixels per 0.1 mm.
inline QImage DrawPage(cPrintList& list, int page, double scale)
{
    const cPrintFormRanges& r = list.GetRanges();
    QImage image(static_cast<int>(r.getWidth() * scale), static_cast<int>(r.getHeight() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    cPrintVisitorCanvas canvas(painter, scale, scale);
    list.print(page, canvas);
    return image;
}

inline bool IsInk(QRgb c)
{
    return qGray(c) < 200;
}

// Pixels that are not (nearly) white in a rectangle of the image.
inline int InkIn(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += qGray(image.pixel(x, y)) < 235 ? 1 : 0;
    return n;
}

// The bounding box of what is not white.
inline QRect InkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A colour close to the expected one (anti-aliasing and colour conversions aside).
inline bool Near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace printtest

#ifdef VEXOPDF_LIBRARY
#include "kivo/print/ClsPrintVisitorPDF.h"
#include "pdfwriter/tests/PdfTestSupport.h"

#include <QFile>

namespace printtest {

// An installation with a PDF writer library beside the program (or none, or a broken one).
class PdfTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        unsetenv("VEXOPDF_FIXED_TIME");
    }
    void InstallLibrary(const QString& library = QStringLiteral(VEXOPDF_LIBRARY))
    {
        ASSERT_TRUE(QFile::link(library, Prog() + QStringLiteral("libVexoPDF32.so")));
    }
#ifdef STUB_PDF_DIR
    void InstallStub(const char* kind)
    {
        InstallLibrary(QStringLiteral(STUB_PDF_DIR "/%1/libVexoPDF32.so").arg(kind));
    }
#endif
    QString Out(const QString& name = QStringLiteral("out.pdf")) const
    {
        return Prog() + name;
    }
    // Page 1 of the list on the canvas and, written to Out(name), as pdftoppm renders it, both at
    // 0.5 pixels per 0.1 mm; kept as PNGs beside the PDF with KIVO_KEEP_TEST_HOME.
    void DrawOnBoth(cPrintList& list, const QString& name, QImage& canvas, QImage& pdf);
};

// A page of the list drawn into a PDF file through the renderer.
inline void WritePdf(cPrintList& list, const QString& file, bool landscape = false)
{
    cPrintVisitorPDF pdf(file, "KIVO 1.0", 10.0, 10.0, landscape);
    for (int page = 1; page <= list.getPageCount(); ++page) {
        pdf.NewPage();
        list.print(page, pdf);
    }
    ASSERT_EQ(pdf.EndDoc(), 0);
}

inline QImage FromRaster(const pdftest::Raster& r);

inline void PdfTest::DrawOnBoth(cPrintList& list, const QString& name, QImage& canvas, QImage& pdf)
{
    WritePdf(list, Out(name));
    ASSERT_TRUE(pdftest::ReadersAccept(Out(name)));
    canvas = DrawPage(list, 1, 0.5);
    // pdftoppm rounds the page up to whole pixels.
    pdf = FromRaster(pdftest::Render(Out(name), 127)).copy(canvas.rect());
    if (qEnvironmentVariableIsSet("KIVO_KEEP_TEST_HOME")) {
        canvas.save(Out(name) + ".canvas.png");
        pdf.save(Out(name) + ".pdf.png");
    }
}

inline QImage FromRaster(const pdftest::Raster& r)
{
    QImage image(r.width, r.height, QImage::Format_RGB32);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            image.setPixel(x, y, 0xFF000000u | r.At(x, y));
    return image;
}

// Share of the inked pixels of one image that have no ink of the other within `radius` pixels.
inline double Unmatched(const QImage& a, const QImage& b, int radius)
{
    int inked = 0, unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!IsInk(a.pixel(x, y)))
                continue;
            ++inked;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    found = b.rect().contains(xx, yy) && IsInk(b.pixel(xx, yy));
                }
            unmatched += found ? 0 : 1;
        }
    return inked ? static_cast<double>(unmatched) / inked : 0.0;
}

} // namespace printtest
#endif
