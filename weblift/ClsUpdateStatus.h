#pragma once
// The update state of a program, read once per loaded library from its server info file
// "info.txt" and the file lists that file names, and the process-wide list of these states by
// program key.
//
// Server files are read in one fixed form, not by the user's regional settings: numbers with "."
// as the decimal separator, dates "dd.mm.yyyy hh:nn:ss" (WebliftBase.h). A file-list line is
//   name=kind,target,size,attributes,date,version,sha256
// where sha256 is the file's SHA-256 digest in 64 hex digits. Older lists leave it out: such a
// file is checked by its size alone when it is installed (cFileInfo::CopyToTarget).
// Target paths must begin with a path variable of the installation and stay inside its folder:
// "${mypath}", "${exepath}", "${txpath}", "${offpath}", "${adrpath}", and the "VEXO" folders of
// "${appdatapath}" and "${localappdatapath}". Absolute paths, "..", unknown variables and the
// Windows folders ("${winpath}", "${syspath}", "${sys32path}") make the list invalid (-9).

#include "weblift/ClsFileDownload.h"
#include "weblift/ClsFileInfo.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

class cUpdateStatus {
public:
    using tLists = std::map<double, std::unique_ptr<cFileInfoLst>>;

    // Reads the info file at once. An empty info-file URL (the program has no folder on the
    // server) gives error -9 without reading anything. Errors of a plain HTTP fetch pass on.
    cUpdateStatus(const QString& programKey, const QString& infoUrl, const cProxyInfo* proxy);
    // A sub-status of an edition (dir-list line): it takes no editions of its own, so an info
    // file that names its own folder again cannot make the reading run without end.
    cUpdateStatus(const QString& programKey, const QString& infoUrl, const cProxyInfo* proxy, bool edition);
    virtual ~cUpdateStatus();
    cUpdateStatus(const cUpdateStatus&) = delete;
    cUpdateStatus& operator=(const cUpdateStatus&) = delete;

    int GetError() const { return m_error; }
    bool GetAllowAutoUpdate() const { return m_allowAutoUpdate; }
    int GetCompression() const { return m_compression; }
    const QString& GetProgFileName() const { return m_progFileName; }
    // "progfiledigest": the SHA-256 digest of the program file (64 hex digits, lower case); empty
    // when the server gives none, and then the program file is not fetched.
    const QByteArray& GetProgFileDigest() const { return m_progFileDigest; }
    double GetFileVersion() const { return m_fileVersion; }
    double GetProgVersion() const { return m_progVersion; }
    double GetDbVersion() const { return m_dbVersion; }
    const QString& GetInfoUrl() const { return m_infoUrl; }
    const QString& GetProgramKey() const { return m_programKey; }
    QString GetVarData(const QString& name) const;
    bool IsHttps() const;

    // A non-empty sub key asks the sub-status of that key (nothing when there is none).
    void GetNewerFileNames(const QString& subKey, double date, QStringList& names) const;
    void CollectFileUpdates(const QString& subKey, cFileInfoLst& result, double date) const;
    void CollectSetupUpdates(const QString& subKey, cFileInfoLst& result, double date) const;
    cFileInfo GetNewerFile(const QString& subKey, double date, int index) const;

    const tLists& FileLists() const { return m_fileLists; }
    const tLists& SetupLists() const { return m_setupLists; }
    const tLists& DllLists() const { return m_dllLists; }
    const cUpdateStatus* SubStatus(const QString& subKey) const;

    // The readers of the info file's lines, one line each.
    void ReadInfoFile();
    void ReadInfoLines(const QStringList& lines);
    void ReadFileSection(const QString& line);
    void ReadSetupSection(const QString& line);
    void ReadDllSection(const QString& line);
    void ReadDirSection(const QString& line);
    void AddVarData(const QString& name, const QString& value);
    void ReadInfoValue(const QString& key, const QString& value);

    // The text before the first separator (empty when it is missing or first) and after it.
    static void SplitAt(const QString& text, QChar separator, QString& before, QString& after);
    static QString ReplaceAll(const QString& text, const QString& old, const QString& replacement);
    static QString NormalizeUrl(const QString& text);
    // Windows folders have no counterpart here; file lists must not name them.
    static QString GetWinPath();
    static QString GetSysPath();
    static QString GetSys32Path();
    static QString GetAppDataPath();
    static QString GetLocalAppDataPath();

    // The path variables of file-list targets, read once per list.
    struct PathValues {
        std::map<QString, QString> windows; // placeholder -> value as the settings give it
        std::map<QString, QString> roots;   // placeholder -> native folder a target must stay in
    };
    static PathValues ReadPathValues();
    // The native target of a written target path; false when it is refused.
    static bool ResolveTarget(const QString& written, const PathValues& values, QString& target);

private:
    void ReadMarkedList(const QString& line, tLists& lists);
    const cUpdateStatus* Delegate(const QString& subKey) const;
    void Collect(const tLists& lists, cFileInfoLst& result, double date) const;

    bool m_allowAutoUpdate = false;
    int m_error = 0;
    int m_compression = 0;
    double m_fileVersion = 0;
    double m_progVersion = 0;
    double m_dbVersion = 0;
    QString m_infoUrl;
    QString m_progFileName;
    QByteArray m_progFileDigest;
    QString m_programKey;
    tLists m_fileLists;
    tLists m_dllLists;
    tLists m_setupLists;
    std::map<QString, QString> m_varData;
    std::map<QString, std::unique_ptr<cUpdateStatus>> m_subStatuses;
    std::optional<cProxyInfo> m_proxy;
    bool m_edition = false;
};

class cUpdateStatusList {
public:
    cUpdateStatusList();
    // The status of the program name before the first ":", read at the first request.
    cUpdateStatus* GetStatus(const QString& programKey);
    void SetProxy(const QString& host, int port, const QString& user, const QString& password);
    void Clear();
    const cProxyInfo& GetProxy() const { return m_proxy; }

private:
    cProxyInfo m_proxy;
    std::map<QString, std::unique_ptr<cUpdateStatus>> m_statuses;
};

cUpdateStatusList& GetUpdateStatusList();
void ResetUpdateStatusList();
