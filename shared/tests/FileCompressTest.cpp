/*
 * Runs cFileCompress in its three kinds on real files: 0 copies, 1 makes zlib streams, 2 makes
 * implode data through a library found by the program folder. The fixture sets that folder and a
 * working folder before each test, and data mostly goes from "plain" to "packed" and "back".
 * Success is 0, while the negative results depend on the kind: a file that cannot be opened gives
 * -1 with zlib and -2 with implode. Other tests cover damaged streams, reserved temporary names
 * and a target that is the source itself.
 */
#include "shared/ClsFileCompress.h"

#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/testing/PrintQString.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <zlib.h>

using kivotest::ReadFile;
using kivotest::WriteFile;

namespace {

// The program folder is the build's program folder, where libIMPXPL.so lies.
class FileCompress : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::OverrideProgramFile(QStringLiteral(KIVO_DIST_DIR "/KIVO"));
        m_dir = kivotest::NewFolder("compress");
    }
    void TearDown() override { platform::OverrideProgramFile(QString()); }
    QString Path(const QString& name) const { return m_dir + "/" + name; }

    QString m_dir;
};

QByteArray Random(size_t size, unsigned seed)
{
    // The same size and seed give the same bytes on each run, so a failure can be repeated.
    std::mt19937 gen(seed);
    QByteArray data(qsizetype(size), '\0');
    for (char& c : data)
        c = char(gen());
    return data;
}

// Inputs that reach the different parts of a packer: nothing, one byte, long runs, text with
// repeats at many distances, noise, and more than one window and one output chunk.
std::vector<std::pair<const char*, QByteArray>> Samples()
{
    QByteArray text;
    // The position repeats every 97 lines and the number every 1000; i = 100 gives position 3 and
    // 700 W.
    for (int i = 0; i < 3000; ++i)
        text += "Position " + QByteArray::number(i % 97) + ": Heizkörper " + QByteArray::number(i * 7 % 1000) + " W\r\n";
    QByteArray mixed;
    // Each block is 3000 bytes of noise and a run of 600. The five seeds bring the same noise back
    // after 5 * 3600 = 18000 bytes, farther than the 4096-byte implode dictionary reaches.
    for (int i = 0; i < 40; ++i)
        mixed += Random(3000, unsigned(i % 5)) + QByteArray(600, char(i));
    return {{"empty", QByteArray()},
            {"one byte", QByteArray("x")},
            {"two bytes repeated", QByteArray("abababab")},
            {"zeros", QByteArray(300000, '\0')},
            {"text", text},
            {"noise", Random(100000, 7)},
            {"mixed", mixed}};
}

} // namespace

TEST_F(FileCompress, LevelOutsideOneToNineBecomesNine)
{
    // unsigned(-1) is the largest unsigned value and so falls under the same rule as 12.
    for (auto [given, kept] : std::vector<std::pair<unsigned, unsigned>>{{0, 9}, {12, 9}, {5, 5}, {1, 1}, {unsigned(-1), 9}})
        EXPECT_EQ(cFileCompress(given, 0).GetLevel(), kept) << given;
}

TEST_F(FileCompress, ZlibRoundTripReplacesTheTarget)
{
    cFileCompress zlib(9, 1);
    for (const auto& [name, data] : Samples()) {
        WriteFile(Path("plain"), data);
        WriteFile(Path("packed"), "old content that must not stay in front");
        ASSERT_EQ(zlib.CompressFile(Path("plain"), Path("packed")), 0) << name;
        // The packed file is a plain zlib stream, readable by any zlib.
        const QByteArray packed = ReadFile(Path("packed"));
        // The spare byte gives the empty sample a buffer too, and lets output that is one byte too
        // long show up as a difference.
        QByteArray expanded(data.size() + 1, '\0');
        uLongf size = uLongf(expanded.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(expanded.data()), &size, reinterpret_cast<const Bytef*>(packed.constData()),
                             uLong(packed.size())),
                  Z_OK)
            << name;
        EXPECT_EQ(expanded.left(qsizetype(size)), data) << name;

        // From the second sample on, "back" still holds the previous one, so this also checks that
        // expanding replaces its target.
        ASSERT_EQ(zlib.DecompressFile(Path("packed"), Path("back")), 0) << name;
        EXPECT_EQ(ReadFile(Path("back")), data) << name;
    }
}

