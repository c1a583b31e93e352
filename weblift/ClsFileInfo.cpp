/*
 * Describes files of an update and carries them to their targets. An entry is a text line of
 * fields that is parsed, compared with other entries by date or version, checked against its size
 * and SHA-256 digest, and copied through a temporary file that is renamed into place. A list keeps
 * entries by target and reads or writes them as a parameter file, one line each. The free
 * functions supply what these steps share: versions read from files and texts, digests, file
 * sizes, and the test whether a path, its folder links followed, stays under a root.
 */
#include "weblift/ClsFileInfo.h"

#include "platform/Ansi.h"
#include "platform/IniFile.h"
#include "platform/Version.h"
#include "shared/StrUtils.h"
#include "weblift/WebliftBase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include <sys/stat.h>

namespace {

// Parts the fields of an entry's line; FitsLine refuses a path that contains it, since the line
// would then split in the wrong place.
const QChar kSeparator(0x00AC);

// Empty text, text that is no decimal number and a value outside 32 bits all give the default.
int32_t ToInt(const QString& text, int32_t defaultValue)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : defaultValue;
}

// A minus sign makes the conversion fail, so "-1" gives the default and not a huge size.
uint32_t ToSize(const QString& text, uint32_t defaultValue)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    return ok ? v : defaultValue;
}

// Lines of a text file as the class library's string lists load them: CR LF, CR or LF end a
// line, and a line end at the very end adds no empty line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString current;
    // Tells an unfinished last line from a line end at the very end: "a\r\n\r\nb" gives "a", ""
    // and "b", while "a\r\n" gives just "a".
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            open = false;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines << current;
    return lines;
}

// A text fits when it holds no field or line separator and survives the way to the ANSI code page
// and back unchanged. A character the code page lacks would come back different, and the entry
// would name another file after loading.
bool FitsLine(const QString& text)
{
    if (text.contains(kSeparator) || text.contains(u'\r') || text.contains(u'\n'))
        return false;
    return platform::FromAnsi(platform::ToAnsi(text)) == text;
}

// Windows attributes on a Linux file: read-only (0x01) takes the write rights away; every other
// attribute has no counterpart and leaves the rights as the copy made them.
void ApplyAttributes(const QString& path, int32_t attributes)
{
    QFile::Permissions p = QFile::permissions(path);
    if (attributes & 0x01)
        p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    QFile::setPermissions(path, p);
}

} // namespace

cFileInfo::cFileInfo(const QString& source, const QString& target, int32_t kind, uint32_t size, int32_t attributes,
                     double dateTime, const tFileVersion& version)
    : m_kind(kind), m_attributes(attributes), m_version(version), m_size(size), m_source(source), m_target(target),
      m_dateTime(dateTime)
{
}

cFileInfo::cFileInfo(const QString& line) : cFileInfo(line, weblift::Now()) {}

// Takes the fields off the front of the line in the order AsText writes them, so the two must
// change together. `now` stands in for a date that cannot be parsed; a number that cannot be read
// becomes 0, the size 1.
cFileInfo::cFileInfo(const QString& line, double now)
{
    QString rest = line;
    m_kind = ToInt(SplitAtChar(rest, kSeparator), 0);
    m_source = SplitAtChar(rest, kSeparator);
    m_target = SplitAtChar(rest, kSeparator);
    m_size = ToSize(SplitAtChar(rest, kSeparator), 1);
    m_attributes = ToInt(SplitAtChar(rest, kSeparator), 0);
    const QString date = SplitAtChar(rest, kSeparator);
    if (!weblift::ParseDateTimeText(date, m_dateTime))
        m_dateTime = now;
    m_version = ParseVersionText(SplitAtChar(rest, kSeparator));
    // Lower case matches what FileDigest returns. fromHex skips characters that are not hex
    // digits, so converting back and comparing finds them; a digest that fails here stays empty
    // and counts as not given.
    const QByteArray digest = SplitAtChar(rest, kSeparator).toLatin1().toLower();
    if (digest.size() == 64 && QByteArray::fromHex(digest).toHex() == digest)
        m_digest = digest;
}

