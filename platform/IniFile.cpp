#include "platform/IniFile.h"

#include "platform/cp1252/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

#include <atomic>
#include <charconv>
#include <cmath>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

struct Signature {
    bool exists = false;
    off_t size = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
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
        sig.mode = st.st_mode;
        sig.mtime = st.st_mtim;
        sig.ctime = st.st_ctim;
    }
    return sig;
}

timespec Now()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

// How far the file times may trail the moment the content was read and a change within the same
// tick still go unseen: file clocks are coarse (a kernel tick, two seconds on FAT, the server's
// clock on a share). Times at least this much older than the read mean the next change must show
// in them; newer ones make the next check compare the content.
constexpr time_t kClockSlackSeconds = 3;

constexpr qint64 kMaxFileBytes = qint64(4) << 20;

bool OlderThan(const timespec& t, const timespec& limit)
{
    return t.tv_sec < limit.tv_sec - kClockSlackSeconds;
}

// No more than a byte beyond the bound: that is enough to tell the file is too large. The buffer
// starts at the file's size: one of the bound would take (and the kernel map) 4 MB for every read
// of a file of a few hundred bytes.
QByteArray ReadBytes(const QString& fileName, bool& ok)
{
    QFile f(fileName);
    ok = f.open(QIODevice::ReadOnly);
    if (!ok)
        return QByteArray();
    const qint64 size = qBound(qint64(0), f.size(), kMaxFileBytes);
    QByteArray bytes = f.read(size + 1); // the extra byte sees a file that grew since
    if (bytes.size() > size && bytes.size() <= kMaxFileBytes)
        bytes += f.read(kMaxFileBytes + 1 - bytes.size());
    return bytes;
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

// A lone surrogate cannot be written as UTF-8 (it would come back as "?"), so it reads as the
// replacement character, which the next write keeps.
void ReplaceUnpairedSurrogates(QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

QString Fold(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        QString text = dec(bytes.mid(2));
        ReplaceUnpairedSurrogates(text);
        return text;
    }
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    const std::u16string wide = Cp1252ToUtf16(std::string_view(body.constData(), size_t(body.size())));
    return QString::fromStdU16String(wide);
}

struct IniFile::Op {
    enum Kind { Write, Delete, Erase } kind;
    QString section;
    QString key;
    QString value;
};

struct IniFile::Data {
    struct Entry {
        QString key;   // as spelled in the file
        QString value; // trimmed, quotes kept
        qsizetype line;
    };
    struct Section {
        QString name;
        qsizetype header;   // line of "[name]"
        qsizetype lastLine; // last line that belongs to the section
        std::vector<Entry> entries;
        QHash<QString, qsizetype> keys; // folded key -> its first entry

        // The entries of the section in file order, the first spelling of each key.
        template <class F>
        void ForEachFirst(F&& f) const
        {
            for (size_t i = 0; i < entries.size(); ++i)
                if (keys.value(Fold(entries[i].key)) == qsizetype(i))
                    f(entries[i]);
        }
    };

    Signature sig;
    QByteArray bytes;    // the file's content as read or written, to tell a change
    timespec verified{}; // when the content was last found to be `bytes`
    QStringList lines;
    bool crlf = false;
    bool bom = false;
    bool tooLarge = false; // reads as empty, refuses every write
    std::vector<Section> sections;
    QHash<QString, qsizetype> index; // folded section name -> its first section

    // What a line is to the reader: a section header (its name), an entry (key and value), or
    // nothing (blank, comment, no "=").
    struct LineMeaning {
        enum Kind { None, Header, Item } kind = None;
        QString name;  // the section's name or the entry's key
        QString value; // the entry's value
    };

    static LineMeaning Meaning(const QString& line)
    {
        const QString t = line.trimmed();
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close > 0)
                return {LineMeaning::Header, t.mid(1, close - 1).trimmed(), {}};
        }
        if (t.isEmpty() || t.startsWith(u';'))
            return {};
        const qsizetype eq = t.indexOf(u'=');
        if (eq <= 0)
            return {};
        return {LineMeaning::Item, t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
    }

    void Index()
    {
        sections.clear();
        index.clear();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            LineMeaning m = Meaning(lines[i]);
            if (m.kind == LineMeaning::Header) {
                sections.push_back({std::move(m.name), i, i, {}, {}});
                const QString name = Fold(sections.back().name);
                if (!index.contains(name)) // a later section of the same name is not looked at
                    index.insert(name, qsizetype(sections.size() - 1));
                continue;
            }
            if (sections.empty())
                continue;
            if (!lines[i].trimmed().isEmpty())
                sections.back().lastLine = i;
            if (m.kind == LineMeaning::Item)
                AddEntry(sections.back(), std::move(m.name), std::move(m.value), i);
        }
    }

    static void AddEntry(Section& s, QString key, QString value, qsizetype line)
    {
        s.entries.push_back({std::move(key), std::move(value), line});
        const QString folded = Fold(s.entries.back().key);
        if (!s.keys.contains(folded))
            s.keys.insert(folded, qsizetype(s.entries.size() - 1));
    }

    Section* FindForWrite(const QString& section)
    {
        const auto it = index.constFind(Fold(section));
        return it == index.constEnd() ? nullptr : &sections[size_t(*it)];
    }

    // A write keeps the index as a new reading of the lines would build it, changing only what
    // the write touched: a batch of thousands of keys indexes the file once, not once a key.
    // Where the written line would read as something else than the entry, the lines are indexed
    // again. False when the entry already read so: nothing to save.
    bool Write(const Op& op)
    {
        Section* s = FindForWrite(op.section);
        const auto entryAt = [&]() -> Entry* {
            if (!s)
                return nullptr;
            const auto it = s->keys.constFind(Fold(op.key));
            return it == s->keys.constEnd() ? nullptr : &s->entries[size_t(*it)];
        };
        if (Entry* e = entryAt()) {
            QString line = e->key + u'=' + op.value;
            if (lines[e->line] == line)
                return false;
            lines[e->line] = std::move(line);
            LineMeaning m = Meaning(lines[e->line]);
            if (m.kind == LineMeaning::Item && Fold(m.name) == Fold(e->key))
                e->value = std::move(m.value);
            else
                Index();
            return true;
        }
        const QString line = op.key + u'=' + op.value;
        LineMeaning m = Meaning(line);
        if (m.kind != LineMeaning::Item || Fold(m.name) != Fold(op.key)) {
            Insert(s, op.section, line);
            Index();
            return true;
        }
        if (s) {
            const qsizetype at = s->lastLine + 1;
            Insert(s, op.section, line);
            for (Section* later = s + 1; later != sections.data() + sections.size(); ++later) {
                ++later->header;
                ++later->lastLine;
                for (Entry& entry : later->entries)
                    ++entry.line;
            }
            s->lastLine = at;
            AddEntry(*s, std::move(m.name), std::move(m.value), at);
            return true;
        }
        Insert(nullptr, op.section, line);
        const qsizetype header = lines.size() - 2;
        LineMeaning h = Meaning(lines[header]);
        if (h.kind != LineMeaning::Header || Fold(h.name) != Fold(op.section) || index.contains(Fold(h.name))) {
            Index();
            return true;
        }
        sections.push_back({std::move(h.name), header, header + 1, {}, {}});
        index.insert(Fold(sections.back().name), qsizetype(sections.size() - 1));
        AddEntry(sections.back(), std::move(m.name), std::move(m.value), header + 1);
        return true;
    }

    // The written line where the write puts it: after the last line of its section, or in a new
    // section at the end.
    void Insert(const Section* s, const QString& section, const QString& line)
    {
        if (s) {
            lines.insert(s->lastLine + 1, line);
            return;
        }
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(line);
    }

    const Section* Find(const QString& section) const
    {
        const auto it = index.constFind(Fold(section));
        return it == index.constEnd() ? nullptr : &sections[size_t(*it)];
    }

    const Entry* Find(const QString& section, const QString& key) const
    {
        const Section* s = Find(section);
        if (!s)
            return nullptr;
        const auto it = s->keys.constFind(Fold(key));
        return it == s->keys.constEnd() ? nullptr : &s->entries[size_t(*it)];
    }

    void Parse(const Signature& now, const QByteArray& content, const timespec& when)
    {
        sig = now;
        bytes = content;
        verified = when;
        lines.clear();
        crlf = false;
        bom = false;
        tooLarge = content.size() > kMaxFileBytes;
        if (now.exists && !tooLarge) {
            bom = content.startsWith("\xEF\xBB\xBF");
            QString text = DecodeTextFile(content);
            crlf = text.contains(u"\r\n");
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
            lines = text.split(u'\n');
            if (!lines.isEmpty() && lines.back().isEmpty())
                lines.removeLast();
        }
        Index();
    }

    // A file of more than kMaxFileBytes (far beyond any settings, conditions or language file)
    // reads as empty; it must never be replaced by what was read of it.
    void RefuseWrites(const QString& fileName) const
    {
        if (tooLarge)
            throw EIniFileTooLarge(QStringLiteral("%1 is too large to be a settings file").arg(fileName), fileName);
    }

    // The times alone tell that the file is still what was read.
    bool Settled(const Signature& now) const
    {
        return sig == now && (!now.exists || (OlderThan(now.mtime, verified) && OlderThan(now.ctime, verified)));
    }

    // Brings the copy up to the file; with `always` the content is compared whatever the times
    // say. True when the copy had to be parsed again.
    bool Refresh(const QString& fileName, bool always)
    {
        const timespec when = Now();
        const Signature now = StatFile(fileName);
        if (!always && Settled(now))
            return false;
        bool ok = now.exists;
        const QByteArray content = now.exists ? ReadBytes(fileName, ok) : QByteArray();
        const Signature seen = ok ? now : Signature{};
        if (seen.exists == sig.exists && content == bytes) {
            sig = seen;
            verified = when;
            return false;
        }
        Parse(seen, content, when);
        return true;
    }

    // False when the lines stay as they were.
    bool Apply(const Op& op)
    {
        switch (op.kind) {
        case Op::Write: return Write(op);
        case Op::Delete:
            if (const Entry* e = Find(op.section, op.key))
                lines.removeAt(e->line);
            else
                return false;
            break;
        case Op::Erase:
            if (!Find(op.section))
                return false;
            // Every section of that name goes, from the last one backwards so line numbers stay valid.
            for (auto it = sections.rbegin(); it != sections.rend(); ++it) {
                if (it->name.compare(op.section, Qt::CaseInsensitive) != 0)
                    continue;
                auto next = it.base(); // the section after this one
                const qsizetype end = next != sections.end() ? next->header - 1 : lines.size() - 1;
                lines.erase(lines.begin() + it->header, lines.begin() + end + 1);
            }
            break;
        }
        Index();
        return true;
    }

    QByteArray Serialize() const
    {
        const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QString text = lines.join(eol);
        if (!lines.isEmpty())
            text += eol;
        QByteArray out = text.toUtf8();
        // A text that begins with U+FEFF (a UTF-16 file with a second byte-order mark) would lose
        // it on the next read without a mark of its own.
        if (bom || text.startsWith(QChar(0xFEFF)))
            out.prepend("\xEF\xBB\xBF");
        return out;
    }
};

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}
IniFile::~IniFile() = default;

