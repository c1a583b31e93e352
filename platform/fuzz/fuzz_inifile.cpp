// An ini file's bytes through the ini class: every section and key is read in every type, each
// value goes through the comma-text splitter as the list readers do, and a write to the file must
// read back while the other entries stay as they were read.

#include "platform/CommaText.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& FilePath()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-ini-XXXXXX"));
    static const QString path = dir.path() + QStringLiteral("/fuzz.ini");
    return path;
}

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = FilePath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    platform::IniFile ini(path);
    const QStringList sections = ini.ReadSections();
    QStringList before;
    for (const QString& section : sections) {
        Require(ini.SectionExists(section));
        const QStringList keys = ini.ReadSection(section);
        Require(ini.ReadSectionValues(section).size() == keys.size());
        for (const QString& key : keys) {
            Require(ini.ValueExists(section, key));
            const QString value = ini.ReadString(section, key, QString());
            before.append(section + u'\n' + key + u'\n' + value);
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadBool(section, key, false);
            (void)ini.ReadFloat(section, key, 0.0);
            (void)ini.ReadDateTime(section, key, QDateTime());
            (void)platform::SplitCommaText(value);
        }
    }

    // A write of a new key keeps what was read (the file may change its encoding to UTF-8, which
    // must not change a value) and reads back.
    const QString section = sections.isEmpty() ? QStringLiteral("fuzz") : sections.front();
    const QString key = QStringLiteral("fuzz-written-key");
    if (ini.ValueExists(section, key))
        return 0;
    try {
        ini.WriteString(section, key, QStringLiteral("v"));
    } catch (const platform::EIniFileException&) {
        return 0;
    }
    platform::IniFile reread(path);
    Require(reread.ReadString(section, key, QString()) == QStringLiteral("v"));
    QStringList after;
    for (const QString& s : reread.ReadSections())
        for (const QString& k : reread.ReadSection(s))
            if (!(s.compare(section, Qt::CaseInsensitive) == 0 && k == key))
                after.append(s + u'\n' + k + u'\n' + reread.ReadString(s, k, QString()));
    Require(after == before);
    return 0;
}