QString cFileInfo::AsText() const
{
    QString line = QString::number(m_kind) + kSeparator + m_source + kSeparator + m_target + kSeparator + QString::number(m_size)
                 + kSeparator + QString::number(m_attributes) + kSeparator + weblift::FormatDateTimeText(m_dateTime) + kSeparator
                 + VersionText(m_version);
    // The digest is an optional last field: an entry without one is written with seven fields.
    if (!m_digest.isEmpty())
        line += kSeparator + QString::fromLatin1(m_digest);
    return line;
}

bool cFileInfo::IsWritable() const
{
    return FitsLine(m_source) && FitsLine(m_target);
}

// Tells whether a file could be run, in which case CheckSource refuses it without a digest. Setup
// files and those compared by file version need one whatever their name. Otherwise the target's
// name decides: "libx.so.1" and "tool" need one, while "notes.txt" does so only if an executable
// file already stands at the target.
bool cFileInfo::NeedsDigest() const
{
    if (m_kind & (Setup | ByFileVersion))
        return true;
    const QFileInfo target(m_target);
    const QString name = target.fileName().toLower();
    // Programs of this system have no suffix; libraries, programs and scripts of the other systems
    // are known by theirs.
    static const QStringList runnable{QStringLiteral(".so"),  QStringLiteral(".exe"),    QStringLiteral(".dll"),
                                      QStringLiteral(".sh"),  QStringLiteral(".bat"),    QStringLiteral(".cmd"),
                                      QStringLiteral(".com"), QStringLiteral(".msi"),    QStringLiteral(".py"),
                                      QStringLiteral(".pl"),  QStringLiteral(".desktop")};
    for (const QString& suffix : runnable)
        if (name.endsWith(suffix))
            return true;
    if (name.contains(QStringLiteral(".so.")) || (!name.isEmpty() && !name.contains(u'.')))
        return true;
    return target.isFile() && target.isExecutable();
}

// The cheap tests come first, so a file of the wrong size is never hashed. A digest that is given
// is checked even where none is required, and a source that cannot be read for hashing ends as
// WrongDigest, because FileDigest then returns an empty value.
cFileInfo::eCheck cFileInfo::CheckSource() const
{
    const QFileInfo info(m_source);
    if (!info.isFile())
        return eCheck::Missing;
    if (m_sizeKnown && static_cast<quint64>(info.size()) != m_size)
        return eCheck::WrongSize;
    if (m_digest.isEmpty())
        return NeedsDigest() ? eCheck::NoDigest : eCheck::Passed;
    return FileDigest(m_source) == m_digest ? eCheck::Passed : eCheck::WrongDigest;
}

bool cFileInfo::SourcePassesCheck() const
{
    return CheckSource() == eCheck::Passed;
}

// Builds the complete file beside the target, with its time and rights, and puts it in place with
// one rename. Until that rename an existing target keeps its old content, and each earlier return
// lets the temporary file delete itself.
bool cFileInfo::CopyToTarget(bool deleteSource) const
{
    if (!SourcePassesCheck())
        return false;
    // A link in the target's place is replaced, never written through: what it points to may lie
    // outside the installation.
    const QString target = m_target;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile source(m_source);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems.
    QTemporaryFile out(target + QStringLiteral(".XXXXXX.prtmp~"));
    if (!out.open())
        return false;
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        // An empty block is an error only when the source reports one; a short write, as on a full
        // disk, ends the copy.
        if ((block.isEmpty() && source.error() != QFile::NoError) || out.write(block) != block.size())
            return false;
    }
    source.close();
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file whose content was never written.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return false;
    // Set after the last write, which would move the modification time again.
    out.setFileTime(weblift::FromDateTime(m_dateTime), QFileDevice::FileModificationTime);
    const QFileInfo old(target);
    const QFile::Permissions runnable = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions plain = QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser | QFile::ReadGroup
                                   | QFile::ReadOther;
    // A regular file being replaced hands on its rights, with writing restored for the owner. A
    // new file, or one that takes a link's place, gets 0644, or 0755 when NeedsDigest counts it as
    // runnable. isFile follows links, hence the separate link test.
    out.setPermissions(old.isFile() && !old.isSymLink() ? old.permissions() | QFile::WriteOwner | QFile::WriteUser
                                                        : plain | (NeedsDigest() ? runnable : QFile::Permissions()));
    // Must follow setPermissions, which grants the owner's write right that the read-only
    // attribute takes away.
    ApplyAttributes(out.fileName(), m_attributes);
    // std::rename replaces an existing target, where QFile::rename would refuse.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    // The file now belongs to the target's name and must outlive this object.
    out.setAutoRemove(false);
    // A source that cannot be deleted does not make the copy a failure.
    if (deleteSource)
        QFile::remove(m_source);
    return true;
}

