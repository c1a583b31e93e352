/*
 * Collects the library's messages in one process-wide list and points its settings at files in the
 * test home. Static initializers install the recording sink and register a reset callback. That
 * callback drops the overrides, empties the list and installs the sink again.
 */
#include "weblift/tests/WebliftTestSupport.h"

#include "platform/Paths.h"
#include "platform/testing/StateReset.h"
#include "platform/testing/TestHome.h"
#include "weblift/ClsUpdateQueries.h"
#include "weblift/ClsVEXOProgUpdate.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

namespace weblifttest {

namespace {

QStringList& Recorded()
{
    // Built on first call, so static initializers can use it in any order.
    static QStringList messages;
    return messages;
}

void Record()
{
    weblift::SetMessageSink([](const QString& text, const QString& caption) { Recorded() << caption + ": " + text; });
}

// Read during static initialization, so the reset can restore the language the process started
// with.
const int kStartLanguage = GetThreadLanguage();

const kivotest::StateResetRegistrar reset("weblift", [] {
    LibraryReset();
    weblift::OverrideSettingsFile(QString());
    weblift::SetQuestionSink({});
    SetCommandPause(2000);
    weblift::OverrideConnectionTest(nullptr);
    // Cleared after LibraryReset, so messages recorded during that call go too.
    Recorded().clear();
    Record();
    SetThreadLanguage(kStartLanguage);
});

// Messages are recorded from the first test on.
const bool recording = (Record(), true);

} // namespace

// Pass only the lines below the section header: "a=1" gives "[weblift]\na=1".
void UseSettings(const QString& lines)
{
    const QString path = kivotest::NewFolder(QStringLiteral("settings")) + QStringLiteral("/libVexoWeblift.ini");
    kivotest::WriteFile(path, (QStringLiteral("[weblift]\n") + lines).toUtf8());
    weblift::OverrideSettingsFile(path);
}

QString WriteMainSettings(const QByteArray& content)
{
    const QString path = platform::ToNativePath(QStringLiteral("C:\\KALWIN\\TXDAT")) + QStringLiteral("/TXINIT.INI");
    kivotest::WriteFile(path, content);
    return path;
}

// Refers to the live list, which the reset empties; copy it to keep a snapshot.
const QStringList& Messages()
{
    return Recorded();
}

} // namespace weblifttest
