/*
 * Reads what the update server publishes about a program and answers queries from it. A status
 * loads its info file during construction: ReadInfoFile fetches the lines, ReadInfoLines hands
 * them to the reader of the open section, and the section readers fetch further lists through a
 * shared file cache. Lists are kept by time stamp, and the queries pass over those not later than
 * the caller's date. Editions are nested statuses reached by sub key. A problem sets m_error,
 * which stops the reading of that status. One shared list keeps the statuses by program name, so a
 * program is read once until the list is cleared.
 */
#include "weblift/ClsUpdateStatus.h"

#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsMarkedText.h"
#include "shared/ClsTXInitFile.h"
#include "shared/StrUtils.h"
#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsWebliftLibrary.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <QDate>
#include <QDateTime>
#include <QDir>

#include <vector>

namespace {

// Goes into m_error, where 0 means no error, when the data cannot be used and no more specific
// refusal is known.
constexpr int kInvalidData = -9;

const QString kFileMarkStart = QStringLiteral("%%filemarkstart%%");
const QString kFileMarkEnd = QStringLiteral("%%filemarkend%%");
const QString kDllMarkStart = QStringLiteral("%%dllmarkstart%%");
const QString kDllMarkEnd = QStringLiteral("%%dllmarkend%%");
const QString kSetupMarkStart = QStringLiteral("%%setupmarkstart%%");
const QString kSetupMarkEnd = QStringLiteral("%%setupmarkend%%");
const QString kDirListStart = QStringLiteral("%%dirliststart%%");
const QString kDirListEnd = QStringLiteral("%%dirlistend%%");
const QString kVarDataStart = QStringLiteral("%%vardatastart%%");
const QString kVarDataEnd = QStringLiteral("%%vardataend%%");

// The pointer lives in the function, so it exists before its first use by other code, and it can
// be emptied and filled again by ResetUpdateStatusList and GetUpdateStatusList.
std::unique_ptr<cUpdateStatusList>& StatusList()
{
    static std::unique_ptr<cUpdateStatusList> list;
    return list;
}

// Accepts only ASCII digits, with no sign or blank, and refuses an empty text. Callers rely on
// this before they convert with toInt, whose failure they do not check.
bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// yymmdd as a date-time value; false for a text that is no date.
bool ListDate(const QString& text, double& value)
{
    if (text.size() != 6 || !AllDigits(text))
        return false;
    // The century is fixed: "240315" becomes 15 March 2024. "240230" passes the digit test but is
    // no calendar date, so isValid has to refuse it.
    const QDate date(2000 + text.left(2).toInt(), text.mid(2, 2).toInt(), text.mid(4, 2).toInt());
    if (!date.isValid())
        return false;
    value = weblift::ToDateTime(QDateTime(date, QTime(0, 0)));
    return true;
}

int32_t FieldInt(const QString& text, int32_t defaultValue)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : defaultValue;
}

// A size the line leaves out is 1, as old lists have it; one that is written must be a whole
// number of bytes that fits 32 bits, or the line is refused.
bool FieldSize(const QString& text, uint32_t& size)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        size = 1;
        return true;
    }
    if (!AllDigits(trimmed))
        return false;
    // Parsing in 64 bits lets the limit be tested without wrapping: 4294967295 passes and
    // 4294967296 is refused. A number too long even for 64 bits clears ok.
    bool ok = false;
    const qulonglong v = trimmed.toULongLong(&ok, 10);
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    size = static_cast<uint32_t>(v);
    return true;
}

// The fields of a list line after its name: up to `count` texts split at ",", the last one
// present running to the end of the line.
QStringList Fields(const QString& text, int count)
{
    // The result has exactly `count` entries, so callers may index it without a size check. With a
    // count of 3, "a,b,c,d" gives "a", "b" and "c,d", while "a" gives "a" and two empty texts.
    QStringList fields;
    QString rest = text;
    bool any = !text.isEmpty();
    for (int i = 0; i < count; ++i) {
        if (!any) {
            fields << QString();
            continue;
        }
        if (i == count - 1) {
            fields << rest;
            rest.clear();
            any = false;
            continue;
        }
        const qsizetype at = rest.indexOf(u',');
        if (at < 0) {
            fields << rest;
            rest.clear();
            any = false;
        } else {
            fields << rest.left(at);
            rest = rest.mid(at + 1);
        }
    }
    return fields;
}