TEST_F(FileCompress, DamagedZlibStreamsGiveMinusThree)
{
    QByteArray data;
    for (int i = 0; i < 20000; ++i)
        data += QByteArray::number(i) + ",";
    WriteFile(Path("plain"), data);
    cFileCompress zlib(6, 1);
    ASSERT_EQ(zlib.CompressFile(Path("plain"), Path("packed")), 0);
    const QByteArray packed = ReadFile(Path("packed"));

    // Cut short: -3, and the target holds what was expanded so far.
    WriteFile(Path("cut"), packed.left(packed.size() / 2));
    EXPECT_EQ(zlib.DecompressFile(Path("cut"), Path("part")), Z_DATA_ERROR);
    const QByteArray part = ReadFile(Path("part"));
    // Checked as well because an empty part would pass the prefix test below.
    EXPECT_GT(part.size(), 0);
    EXPECT_TRUE(data.startsWith(part));

    WriteFile(Path("empty"), QByteArray());
    EXPECT_EQ(zlib.DecompressFile(Path("empty"), Path("out")), Z_DATA_ERROR);
    WriteFile(Path("garbage"), "this is no zlib stream at all");
    EXPECT_EQ(zlib.DecompressFile(Path("garbage"), Path("out")), Z_DATA_ERROR);
    EXPECT_EQ(zlib.DecompressFile(Path("missing"), Path("out")), -1);
    // "plain" is no zlib stream either, yet the result is -1 and not -3: the target that cannot be
    // opened decides.
    EXPECT_EQ(zlib.DecompressFile(Path("plain"), m_dir + "/no/such/folder/out"), -1);
}

TEST_F(FileCompress, RefusedSourceIsNotExpanded)
{
    class cRefusing : public cFileCompress {
    public:
        cRefusing() : cFileCompress(9, 1) {}
        // A false here stops DecompressFile before it creates the target. The packed file itself
        // is good, so the refusal alone explains the -1.
        bool CheckSource(std::FILE*) override { return false; }
    } refusing;
    WriteFile(Path("plain"), "abc");
    ASSERT_EQ(cFileCompress(9, 1).CompressFile(Path("plain"), Path("packed")), 0);
    EXPECT_EQ(refusing.DecompressFile(Path("packed"), Path("out")), -1);
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
}

TEST_F(FileCompress, ExplodesTheFormatsKnownVector)
{
    cFileCompress implode(9, 2);
    ASSERT_TRUE(implode.HasLibrary());
    // Fixed input checks the expander without relying on the packer: eight bytes, the first two
    // being the header, give 13 characters.
    WriteFile(Path("vector"), QByteArray::fromHex("00048224258f807f"));
    ASSERT_EQ(implode.DecompressFile(Path("vector"), Path("out")), 0);
    EXPECT_EQ(ReadFile(Path("out")), "AIAIAIAIAIAIA");
}

TEST_F(FileCompress, ImplodeRoundTrip)
{
    for (unsigned level : {1u, 9u}) {
        cFileCompress implode(level, 2);
        for (const auto& [name, data] : Samples()) {
            WriteFile(Path("plain"), data);
            ASSERT_EQ(implode.CompressFile(Path("plain"), Path("packed")), 0) << name;
            const QByteArray packed = ReadFile(Path("packed"));
            ASSERT_GE(packed.size(), 2);
            EXPECT_EQ(packed[0], '\0') << "uncoded literals";
            // The dictionary size is 64 shifted left by this byte: 64 << 6 = 4096.
            EXPECT_EQ(packed[1], '\6') << "4096-byte dictionary";
            // Noise cannot be expected to shrink, so the size is checked for these two samples
            // only. The QByteArray makes this a comparison of text and not of pointers.
            if (QByteArray(name) == "text" || QByteArray(name) == "zeros") {
                EXPECT_LT(packed.size(), data.size() / 2) << name;
            }
            ASSERT_EQ(implode.DecompressFile(Path("packed"), Path("back")), 0) << name;
            EXPECT_EQ(ReadFile(Path("back")), data) << name << " level " << level;
        }
    }
}

