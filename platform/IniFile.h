#pragma once
// The private-profile ini file: the one settings-file class every program reads and writes
// through. Sections and keys compare without regard to case, blanks around keys and values are
// dropped and one pair of enclosing quotes is stripped from a value on read. The file is never
// held open: every read sees the file as it is now, the first write creates it, and each write
// replaces the whole file atomically, keeping untouched lines, keys and their order as they were.
//
// An object keeps the parsed file and checks before each use whether the file changed: size,
// inode and times first, the content itself while those are too recent to tell a change within
// one tick of the file clock, and always the content before a write, so that a write never puts
// back what another writer replaced. Settings code shares one object per file (Shared) and groups
// related writes in a WriteBatch.

#include "platform/Exception.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Raised when a write cannot be carried out (also for a key that could not be read back: one that
// begins with "[" or holds "=" or a line break); the file on disk is left as it was.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// A write refused because the file is larger than any settings file (IniFile::LargestFileBytes)
// and was therefore never read.
class EIniFileTooLarge : public EIniFileException {
public:
    EIniFileTooLarge(QString message, QString fileName) : EIniFileException(std::move(message)), m_fileName(std::move(fileName))
    {
    }
    const QString& FileName() const { return m_fileName; }

private:
    QString m_fileName;
};

class IniFile {
public:
    explicit IniFile(QString fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The process's one object of a file (same absolute path, same object), kept until the end.
    static std::shared_ptr<IniFile> Shared(const QString& fileName);

    const QString& FileName() const { return m_fileName; }

    // True while the file is larger than any settings, conditions or language file
    // (LargestFileBytes): it then reads as empty and refuses every write, so that what was read of
    // it never replaces it.
    bool IsTooLarge() const;
    static qint64 LargestFileBytes();

    // Counts the settings changes this process has seen: every write of any file, and every change
    // another writer made that a read found. Whoever keeps figures worked out from settings notes
    // the count and works them out again once it moved.
    static unsigned long long Revision();

    // For a file that holds secrets: a file this object writes gets no group or other rights, and
    // an existing one loses them when it is read.
    void SetOwnerOnly(bool ownerOnly);
    bool OwnerOnly() const;

    class WriteBatch;
    class ReadScope;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Integers accept decimal, "$1F" and "0x1F"; anything else yields the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // A boolean is an integer that is not 0; text that is no integer yields the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // Accepts "." or "," as the decimal separator, so files move between regional settings.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    // Accepts "dd.mm.yyyy[ hh:mm[:ss]]" first, then ISO 8601.
    QDateTime ReadDateTime(const QString& section, const QString& key, const QDateTime& defaultValue) const;

    // Line breaks in the value are written as blanks: an entry is one line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Full double precision, "." as separator.
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteDateTime(const QString& section, const QString& key, const QDateTime& value);

    QStringList ReadSections() const;
    // The keys of a section, in file order, first spelling of each.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section (values as ReadString returns them).
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Text and number helpers the settings classes share with the ini reader.
    static bool ParseInteger(const QString& text, int& value);
    static bool ParseFloat(const QString& text, double& value);
    static QString FormatFloat(double value);

private:
    struct Data;
    struct Op;
    const Data& Current() const;
    Data& CurrentForWrite();
    void Apply(const Op& op);
    void Save(const Data& data);
    void EndBatch(bool raise);

    QString m_fileName;
    mutable std::recursive_mutex m_mutex;
    mutable std::unique_ptr<Data> m_data;
    bool m_ownerOnly = false;
    int m_batchDepth = 0;
    mutable int m_readScopeDepth = 0;
    std::unique_ptr<std::vector<Op>> m_batch; // the writes of the open batch, in order
};

// Writes through the ini object inside the scope change its copy only; when the outermost scope
// ends the file is replaced once. Should another writer have changed the file meanwhile, the
// batch's writes are made again on top of that. A failure to save raises EIniFileException at the
// end of the scope (not while another exception unwinds it) and drops the batch's writes.
// One thread at a time.
class IniFile::WriteBatch {
public:
    explicit WriteBatch(IniFile& ini);
    ~WriteBatch() noexcept(false);
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

private:
    IniFile& m_ini;
    int m_uncaught;
};

// The reads through the ini object inside the scope see the file as it was when the outermost
// scope began: one check of the file for a run of reads that belong together (the texts of one
// window), where each read would check it again. Writes inside still check the file first and are
// seen by the reads after them. A scope on no file (null) does nothing. One thread at a time.
class IniFile::ReadScope {
public:
    explicit ReadScope(const IniFile* ini);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    const IniFile* m_ini;
};

// Decodes the bytes of a text file: UTF-8 (with or without BOM), UTF-16 with BOM, else
// Windows-1252.
QString DecodeTextFile(const QByteArray& bytes);

} // namespace platform
