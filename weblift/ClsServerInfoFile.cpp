/*
 * Fetches small server text files from the web or a local path, splits them into lines and keeps
 * them, and maps program keys to server folders through one such file, the link list. A key lookup
 * runs from cServerPath::Resolve through GetInfoUrl to GetFile, which fetches the list at its
 * first request and afterwards answers from memory. Both caches are built at first use and dropped
 * together by ResetServerCaches, after which pointers and references taken from them no longer
 * hold. Web fetches draw on one shared deadline, so a budget opened around several requests bounds
 * their sum.
 */
#include "weblift/ClsServerInfoFile.h"

#include "weblift/ClsWebliftLibrary.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/StrUtils.h"
#include "weblift/WebliftBase.h"
#include "weblift/WebliftLanguage.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

std::unique_ptr<cServerInfoFileCache>& FileCache()
{
    static std::unique_ptr<cServerInfoFileCache> cache;
    return cache;
}

std::unique_ptr<cServerPathCache>& PathCache()
{
    static std::unique_ptr<cServerPathCache> cache;
    return cache;
}

// The running budget's end; invalid while none runs.
QDeadlineTimer& BudgetEnd()
{
    // Forever doubles as the sign that no budget runs; the constructor, the destructor and
    // RemainingMs rely on it.
    static QDeadlineTimer end(QDeadlineTimer::Forever);
    return end;
}

bool StartsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The downloader that fetches a server file into memory; it knows the proxy of the caches, and
// neither identification nor compression.
class cTextFetch : public cFileDownload {
public:
    explicit cTextFetch(const cProxyInfo* proxy)
        : cFileDownload(QString(), QString(), proxy && proxy->enabled ? proxy->host : QString(),
                        proxy && proxy->enabled && !proxy->host.isEmpty() ? proxy->port : 0, QString(),
                        proxy && proxy->enabled ? proxy->user : QString(), proxy && proxy->enabled ? proxy->password : QString(),
                        0)
    {
        // The time left is read when the object is built, so it is built right before its one Get;
        // kept for a later file, it would carry an outdated limit.
        SetLimits(cServerFileBudget::RemainingMs(), TransferLimits().serverFileBytes);
    }
    int Get(const QString& url, QIODevice& out) override
    {
        if (cServerFileBudget::RemainingMs() <= 0)
            throw EServerFileError(QStringLiteral("The server did not answer in time"));
        return CurlGet(url, out, m_secure);
    }
    bool m_secure = false;
};

} // namespace

cServerFileBudget::cServerFileBudget()
{
    // The outermost object alone starts the clock. One built while it runs leaves m_opened false,
    // so its destructor does not end the outer budget.
    if (BudgetEnd().isForever()) {
        BudgetEnd() = QDeadlineTimer(qint64(TransferLimits().serverFileSeconds) * 1000);
        m_opened = true;
    }
}

cServerFileBudget::~cServerFileBudget()
{
    if (m_opened)
        BudgetEnd() = QDeadlineTimer(QDeadlineTimer::Forever);
}

qint64 cServerFileBudget::RemainingMs()
{
    const qint64 single = qint64(TransferLimits().serverFileSeconds) * 1000;
    if (BudgetEnd().isForever())
        return single;
    // With a bound of 30 seconds and 12 of them used, 18000 is left; a passed deadline gives 0.
    return std::max<qint64>(0, std::min(single, BudgetEnd().remainingTime()));
}

cServerInfoFile::cServerInfoFile(const QString& url, const cProxyInfo* proxy) : m_url(CacheKey(url))
{
    Fetch(proxy);
}

cServerInfoFile::cServerInfoFile(const QString& url, const QByteArray& content)
    : m_url(CacheKey(url)), m_loaded(true), m_lines(SplitContent(content))
{
}

// Applying it to its own result changes nothing, which matters because GetFile and Insert hand a
// computed key to a constructor that computes it again.
QString cServerInfoFile::CacheKey(const QString& url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme <= 0)
        return url;
    qsizetype hostEnd = url.size();
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u'?'), QChar(u'#')}) {
        // For "https" the separator is found at 5, so the search starts at 8, the first character
        // of the host. The nearest of the four characters ends the host; when none follows, the
        // whole address is lowered.
        const qsizetype at = url.indexOf(c, scheme + 3);
        if (at >= 0 && at < hostEnd)
            hostEnd = at;
    }
    return url.left(hostEnd).toLower() + url.mid(hostEnd);
}

