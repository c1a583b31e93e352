/*
 * Tests the CAD-data binding from both sides: construction against a full, partial or missing
 * library, and the static command callback called directly with records built here. The fixture
 * links the full library into a fresh program folder before each test, and the failure tests then
 * replace it or its access text before they construct the binding. A recorder script in place of
 * xdg-open shows what would have been opened.
 */
#include "kivo/print/bindings/Clsuseqk07api.h"
#include "kivo/print/bindings/tests/BindingsFixture.h"
#include "outside/qk07api/Qk07api.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CadData : public BindingsFixture {
protected:
    void SetUp() override
    {
        BindingsFixture::SetUp();
        InstallLibrary(QStringLiteral("QK07API.DLL"));
    }
};

qk07api_command Command(const QByteArray& text)
{
    // Zeroed first, so the bytes after the copied text end it; the text must therefore be shorter
    // than the record's field.
    qk07api_command record{};
    std::memcpy(record.text, text.constData(), size_t(text.size()));
    return record;
}

TEST_F(CadData, LibraryIsInitialisedAndAsked)
{
    cQK07_API_DLL cad(0, 0, "1.00");
    EXPECT_TRUE(cad.IsValid());
    // This installation has no CAD service: the library says so itself, the binding carries on.
    cad.create(1, "Typ 22 600/1000", 1000);
    EXPECT_TRUE(display.shown.isEmpty());
    EXPECT_EQ(beeps, 0);
}

// The library's documents are opened by the desktop as one argument each: no shell reads them.
TEST_F(CadData, CommandOneOpensTheTextWithTheDesktop)
{
    const QString record = InstallRecorder(QStringLiteral("xdg-open"));
    // The address of a plain int is enough as the user pointer; the null pointer is what gives
    // -99.
    int binding = 0;
    const QByteArray address = "https://cad.example.org/get?model=22 600;$(touch x)&l=1000";
    const qk07api_command command = Command(address);
    EXPECT_EQ(cQK07_API_DLL::CallbackCmd(1, &command, &binding), 0);
    EXPECT_EQ(RecordedArguments(record), QStringList{QString::fromLatin1(address)});
}

TEST_F(CadData, OtherCommandsAndMissingBindingOpenNothing)
{
    const QString record = InstallRecorder(QStringLiteral("xdg-open"));
    int binding = 0;
    const qk07api_command command = Command("/tmp/a.dwg");
    EXPECT_EQ(cQK07_API_DLL::CallbackCmd(1, &command, nullptr), -99);
    EXPECT_EQ(cQK07_API_DLL::CallbackCmd(2, &command, &binding), 0);
    const qk07api_command option = Command("--manual");
    EXPECT_EQ(cQK07_API_DLL::CallbackCmd(1, &option, &binding), 0) << "refused: it would read as an option";
    // Waits out the recorder's five seconds, since an empty answer comes only after the deadline.
    EXPECT_TRUE(RecordedArguments(record).isEmpty());
}

TEST_F(CadData, LoadFailuresShowTheirMessage)
{
    const struct {
        bool partial;
        const char* message;
    } cases[] = {
        {false, "Fehler beim Laden der QK07API-DLL"},
        {true, "Fehler beim Initialisieren der QK07API-DLL"},
    };
    for (const auto& c : cases) {
        // The first pass removes the full library and leaves the place empty; the second finds
        // nothing to remove and puts the partial one there, which is why just one beep is counted.
        QFile::remove(Prog() + QStringLiteral("libQK07API.so"));
        if (c.partial)
            InstallPartialLibrary(QStringLiteral("QK07API.DLL"));
        display.shown.clear();
        cQK07_API_DLL cad(0, 0, "1.00");
        EXPECT_FALSE(cad.IsValid());
        ASSERT_EQ(display.shown.size(), 1) << c.message;
        EXPECT_EQ(display.shown[0].kind, iMessageDisplay::Kind::Plain);
        EXPECT_EQ(display.shown[0].text, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(beeps, 1) << "only the missing file beeps";
}

TEST_F(CadData, WrongAccessTextIsInvalidWithoutMessage)
{
    WriteProgramIni("[libraries]\nqk07api=falsch\n");
    cQK07_API_DLL cad(0, 0, "1.00");
    EXPECT_FALSE(cad.IsValid());
    EXPECT_TRUE(display.shown.isEmpty());
}

} // namespace