// Tests only the form, 64 hexadecimal digits in either case; callers store the digest in lower
// case.
bool IsDigest(const QString& text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// A list stamped later than tomorrow would count as newer than every update to come: it is
// refused, and the reason kept for the update status window.
bool StampedInTheFuture(double stamp, const QString& line)
{
    // Stamps count in days, so adding 1.0 means 24 hours: a list dated up to one day ahead of the
    // local clock still passes.
    if (stamp <= weblift::Now() + 1.0)
        return false;
    LibraryState().lastErrorText = LoadLibraryText(10053) + line;
    return true;
}

QString WithoutTrailingSlash(QString path)
{
    // Stops at one character, so a path of "/" stays the root instead of becoming empty.
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

} // namespace

// The whole reading, with its downloads and message handling, takes place inside the constructor.
// A failure does not show as a missing object but in m_error, so callers have to look there before
// they use the values.
cUpdateStatus::cUpdateStatus(const QString& programKey, const QString& infoUrl, const cProxyInfo* proxy)
    : m_infoUrl(infoUrl), m_programKey(programKey)
{
    if (proxy)
        m_proxy = *proxy;
    ReadInfoFile();
}

// Used for the editions named in the directory section. The flag has to be set before ReadInfoFile
// runs, because ReadDirSection tests it during that call.
cUpdateStatus::cUpdateStatus(const QString& programKey, const QString& infoUrl, const cProxyInfo* proxy, bool edition)
    : m_infoUrl(infoUrl), m_programKey(programKey), m_edition(edition)
{
    if (proxy)
        m_proxy = *proxy;
    ReadInfoFile();
}

cUpdateStatus::~cUpdateStatus() = default;

QString cUpdateStatus::GetVarData(const QString& name) const
{
    const auto it = m_varData.find(name);
    return it == m_varData.end() ? QString() : it->second;
}

bool cUpdateStatus::IsHttps() const
{
    return m_infoUrl.toLower().startsWith(QStringLiteral("https://"));
}

// The pointer belongs to this status and lasts no longer than it does; an unknown sub key gives
// nullptr.
const cUpdateStatus* cUpdateStatus::SubStatus(const QString& subKey) const
{
    const auto it = m_subStatuses.find(subKey);
    return it == m_subStatuses.end() ? nullptr : it->second.get();
}

// An empty sub key means the program itself. The queries below go through here, and for an unknown
// sub key they add nothing or return an empty entry.
const cUpdateStatus* cUpdateStatus::Delegate(const QString& subKey) const
{
    return subKey.isEmpty() ? this : SubStatus(subKey);
}

// Adds to what `names` already holds and skips sources present in any letter case. The position of
// a name in the result is the index that GetNewerFile expects, so changing the order here changes
// what an index means.
void cUpdateStatus::GetNewerFileNames(const QString& subKey, double date, QStringList& names) const
{
    const cUpdateStatus* status = Delegate(subKey);
    if (!status)
        return;
    for (const auto& [stamp, list] : status->m_fileLists) {
        if (stamp <= date)
            continue;
        for (const cFileInfo& entry : *list)
            if (!names.contains(entry.GetSource(), Qt::CaseInsensitive))
                names << entry.GetSource();
    }
}

void cUpdateStatus::Collect(const tLists& lists, cFileInfoLst& result, double date) const
{
    // A target that several lists name is taken from the newest of them: what the server
    // published last replaces what it published before, whatever the kind of the entries.
    std::map<QString, double> newest;
    // The last assignment wins, so this relies on the lists running from the oldest stamp to the
    // newest. If stamps 10 and 12 both name the same target and the date is 9, the target ends up
    // with 12.
    for (const auto& [stamp, list] : lists)
        if (stamp > date)
            for (const cFileInfo& entry : *list)
                newest[entry.GetTargetPath().toCaseFolded()] = stamp;
    for (const auto& [stamp, list] : lists) {
        if (stamp <= date)
            continue;
        for (const cFileInfo& entry : *list) {
            // Comparing doubles exactly is sound here, since both sides are copies of the same map
            // key. An entry dropped at this point is not a fallback: if the newest one turns out
            // not to be needed, the older one is not offered either.
            if (newest[entry.GetTargetPath().toCaseFolded()] != stamp)
                continue;
            // An entry with neither version flag is taken on the strength of its list's date
            // alone. With both flags set, the file version decides and the data version is not
            // looked at.
            bool needed = true;
            if (entry.GetKind() & cFileInfo::ByFileVersion)
                needed = IsFileVersionOlder(entry.GetTargetPath(), entry.GetVersion());
            else if (entry.GetKind() & cFileInfo::ByDataVersion)
                needed = IsDataVersionOlder(entry.GetTargetPath(), entry.GetVersion());
            if (needed)
                result.Add(entry);
        }
    }
}

void cUpdateStatus::CollectFileUpdates(const QString& subKey, cFileInfoLst& result, double date) const
{
    if (const cUpdateStatus* status = Delegate(subKey))
        status->Collect(status->m_fileLists, result, date);
}

void cUpdateStatus::CollectSetupUpdates(const QString& subKey, cFileInfoLst& result, double date) const
{
    if (const cUpdateStatus* status = Delegate(subKey))
        status->Collect(status->m_setupLists, result, date);
}

// Turns an index from GetNewerFileNames into its entry. The index holds only for the same sub key
// and date, so a caller that walks the files has to keep both unchanged; an index out of range
// gives an empty entry.
cFileInfo cUpdateStatus::GetNewerFile(const QString& subKey, double date, int index) const
{
    const cUpdateStatus* status = Delegate(subKey);
    if (!status)
        return cFileInfo();
    QStringList names;
    // The sub key is already resolved, so an empty one is passed; the original key would be looked
    // up among the editions of the edition.
    status->GetNewerFileNames(QString(), date, names);
    if (index < 0 || index >= names.size())
        return cFileInfo();
    const QString& url = names[index];
    // Searching from the newest list back returns the latest entry for the source. The date needs
    // no second test: the name came from a list later than `date`, so the first match from the end
    // is later as well.
    for (auto it = status->m_fileLists.rbegin(); it != status->m_fileLists.rend(); ++it) {
        const int at = it->second->IndexOfSource(url);
        if (at >= 0)
            return (*it->second)[at];
    }
    return cFileInfo();
}

void cUpdateStatus::ReadInfoFile()
{
    weblift::WaitCursor wait;
    weblift::ProcessMessages();
    // A refused certificate or a plain http:// address is no invalid data: the user is told
    // which, of the info file or of the program-link list that should have named it.
    const auto unread = [this](const cServerInfoFile* file) {
        int refusal = file ? file->GetRefusal() : 0;
        // The link list is consulted only if the info file gave no refusal of its own, which
        // includes the case where no address was found and there is no file to ask.
        if (refusal == 0)
            if (const cServerInfoFile* links = GetServerInfoFileCache().Find(GetServerPathCache().GetLinkListUrl()))
                refusal = links->GetRefusal();
        m_error = refusal != 0 ? refusal : kInvalidData;
    };
    if (m_infoUrl.isEmpty()) {
        unread(nullptr);
        return;
    }
    cServerInfoFile* file = GetServerInfoFileCache().GetFile(m_infoUrl, m_proxy ? &*m_proxy : nullptr);
    if (!file->IsLoaded()) {
        unread(file);
        return;
    }
    ReadInfoLines(file->Lines());
}

void cUpdateStatus::ReadInfoLines(const QStringList& lines)
{
    // The first line identifies the format, and fewer than three lines cannot be an info file. The
    // loop ends as soon as a reader sets m_error, so what was stored before that point remains
    // while later lines go unread.
    if (lines.size() < 3 || lines[0] != QStringLiteral("vexowebliftinfo")) {
        m_error = kInvalidData;
        return;
    }
    bool fileMark = false, dllMark = false, setupMark = false, dirList = false, varData = false;
    for (qsizetype i = 1; i < lines.size() && m_error == 0; ++i) {
        const QString& line = lines[i];
        // The sections are tried in this order; a marker of an earlier one is seen even while a
        // later one is open, so the sections do not nest.
        if (line == kFileMarkStart)
            fileMark = true;
        else if (line == kFileMarkEnd)
            fileMark = false;
        else if (fileMark)
            ReadFileSection(line);
        else if (line == kDllMarkStart)
            dllMark = true;
        else if (line == kDllMarkEnd)
            dllMark = false;
        else if (dllMark)
            ReadDllSection(line);
        else if (line == kSetupMarkStart)
            setupMark = true;
        else if (line == kSetupMarkEnd)
            setupMark = false;
        else if (setupMark)
            ReadSetupSection(line);
        else if (line == kDirListStart)
            dirList = true;
        else if (line == kDirListEnd)
            dirList = false;
        else if (dirList)
            ReadDirSection(line);
        else {
            // A line without "=" leaves key and value empty. Outside the sections ReadInfoValue
            // then matches nothing, so such lines and unknown keys are passed over without an
            // error.
            QString key, value;
            SplitAt(line, u'=', key, value);
            if (line == kVarDataStart)
                varData = true;
            else if (line == kVarDataEnd)
                varData = false;
            else if (varData)
                AddVarData(key, value);
            else
                ReadInfoValue(key, value);
        }
        // Handlers can run after each line, while this status is still under construction and not
        // yet in the list; GetStatus takes account of that when it stores the result.
        weblift::ProcessMessages();
    }
}

void cUpdateStatus::ReadInfoValue(const QString& key, const QString& value)
{
    double number = 0;
    if (key == QStringLiteral("fileversion")) {
        if (!weblift::ParseServerNumber(value, number) || number < 0.99) {
            m_error = kInvalidData;
            return;
        }
        m_fileVersion = number;
    } else if (key == QStringLiteral("progversion")) {
        if (!weblift::ParseServerNumber(value, number)) {
            m_error = kInvalidData;
            return;
        }
        m_progVersion = number;
    } else if (key == QStringLiteral("dbversion")) {
        if (!weblift::ParseServerNumber(value, number)) {
            m_error = kInvalidData;
            return;
        }
        m_dbVersion = number;
    } else if (key == QStringLiteral("allowautoupdate")) {
        // Exactly "1" allows automatic updates; any other text, such as "true" or "1 ", turns them
        // off.
        m_allowAutoUpdate = value == QStringLiteral("1");
    } else if (key == QStringLiteral("progfilename")) {
        // A value with a backslash or colon is a full path or address and is kept as written.
        // Otherwise it is a file beside the info file: for ".../app/info.txt", the value
        // "setup.exe" gives ".../app/setup.exe".
        if (value.contains(u'\\') || value.contains(u':'))
            m_progFileName = value;
        else
            m_progFileName = ReplaceAll(m_infoUrl, QStringLiteral("info.txt"), value);
    } else if (key == QStringLiteral("progfiledigest")) {
        // A malformed digest fails the whole status instead of being ignored, so the program file
        // is not treated as one published without a digest.
        if (!IsDigest(value.trimmed())) {
            m_error = kInvalidData;
            return;
        }
        m_progFileDigest = value.trimmed().toLatin1().toLower();
    } else if (key == QStringLiteral("compression")) {
        m_compression = FieldInt(value, 0);
    }
}

void cUpdateStatus::AddVarData(const QString& name, const QString& value)
{
    QString text = value;
    // Values take one line each in the info file, so the character U+00A2 stands in for a line
    // break and is turned back into one here.
    text.replace(QChar(0x00A2), QStringLiteral("\r\n"));
    m_varData.emplace(name, text);
}

void cUpdateStatus::ReadDirSection(const QString& line)
{
    // Editions do not have editions of their own. Without this return, an edition whose info file
    // names folders would load further statuses from inside its constructor, without end if it
    // named itself.
    if (m_edition)
        return;
    QString folder = line;
    const QString subKey = SplitAtString(folder, QStringLiteral("="));
    cServerPath path(m_programKey);
    path.Resolve();
    const QString url = path.url.isEmpty() ? QString() : path.url + folder + QStringLiteral("/info.txt");
    // The edition reads its own info file right here. It is stored even if that fails, with the
    // error kept in the edition and not passed to this status, so one bad edition does not stop
    // the others.
    auto status = std::make_unique<cUpdateStatus>(m_programKey, url, m_proxy ? &*m_proxy : nullptr, true);
    m_subStatuses.emplace(subKey, std::move(status));
}

void cUpdateStatus::ReadFileSection(const QString& line)
{
    ReadMarkedList(line, m_fileLists);
}

void cUpdateStatus::ReadSetupSection(const QString& line)
{
    ReadMarkedList(line, m_setupLists);
}

// Reads a line such as "240315_120000=folder" and loads the list file in that folder. The time
// becomes a fraction of a day: 12:00:00 is 43200 / 86400 = 0.5, added to the value of 15 March
// 2024.
void cUpdateStatus::ReadMarkedList(const QString& line, tLists& lists)
{
    QString date, rest, time, folder;
    SplitAt(line, u'_', date, rest);
    SplitAt(rest, u'=', time, folder);
    if (date.size() != 6 || time.size() != 6) {
        m_error = kInvalidData;
        return;
    }
    double stamp = 0;
    if (!ListDate(date, stamp) || !AllDigits(time)) {
        m_error = kInvalidData;
        return;
    }
    stamp += (time.left(2).toInt() * 3600 + time.mid(2, 2).toInt() * 60 + time.mid(4, 2).toInt()) / 86400.0;
    if (StampedInTheFuture(stamp, line)) {
        m_error = kInvalidData;
        return;
    }

    const QString listUrl =
        NormalizeUrl(ReplaceAll(m_infoUrl, QStringLiteral("info.txt"), folder + QStringLiteral("/filelist.txt")));
    const QString baseUrl = ReplaceAll(m_infoUrl, QStringLiteral("info.txt"), folder + u'/');
    cServerInfoFile* file = GetServerInfoFileCache().GetFile(listUrl, m_proxy ? &*m_proxy : nullptr);
    // A usable list has its heading and at least one more line; a list with the heading alone
    // counts as invalid data.
    if (!file->IsLoaded() || file->GetLineCount() < 2 || file->GetLine(0) != QStringLiteral("filelist")) {
        m_error = kInvalidData;
        return;
    }
    auto list = std::make_unique<cFileInfoLst>(baseUrl);
    // Read once for the list, so its targets are all resolved against the same folders and the
    // settings are not opened again per line.
    const PathValues values = ReadPathValues();
    for (int i = 1; i < file->GetLineCount(); ++i) {
        QString name, fieldText;
        SplitAt(file->GetLine(i), u'=', name, fieldText);
        if (name.isEmpty())
            continue;
        // Up to the digest; anything after a seventh "," is ignored.
        const QStringList f = Fields(fieldText, 8);
        QString target;
        double dateTime = 0;
        uint32_t size = 1;
        // One bad entry refuses the whole list: it is stored only after the loop, so no query sees
        // half of it. An empty digest is allowed, a malformed one is not.
        if (!ResolveTarget(f[1], values, target) || !weblift::ParseDateTimeText(f[4], dateTime)
            || (!f[6].isEmpty() && !IsDigest(f[6])) || !FieldSize(f[2], size)) {
            m_error = kInvalidData;
            return;
        }
        cFileInfo entry(baseUrl + name, target, FieldInt(f[0], 0), size, FieldInt(f[3], 0), dateTime, ParseVersionText(f[5]));
        // FieldSize gives 1 both for a missing size and for a written "1"; this mark keeps the two
        // apart.
        if (f[2].trimmed().isEmpty())
            entry.SetSizeUnknown();
        entry.SetDigest(f[6].toLatin1().toLower());
        list->Add(entry);
    }
    lists.emplace(stamp, std::move(list));
}

// Works like ReadMarkedList, but the date is followed by a five-digit sequence number instead of a
// time.
void cUpdateStatus::ReadDllSection(const QString& line)
{
    QString date, rest, sequence, folder;
    SplitAt(line, u'_', date, rest);
    SplitAt(rest, u'=', sequence, folder);
    folder = NormalizeUrl(folder);
    if (date.size() != 6 || sequence.size() != 5) {
        m_error = kInvalidData;
        return;
    }
    double stamp = 0;
    if (!ListDate(date, stamp) || !AllDigits(sequence)) {
        m_error = kInvalidData;
        return;
    }
    // The number only orders the lists of one date: "00012" adds 0.0012 of a day, so it sorts
    // after "00011".
    stamp += sequence.toInt() * 0.0001;
    if (StampedInTheFuture(stamp, line)) {
        m_error = kInvalidData;
        return;
    }

    const QString listUrl = ReplaceAll(m_infoUrl, QStringLiteral("info.txt"), folder + QStringLiteral("/dlllist.txt"));
    const QString baseUrl = ReplaceAll(m_infoUrl, QStringLiteral("info.txt"), folder + QStringLiteral("//"));
    cServerInfoFile* file = GetServerInfoFileCache().GetFile(listUrl, m_proxy ? &*m_proxy : nullptr);
    if (!file->IsLoaded() || file->GetLineCount() < 2 || file->GetLine(0) != QStringLiteral("dlllist")) {
        m_error = kInvalidData;
        return;
    }
    auto list = std::make_unique<cFileInfoLst>(baseUrl);
    for (int i = 1; i < file->GetLineCount(); ++i) {
        QString name, fieldText;
        SplitAt(file->GetLine(i), u'=', name, fieldText);
        const QStringList f = Fields(fieldText, 6);
        double dateTime = 0;
        uint32_t size = 1;
        if (!weblift::ParseDateTimeText(f[4], dateTime) || !FieldSize(f[2], size)) {
            m_error = kInvalidData;
            return;
        }
        // Library lists are never installed from: their targets stay as written.
        list->Append(
            cFileInfo(baseUrl + name, f[1], FieldInt(f[0], 0), size, FieldInt(f[3], 0), dateTime, ParseVersionText(f[5])));
    }
    m_dllLists.emplace(stamp, std::move(list));
}

// Splits at the first separator, so "a=b=c" gives "a" and "b=c". Without one both results are
// emptied, and the text is not returned as `before`. `before` must not be the same string as
// `text`, because it is overwritten before the rest is taken.
void cUpdateStatus::SplitAt(const QString& text, QChar separator, QString& before, QString& after)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        before.clear();
        after.clear();
        return;
    }
    before = text.left(at);
    after = text.mid(at + 1);
}