std::shared_ptr<IniFile> IniFile::Shared(const QString& fileName)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<IniFile>> files;
    const QString key = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    std::lock_guard lock(mutex);
    std::shared_ptr<IniFile>& ini = files[key];
    if (!ini)
        ini = std::make_shared<IniFile>(fileName);
    return ini;
}

void IniFile::SetOwnerOnly(bool ownerOnly)
{
    std::lock_guard lock(m_mutex);
    m_ownerOnly = ownerOnly;
    if (m_ownerOnly && m_data)
        m_data->sig = Signature{}; // the next read looks at the rights
}

bool IniFile::OwnerOnly() const
{
    std::lock_guard lock(m_mutex);
    return m_ownerOnly;
}

namespace {

std::atomic<unsigned long long> g_revision{0};

void NoteRevision()
{
    g_revision.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

unsigned long long IniFile::Revision()
{
    return g_revision.load(std::memory_order_relaxed);
}

const IniFile::Data& IniFile::Current() const
{
    if (!m_data) {
        m_data = std::make_unique<Data>();
        m_data->Refresh(m_fileName, true);
    } else if (!m_batch && m_readScopeDepth == 0) {
        // Inside a batch the copy holds writes the file has not seen yet; inside a read scope it
        // is the file as the scope found it.
        if (m_data->Refresh(m_fileName, false))
            NoteRevision();
    }
    if (m_ownerOnly && m_data->sig.exists && (m_data->sig.mode & 077) != 0) {
        const QByteArray native = QFile::encodeName(m_fileName);
        if (::chmod(native.constData(), m_data->sig.mode & 0700) == 0)
            m_data->sig.mode &= ~mode_t(077);
    }
    return *m_data;
}

IniFile::Data& IniFile::CurrentForWrite()
{
    Current();
    if (!m_batch && m_data->Refresh(m_fileName, true))
        NoteRevision();
    m_data->RefuseWrites(m_fileName);
    return *m_data;
}

void IniFile::Apply(const Op& op)
{
    std::lock_guard lock(m_mutex);
    Data& d = CurrentForWrite();
    if (m_batch) {
        m_batch->push_back(op);
        d.Apply(op);
        return;
    }
    Data copy = d;
    if (!copy.Apply(op))
        return;
    const timespec when = Now();
    Save(copy);
    copy.bytes = copy.Serialize();
    copy.sig = StatFile(m_fileName);
    copy.verified = when;
    d = std::move(copy);
}

void IniFile::Save(const Data& data)
{
    const QByteArray bytes = data.Serialize();

    // Unbuffered, so that a failing write (a full disk) is seen by the save file itself: a failure
    // that only shows when its buffer is flushed at commit would still replace the file.
    QSaveFile out(m_fileName);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && m_ownerOnly)
        ok = ::fchmod(out.handle(), (data.sig.exists ? data.sig.mode : 0600) & 0700) == 0;
    if (!ok || out.write(bytes) != bytes.size() || out.error() != QFileDevice::NoError || !out.commit())
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(m_fileName));
    NoteRevision();
}

