#include "patchrun/Clsdata2file.h"

#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/StrUtils.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A broken UTF-16 file may hold halves of surrogate pairs, which no file could hold again: they
// become replacement characters, as broken UTF-8 does.
QString WithoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The mark itself is cut off here; a second one right after it is text of the first line.
QString Decode(const QByteArray& bytes)
{
    const auto decode = [&](QStringDecoder::Encoding encoding, qsizetype mark) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::ConvertInitialBom);
        return WithoutLoneSurrogates(decoder(bytes.mid(mark)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringDecoder::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE, 2);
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
    if (m_refused)
        return false;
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
    // Windows-1252 text that begins like a byte-order mark would be read in another encoding.
    const QByteArray ansi = platform::ToAnsi(text);
    const bool looksMarked = ansi.startsWith("\xEF\xBB\xBF") || ansi.startsWith("\xFF\xFE") || ansi.startsWith("\xFE\xFF");
    if (!looksMarked && platform::FromAnsi(ansi) == text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool cData2::LoadFromFile()
{
    m_table.clear();
    m_refused = false;
    QFile file(GetFileName());
    if (!file.exists())
        return false;
    // The updater's own file holds a few lines; one far beyond that is damaged, and its lists,
    // split into their programs, took more than a gigabyte at 40 MB. It is not read, and not
    // replaced by the empty table either.
    if (file.size() > kMaxFileBytes) {
        m_refused = true;
        return false;
    }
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