QString cUpdateStatus::ReplaceAll(const QString& text, const QString& old, const QString& replacement)
{
    QString result = text;
    return StrReplace(result, old, replacement, true);
}

QString cUpdateStatus::NormalizeUrl(const QString& text)
{
    QString source = text;
    if (source.startsWith(QStringLiteral("http://")))
        source.replace(u'\\', u'/');
    // Each "/../" takes the folder before it (the last "/" after the first character) with it, or
    // only the "/.." without a folder, and the search starts again from the front. The first such
    // "/../" is always the first to end in the text built so far, so one pass that keeps where
    // its "/" stand does the same work without copying the address per step.
    QString result;
    // Holds the position of every "/" in the result, in ascending order, so the folder before a
    // "/../" is found without a search. Each append or cut of a "/" has to be matched here.
    result.reserve(source.size());
    std::vector<qsizetype> slashes;
    const auto endsWithUp = [&result] { return result.endsWith(QStringLiteral("/../")); };
    for (const QChar c : source) {
        if (c == u'/')
            slashes.push_back(result.size());
        result.append(c);
        while (endsWithUp()) {
            // Position of the "/" that opens the "/../" just completed. For "a/b/../c" this is 3;
            // the slash left before it is at 1, so the text is cut to "a", gets its "/" back and
            // ends as "a/c".
            const qsizetype p = result.size() - 4;
            // The slashes of the "/../" itself, then the folder's one before it, if any.
            slashes.pop_back();
            slashes.pop_back();
            // A slash at position 0 does not count as the start of a folder. In that case the cut
            // is at p, and only the "/.." goes: "/a/../b" becomes "/a/b".
            const qsizetype cut = !slashes.empty() && slashes.back() >= 1 ? slashes.back() : p;
            if (cut != p)
                slashes.pop_back();
            result.truncate(cut);
            slashes.push_back(result.size());
            result.append(u'/');
        }
    }
    return result;
}

