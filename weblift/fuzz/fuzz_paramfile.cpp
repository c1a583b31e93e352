// The updater's parameter file and a catalogue data-file header from the same bytes. Every entry
// the reader makes must write a line that reads back as the same line.

#include "weblift/ClsFileInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const QString& FilePath()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-dta-XXXXXX"));
    static const QString path = dir.path() + QStringLiteral("/Patchrun.dta");
    return path;
}

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& path = FilePath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    cFileInfoLst list(QStringLiteral("fuzz"));
    list.LoadFromParamFile(path);
    for (const cFileInfo& entry : list) {
        if (!entry.IsWritable())
            continue;
        const QString line = entry.AsText();
        Require(cFileInfo(line).AsText() == line);
    }
    (void)list.TotalSize();
    const cDataFileHeader header(path);
    // Unknown is -1 in all three; otherwise major and minor are what two characters read, a sign
    // included.
    const auto twoCharacters = [](int32_t v) { return v >= -9 && v <= 99; };
    const bool unknown = header.GetMajor() == -1 && header.GetMinor() == -1 && header.GetBuild() == -1;
    Require(unknown || (twoCharacters(header.GetMajor()) && twoCharacters(header.GetMinor())));
    (void)IsDataVersionOlder(path, {1, 2, 3, 4});
    return 0;
}
