#include "platform/IniFile.h"

#include "platform/cp1252/Cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

struct Signature {
    bool exists = false;
    off_t size = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const Signature& o) const
    {
        return exists == o.exists && size == o.size && dev == o.dev && ino == o.ino && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Signature StatFile(const QString& fileName)
{
    Signature sig;
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        sig.exists = true;
        sig.size = st.st_size;
        sig.dev = st.st_dev;
        sig.ino = st.st_ino;
        sig.mtime = st.st_mtim;
        sig.ctime = st.st_ctim;
    }
    return sig;
}

QString StripQuotes(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    const std::u16string wide = Cp1252ToUtf16(std::string_view(body.constData(), size_t(body.size())));
    return QString::fromStdU16String(wide);
}

struct IniFile::Data {
    struct Entry {
        QString key;     // as spelled in the file
        QString value;   // trimmed, quotes kept
        qsizetype line;
    };
    struct Section {
        QString name;
        qsizetype header;   // line of "[name]"
        qsizetype lastLine; // last line that belongs to the section
        std::vector<Entry> entries;
    };

    Signature sig;
    QStringList lines;
    bool crlf = false;
    bool bom = false;
    std::vector<Section> sections;

    void Index()
    {
        sections.clear();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString t = lines[i].trimmed();
            if (t.startsWith(u'[')) {
                const qsizetype close = t.indexOf(u']');
                if (close > 0) {
                    sections.push_back({t.mid(1, close - 1).trimmed(), i, i, {}});
                    continue;
                }
            }
            if (sections.empty())
                continue;
            if (!t.isEmpty())
                sections.back().lastLine = i;
            if (t.isEmpty() || t.startsWith(u';'))
                continue;
            const qsizetype eq = t.indexOf(u'=');
            if (eq <= 0)
                continue;
            sections.back().entries.push_back({t.left(eq).trimmed(), t.mid(eq + 1).trimmed(), i});
        }
    }

    const Section* Find(const QString& section) const
    {
        for (const Section& s : sections)
            if (s.name.compare(section, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }

    const Entry* Find(const QString& section, const QString& key) const
    {
        const Section* s = Find(section);
        if (!s)
            return nullptr;
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }

    void Load(const QString& fileName, const Signature& now)
    {
        sig = now;
        lines.clear();
        crlf = false;
        bom = false;
        if (now.exists) {
            QFile f(fileName);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = f.readAll();
                bom = bytes.startsWith("\xEF\xBB\xBF");
                QString text = DecodeTextFile(bytes);
                crlf = text.contains(u"\r\n");
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                text.replace(u'\r', u'\n');
                lines = text.split(u'\n');
                if (!lines.isEmpty() && lines.back().isEmpty())
                    lines.removeLast();
            }
        }
        Index();
    }
};

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}
IniFile::~IniFile() = default;

const IniFile::Data& IniFile::Current() const
{
    const Signature now = StatFile(m_fileName);
    if (!m_data) {
        m_data = std::make_unique<Data>();
        m_data->Load(m_fileName, now);
    } else if (!(m_data->sig == now)) {
        m_data->Load(m_fileName, now);
    }
    return *m_data;
}

IniFile::Data& IniFile::CurrentForWrite()
{
    Current();
    return *m_data;
}

void IniFile::Save(const Data& data)
{
    const QString eol = data.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = data.lines.join(eol);
    if (!data.lines.isEmpty())
        text += eol;
    QByteArray bytes = text.toUtf8();
    if (data.bom)
        bytes.prepend("\xEF\xBB\xBF");

    // Unbuffered, so that a failing write (a full disk) is seen by the save file itself: a failure
    // that only shows when its buffer is flushed at commit would still replace the file.
    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()
        || out.error() != QFileDevice::NoError || !out.commit())
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Data::Entry* e = Current().Find(section, key);
    return e ? StripQuotes(e->value) : defaultValue;
}