TEST_F(FileCompress, DamagedImplodeDataFails)
{
    cFileCompress implode(9, 2);
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    WriteFile(Path("plain"), text);
    ASSERT_EQ(implode.CompressFile(Path("plain"), Path("packed")), 0);
    const QByteArray packed = ReadFile(Path("packed"));

    // The header allows 0 or 1 for the literal mode and 4 to 6 for the dictionary, so 2 and 7 are
    // just outside. The explicit length 2 is needed because that string starts with a null byte,
    // where a plain conversion would stop.
    const std::vector<std::pair<const char*, QByteArray>> damaged = {
        {"empty", QByteArray()},
        {"cut short", packed.left(packed.size() / 2)},
        {"bad literal mode", QByteArray("\x02\x06") + packed.mid(2)},
        {"bad dictionary", QByteArray("\x00\x07", 2) + packed.mid(2)},
        // A copy of length 3 from distance 1 as the first token, nothing before it to copy.
        {"distance before the start", QByteArray::fromHex("00041F00")},
    };
    for (const auto& [name, data] : damaged) {
        WriteFile(Path("bad"), data);
        EXPECT_NE(implode.DecompressFile(Path("bad"), Path("out")), 0) << name;
    }
    EXPECT_EQ(implode.DecompressFile(Path("missing"), Path("out")), -2);
    EXPECT_EQ(implode.DecompressFile(Path("packed"), m_dir + "/no/such/folder/out"), -2);
}

TEST_F(FileCompress, WithoutTheLibraryEveryCallGivesMinusOne)
{
    platform::OverrideProgramFile(m_dir + "/KIVO"); // a program folder without libIMPXPL.so
    // Built after the override, since the folder set in SetUp does hold the library.
    cFileCompress implode(9, 2);
    EXPECT_FALSE(implode.HasLibrary());
    WriteFile(Path("plain"), "abc");
    EXPECT_EQ(implode.CompressFile(Path("plain"), Path("packed")), -1);
    EXPECT_EQ(implode.DecompressFile(Path("plain"), Path("out")), -1);
}

TEST_F(FileCompress, KindZeroCopiesButNeverOverwritesData)
{
    cFileCompress none(9, 0);
    WriteFile(Path("source"), "payload");
    // Source and target are the same file: the copy counts as done and the content stays.
    EXPECT_EQ(none.DecompressFile(Path("source"), Path("source")), 0);
    EXPECT_EQ(ReadFile(Path("source")), "payload");
    EXPECT_EQ(none.DecompressFile(Path("source"), Path("copy")), 0);
    EXPECT_EQ(ReadFile(Path("copy")), "payload");

    WriteFile(Path("existing"), "keep me");
    // A target that already holds data is refused; an empty one is filled, which reserved
    // temporary names depend on.
    EXPECT_EQ(none.DecompressFile(Path("source"), Path("existing")), -1);
    EXPECT_EQ(ReadFile(Path("existing")), "keep me");

    // Packing with kind 0 writes nothing.
    EXPECT_EQ(none.CompressFile(Path("source"), Path("packed")), 0);
    EXPECT_FALSE(QFileInfo::exists(Path("packed")));
}