QStringList cServerInfoFile::SplitContent(const QByteArray& content)
{
    QString text;
    if (content.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(content.mid(3));
    else if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(content.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder(content.mid(2));
    } else {
        text = platform::DecodeTextFile(content);
    }
    QStringList lines;
    QString current;
    // Tells an unfinished last line from a finished one: "a\nb" and "a\nb\n" both give two lines,
    // and empty content gives none.
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            open = false;
            // CR LF counts as one line end: "a\r\n\r\nb" gives "a", "" and "b". Without the skip
            // each pair would add an empty line.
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

// A failure leaves m_loaded false, and the object is cached like that. An allowed plain HTTP fetch
// differs: its error leaves the constructor, so GetFile stores nothing and the next request tries
// again.
void cServerInfoFile::Fetch(const cProxyInfo* proxy)
{
    // No box of the library's own: the check at the program's start must never stop it, and the
    // window that reports a failure shows this reason with it.
    if (StartsWith(m_url, "http://") && !weblift::PlainHttpAllowed()) {
        m_refusal = kDownloadHttpsOnly;
        LibraryState().lastErrorText = LoadLibraryText(10058) + QStringLiteral(" (") + m_url + u')';
    } else if (StartsWith(m_url, "http://")) {
        FetchWeb(proxy, false);
    } else if (StartsWith(m_url, "https://")) {
        // Caught here so that the failed object is still completed and cached, and later requests
        // do not wait on the server again. A refusal FetchWeb noted before it threw stays
        // readable.
        try {
            FetchWeb(proxy, true);
        } catch (const std::exception& e) {
            LibraryState().lastErrorText = QString::fromUtf8(e.what());
        }
    } else if (StartsWith(m_url, "ftp://")) {
        LibraryState().lastErrorText = QStringLiteral("ftp not yet supported: ") + m_url;
    } else if (m_url.contains(QStringLiteral("://"))) {
        LibraryState().lastErrorText = QStringLiteral("Not a supported address: ") + m_url;
    } else {
        LoadLocal();
    }
}

void cServerInfoFile::FetchWeb(const cProxyInfo* proxy, bool secure)
{
    cTextFetch fetch(proxy);
    fetch.m_secure = secure;
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    const int result = fetch.Get(m_url, buffer);
    if (result != kDownloadOk) {
        if (result == kDownloadCertificate || result == kDownloadHttpsOnly)
            m_refusal = result;
        const QString text = fetch.GetLastErrorText().isEmpty() ? QStringLiteral("The request failed") : fetch.GetLastErrorText();
        throw EServerFileError(text + QStringLiteral(" (") + m_url + u')');
    }
    m_lines = SplitContent(body);
    m_loaded = true;
}

void cServerInfoFile::LoadLocal()
{
    // A bare name would be looked up in whatever the current folder is: only full paths count.
    QString path = m_url;
    if (StartsWith(path, "file:///") || (path.size() > 1 && path[1] == u':'))
        path = LocalAddressPath(path);
    else if (path.startsWith(QStringLiteral("\\\\")))
        path = platform::ToNativePath(path);
    if (!path.startsWith(u'/'))
        return;
    QFile file(platform::FindExistingPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Held to the size of one from the web: a server file is a few lines, and one far larger is
    // damaged (a single folder path of 40 MB took 1.8 GB to resolve).
    const qint64 limit = TransferLimits().serverFileBytes;
    // Compared before reading, so an oversized file is not taken into memory; a limit of 0 or less
    // turns the check off.
    if (limit > 0 && file.size() > limit) {
        LibraryState().lastErrorText = QStringLiteral("The server file is larger than %1 bytes (%2)").arg(limit).arg(path);
        return;
    }
    m_lines = SplitContent(file.readAll());
    m_loaded = true;
}

// The proxy counts only at the first request of an address. The pointer stays good while the list
// grows, since each file has its own unique_ptr; Insert for the same address, Clear and
// ResetServerCaches end it.
cServerInfoFile* cServerInfoFileCache::GetFile(const QString& url, const cProxyInfo* proxy)
{
    const QString key = cServerInfoFile::CacheKey(url);
    for (const auto& file : m_files)
        if (file->GetUrl() == key)
            return file.get();
    m_files.push_back(std::make_unique<cServerInfoFile>(key, proxy));
    return m_files.back().get();
}

cServerInfoFile* cServerInfoFileCache::Insert(const QString& url, const QByteArray& content)
{
    const QString key = cServerInfoFile::CacheKey(url);
    for (auto& file : m_files)
        if (file->GetUrl() == key) {
            file = std::make_unique<cServerInfoFile>(key, content);
            return file.get();
        }
    m_files.push_back(std::make_unique<cServerInfoFile>(key, content));
    return m_files.back().get();
}

const cServerInfoFile* cServerInfoFileCache::Find(const QString& url) const
{
    const QString key = cServerInfoFile::CacheKey(url);
    for (const auto& file : m_files)
        if (file->GetUrl() == key)
            return file.get();
    return nullptr;
}

void cServerInfoFileCache::Clear()
{
    m_files.clear();
}

cServerInfoFileCache& GetServerInfoFileCache()
{
    if (!FileCache())
        FileCache() = std::make_unique<cServerInfoFileCache>();
    return *FileCache();
}

void cServerPath::Resolve()
{
    url = GetServerPathCache().GetInfoUrl(name);
    if (!url.isEmpty() && !url.endsWith(u'/') && !url.endsWith(u'\\'))
        url += u'\\';
}

// The host setting is read once, here; a later change shows only in a cache built after
// ResetServerCaches.
cServerPathCache::cServerPathCache() : m_linkListUrl(DefaultLinkListUrl()) {}

QString cServerPathCache::DefaultLinkListUrl()
{
    return QStringLiteral("https://") + weblift::ReadSetting(QStringLiteral("updatehost")).trimmed()
         + QStringLiteral("/downloads/vxprgdl/prglinks.txt");
}

void cServerPathCache::ReadLinkList(const QStringList& lines)
{
    for (const QString& line : lines) {
        // Splits at the first "=", so "abc=x=y" gives the key "abc" and the address "x=y". Lines
        // without "=" or with nothing before it are skipped; spaces stay part of the key.
        const qsizetype at = line.indexOf(u'=');
        if (at <= 0)
            continue;
        const QString key = line.left(at);
        if (m_links.find(key) == m_links.end())
            m_links.emplace(key, cServerPath(key, line.mid(at + 1)));
    }
}

QString cServerPathCache::GetInfoUrl(const QString& key)
{
    auto it = m_links.find(key);
    if (it != m_links.end())
        return it->second.url;
    cServerInfoFile* list = GetServerInfoFileCache().GetFile(m_linkListUrl, &m_proxy);
    // Runs again for a key still unknown, but the file comes from the cache, and repeating its
    // lines is harmless because known keys are kept.
    if (list->IsLoaded())
        ReadLinkList(list->Lines());
    it = m_links.find(key);
    if (it != m_links.end())
        return it->second.url;
    if (key == QStringLiteral("vexoweblift")) {
        QString url = m_linkListUrl;
        return StrReplace(url, QStringLiteral("prglinks.txt"), QStringLiteral("vexoweblift/"), true);
    }
    return QString();
}

bool cServerPathCache::SetAlternateServer(const QString& location)
{
    const QString text = location.trimmed();
    if (text.isEmpty())
        return false;
    const bool https = StartsWith(text, "https://");
    const bool http = StartsWith(text, "http://");
    if (text.contains(QStringLiteral("://")) && !https && !(http && weblift::PlainHttpAllowed()))
        return false;
    QString url = location;
    // A folder gets the list's file name: "C:\srv" becomes "C:\srv/prglinks.txt". GetInfoUrl needs
    // that name in the address, because its fallback for "vexoweblift" puts the folder in its
    // place.
    if (!url.toLower().contains(QStringLiteral("prglinks.txt"))) {
        if (!url.endsWith(u'/') && !url.endsWith(u'\\'))
            url += u'/';
        url += QStringLiteral("prglinks.txt");
    }
    m_linkListUrl = url;
    // Links of the previous list must go, since ReadLinkList does not overwrite a known key.
    m_links.clear();
    return true;
}

cServerPathCache& GetServerPathCache()
{
    if (!PathCache())
        PathCache() = std::make_unique<cServerPathCache>();
    return *PathCache();
}

void ResetServerCaches()
{
    PathCache().reset();
    FileCache().reset();
}