QString cUpdateStatus::GetWinPath()
{
    return QString();
}

QString cUpdateStatus::GetSysPath()
{
    return QString();
}

QString cUpdateStatus::GetSys32Path()
{
    return QString();
}

QString cUpdateStatus::GetAppDataPath()
{
    // The fallback is a Windows path; ReadPathValues and ResolveTarget pass such values through
    // ToNativePath before they are used as file paths.
    const auto folder = platform::KnownFolderPath(platform::KnownFolder::ProgramData);
    return folder ? *folder : QStringLiteral("C:\\Documents and Settings\\All Users\\Application Data\\");
}

QString cUpdateStatus::GetLocalAppDataPath()
{
    const auto folder = platform::KnownFolderPath(platform::KnownFolder::LocalAppData);
    return folder ? *folder
                  : QStringLiteral("C:\\Documents and Settings\\%1\\Local Settings\\Application Data\\")
                        .arg(qEnvironmentVariable("USER"));
}

// Builds two maps with the same placeholders: `windows` holds the text put into a target, `roots`
// the cleaned native folder that the finished target must lie under.
cUpdateStatus::PathValues cUpdateStatus::ReadPathValues()
{
    PathValues v;
    v.windows[QStringLiteral("${mypath}")] = WithoutTrailingSlash(platform::ProgramFolder());
    struct Setting {
        const char* placeholder;
        const char* key;
        const char* defaultValue;
    };
    static const Setting settings[] = {
        {"${exepath}", "ExePfad", "C:\\KALWIN\\THERMOX"},
        {"${txpath}", "TXPfad", "C:\\KALWIN\\TXDAT"},
        {"${offpath}", "OffPfad", "C:\\KALWIN\\TXDAT"},
        {"${adrpath}", "AdrPfad", "C:\\KALWIN\\THERMOX"},
    };
    std::unique_ptr<cMainTXInitFile> main;
    // The main settings may be missing or unreadable. The exception ends here and the defaults
    // from the table apply, so path values are available in either case.
    try {
        main = std::make_unique<cMainTXInitFile>();
        main->GetIniFile();
    } catch (...) {
        main.reset();
    }
    for (const Setting& s : settings) {
        QString value = QString::fromLatin1(s.defaultValue);
        if (main) {
            // Caught for each key, so one that cannot be read keeps its own default and the others
            // are still taken from the settings.
            try {
                value = main->ReadString(QStringLiteral("LOGIN"), QString::fromLatin1(s.key), value);
            } catch (...) {
            }
        }
        v.windows[QString::fromLatin1(s.placeholder)] = value;
    }
    v.windows[QStringLiteral("${appdatapath}")] = GetAppDataPath();
    v.windows[QStringLiteral("${localappdatapath}")] = GetLocalAppDataPath();
    // Has to follow the last entry made in v.windows, since a placeholder without a root is
    // refused by ResolveTarget.
    for (const auto& [placeholder, value] : v.windows) {
        QString root = QDir::cleanPath(platform::ToNativePath(value));
        // For the two application data folders the permitted root is one folder deeper than the
        // substituted value. A list therefore has to write that subfolder itself, or its target is
        // refused.
        if (placeholder == QStringLiteral("${appdatapath}") || placeholder == QStringLiteral("${localappdatapath}"))
            root += QStringLiteral("/VEXO");
        v.roots[placeholder] = root;
    }
    return v;
}

