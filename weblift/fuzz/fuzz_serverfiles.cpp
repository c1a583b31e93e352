// The server files from one input, its parts separated by a line "----": the info file, the file
// list and library list of the folder "a", and the program-link list. They are put into the
// server-file cache under local paths, so nothing is fetched; an address the readers make of
// other folders names no file.

#include "weblift/ClsServerInfoFile.h"
#include "weblift/ClsUpdateStatus.h"
#include "weblift/WebliftBase.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace {

const QString kRoot = QStringLiteral("/nonexistent-kivo-fuzz/");

QList<QByteArray> Parts(const QByteArray& input)
{
    QList<QByteArray> parts = input.split('\x01');
    if (parts.size() == 1)
        parts = QByteArray(input).replace("\n----\n", "\x01").split('\x01');
    while (parts.size() < 4)
        parts << QByteArray();
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        weblift::SetMessageSink([](const QString&, const QString&) {});
        weblift::OverrideSettingsFile(kRoot + QStringLiteral("libVexoWeblift.ini"));
        return true;
    }();
    (void)quiet;
    const QList<QByteArray> parts = Parts(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    ResetServerCaches();
    ResetUpdateStatusList();
    cServerInfoFileCache& cache = GetServerInfoFileCache();
    cache.Insert(kRoot + QStringLiteral("kivo/info.txt"), parts[0]);
    cache.Insert(kRoot + QStringLiteral("kivo/a/filelist.txt"), parts[1]);
    cache.Insert(kRoot + QStringLiteral("kivo/a/dlllist.txt"), parts[2]);
    // The program's own line comes first, so the list cannot move it to a web address.
    cache.Insert(kRoot + QStringLiteral("prglinks.txt"), "kivo=" + (kRoot + QStringLiteral("kivo/")).toUtf8() + "\n" + parts[3]);
    if (!GetServerPathCache().SetAlternateServer(kRoot))
        return 0;
    for (const QString& key : {QStringLiteral("kivo"), QStringLiteral("vexoweblift"), QStringLiteral("x")})
        (void)GetServerPathCache().GetInfoUrl(key);

    cUpdateStatus* status = GetUpdateStatusList().GetStatus(QStringLiteral("kivo"));
    QStringList names;
    status->GetNewerFileNames(QString(), 0, names);
    (void)status->GetNewerFile(QString(), 0, 0);
    cFileInfoLst needed(QStringLiteral("n"));
    status->CollectFileUpdates(QString(), needed, 0);
    status->CollectSetupUpdates(QStringLiteral("a"), needed, 0);
    (void)status->GetVarData(QStringLiteral("news"));
    (void)cUpdateStatus::NormalizeUrl(QString::fromLatin1(parts[3]));
    return 0;
}
