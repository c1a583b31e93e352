/*
 * Packs and unpacks whole files by one of several methods, chosen by a kind number given at
 * construction. Kind 1 streams through the linked zlib in chunks; kind 2 hands the work to a
 * library loaded at run time, which pulls input and pushes output through callbacks; kind 0 is a
 * plain copy when unpacking. The callbacks work on the object's input buffer, read position and
 * output descriptor, which ImplodeFile sets up and clears, so one object can run one such call at
 * a time. Results are 0 for success and otherwise a negative value or the code of the library
 * used.
 */
#include "shared/ClsFileCompress.h"

#include "platform/DynamicLibrary.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr size_t kChunk = 16384;
// Scratch memory and dictionary size handed to the implode library.
constexpr size_t kImplodeWorkBuffer = 36313;
constexpr unsigned kImplodeDictionary = 4096;

// The result of fclose is lost here. Writers therefore release the handle and close it themselves,
// to notice a failed final flush.
struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const QString& name, const char* mode)
{
    return File(std::fopen(QFile::encodeName(name).constData(), mode));
}

// Repeats until everything is written, since write may accept less than asked: if 4 of 10 bytes go
// out, the next round offers the remaining 6. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

int DeflateStream(std::FILE* source, std::FILE* target, int level)
{
    // Zeroed fields make zlib use its default allocator.
    z_stream strm{};
    int rc = deflateInit(&strm, level);
    if (rc != Z_OK)
        return rc;
    unsigned char in[kChunk];
    unsigned char out[kChunk];
    int flush = Z_NO_FLUSH;
    do {
        strm.avail_in = uInt(std::fread(in, 1, kChunk, source));
        if (std::ferror(source)) {
            deflateEnd(&strm);
            return -1;
        }
        // End of file shows only when a read falls short. 20000 bytes come as 16384 and 3616, and
        // the second read finishes the stream; exactly 16384 bytes need another, empty read. An
        // empty source still gives a complete stream.
        flush = std::feof(source) ? Z_FINISH : Z_NO_FLUSH;
        strm.next_in = in;
        do {
            strm.avail_out = kChunk;
            strm.next_out = out;
            deflate(&strm, flush);
            const size_t have = kChunk - strm.avail_out;
            if (std::fwrite(out, 1, have, target) != have || std::ferror(target)) {
                deflateEnd(&strm);
                return -1;
            }
        } while (strm.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&strm);
    return 0;
}

int InflateStream(std::FILE* source, std::FILE* target)
{
    z_stream strm{};
    int rc = inflateInit(&strm);
    if (rc != Z_OK)
        return rc;
    unsigned char in[kChunk];
    unsigned char out[kChunk];
    do {
        strm.avail_in = uInt(std::fread(in, 1, kChunk, source));
        if (std::ferror(source)) {
            inflateEnd(&strm);
            return -1;
        }
        // No input is left although the stream has not ended; rc is not Z_STREAM_END then, and the
        // last line reports damage.
        if (strm.avail_in == 0)
            break;
        strm.next_in = in;
        do {
            strm.avail_out = kChunk;
            strm.next_out = out;
            rc = inflate(&strm, Z_NO_FLUSH);
            // No dictionary is ever supplied, so a stream that asks for one cannot be unpacked.
            // Z_BUF_ERROR is not listed below because it merely means that no progress was
            // possible without more input.
            if (rc == Z_NEED_DICT)
                rc = Z_DATA_ERROR;
            if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                inflateEnd(&strm);
                return rc;
            }
            const size_t have = kChunk - strm.avail_out;
            if (std::fwrite(out, 1, have, target) != have || std::ferror(target)) {
                inflateEnd(&strm);
                return -1;
            }
        } while (strm.avail_out == 0);
    } while (rc != Z_STREAM_END);
    inflateEnd(&strm);
    // An input that ends before the stream does (an empty one too) is damaged.
    return rc == Z_STREAM_END ? 0 : Z_DATA_ERROR;
}

} // namespace