IniFile::ReadScope::ReadScope(const IniFile* ini) : m_ini(ini)
{
    if (!m_ini)
        return;
    std::lock_guard lock(m_ini->m_mutex);
    if (m_ini->m_readScopeDepth == 0)
        m_ini->Current();
    ++m_ini->m_readScopeDepth;
}

IniFile::ReadScope::~ReadScope()
{
    if (!m_ini)
        return;
    std::lock_guard lock(m_ini->m_mutex);
    --m_ini->m_readScopeDepth;
}

IniFile::WriteBatch::WriteBatch(IniFile& ini) : m_ini(ini), m_uncaught(std::uncaught_exceptions())
{
    std::lock_guard lock(m_ini.m_mutex);
    // Counted only once the scope stands: a file that refuses writes leaves no batch open.
    if (m_ini.m_batchDepth == 0) {
        m_ini.CurrentForWrite();
        m_ini.m_batch = std::make_unique<std::vector<Op>>();
    }
    ++m_ini.m_batchDepth;
}

IniFile::WriteBatch::~WriteBatch() noexcept(false)
{
    m_ini.EndBatch(std::uncaught_exceptions() <= m_uncaught);
}

void IniFile::EndBatch(bool raise)
{
    std::lock_guard lock(m_mutex);
    if (--m_batchDepth > 0)
        return;
    const std::unique_ptr<std::vector<Op>> ops = std::move(m_batch);
    if (!ops || ops->empty())
        return;
    try {
        // The batch's writes go on top of the file as it is now, so that a change another writer
        // made since the batch began stays.
        Data fresh;
        fresh.Parse(m_data->sig, m_data->bytes, m_data->verified);
        if (fresh.Refresh(m_fileName, true))
            NoteRevision();
        fresh.RefuseWrites(m_fileName);
        bool changed = false;
        for (const Op& op : *ops)
            changed = fresh.Apply(op) || changed;
        if (changed) {
            const timespec when = Now();
            Save(fresh);
            fresh.bytes = fresh.Serialize();
            fresh.sig = StatFile(m_fileName);
            fresh.verified = when;
        }
        *m_data = std::move(fresh);
    } catch (...) {
        m_data.reset(); // the file as it is, without the batch's writes
        if (raise)
            throw;
    }
}

