/*
 * Turns the exception being handled into a message for the user. ReportCurrentException makes sure
 * there is one and calls Report, which sorts it by type and picks the text; whatever the display
 * itself throws ends on standard error.
 */
#include "kivo/common/ui/GuardedCall.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"
#include "platform/IniFile.h"

#include <QDir>

#include <cstdio>
#include <exception>

namespace {

const char* const kUnknownError = "Ein unerwarteter Fehler ist aufgetreten.";

void Report()
{
    try {
        // Rethrows the exception the caller is handling, so that the handlers below can tell its
        // type.
        throw;
    } catch (eHKProgError& e) {
        if (!e.Shown())
            e.Show();
    } catch (const platform::EIniFileTooLarge& e) {
        // Its own message is English; the user reads which file and why in the dialog language.
        ShowErrorText(GetTextById(textid::SettingNotStored)
                          .replace(QStringLiteral("@1"), QDir::toNativeSeparators(e.FileName()))
                          .replace(QStringLiteral("@2"), QString::number(platform::IniFile::LargestFileBytes() >> 20)));
    } catch (const platform::Exception& e) {
        // An empty message would give a box without text, so the general sentence takes its place.
        ShowErrorText(e.Message().isEmpty() ? QString::fromUtf8(kUnknownError) : e.Message());
    } catch (const std::exception& e) {
        const QString text = QString::fromLocal8Bit(e.what());
        ShowErrorText(text.isEmpty() ? QString::fromUtf8(kUnknownError) : text);
    } catch (...) {
        ShowErrorText(QString::fromUtf8(kUnknownError));
    }
}

} // namespace

void ReportCurrentException() noexcept
{
    // With nothing being handled, the bare throw in Report would end the program.
    if (!std::current_exception())
        return;
    try {
        Report();
    } catch (const std::exception& e) {
        // The display itself failed; standard error is all that is left.
        std::fprintf(stderr, "KIVO: an error could not be shown: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "KIVO: an error could not be shown\n");
    }
}