// A level of 0 or above 9 becomes 9, so 0 and 12 both give 9 while 6 stays 6.
cFileCompress::cFileCompress(unsigned level, int kind) : m_level(level == 0 || level > 9 ? 9 : level), m_kind(kind)
{
    // zlib is linked; only the implode library is loaded.
    if (GetKind() == 2)
        BindImplode();
}

cFileCompress::~cFileCompress() = default;

unsigned cFileCompress::GetLevel() const
{
    return m_level;
}

int cFileCompress::GetKind() const
{
    return m_kind;
}

// For kind 2 this is true once BindImplode has found both functions. Kind 0 answers false, yet
// DecompressFile can still copy, because CopyFile does not ask.
bool cFileCompress::HasLibrary() const
{
    switch (m_kind) {
    case 1: return true;
    case 2: return m_library && m_library->IsLoaded();
    default: return false;
    }
}

void cFileCompress::BindImplode()
{
    auto library = std::make_unique<platform::DynamicLibrary>();
    if (!library->Load(platform::ProgramLibraryPath(QStringLiteral("IMPXPL.DLL"))))
        return;
    const auto implode = library->Bind<tImplode>("_implode");
    const auto explode = library->Bind<tExplode>("_explode");
    if (!implode || !explode)
        return;
    // The members are set after both symbols are found, so there is no half-bound state. The
    // library is kept because the function pointers are valid only while it stays loaded.
    m_implode = implode;
    m_explode = explode;
    m_library = std::move(library);
}

QString cFileCompress::MakeTempName(const QString& folder)
{
    QByteArray pattern = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!pattern.endsWith('/'))
        pattern += '/';
    // Remembers where the bare name starts: "/tmp" becomes "/tmp/", so the name begins at 5.
    const qsizetype nameStart = pattern.size();
    pattern += "KIVO_XXXXXX";
    // mkstemp replaces the X characters in place and creates the file. The empty file stays behind
    // and reserves the name; CopyFile accepts such an empty target.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return QString();
    ::close(fd);
    return QFile::decodeName(pattern.mid(nameStart));
}

namespace {

// Writing onto the file that is being read would empty it before it is read.
bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // Device and inode identify a file even through links or another spelling of its path. If
    // either file cannot be examined, as with a target that does not exist yet, they count as
    // different.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

int cFileCompress::CompressFile(const QString& source, const QString& target)
{
    switch (GetKind()) {
    case 1: return ZlibCompressFile(source, target);
    case 2: return ImplodeFile(source, target, true);
    // Other kinds, 0 included, write no target here although the result is 0.
    default: return 0;
    }
}

int cFileCompress::DecompressFile(const QString& source, const QString& target)
{
    // Running out of memory, for instance while a source is read whole, becomes -1 instead of
    // leaving as an exception.
    try {
        switch (GetKind()) {
        // Names are compared as text. The same file under another spelling reaches CopyFile, which
        // refuses a target with content.
        case 0: return source == target ? 0 : CopyFile(source, target);
        case 1: return ZlibDecompressFile(source, target);
        case 2: return ImplodeFile(source, target, false);
        default: return 0;
        }
    } catch (...) {
        return -1;
    }
}

int cFileCompress::CopyFile(const QString& source, const QString& target)
{
    const File in = Open(source, "rb");
    if (!in)
        return -1;
    // Opened without truncation: a target that holds data already is left as it is.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Checked on the open descriptor, so the answer concerns the very file that will be written.
    // Anything but an empty regular file is refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
    char buffer[kChunk];
    while (ok) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        // Tested before the count, as a failed read can also return 0 and would pass for the end
        // of the file.
        if (std::ferror(in.get()))
            ok = false;
        else if (n == 0)
            break;
        else
            ok = WriteAll(fd, buffer, n);
    }
    // Closing can report a write error that came late, so its result counts as well.
    if (::close(fd) != 0)
        ok = false;
    return ok ? 0 : -1;
}