// This entry's own kind picks the comparison, and the date wins when both date and version flags
// are set. Equal values, or a kind with none of these flags, count as not newer.
bool cFileInfo::IsNewerThan(const cFileInfo& other) const
{
    if (m_kind & ByDate)
        return m_dateTime > other.m_dateTime;
    if (m_kind & (ByFileVersion | ByDataVersion))
        return IsVersionLess(other.m_version, m_version);
    return false;
}

void cFileInfoLst::Add(const cFileInfo& entry)
{
    for (cFileInfo& found : m_entries) {
        // An entry without a source stands for no file, so it does not block a new entry for the
        // same target.
        if (found.GetSource().isEmpty())
            continue;
        if (found.GetTargetPath().compare(entry.GetTargetPath(), Qt::CaseInsensitive) != 0)
            continue;
        if (entry.IsNewerThan(found))
            found = entry;
        return;
    }
    m_entries.push_back(entry);
}

// Compares sources exactly, case included, unlike the target comparison in Add.
int cFileInfoLst::IndexOfSource(const QString& source) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].GetSource() == source)
            return static_cast<int>(i);
    return -1;
}

uint64_t cFileInfoLst::TotalSize() const
{
    // Summed in 64 bits, since a few large files exceed 32 bits together.
    uint64_t total = 0;
    for (const cFileInfo& e : m_entries)
        total += e.GetSize();
    return total;
}

bool cFileInfoLst::HasEntries() const
{
    for (const cFileInfo& e : m_entries)
        if (!e.GetSource().isEmpty())
            return true;
    return false;
}

bool cFileInfoLst::SaveToParamFile(const QString& path, bool append) const
{
    // All entries are tested before the file is touched, so one that does not fit a line leaves an
    // existing file as it was.
    for (const cFileInfo& e : m_entries)
        if (!e.GetSource().isEmpty() && !e.IsWritable())
            return false;
    if (!append && QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    QByteArray content;
    if (append && QFileInfo::exists(path)) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return false;
        // Old lines are written anew with CR LF, so a last line without an end does not run into
        // the first new entry.
        for (const QString& line : SplitLines(platform::FromAnsi(old.readAll())))
            content += platform::ToAnsi(line) + "\r\n";
    }
    for (const cFileInfo& e : m_entries)
        if (!e.GetSource().isEmpty())
            content += platform::ToAnsi(e.AsText()) + "\r\n";
    // An empty list writes nothing: the result is then true only if a file is still there, as when
    // appending. A failed write throws instead of returning false.
    if (!content.isEmpty()) {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
            throw EInOutError(5, QStringLiteral("Cannot create file \"%1\"").arg(path));
    }
    return QFileInfo::exists(path);
}

bool cFileInfoLst::LoadFromParamFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, such as a missing one, counts as an empty list and not as
    // damage.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    // A line for each file of an update: a file far larger is damaged, and its entries took
    // 3 GB and minutes at 40 MB. None of it is taken.
    if (file.size() > kMaxParamFileBytes)
        return false;
    // One time for the whole file, so entries without a readable date compare as equally old. A
    // blank line becomes an entry with an empty source, which Add, HasEntries and SaveToParamFile
    // pass over.
    const double now = weblift::Now();
    for (const QString& line : SplitLines(platform::FromAnsi(file.readAll())))
        m_entries.emplace_back(line, now);
    return true;
}

