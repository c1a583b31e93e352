#include "patchrun/Clsdata2file.h"

#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/StrUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString Decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    return platform::FromAnsi(bytes);
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

cData2::cData2() = default;
cData2::~cData2() = default;

QString cData2::GetFileName()
{
    return platform::ChangeFileExt(platform::ProgramFile(), QStringLiteral(".dt2"));
}

void cData2::AddValue(const QString& key, const QString& value)
{
    auto it = m_table.find(key);
    if (it == m_table.end())
        m_table.emplace(key, value);
    else
        it->second += u';' + value;
}

QString cData2::GetValue(const QString& key) const
{
    const auto it = m_table.find(key);
    return it == m_table.end() ? QString() : it->second;
}

bool cData2::IsEmpty() const
{
    return m_table.empty();
}

void cData2::LoadFromBytes(const QByteArray& bytes)
{
    m_table.clear();
    QString text = Decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (QString line : text.split(u'\n')) {
        if (line.isEmpty())
            continue;
        const QString key = SplitAtChar(line, u'=');
        AddValue(key, line);
    }
}

bool cData2::CanSave() const
{
    for (const auto& [key, value] : m_table)
        if (key.contains(u'=') || HasLineBreak(key) || HasLineBreak(value))
            return false;
    return true;
}

QByteArray cData2::ToBytes() const
{
    QString text;
    for (const auto& [key, value] : m_table)
        text += key + u'=' + value + QStringLiteral("\r\n");
    const QByteArray ansi = platform::ToAnsi(text);
    if (platform::FromAnsi(ansi) == text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool cData2::LoadFromFile()
{
    m_table.clear();
    QFile file(GetFileName());
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LoadFromBytes(file.readAll());
    return true;
}

bool cData2::SaveToFile()
{
    if (!CanSave())
        return false;
    QSaveFile file(GetFileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && QFile::exists(GetFileName());
}

void cData2::DeleteDataFile()
{
    QFile::remove(GetFileName());
}