bool IniFile::ParseInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(u"0x", Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    else if (t.startsWith(u"-$"))
        v = -t.mid(2).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool IniFile::ParseFloat(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    t.replace(u',', u'.');
    const QByteArray a = t.toLatin1();
    double v = 0;
    const auto [ptr, ec] = std::from_chars(a.constData(), a.constData() + a.size(), v);
    if (ec != std::errc() || ptr != a.constData() + a.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString IniFile::FormatFloat(double value)
{
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? QString::fromLatin1(buf, ptr - buf) : QStringLiteral("0");
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int v = defaultValue;
    return ParseInteger(ReadString(section, key, QString()), v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    double v = defaultValue;
    return ParseFloat(ReadString(section, key, QString()), v) ? v : defaultValue;
}

QDateTime IniFile::ReadDateTime(const QString& section, const QString& key, const QDateTime& defaultValue) const
{
    const QString t = ReadString(section, key, QString()).trimmed();
    if (t.isEmpty())
        return defaultValue;
    for (const char* fmt : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy", "d.M.yyyy H:mm:ss", "d.M.yyyy"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    return iso.isValid() ? iso : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& rawValue)
{
    // A line break would end the entry and start a line of its own, which could then read as a
    // section or key of its own; an ini value cannot hold one, so it becomes a blank.
    QString value = rawValue;
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    Data& d = CurrentForWrite();
    Data copy = d;
    if (const Data::Entry* e = copy.Find(section, key)) {
        copy.lines[e->line] = e->key + u'=' + value;
    } else if (const Data::Section* s = copy.Find(section)) {
        copy.lines.insert(s->lastLine + 1, key + u'=' + value);
    } else {
        if (!copy.lines.isEmpty() && !copy.lines.back().trimmed().isEmpty())
            copy.lines.append(QString());
        copy.lines.append(u'[' + section + u']');
        copy.lines.append(key + u'=' + value);
    }
    Save(copy);
    copy.Index();
    copy.sig = StatFile(m_fileName);
    d = std::move(copy);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FormatFloat(value));
}

void IniFile::WriteDateTime(const QString& section, const QString& key, const QDateTime& value)
{
    WriteString(section, key, value.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

QStringList IniFile::ReadSections() const
{
    QStringList out;
    for (const Data::Section& s : Current().sections) {
        bool seen = false;
        for (const QString& n : out)
            seen = seen || n.compare(s.name, Qt::CaseInsensitive) == 0;
        if (!seen)
            out.append(s.name);
    }
    return out;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList out;
    if (const Data::Section* s = Current().Find(section)) {
        for (const Data::Entry& e : s->entries) {
            bool seen = false;
            for (const QString& k : out)
                seen = seen || k.compare(e.key, Qt::CaseInsensitive) == 0;
            if (!seen)
                out.append(e.key);
        }
    }
    return out;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList out;
    for (const QString& key : ReadSection(section))
        out.append(key + u'=' + ReadString(section, key, QString()));
    return out;
}

bool IniFile::SectionExists(const QString& section) const
{
    return Current().Find(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return Current().Find(section, key) != nullptr;
}

void IniFile::EraseSection(const QString& section)
{
    Data& d = CurrentForWrite();
    const Data::Section* s = d.Find(section);
    if (!s)
        return;
    Data copy = d;
    // Every section of that name goes, from the last one backwards so line numbers stay valid.
    for (auto it = copy.sections.rbegin(); it != copy.sections.rend(); ++it) {
        if (it->name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        auto next = it.base(); // the section after this one
        const qsizetype end = next != copy.sections.end() ? next->header - 1 : copy.lines.size() - 1;
        copy.lines.erase(copy.lines.begin() + it->header, copy.lines.begin() + end + 1);
    }
    Save(copy);
    copy.Index();
    copy.sig = StatFile(m_fileName);
    d = std::move(copy);
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    Data& d = CurrentForWrite();
    const Data::Entry* e = d.Find(section, key);
    if (!e)
        return;
    Data copy = d;
    copy.lines.removeAt(e->line);
    Save(copy);
    copy.Index();
    copy.sig = StatFile(m_fileName);
    d = std::move(copy);
}

} // namespace platform
