#pragma once
// The updater's state file: what it still has to do after the setup programs it started, kept
// between its runs. A table from key to text in ordinal key order; a key given several values keeps
// them joined by ";" (the reader splits them). The file lies beside the updater's program file with
// the extension ".dt2": one "key=value" line per entry, CR LF after each.
//
// Written in Windows-1252 when every entry fits that code page, else in UTF-8 with a byte-order
// mark, so that no character of a path is lost; read with a byte-order mark (UTF-8, UTF-16) in that
// encoding, else as Windows-1252. A save replaces the file only once the new one is complete.

#include <QByteArray>
#include <QString>

#include <map>

class cData2 {
public:
    cData2();
    virtual ~cData2();

    static QString GetFileName();

    // Appends to the key's text after a ";", or stores the key.
    void AddValue(const QString& key, const QString& value);
    QString GetValue(const QString& key) const;
    bool IsEmpty() const;

    // The largest file LoadFromFile reads.
    static constexpr qint64 kMaxFileBytes = qint64(4) << 20;
    // Empties the table and reads the file; false when there is none, or when it is larger than
    // kMaxFileBytes: the table then stays empty and CanSave is false, so the file stays as it is.
    bool LoadFromFile();
    // Writes the table; false when the file could not be written (the earlier file is kept) or
    // when an entry cannot be written as one line (a key with "=", a line break in a key or value).
    bool SaveToFile();
    static void DeleteDataFile();

    // The file's bytes to and from the table.
    void LoadFromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;
    // True when every entry can be written as one line that reads back as it is.
    bool CanSave() const;

    const std::map<QString, QString>& Entries() const { return m_table; }

private:
    std::map<QString, QString> m_table;
    bool m_refused = false;
};