bool IniFile::IsTooLarge() const
{
    std::lock_guard lock(m_mutex);
    return Current().tooLarge;
}

qint64 IniFile::LargestFileBytes()
{
    return kMaxFileBytes;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    std::lock_guard lock(m_mutex);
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
    // Such a key would not read back as itself: its line could read as a section header (and take
    // the section's later entries along), or as another key.
    const QString trimmed = key.trimmed();
    if (trimmed.startsWith(u'[') || key.contains(u'=') || key.contains(u'\n') || key.contains(u'\r'))
        throw EIniFileException(QStringLiteral("Unable to write the key \"%1\" to %2").arg(key, m_fileName));
    // A line break would end the entry and start a line of its own, which could then read as a
    // section or key of its own; an ini value cannot hold one, so it becomes a blank.
    QString value = rawValue;
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    Apply({Op::Write, section, key, value});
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
    std::lock_guard lock(m_mutex);
    const Data& d = Current();
    QStringList out;
    for (size_t i = 0; i < d.sections.size(); ++i)
        if (d.index.value(Fold(d.sections[i].name)) == qsizetype(i))
            out.append(d.sections[i].name);
    return out;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    if (const Data::Section* s = Current().Find(section))
        s->ForEachFirst([&](const Data::Entry& e) { out.append(e.key); });
    return out;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    // One look at the file for the whole section, not one a key.
    if (const Data::Section* s = Current().Find(section))
        s->ForEachFirst([&](const Data::Entry& e) { out.append(e.key + u'=' + StripQuotes(e.value)); });
    return out;
}

bool IniFile::SectionExists(const QString& section) const
{
    std::lock_guard lock(m_mutex);
    return Current().Find(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return Current().Find(section, key) != nullptr;
}

void IniFile::EraseSection(const QString& section)
{
    Apply({Op::Erase, section, QString(), QString()});
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    Apply({Op::Delete, section, key, QString()});
}

} // namespace platform