cDataFileHeader::cDataFileHeader(const QString& path)
{
    try {
        Read(path);
    } catch (...) {
        // With -1 in each part the file compares as older than any version without negative parts,
        // so IsDataVersionOlder reports it as outdated.
        m_major = m_minor = m_build = -1;
    }
}

// Cuts the file into lines and hands each to `take`, which returns false when reading can stop.
// The members are set only when the version is complete, so a file that ends early leaves them at
// their initial values.
void cDataFileHeader::Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The header is the file's first lines, and a data file may be large: its lines are read one
    // by one and only those the header needs are kept (the whole file split into lines took 1.2 GB
    // at 40 MB).
    qsizetype index = 0;
    qsizetype marker = -1;
    qsizetype buildLine = -1;
    int32_t major = 0;
    int32_t minor = 0;
    bool oldFormat = false;
    // False once the header is read, or known to be none.
    // A line is turned into text only where the header reads it: the search for the marker
    // compares bytes, so that the lines of a large file cost no allocation each.
    const auto take = [&](const QByteArray& bytes) {
        // Lines count from 0, and this must advance for each line, since the marker, count and
        // build lines are found by number.
        const qsizetype i = index++;
        if (i == 0) {
            const QString line = platform::FromAnsi(bytes);
            // "QVDBHDR02.15" gives major 2 and minor 15; the character between the numbers is not
            // checked. "QVDBHDR02.05" is of the old format, because its minor is below 11.
            if (line.size() != 12 || !line.startsWith(QStringLiteral("QVDBHDR")))
                return false;
            major = ToInt(line.mid(7, 2), 0);
            minor = ToInt(line.mid(10, 2), 0);
            oldFormat = major < 1 || minor < 11;
            return true;
        }
        if (oldFormat) {
            // A second line makes it a header of the old kind.
            m_major = major;
            m_minor = minor;
            m_build = 0;
            return false;
        }
        if (marker < 0) {
            if (i >= 16 && bytes == "@@@")
                marker = i;
            return true;
        }
        if (i == marker + 5) {
            const int32_t count = ToInt(platform::FromAnsi(bytes), -1);
            if (count < 0)
                return false;
            buildLine = marker + 5 + static_cast<qsizetype>(count) + 1;
            return true;
        }
        if (i == buildLine) {
            m_major = major;
            m_minor = minor;
            m_build = ToInt(platform::FromAnsi(bytes), 0);
            return false;
        }
        return true;
    };
    QByteArray current;
    bool open = false;
    // Lives outside the read loop because a CR LF pair may be split between two chunks.
    bool afterReturn = false;
    char chunk[64 * 1024];
    for (qint64 got = file.read(chunk, sizeof chunk); got > 0; got = file.read(chunk, sizeof chunk)) {
        for (qint64 k = 0; k < got; ++k) {
            const char c = chunk[k];
            // A line feed right after a carriage return ends no second line.
            if (afterReturn && c == '\n') {
                afterReturn = false;
                continue;
            }
            afterReturn = c == '\r';
            if (c == '\r' || c == '\n') {
                if (!take(current))
                    return;
                current.resize(0); // keeps its capacity for the next line
                open = false;
            } else {
                current += c;
                open = true;
            }
        }
    }
    // The last line may lack a line end and still be the one that completes the header.
    if (open)
        take(current);
}

cCodedProgramKey::cCodedProgramKey(const QString& key) : m_key(key)
{
    // Splits at the first colon: "abc:2024" gives the name "abc" and the year "2024". Without a
    // colon the whole key is the name and the year stays empty.
    const qsizetype at = key.indexOf(u':');
    m_name = at < 0 ? key : key.left(at);
    m_year = at < 0 ? QString() : key.mid(at + 1);
}

bool ReadFileVersion(const QString& path, tFileVersion& version)
{
    // Zeroed first, so a caller that ignores the result still has a defined version.
    version = {0, 0, 0, 0};
    const auto v = platform::ReadFileVersion(path);
    if (!v)
        return false;
    for (int i = 0; i < 4; ++i)
        version[i] = (*v)[i];
    return true;
}

