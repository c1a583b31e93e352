#pragma once
// cXMLExport writes XML text line by line: the caller writes the opening and closing element
// lines and raises and lowers the depth around each block; the writer adds the indentation (one
// TAB per level), the escaping of element texts, the CR LF line ends and the character encoding.
// The project and profile files are written with kind 1 (ISO-8859-1, one byte per character) and
// the escape flag cleared.
//
// Files are replaced safely: Open writes into a new file beside the target, and Close puts it in
// the target's place only when every piece was written, so a failed save leaves the former file
// as it was. Destroying an open writer closes it like Close, except while the stack unwinds for an
// exception: then the new file is dropped and the former one stays.

#include <QAnyStringView>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstring>
#include <memory>

// Every character outside U+0020 to U+007E becomes a decimal reference "&#n;" (a character above
// U+FFFF is one reference); with `markup`, "<", ">" and "&" too. Quotation marks stay. Characters
// that an XML 1.0 file cannot hold in any form (controls other than TAB, LF and CR, U+FFFE,
// U+FFFF, unpaired surrogates) are left out, so that a written file always reads back.
QString XMLEscape(const QString& text, bool markup);
// The text without the characters an XML file cannot hold (C0 controls but tab and line breaks,
// U+FFFE, U+FFFF, unpaired surrogates): what XMLEscape leaves out, so that a text reads as a save
// writes it back. A file's reference to a NUL, a surrogate or a code beyond U+10FFFF reads as
// U+FFFD instead (cXMLNode::NodeValue), which is written as "&#65533;": a NUL has no form in an
// XML 1.0 file, and the text keeps its length and whatever followed it.
QString XMLCharsOnly(const QString& text);

class cXMLExport {
public:
    // Encoding kinds: 1 ISO-8859-1 (the low byte of each UTF-16 unit), 2 UTF-8, 3 UTF-8 with a
    // byte-order mark, 4 UTF-16LE, 5 UTF-16LE with a byte-order mark; any other kind as 1.
    cXMLExport(bool escape, int encodingKind);
    virtual ~cXMLExport();
    cXMLExport(const cXMLExport&) = delete;
    cXMLExport& operator=(const cXMLExport&) = delete;

    // Closes an open file, starts the new one and writes the byte-order mark and the declaration.
    // False when the file cannot be created; a file under the name that may not be written (read
    // only) is not replaced either.
    bool Open(const QString& fileName);
    // Ends the file; true when it was written completely and now stands under its name. The depth
    // is 0 afterwards, open or not.
    bool Close();
    bool IsOpen() const { return m_file >= 0; }
    // The system's error number (errno) of the step that made the last Open, write or Close fail;
    // 0 while nothing failed.
    int LastError() const { return m_error; }

    void IncIndent() { ++m_depth; }
    void DecIndent() { --m_depth; }
    int Depth() const { return m_depth; }

    // The indentation, the text (escaped without markup when the escape flag is set) and CR LF.
    // False when a piece could not be written (the rest of the line is skipped) or no file is open.
    bool WriteLine(const QString& text, bool newLine = true, bool noIndent = false);
    // <tag>value</tag> lines.
    bool WriteInt(QAnyStringView tag, qint64 value);
    bool WriteFloat(QAnyStringView tag, double value, int decimals);
    bool WriteText(QAnyStringView tag, const QString& text);
    // The characters the texts written since Open held that no XML 1.0 file can hold (see
    // XMLEscape), which were left out of the file: each once, in the order met.
    const QList<char32_t>& LeftOutCharacters() const { return m_leftOut; }
    // `date` is a date-time as days since 30 December 1899; written as "dd.mm.yyyy".
    bool WriteDate(QAnyStringView tag, double date);

    // The value with `decimals` decimals (none below 1), rounded half away from zero as the value
    // reads in decimal, with the decimal separator of the regional settings and no grouping.
    static QString FormatFloat(double value, int decimals);

    virtual QString GetIndent() const;
    virtual QString EncodeText(const QString& text) const;

private:
    // The pieces of a line go into the buffer in the file's encoding; EndLine hands the buffer on
    // once it is full.
    void Append(QAnyStringView text);
    // Called for every bracket of every element: in the 8-bit encodings a short text is copied in
    // place, without a call.
    void AppendAscii(const char* text, qsizetype size)
    {
        if (m_encoding == 4 || m_encoding == 5)
            AppendAsciiWide(text, size);
        else if (size > 0)
            std::memcpy(Grow(size), text, std::size_t(size));
    }
    void AppendAsciiWide(const char* text, qsizetype size);
    void AppendIndent();
    bool EndLine(bool newLine);
    bool WriteElement(QAnyStringView tag, QAnyStringView value);
    void NoteLeftOut(const QString& text);
    bool WriteBytes(const char* data, qsizetype size);
    bool Flush();
    void Discard();

    // Room for `size` more bytes at the end of the buffer; the buffer grows for a long line. Asked
    // for every piece of every element, so the common case costs no call.
    char* Grow(qsizetype size)
    {
        if (m_used + size > m_capacity)
            Enlarge(size);
        char* at = m_buffer.get() + m_used;
        m_used += size;
        return at;
    }
    void Enlarge(qsizetype size);

    static constexpr qsizetype kBufferSize = 16 * 1024;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;
    // The indentation of the last depth asked for, and the regional decimal separator of the
    // file being written.
    mutable int m_indentDepth = 0;
    mutable QString m_indent;
    QString m_decimalPoint;

    bool m_escape;
    int m_file = -1;
    int m_depth = 0;
    int m_encoding;
    bool m_failed = false;
    int m_error = 0;
    int m_uncaughtAtOpen = 0;
    QString m_fileName;
    QString m_tempName;
    QList<char32_t> m_leftOut;
};