TEST_F(FileCompress, TempNameIsReservedInTheTargetsFolderAndFilledThere)
{
    cFileCompress zlib(9, 1);
    const QString target = kivotest::NewFolder("target");
    const QString name = zlib.MakeTempName(target);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains('/'));
    EXPECT_NE(zlib.MakeTempName(target), name);
    struct stat st {};
    // Only the bare name is returned, but the file already exists in the target folder: empty, and
    // open to its owner alone.
    ASSERT_EQ(::stat(QFile::encodeName(target + "/" + name).constData(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/" + name));

    WriteFile(Path("plain"), "downloaded data");
    ASSERT_EQ(zlib.CompressFile(Path("plain"), Path("packed")), 0);
    EXPECT_EQ(zlib.DecompressFile(Path("packed"), target + "/" + name), 0);
    EXPECT_EQ(ReadFile(target + "/" + name), "downloaded data");
    // Kind 0 fills a reserved name too.
    const QString second = zlib.MakeTempName(target);
    // Works because the reserved file is empty; a file with content would give -1 as in the test
    // above.
    EXPECT_EQ(cFileCompress(9, 0).DecompressFile(Path("plain"), target + "/" + second), 0);
    EXPECT_EQ(ReadFile(target + "/" + second), "downloaded data");

    EXPECT_EQ(zlib.MakeTempName(m_dir + "/no/such/folder"), "");
}

// Damaged downloads of every kind end with a result, never with a crash or a read out of bounds
// (the sanitizer build runs this too).
TEST_F(FileCompress, DamagedStreamsNeverCrash)
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "Zeile " + QByteArray::number(i % 113) + " mit Text\n";
    WriteFile(Path("plain"), text);
    for (int kind : {1, 2}) {
        cFileCompress packer(9, kind);
        ASSERT_EQ(packer.CompressFile(Path("plain"), Path("packed")), 0);
        const QByteArray packed = ReadFile(Path("packed"));
        // Seeded with the kind, so the damage is the same on each run.
        std::mt19937 gen{unsigned(kind)};
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = packed;
            // One to four positions are overwritten; in every third round the stream is also cut
            // to between 0 and size - 1 bytes.
            const int flips = 1 + int(gen() % 4);
            for (int f = 0; f < flips; ++f)
                damaged[qsizetype(gen() % unsigned(damaged.size()))] = char(gen());
            if (round % 3 == 0)
                damaged.truncate(qsizetype(gen() % unsigned(damaged.size())));
            WriteFile(Path("damaged"), damaged);
            const int rc = packer.DecompressFile(Path("damaged"), Path("out"));
            EXPECT_TRUE(rc != 0 || QFileInfo::exists(Path("out")));
        }
        // Pure noise behind a valid implode header, both literal codings.
        for (int round = 0; kind == 2 && round < 100; ++round) {
            QByteArray noise = Random(size_t(1 + gen() % 2000), unsigned(round));
            // The rounds walk through the six headers made of modes 0 and 1 and dictionary bytes 4
            // to 6. A length of 1 leaves the second header byte out.
            noise[0] = char(round % 2);
            if (noise.size() > 1)
                noise[1] = char(4 + round % 3);
            WriteFile(Path("noise"), noise);
            packer.DecompressFile(Path("noise"), Path("out"));
        }
    }
}

TEST_F(FileCompress, NeverWritesOntoTheFileItReads)
{
    const QByteArray data(5000, 'k');
    for (int kind : {1, 2}) {
        cFileCompress packer(9, kind);
        WriteFile(Path("same"), data);
        // The target has to be recognised as the source before it is opened for writing, which
        // would empty it.
        EXPECT_EQ(packer.CompressFile(Path("same"), Path("same")), -1) << kind;
        EXPECT_EQ(ReadFile(Path("same")), data) << kind;
        // Also through another name of the same file.
        ASSERT_EQ(packer.CompressFile(Path("same"), Path("packed")), 0) << kind;
        // The alias made for the first kind is still there and would make link() fail.
        QFile::remove(Path("alias"));
        ASSERT_TRUE(QFile::link(Path("packed"), Path("alias")));
        const QByteArray packed = ReadFile(Path("packed"));
        // The two paths differ, so comparing names would not be enough; the link has to be
        // followed to its file.
        EXPECT_EQ(packer.DecompressFile(Path("packed"), Path("alias")), -1) << kind;
        EXPECT_EQ(ReadFile(Path("packed")), packed) << kind;
    }
}
