#pragma once
// File entries: every file the update system compares, downloads or replaces, and their lists.
// The update library writes the entries it downloaded into the updater's parameter file
// "Patchrun.dta"; the updater reads them back. One line per entry, 8-bit Windows-1252 text, every
// line ended by CR LF, fields joined by "¬" (byte 0xAC):
//   kind ¬ source ¬ target ¬ size ¬ attributes ¬ date-time ¬ version a.b.c.d [¬ SHA-256]
// The date-time is "dd.mm.yyyy hh:nn:ss" (WebliftBase.h). The eighth field, the lower-case hex
// SHA-256 digest of the source, is written only when the entry has one; a reader of seven fields
// ignores it. Nothing is escaped, so the writer refuses texts that would break a line.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

using tFileVersion = std::array<int32_t, 4>;

class cFileInfo {
public:
    enum Kind : int32_t {
        Setup = 0x001,
        DeleteAtRestart = 0x004,
        RestartNeeded = 0x008,
        Always = 0x040,
        ByDate = 0x080,
        ByFileVersion = 0x100,
        ReplaceExisting = 0x200,
        ByDataVersion = 0x400,
        CopyDisabled = 0x800,
    };

    cFileInfo() = default;
    cFileInfo(const QString& source, const QString& target, int32_t kind, uint32_t size, int32_t attributes, double dateTime,
              const tFileVersion& version);
    // One parameter-file line; never fails (bad fields keep their defaults, a bad date is now).
    explicit cFileInfo(const QString& line);
    // The same, with `now` for a date that cannot be read: a list of lines takes the time once
    // (the clock's time zone is looked up on the disk at every reading).
    cFileInfo(const QString& line, double now);
    virtual ~cFileInfo() = default;
    cFileInfo(const cFileInfo&) = default;
    cFileInfo& operator=(const cFileInfo&) = default;

    // The parameter-file line, without its line end.
    QString AsText() const;
    // False when AsText could not be read back as this entry: a text holding "¬" or a line
    // break, or a character outside Windows-1252.
    bool IsWritable() const;

    // Checks the source against the entry's size and digest, then copies it onto the target
    // (through a temporary file beside it, so a failed copy leaves the old target), sets the
    // target's date and attributes and, when asked, deletes the source. False when the source
    // fails the check, the folder cannot be made or the copy fails.
    bool CopyToTarget(bool deleteSource) const;
    // The source file has the entry's size and, when the entry carries one, its SHA-256 digest.
    // Data files of servers that give no digests still work: they came over the verified
    // connection alone. A file that is run or loaded passes only with its digest.
    bool SourcePassesCheck() const;
    enum class eCheck { Passed, Missing, WrongSize, NoDigest, WrongDigest };
    eCheck CheckSource() const;
    // A file that is run or loaded once installed (a setup, a program, a library, a script): it
    // is installed only with a digest to check it against.
    bool NeedsDigest() const;

    const tFileVersion& GetVersion() const { return m_version; }
    void SetVersion(const tFileVersion& v) { m_version = v; }
    bool IsNewerThan(const cFileInfo& other) const;

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetAttributes() const { return m_attributes; }
    void SetAttributes(int32_t a) { m_attributes = a; }
    uint32_t GetSize() const { return m_size; }
    void SetSize(uint32_t size)
    {
        m_size = size;
        m_sizeKnown = true;
    }
    // An older server's list may leave the size out (the entry then holds 1): such a file is
    // checked by its digest alone.
    bool IsSizeKnown() const { return m_sizeKnown; }
    void SetSizeUnknown() { m_sizeKnown = false; }
    const QString& GetSource() const { return m_source; }
    void SetSource(const QString& s) { m_source = s; }
    const QString& GetTargetPath() const { return m_target; }
    void SetTargetPath(const QString& t) { m_target = t; }
    double GetDateTime() const { return m_dateTime; }
    void SetDateTime(double d) { m_dateTime = d; }
    // Lower-case hex SHA-256 of the file, empty when the server gave none.
    const QByteArray& GetDigest() const { return m_digest; }
    void SetDigest(const QByteArray& d) { m_digest = d; }

private:
    int32_t m_kind = 0;
    int32_t m_attributes = 0;
    tFileVersion m_version{0, 0, 0, 0};
    uint32_t m_size = 0;
    bool m_sizeKnown = true;
    QString m_source;
    QString m_target;
    double m_dateTime = 0;
    QByteArray m_digest;
};

