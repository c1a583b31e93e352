#include "kivo/common/ClsVCLTranslator.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "shared/ClsProgIniFile.h"
#include "kivo/common/ClsProgramIniFile.h"
#include "platform/IniFile.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString kLanguageSection = QStringLiteral("language");
constexpr qsizetype kLongDefault = 2000;

std::unique_ptr<QTranslator>& QtTranslation()
{
    static std::unique_ptr<QTranslator> translation;
    return translation;
}

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The ini reader reads a file of more than this as empty.
constexpr qint64 kMaxLanguageFileBytes = qint64(4) << 20;

// Why a language file that is there cannot serve, as a text number; 0 when it can. Every lookup
// in a file that reads as empty would say so in a box of its own. `reader` reads the file for the
// check and is kept for the lookups, so that the file is parsed once.
int WhyNotServing(const QString& path, std::unique_ptr<platform::IniFile>& reader)
{
    if (QFileInfo(path).size() > kMaxLanguageFileBytes)
        return textid::LanguageFileTooLarge;
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return textid::LanguageFileNotReadable;
    // Empty, or bytes without a single section.
    reader = std::make_unique<platform::IniFile>(path);
    return reader->ReadSections().isEmpty() ? textid::LanguageFileWithoutTexts : 0;
}

} // namespace

cTranslateDB::cTranslateDB() = default;
cTranslateDB::~cTranslateDB() = default;

bool cTranslateDB::Load(const cDialogSprache& language)
{
    const QString key = QString::number(language.GetValue());

    m_refused = cRefusal();
    // The first candidate that exists and serves.
    QString path;
    std::unique_ptr<platform::IniFile> reader;
    const auto serves = [this, &path, &reader](const QString& candidate) {
        path = ExpandProgPath(candidate);
        if (!IsFile(path))
            return false;
        const int why = WhyNotServing(path, reader);
        if (why != 0 && m_refused.reason == 0)
            m_refused = {path, why};
        return why == 0;
    };
    bool found = false;
    {
        cProgIniFileUAC user;
        found = serves(user.GetIniFile()->ReadString(kLanguageSection, key, QString()));
    }
    if (!found) {
        cProgIniFile program;
        found = serves(program.GetIniFile()->ReadString(kLanguageSection, key, QString()));
    }
    if (!found)
        found = serves(QStringLiteral("$progpath\\language\\german.ini"));
    if (!found)
        found = serves(QStringLiteral("$progpath\\language\\de_ch.ini"));
    if (!found)
        return false;
    m_file = std::move(reader);
    return true;
}

QString cTranslateDB::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    if (!m_file)
        return defaultValue;
    if (defaultValue.size() <= kLongDefault)
        return m_file->ReadString(section, key, defaultValue);
    // Long defaults never go to the ini reader; a marker tells a missing key.
    static const QString marker = QStringLiteral("---> no data <--");
    const QString value = m_file->ReadString(section, key, marker);
    return value == marker ? defaultValue : value;
}

bool cTranslateDB::ValueExists(const QString& section, const QString& key) const
{
    return m_file && m_file->ValueExists(section, key);
}

QString cTranslateDB::GetFileName() const
{
    return m_file ? m_file->FileName() : QStringLiteral("?");
}

cVCLTranslator::cVCLTranslator() = default;
cVCLTranslator::~cVCLTranslator() = default;

cVCLTranslator* cVCLTranslator::GetInstance()
{
    static const auto instance = std::make_unique<cVCLTranslator>();
    return instance.get();
}

cVCLTranslator* GetTranslator()
{
    return cVCLTranslator::GetInstance();
}

bool cVCLTranslator::LoadLanguageFile(const cDialogSprache& language)
{
    auto store = std::make_unique<cTranslateDB>();
    if (!store->Load(language))
        return false;
    m_store = std::move(store);
    InstallQtTranslation(language);
    // Said once, in the language of the file that serves instead.
    if (const cTranslateDB::cRefusal& refused = m_store->Refused(); refused.reason != 0) {
        const auto text = [this](int id) { return GetText(QStringLiteral("strings"), QString::number(id), true); };
        QString why = text(refused.reason);
        why.replace(QStringLiteral("@1"), QString::number(kMaxLanguageFileBytes >> 20));
        cKIVOErrorHandler::GetInstance()->ShowWarning(text(textid::LanguageFileRefused)
                                                          .replace(QStringLiteral("@1"), refused.file)
                                                          .replace(QStringLiteral("@2"), why)
                                                          .replace(QStringLiteral("@3"), m_store->GetFileName()));
    }
    return true;
}

void cVCLTranslator::InstallQtTranslation(const cDialogSprache& language)
{
    RemoveQtTranslation();
    // Qt's dialogs write dates, sizes and units in the default locale: the dialog language's, not
    // the system's. The program's numbers keep their own form (NumberLocale).
    QLocale::setDefault(cDialogSprache::LocaleOf(language.GetValue()));
    if (!QCoreApplication::instance())
        return;
    auto translation = std::make_unique<QTranslator>();
    const QString name = QLocale::languageToCode(cDialogSprache::LocaleOf(language.GetValue()).language());
    if (!translation->load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translation.get());
    QtTranslation() = std::move(translation);
}

void cVCLTranslator::RemoveQtTranslation()
{
    if (QtTranslation() && QCoreApplication::instance())
        QCoreApplication::removeTranslator(QtTranslation().get());
    QtTranslation().reset();
}

bool cVCLTranslator::FindText(const QString& section, const QString& key, QString& text, QString& hint) const
{
    if (!m_store || section.isEmpty() || key.isEmpty())
        return false;
    const platform::IniFile::ReadScope once(m_store->File());
    const QString hintKey = key + QStringLiteral("HINT");
    QString t = m_store->ReadString(section, key, text);
    QString h = m_store->ReadString(section, hintKey, hint);
    // Only a key the section does not name falls back to "global": a section text that is already
    // shown must not give way to the global one, or every translation would flip between the two.
    if (t == text && h == hint && !m_store->ValueExists(section, key) && !m_store->ValueExists(section, hintKey)) {
        t = m_store->ReadString(QStringLiteral("global"), key, text);
        h = m_store->ReadString(QStringLiteral("global"), hintKey, hint);
    }
    if (t == text && h == hint)
        return false;
    text = t;
    hint = h;
    return true;
}

QString cVCLTranslator::GetText(const QString& section, const QString& key, bool report) const
{
    QString result = key;
    QString hint;
    if (FindText(section, key, result, hint))
        return result;
    if (!report)
        return QString();
    if (m_store)
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("invalid string id detected:\r\n\r\n") + key
                                                          + QStringLiteral("\r\nlanguage file: ") + m_store->GetFileName(),
                                                      key);
    else
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("translation db load error"), key);
    return key;
}