// An empty text succeeds with an empty target. Any other must begin with a known placeholder, so a
// list cannot name an absolute path directly. `target` is cleared first and set only at the end,
// so a refusal leaves it empty.
bool cUpdateStatus::ResolveTarget(const QString& written, const PathValues& values, QString& target)
{
    const QString text = written.trimmed();
    target.clear();
    if (text.isEmpty())
        return true;
    if (!text.startsWith(QStringLiteral("${")))
        return false;
    const qsizetype close = text.indexOf(u'}');
    if (close < 0)
        return false;
    const QString variable = text.left(close + 1);
    const auto root = values.roots.find(variable);
    if (root == values.roots.end() || root->second.isEmpty() || !root->second.startsWith(u'/'))
        return false;
    cMarkedText marked(text, 0);
    for (const auto& [placeholder, value] : values.windows)
        marked.SetValue(placeholder, value);
    const QString resolved = marked.GetText();
    // Catches further placeholders that are unknown or incomplete, which would otherwise become
    // literal folder names.
    if (resolved.contains(QStringLiteral("${")))
        return false;
    const QString native = platform::ToNativePath(resolved);
    // This must come before cleanPath, which folds ".." away and would hide it. Any ".." part is
    // refused, even one that would stay within the root.
    for (const QString& part : native.split(u'/'))
        if (part == QStringLiteral(".."))
            return false;
    const QString clean = QDir::cleanPath(native);
    // A folder of the installation that is a link must not lead a file out of it.
    if (!clean.startsWith(root->second + u'/') || !LiesWithin(clean, root->second))
        return false;
    target = clean;
    return true;
}