class cFileInfoLst {
public:
    explicit cFileInfoLst(const QString& name = QString()) : m_name(name) {}

    // Keeps one entry per target path (letter case ignored) among the entries with a source: an
    // entry for a path already listed replaces it only when it is newer by its own kind.
    void Add(const cFileInfo& entry);
    // At the end, without merging.
    void Append(const cFileInfo& entry) { m_entries.push_back(entry); }
    // Index of the first entry whose source is exactly the text; -1 when none.
    int IndexOfSource(const QString& source) const;
    uint64_t TotalSize() const;
    bool HasEntries() const;

    // Writes the entries that have a source, replacing the file (or after its lines, with append).
    // Without append a list without sources removes the old file and answers false. False and
    // nothing written when the old file cannot be removed or an entry cannot be written
    // faithfully (IsWritable); a file that cannot be created raises EInOutError.
    bool SaveToParamFile(const QString& path, bool append) const;
    // Appends one entry per line of the file, empty lines too. A missing file adds nothing; one
    // larger than kMaxParamFileBytes adds nothing and answers false.
    static constexpr qint64 kMaxParamFileBytes = qint64(4) << 20;
    bool LoadFromParamFile(const QString& path);

    const QString& GetName() const { return m_name; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    const cFileInfo& operator[](int index) const { return m_entries.at(static_cast<size_t>(index)); }
    void Replace(int index, const cFileInfo& entry) { m_entries.at(static_cast<size_t>(index)) = entry; }
    std::vector<cFileInfo>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<cFileInfo>::const_iterator end() const { return m_entries.end(); }

private:
    QString m_name;
    std::vector<cFileInfo> m_entries;
};

// The data version of a catalogue data file, from its header; -1 each when unknown.
class cDataFileHeader {
public:
    explicit cDataFileHeader(const QString& path);
    int32_t GetMajor() const { return m_major; }
    int32_t GetMinor() const { return m_minor; }
    int32_t GetBuild() const { return m_build; }

private:
    void Read(const QString& path);
    int32_t m_major = -1;
    int32_t m_minor = -1;
    int32_t m_build = -1;
};

// A program key "name" or "name:year".
class cCodedProgramKey {
public:
    explicit cCodedProgramKey(const QString& key);
    virtual ~cCodedProgramKey() = default;
    const QString& GetKey() const { return m_key; }
    const QString& GetProgramName() const { return m_name; }
    const QString& GetYear() const { return m_year; }

private:
    QString m_key;
    QString m_name;
    QString m_year;
};

// The version marker of a binary; false and 0.0.0.0 when it has none or cannot be read.
bool ReadFileVersion(const QString& path, tFileVersion& version);
bool IsVersionLess(const tFileVersion& a, const tFileVersion& b);
bool IsFileVersionOlder(const QString& path, const tFileVersion& version);
bool IsDataVersionOlder(const QString& path, const tFileVersion& version);
// Raises EInOutError: code 2 when the file does not exist, 5 when it cannot be examined.
uint32_t FileSizeOf(const QString& path);
// "a.b.c.d": each part a decimal number, 0 when missing or not one; parts after the fourth are
// ignored.
tFileVersion ParseVersionText(const QString& text);
QString VersionText(const tFileVersion& v);
// Lower-case hex SHA-256 of a file; empty when it cannot be read.
QByteArray FileDigest(const QString& path);
// The path as the file system reaches it: its deepest existing folder with every link resolved,
// followed by the rest as written. The last name is never followed: a link there is what a
// replacement replaces.
QString ReachedPath(const QString& path);
// The path, as reached, lies inside the root folder as reached: no link in the path leads out.
bool LiesWithin(const QString& path, const QString& root);
