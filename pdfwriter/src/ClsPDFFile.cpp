/*
 * Turns a document's objects into a complete PDF file and puts it safely at its target path. Write
 * sorts the objects, emits them while counting bytes, and then uses the recorded offsets for the
 * cross-reference table and the trailer. Save runs Write through a buffered descriptor into a
 * temporary file and renames that over the target once flushing, syncing and closing have
 * succeeded. The root must be set before writing, and the byte count has to include each byte
 * sent, since the offsets depend on it.
 */
#include "pdfwriter/src/ClsPDFFile.h"

#include "pdfwriter/src/ClsMD5.h"
#include "pdfwriter/src/ClsPDFFormat.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexopdf {

namespace {

// An output on a file descriptor with a buffer of its own.
class cPDFFdOutput : public cPDFOutput {
public:
    explicit cPDFFdOutput(int fd) : m_fd(fd) { m_buffer.reserve(kBufferSize); }

    // Has to be called before the descriptor is closed, because the tail of the file stays in the
    // buffer until then. An earlier failure keeps the result false.
    bool Flush()
    {
        if (!Failed() && !m_buffer.empty() && !WriteAll(m_buffer.data(), m_buffer.size()))
            m_flushFailed = true;
        m_buffer.clear();
        return !Failed() && !m_flushFailed;
    }

protected:
    bool DoWrite(const char* bytes, std::size_t count) override
    {
        // Buffered bytes go out first to keep the order; a block of 256 KiB or more then bypasses
        // the buffer.
        if (m_buffer.size() + count > kBufferSize) {
            if (!m_buffer.empty() && !WriteAll(m_buffer.data(), m_buffer.size()))
                return false;
            m_buffer.clear();
            if (count >= kBufferSize)
                return WriteAll(bytes, count);
        }
        m_buffer.append(bytes, count);
        return true;
    }

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    bool WriteAll(const char* bytes, std::size_t count)
    {
        while (count > 0) {
            const ssize_t n = ::write(m_fd, bytes, count);
            // A write may be interrupted or take just part of the bytes; the loop retries or
            // continues with the rest.
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
        return true;
    }

    int m_fd;
    std::string m_buffer;
    bool m_flushFailed = false;
};

std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

cPDFFile::cPDFFile() : m_objects(std::make_unique<cPDFObjLst>()), m_fonts(std::make_unique<cPDFFonts>()) {}

cPDFFile::~cPDFFile()
{
    m_fonts.reset();
    m_objects.reset();
}

cPDFObject* cPDFFile::AddObject(std::unique_ptr<cPDFObject> object)
{
    return m_objects->add(std::move(object));
}

// The trailer names them only once the file holds them.
void cPDFFile::SetRoot(std::unique_ptr<cPDFObject> catalog)
{
    m_root = AddObject(std::move(catalog))->GetNumber();
}

void cPDFFile::SetInfo(std::unique_ptr<cPDFObject> info)
{
    m_info = AddObject(std::move(info))->GetNumber();
}

// The month counts from 0 and the year from 1900 in the time record. 5 March 2024, 09:07:02 local
// time gives "VEXOPDF05.03.2024 09:07:02VEXOPDF".
std::string cPDFFile::IdentifierText(std::time_t moment)
{
    const std::tm tm = ToLocalTime(moment).tm;
    return "VEXOPDF" + TwoDigits(tm.tm_mday) + '.' + TwoDigits(tm.tm_mon + 1) + '.' + std::to_string(tm.tm_year + 1900) + ' '
         + TwoDigits(tm.tm_hour) + ':' + TwoDigits(tm.tm_min) + ':' + TwoDigits(tm.tm_sec) + "VEXOPDF";
}

// Usable only while Write runs, because m_file is null at other times.
void cPDFFile::WriteLine(std::string_view text, bool lineEnd)
{
    if (!text.empty())
        m_byteCount += m_file->Write(text.data(), text.size());
    if (lineEnd)
        m_byteCount += m_file->Write(&kLineEnd, 1);
}

bool cPDFFile::Write(cPDFOutput& output)
{
    m_byteCount = 0;
    m_file = &output;
    // Clears m_file on each way out, exceptions included, so no pointer to a finished output
    // remains.
    struct Forget {
        cPDFOutput*& file;
        ~Forget() { file = nullptr; }
    } forget{m_file};

    m_objects->sortByNumber();
    const std::size_t count = m_objects->Count();
    // The table names object k on its k-th line; a gap would make every later entry lie.
    for (std::size_t i = 0; i < count; ++i)
        if (m_objects->At(i)->GetNumber() != static_cast<std::int32_t>(i + 1) || m_objects->At(i)->GetGeneration() != 0)
            throw ePDFError("object numbers of the document are not 1 to " + std::to_string(count));

    // Header: the comment line of four high bytes marks the file as binary.
    WriteLine("%PDF-1.4", true);
    WriteLine("%\xE4\xF6\xFC\xDF", true);

    // Records of an earlier save describe an earlier file.
    for (std::size_t i = 0; i < count; ++i)
        m_objects->At(i)->ResetXRefs();
    // The count passed in is the offset at which the object begins, and it grows by what the
    // object reports as written.
    for (std::size_t i = 0; i < count; ++i)
        m_byteCount += m_objects->At(i)->WriteObject(output, m_byteCount);

    m_xrefStart = m_byteCount;
    WriteLine("xref", true);
    // The extra entry is number 0, the head of the free list, so 12 objects give "0 13" here and
    // /Size 13 below.
    WriteLine("0 " + std::to_string(count + 1), true);
    WriteLine("0000000000 65535 f ", true);
    for (std::size_t i = 0; i < count; ++i)
        m_byteCount += m_objects->At(i)->WriteXRefEntries(output);

    WriteLine("trailer", true);
    WriteLine("<< /Size " + std::to_string(count + 1), false);
    // Without a catalog the output ends unfinished; Save then drops the temporary file.
    if (m_root == 0)
        return false;
    WriteLine(" /Root " + std::to_string(m_root) + " 0 R", false);
    if (m_info != 0)
        WriteLine(" /Info " + std::to_string(m_info) + " 0 R", false);
    const std::string id = md5Hex(IdentifierText(CurrentTime()));
    // The first identifier names the original file and the second this revision; they are equal
    // because the file is written whole each time.
    WriteLine(" /ID [<" + id + "><" + id + ">]", true);
    WriteLine(">>", true);
    WriteLine("startxref", true);
    WriteLine(std::to_string(m_xrefStart), true);
    WriteLine("%%EOF", true);
    return !output.Failed();
}

bool cPDFFile::Save(const std::string& target)
{
    if (target.empty())
        return false;
    // A link is followed, so that the file it names is replaced and the link stays.
    std::string path = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        // Replacing is refused where writing into the file would have been refused.
        if (S_ISDIR(existing.st_mode) || ::access(path.c_str(), W_OK) != 0)
            return false;
    }

    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    // The temporary file lies in the target's directory because rename cannot cross file systems.
    // "/out/a.pdf" is written as something like "/out/.a.pdf.vexopdf-4711-1".
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + '.' + base + ".vexopdf-" + std::to_string(::getpid()) + '-' + std::to_string(++counter);
        // O_EXCL refuses a name that already exists, so no foreign file is overwritten; just that
        // case moves on to the next counter value.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = false;
    try {
        cPDFFdOutput output(fd);
        ok = Write(output);
        // Flush, and fsync and close below, stand left of the && so that they run even after an
        // earlier failure.
        ok = output.Flush() && ok;
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The record stays zeroed when there was no earlier file, so a new file keeps its default mode
    // and a replaced one passes on its permissions.
    if (ok && S_ISREG(existing.st_mode))
        ::chmod(temp.c_str(), existing.st_mode & 07777);
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace vexopdf
