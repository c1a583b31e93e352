// Calls that fail half way: every allocation of a drawing call is made to fail in turn, and the
// document must still save as a whole file afterwards. This executable replaces the global
// operator new to fail on request, so it holds nothing else.

#include "pdfwriter/tests/PdfCoreSupport.h"
#include "pdfwriter/tests/PictureBuilders.h"
#include "pdfwriter/src/ClsPDFImage.h"

#include "platform/testing/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace {

// The allocation that fails next counts down to 0; below 0 nothing fails.
long g_failAfter = -1;
long g_allocations = 0;

void* Allocate(std::size_t size)
{
    ++g_allocations;
    if (g_failAfter >= 0 && g_failAfter-- == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace vexopdf;
using pdftest::Doc;

namespace {

using Call = std::function<void(cPDFObjFactory&)>;

struct Step {
    const char* what;
    Call call;
};

} // namespace

TEST(FailedCalls, LeaveEveryDocumentSaveable)
{
    const QString folder = kivotest::NewFolder("failing");
    pdftest::Bmp bmp(2, 2, 24);
    bmp.pixels = bmp.Row(std::string(6, '\x40'));
    bmp.pixels += bmp.Row(std::string(6, '\x80'));
    const std::string bmpPath =
        QFile::encodeName(kivotest::WriteFile(folder + "/p.bmp", QByteArray::fromStdString(bmp.Bytes()))).toStdString();
    const std::string jpeg = pdftest::EncodeJpeg(4, 4, 3, std::string(48, '\x60'));
    const cPDFGraphic graphic{4, 4, reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()};
    const cPDFTextFormat bold(true, false);

    // Each step runs on a document that holds what the steps before it made.
    const Step steps[] = {
        {"first text", [](cPDFObjFactory& f) { f.createText("a", 10, 10, 50, 5, 7, 10, "Arial", 0, nullptr, false, false); }},
        {"TrueType text",
         [&](cPDFObjFactory& f) { f.createText("b", 10, 20, 50, 5, 9, 10, "Liberation Sans", 0, &bold, true, false); }},
        {"document information", [](cPDFObjFactory& f) { f.createDocInfo("Autor"); }},
        {"link", [](cPDFObjFactory& f) { f.createLink("https://a.test/", 10, 30, 50, 35, 0); }},
        {"check box",
         [](cPDFObjFactory& f) {
             f.createCheckbox(true, "Ja", 10, 40, 15, 45, 0, 10, "Liberation Serif", 0, nullptr, false, false);
         }},
        {"text field",
         [](cPDFObjFactory& f) {
             f.createEditControl("1", "Menge", 10, 50, 50, 55, 0, 10, "DejaVu Sans", 0, nullptr, false, false, 4, 0);
         }},
        {"picture file", [&](cPDFObjFactory& f) { f.createImage(bmpPath, 10, 60, 30, 80); }},
        {"graphic", [&](cPDFObjFactory& f) { f.createGraphic(&graphic, 40, 60, 60, 80); }},
        {"rectangle", [](cPDFObjFactory& f) { f.createRectangle(10, 90, 20, 10, 4, 1, 0, 0xFF); }},
        {"new page", [](cPDFObjFactory& f) { f.newPage(); }},
        {"check box on the new page",
         [](cPDFObjFactory& f) { f.createCheckbox(false, "", 10, 40, 15, 45, 0, 10, "Arial", 0, nullptr, false, false); }},
    };
    const std::size_t count = std::size(steps);
    int failures = 0, checkedFiles = 0;
    for (std::size_t s = 0; s < count; ++s) {
        // How many allocations the step makes when nothing fails.
        long needed = 0;
        {
            Doc doc;
            for (std::size_t i = 0; i < s; ++i)
                steps[i].call(doc.factory);
            const long before = g_allocations;
            steps[s].call(doc.factory);
            needed = g_allocations - before;
        }
        for (long k = 0; k < needed; ++k) {
            Doc doc;
            for (std::size_t i = 0; i < s; ++i)
                steps[i].call(doc.factory);
            g_failAfter = k;
            bool failed = false;
            try {
                steps[s].call(doc.factory);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            g_failAfter = -1;
            if (!failed)
                continue;
            ++failures;
            // The failed step once more, and the rest: the document saves whole.
            for (std::size_t i = s; i < count; ++i)
                steps[i].call(doc.factory);
            std::string text;
            try {
                text = doc.Text();
            } catch (const std::exception& e) {
                ADD_FAILURE() << steps[s].what << ", allocation " << k << " failed: " << e.what();
                continue;
            }
            // Readers check some of the files: the numbering is checked for all by the writer.
            if (k % 40 == 0 || k + 1 == needed) {
                const QString path = folder + "/failed.pdf";
                ASSERT_TRUE(doc.file.Save(QFile::encodeName(path).toStdString()));
                EXPECT_TRUE(pdftest::ReadersAccept(path)) << steps[s].what << ", allocation " << k;
                ++checkedFiles;
            }
        }
    }
    EXPECT_GT(failures, 100);
    std::printf("%d failed calls, %d files read back\n", failures, checkedFiles);
}
