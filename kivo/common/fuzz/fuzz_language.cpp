// A language file as the program reaches it: registered for the dialog language in the user's
// settings, loaded by the translator, every text of it read by section and key (and those of
// section "strings" by number), its macros expanded and split as the comma texts of list items
// are. What is split joins and splits back to the same entries. (GetTextById of a number the file
// lacks reports it through the silenced message handler.)

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "platform/CommaText.h"
#include "platform/IniFile.h"
#include "platform/System.h"
#include "shared/ClsProgIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// A home of its own and a per-user settings file that names the language file.
struct cInstallation {
    cInstallation() : dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-lang-XXXXXX"))
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KIVO_PROGRAMDATA"}) {
            const QString folder = dir.path() + u'/' + QString::fromLatin1(name);
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
        QDir().mkpath(dir.path() + QStringLiteral("/Prog"));
        platform::OverrideProgramFile(dir.path() + QStringLiteral("/Prog/KIVO"));
        cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
        file = dir.path() + QStringLiteral("/language.ini");
    }
    QTemporaryDir dir;
    cKIVOErrorHandlerNoMsg silent;
    QString file;
};

void CheckSplit(const QString& text)
{
    const QStringList entries = platform::SplitCommaText(text);
    const QStringList again = platform::SplitCommaText(platform::JoinCommaText(entries));
    Require(again == entries || (entries.isEmpty() && again == QStringList{QString()}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static cInstallation installation;
    static const bool registered = [] {
        cProgIniFileUAC user;
        user.GetIniFile()->WriteString(QStringLiteral("language"), QStringLiteral("1"), installation.file);
        cDialogSprache().SetNewLanguage(1);
        return true;
    }();
    (void)registered;
    {
        QFile out(installation.file);
        Require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    cVCLTranslator* translator = cVCLTranslator::GetInstance();
    // A file that cannot serve (empty, no section) is refused; this installation has no shipped
    // file to fall back to.
    if (!translator->LoadLanguageFile(cDialogSprache()))
        return 0;
    // What the file holds, as another reader of it sees the sections and keys.
    const platform::IniFile reader(installation.file);
    int texts = 0;
    for (const QString& section : reader.ReadSections()) {
        for (const QString& key : reader.ReadSection(section)) {
            if (++texts > 200)
                break;
            const QString text = translator->GetText(section, key, false);
            const QString expanded = ExpandTextMacros(text);
            CheckSplit(text);
            CheckSplit(expanded);
            bool number = false;
            const int id = key.toInt(&number);
            if (section.compare(QStringLiteral("strings"), Qt::CaseInsensitive) == 0 && number)
                CheckSplit(ExpandTextMacros(GetTextById(id)));
        }
    }
    translator->Reset();
    return 0;
}