int cFileCompress::ZlibCompressFile(const QString& source, const QString& target)
{
    // This must come before the target is opened, because "wb" empties it at once.
    if (!HasLibrary() || SameFile(source, target))
        return -1;
    const File in = Open(source, "rb");
    if (!in)
        return -1;
    File out = Open(target, "wb");
    if (!out)
        return -1;
    int rc = DeflateStream(in.get(), out.get(), int(GetLevel()));
    // Buffered data is written out here. A failure counts unless an earlier error is already being
    // reported.
    if (std::fclose(out.release()) != 0 && rc == 0)
        rc = -1;
    return rc;
}

int cFileCompress::ZlibDecompressFile(const QString& source, const QString& target)
{
    if (!HasLibrary() || SameFile(source, target))
        return -1;
    try {
        const File in = Open(source, "rb");
        // The source is checked before the target is opened, so a rejected one leaves an existing
        // target as it was.
        if (!in || !CheckSource(in.get()))
            return -1;
        File out = Open(target, "wb");
        if (!out)
            return -1;
        int rc = InflateStream(in.get(), out.get());
        if (std::fclose(out.release()) != 0 && rc == 0)
            rc = -1;
        return rc;
    } catch (...) {
        return -1;
    }
}

// Accepts any source and does not move the read position; unpacking starts wherever this check
// leaves the file.
bool cFileCompress::CheckSource(std::FILE*)
{
    return true;
}

unsigned int cFileCompress::PlainRead(char* buffer, unsigned int* size, void* param)
{
    // The library knows plain functions only; param is the object that ImplodeFile passed along
    // with them.
    return static_cast<cFileCompress*>(param)->ReadCallback(buffer, *size);
}

unsigned int cFileCompress::PlainWrite(char* buffer, unsigned int* size, void* param)
{
    return static_cast<cFileCompress*>(param)->WriteCallback(buffer, *size);
}

// Hands out the input piece by piece, 0 meaning the end: with 10 bytes and requests for 4, the
// results are 4, 4, 2 and 0.
unsigned cFileCompress::ReadCallback(char* buffer, unsigned size)
{
    const size_t left = m_input.size() - m_readPos;
    const size_t n = size < left ? size : left;
    std::copy_n(m_input.data() + m_readPos, n, buffer);
    m_readPos += n;
    return unsigned(n);
}

unsigned cFileCompress::WriteCallback(const char* buffer, unsigned size)
{
    // A failed write is reported as 0 bytes, even if part of the data went out.
    if (m_output < 0 || !WriteAll(m_output, buffer, size))
        return 0;
    return size;
}

int cFileCompress::ImplodeFile(const QString& source, const QString& target, bool pack)
{
    m_input.clear();
    m_readPos = 0;
    if (!HasLibrary() || !m_implode || !m_explode || SameFile(source, target))
        return -1;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return -2;
    // The source is read completely before the target is truncated, so a read error does not cost
    // the old target.
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return -2;
    in.close();
    m_input.assign(data.begin(), data.end());
    m_output = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_output < 0) {
        m_input.clear();
        return -2;
    }

    // Closes the target and drops the input on every way out, exceptions included.
    struct Cleanup {
        cFileCompress* self;
        bool closed = false;
        ~Cleanup() { Finish(); }
        void Finish()
        {
            // A second call, from the destructor, finds the descriptor at -1 and leaves the
            // recorded result alone.
            if (self->m_output >= 0)
                closed = ::close(self->m_output) == 0;
            self->m_output = -1;
            self->m_input.clear();
            self->m_input.shrink_to_fit();
        }
    } cleanup{this};

    std::vector<char> work(kImplodeWorkBuffer);
    unsigned int rc;
    if (pack) {
        // The library takes both values by address, hence the local copies.
        unsigned int level = GetLevel();
        unsigned int dictionary = kImplodeDictionary;
        rc = m_implode(&PlainRead, &PlainWrite, work.data(), this, &level, &dictionary);
    } else {
        rc = m_explode(&PlainRead, &PlainWrite, work.data(), this);
    }
    // Closed explicitly, since the outcome is needed for the result: a clean library run with a
    // failed close is still -1.
    cleanup.Finish();
    if (rc == 0 && !cleanup.closed)
        return -1;
    return int(rc);
}