cUpdateStatusList::cUpdateStatusList() = default;

// The status belongs to the list, and the pointer is good until Clear or ResetUpdateStatusList. A
// status that failed is kept like any other, so a later call returns the same error without asking
// the server again.
cUpdateStatus* cUpdateStatusList::GetStatus(const QString& programKey)
{
    const QString name = cCodedProgramKey(programKey).GetProgramName();
    const auto it = m_statuses.find(name);
    if (it != m_statuses.end())
        return it->second.get();
    // However many files the server names, a slow one holds the caller for one budget.
    const cServerFileBudget budget;
    cServerPath path(name);
    path.Resolve();
    const QString url = path.url.isEmpty() ? QString() : path.url + QStringLiteral("info.txt");
    auto status = std::make_unique<cUpdateStatus>(name, url, &m_proxy);
    // Reading processes window messages, and a handler may have asked for the same program
    // meanwhile: the status stored first is the one every caller gets.
    const auto stored = m_statuses.emplace(name, std::move(status)).first;
    weblift::ProcessMessages();
    const auto now = m_statuses.find(name);
    return now != m_statuses.end() ? now->second.get() : stored->second.get();
}

// Affects only statuses created afterwards, as each one copies the proxy when it is constructed.
// To use a new proxy for a program already read, the list has to be cleared too.
void cUpdateStatusList::SetProxy(const QString& host, int port, const QString& user, const QString& password)
{
    m_proxy = cProxyInfo(host, port, user, password);
}

// Destroys the statuses and their editions, so pointers obtained from GetStatus must not be used
// afterwards. The proxy stays set, and the server file cache is not touched here.
void cUpdateStatusList::Clear()
{
    m_statuses.clear();
}

// Creates the list on first use and again after a reset. There is no lock, so callers on several
// threads have to take turns themselves.
cUpdateStatusList& GetUpdateStatusList()
{
    if (!StatusList())
        StatusList() = std::make_unique<cUpdateStatusList>();
    return *StatusList();
}

// Unlike Clear, this also discards the proxy; it has to be set again on the list that the next
// GetUpdateStatusList call creates.
void ResetUpdateStatusList()
{
    StatusList().reset();
}
