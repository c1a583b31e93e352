// The unpacking that runs on a downloaded file before its digest is checked: the input as a zlib
// and as an implode stream through cFileCompress, each into a fresh name, which must end in a
// result code. Then the input packed and unpacked again by both kinds must come back unchanged.

#include "platform/System.h"
#include "shared/ClsFileCompress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

namespace {

const QString& Folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-unpack-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Unpacks `source` into a fresh name and removes it again; the result code.
int Unpack(cFileCompress& packer, const QString& source, QByteArray* out = nullptr)
{
    const QString name = packer.MakeTempName(Folder());
    Require(!name.isEmpty());
    const QString target = Folder() + u'/' + name;
    const int rc = packer.DecompressFile(source, target);
    if (out)
        *out = ReadAll(target);
    QFile::remove(target);
    return rc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The implode library is loaded from the program folder: the one this target was built in.
    // It carries coverage counters, so it stays mapped for the whole run: each packer unloads
    // its handle again, and counters of an unmapped library would be written after the input.
    static const bool program = [] {
        platform::OverrideProgramFile(QStringLiteral(FUZZ_PROGRAM_DIR "/fuzz_unpack"));
        Require(dlopen(FUZZ_PROGRAM_DIR "/libIMPXPL.so", RTLD_NOW) != nullptr);
        return true;
    }();
    (void)program;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString source = Folder() + QStringLiteral("/download.bin");
    {
        QFile file(source);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(input);
    }
    for (int kind : {1, 2}) {
        cFileCompress packer(9, kind);
        Require(packer.GetKind() == kind);
        Unpack(packer, source);

        const QString packed = Folder() + QStringLiteral("/packed.bin");
        QFile::remove(packed);
        Require(packer.CompressFile(source, packed) == 0);
        QByteArray back;
        Require(Unpack(packer, packed, &back) == 0);
        Require(back == input);
    }
    return 0;
}
