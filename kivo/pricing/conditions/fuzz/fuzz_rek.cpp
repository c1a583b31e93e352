// A purchase-conditions file's bytes through the reader: it either raises the format error or
// gives content that a write and a second read give back unchanged (numbers bit for bit).

#include "kivo/pricing/conditions/ClsREKFile.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The folder is made at the first call and lives until the process ends, so all inputs share it
// and overwrite the same two files.
const QString& Folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-rek-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// A plain abort also fires in builds that compile assert out, and the fuzzer records it as a
// crash.
void Require(bool ok)
{
    if (!ok)
        std::abort();
}

bool SamePair(const cREKDiscountPair& a, const cREKDiscountPair& b)
{
    return a[0].GetValue() == b[0].GetValue() && a[1].GetValue() == b[1].GetValue() && a[0].GetType() == 2 && b[1].GetType() == 2;
}

// Order counts as well as content. The size check comes first because the loop indexes b by the
// length of a.
bool SameGroups(const cREKFileContent::GroupValues& a, const cREKFileContent::GroupValues& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !SamePair(a[i].second, b[i].second))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Folder() + QStringLiteral("/fuzz.REK");
    const QString copyPath = Folder() + QStringLiteral("/copy.REK");
    {
        // The block ends the QFile's life, which flushes and closes it before the reader opens the
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // A save keeps sections it does not know, so a copy left by the previous input could leak into
    // this one.
    QFile::remove(copyPath);
    // A fixed date instead of the clock keeps a run reproducible.
    const QDate today(2026, 1, 1);
    cREKFileContent content;
    try {
        const platform::IniFile ini(path);
        (void)ReadREKVersion(ini);
        content = ReadREKFile(ini, today);
    } catch (const eREKFormatError&) {
        // A refused input is a valid outcome. Other exception types are not caught here and end
        // the run as a finding.
        return 0;
    }
    Require(content.createDate.isValid());

    platform::IniFile copy(copyPath);
    try {
        WriteREKFile(copy, content, QStringLiteral("address"));
    } catch (const platform::EIniFileException&) {
        return 0;
    }
    // This second read stands outside any try: a format error on a file the writer produced itself
    // is a failure.
    const platform::IniFile reread(copyPath);
    Require(ReadREKVersion(reread) == 1);
    const cREKFileContent back = ReadREKFile(reread, today);
    Require(back.type == content.type);
    Require(back.plumberReduction == content.plumberReduction);
    Require(back.createDate == content.createDate);
    Require(SameGroups(back.groupValues, content.groupValues));
    Require(SameGroups(back.accGroupValues, content.accGroupValues));
    // The mass pair is optional, so an absent one on either side compares as a default pair.
    const cREKDiscountPair neutral;
    Require(SamePair(back.mass.value_or(neutral), content.mass.value_or(neutral)));
    return 0;
}
