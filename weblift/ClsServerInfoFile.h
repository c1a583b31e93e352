#pragma once
// Server text files (program-link list, info files, file lists), fetched once per loaded library
// and kept, and the program-link list that maps a program key to its folder on the server.
//
// A file is fetched over HTTPS (over plain HTTP only where the library's setting allows it) or
// read from a local or network path. The cache knows a file by its address with the scheme and
// host in lower case; the path keeps its letter case, which matters to the server and to Linux.

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Exception.h"
#include "weblift/ClsFileDownload.h"

// A plain HTTP fetch that failed; it reaches the caller, and nothing is cached.
class EServerFileError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// One time budget for all server files of one request: the link list, the info file and every list
// and folder it names are fetched one after the other, and together they take no longer than one
// server file may (TransferLimits().serverFileSeconds). The first request for a program's status
// opens it; a budget opened inside a running one adds nothing.
class cServerFileBudget {
public:
    cServerFileBudget();
    ~cServerFileBudget();
    cServerFileBudget(const cServerFileBudget&) = delete;
    cServerFileBudget& operator=(const cServerFileBudget&) = delete;

    // Milliseconds the next server file may take: the bound of one file, within the running
    // budget; 0 when the budget is used up.
    static qint64 RemainingMs();

private:
    bool m_opened = false;
};

class cServerInfoFile {
public:
    // Fetches at once. Raises EServerFileError for a failed plain HTTP request.
    cServerInfoFile(const QString& url, const cProxyInfo* proxy);
    // A file with the given content, as if it had been fetched (tests, fuzzing).
    cServerInfoFile(const QString& url, const QByteArray& content);

    const QString& GetUrl() const { return m_url; }
    bool IsLoaded() const { return m_loaded; }
    // Why a file that is not loaded was refused when the user can act on it: the server's
    // certificate (kDownloadCertificate) or a plain http:// address (kDownloadHttpsOnly); else 0.
    int GetRefusal() const { return m_refusal; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    QString GetLine(int index) const { return m_lines.value(index); }
    const QStringList& Lines() const { return m_lines; }

    // The cache key of an address.
    static QString CacheKey(const QString& url);
    // Server files are text: UTF-8 or UTF-16 with a byte-order mark, else Windows-1252; lines end
    // at CR LF, CR or LF.
    static QStringList SplitContent(const QByteArray& content);

private:
    void Fetch(const cProxyInfo* proxy);
    void FetchWeb(const cProxyInfo* proxy, bool secure);
    void LoadLocal();

    QString m_url;
    bool m_loaded = false;
    int m_refusal = 0;
    QStringList m_lines;
};

class cServerInfoFileCache {
public:
    // The file of the address, fetched at its first request; never null. A file that failed
    // stays failed while the library is loaded. Errors of a plain HTTP fetch reach the caller.
    cServerInfoFile* GetFile(const QString& url, const cProxyInfo* proxy);
    // Puts a file into the cache as if it had been fetched (tests, fuzzing).
    cServerInfoFile* Insert(const QString& url, const QByteArray& content);
    // The file of the address when it was asked for before; none otherwise (nothing is fetched).
    const cServerInfoFile* Find(const QString& url) const;
    void Clear();
    int Count() const { return static_cast<int>(m_files.size()); }

private:
    std::vector<std::unique_ptr<cServerInfoFile>> m_files;
};

cServerInfoFileCache& GetServerInfoFileCache();

class cServerPath {
public:
    explicit cServerPath(const QString& name = QString(), const QString& url = QString()) : name(name), url(url) {}
    // The program folder of the name, ending in "/" or "\"; empty when the program has no link.
    void Resolve();

    QString name;
    QString url;
};

class cServerPathCache {
public:
    cServerPathCache();

    // The program folder address of the key; empty when it has none.
    QString GetInfoUrl(const QString& key);
    // A new place for the program-link list: an https address (http where allowed), a local or a
    // network path. False, and nothing changed, for an empty text or another scheme.
    bool SetAlternateServer(const QString& location);
    const QString& GetLinkListUrl() const { return m_linkListUrl; }
    // Reads the lines of a program-link list into the links; a key already known keeps its URL.
    void ReadLinkList(const QStringList& lines);

    // The address of the list when nothing else is set: https, the host of the setting
    // "updatehost" and "/downloads/vxprgdl/prglinks.txt".
    static QString DefaultLinkListUrl();

private:
    cProxyInfo m_proxy;
    QString m_linkListUrl;
    std::map<QString, cServerPath> m_links;
};

cServerPathCache& GetServerPathCache();
// Drops both caches (the library is unloaded; tests).
void ResetServerCaches();