bool IsVersionLess(const tFileVersion& a, const tFileVersion& b)
{
    for (int i = 0; i < 4; ++i)
        if (a[i] != b[i])
            return a[i] < b[i];
    return false;
}

bool IsFileVersionOlder(const QString& path, const tFileVersion& version)
{
    tFileVersion installed;
    ReadFileVersion(path, installed);
    return IsVersionLess(installed, version);
}

// The catalog gives two version parts from its ini file, other data files three from their header;
// the rest are 0. A catalog at 3.2 is therefore older than 3.2.1.0. A missing catalog counts as
// 0.0.0.0.
bool IsDataVersionOlder(const QString& path, const tFileVersion& version)
{
    tFileVersion local{0, 0, 0, 0};
    if (QFileInfo(path).fileName().toLower() == QStringLiteral("catalog.ini")) {
        if (QFileInfo(path).isFile()) {
            platform::IniFile ini(path);
            local[0] = ini.ReadInteger(QStringLiteral("Version"), QStringLiteral("MainVers"), 0);
            local[1] = ini.ReadInteger(QStringLiteral("Version"), QStringLiteral("SubVers"), 0);
        }
    } else {
        const cDataFileHeader header(path);
        local = {header.GetMajor(), header.GetMinor(), header.GetBuild(), 0};
    }
    return IsVersionLess(local, version);
}

uint32_t FileSizeOf(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0) {
        // Code 2 means that nothing exists at the path, code 5 any other failure, including a path
        // that is not a regular file.
        if (errno == ENOENT || errno == ENOTDIR)
            throw EInOutError(2, QStringLiteral("File not found: %1").arg(path));
        throw EInOutError(5, QStringLiteral("Access denied: %1").arg(path));
    }
    if (!S_ISREG(st.st_mode))
        throw EInOutError(5, QStringLiteral("Not a file: %1").arg(path));
    return static_cast<uint32_t>(st.st_size);
}

tFileVersion ParseVersionText(const QString& text)
{
    tFileVersion v{0, 0, 0, 0};
    QString rest = text;
    for (int i = 0; i < 4; ++i)
        v[i] = ToInt(SplitAtChar(rest, u'.'), 0);
    return v;
}

QString VersionText(const tFileVersion& v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

// Returns 64 lower-case hex digits, or an empty array when the file cannot be read, which never
// equals a digest that was given.
QByteArray FileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// Finds where a path really leads when it need not exist yet: it climbs to the nearest existing
// folder, resolves that folder's links and appends the rest. If /opt/a links to /data and has no
// folder b, /opt/a/b/f.txt becomes /data/b/f.txt. The last name is not resolved, which fits
// CopyToTarget, where a link in that place is replaced.
QString ReachedPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString folder = QFileInfo(clean).path();
    QString rest = QFileInfo(clean).fileName();
    for (;;) {
        const QFileInfo info(folder);
        if (info.exists()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty())
                return QString();
            return QDir::cleanPath(real + u'/' + rest);
        }
        const QString up = info.path();
        // At the top a folder is its own parent; without this test the loop would not end.
        if (up == folder)
            return clean;
        rest = info.fileName() + u'/' + rest;
        folder = up;
    }
}

bool LiesWithin(const QString& path, const QString& root)
{
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    // The root itself may be a link (an installation moved to another disk): it is followed.
    const QString rootReached = QFileInfo(cleanRoot).exists() ? QFileInfo(cleanRoot).canonicalFilePath() : ReachedPath(cleanRoot);
    const QString reached = ReachedPath(path);
    // A path that cannot be resolved counts as outside.
    if (rootReached.isEmpty() || reached.isEmpty())
        return false;
    // The added slash keeps /opt/app2 from passing as part of /opt/app, and also means that the
    // root does not lie within itself. For "/" none is added, as no path starts with "//" after
    // cleaning.
    return reached.startsWith(rootReached == QStringLiteral("/") ? rootReached : rootReached + u'/');
}
