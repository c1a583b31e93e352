#pragma once
// The purchase-conditions file (".REK"): ini text with the sections "file" (version), "info"
// (creation date), "user" (the installer's address), "values" (type, base discount and the three
// pairs by kind of article) and "groupvalues" / "accgroupvalues" (a pair per product group and per
// accessory condition group, keyed by the bare group number).
//
// Numbers are written with the user's decimal separator and read with either separator, so files
// move between machines with other regional settings. A pair is written "0.85;0.9". The reader
// takes the whole file into a content object before anyone uses it, so a faulty file never leaves
// a half-read state behind.

#include "kivo/pricing/conditions/ClsREKDiscountPair.h"
#include "platform/Exception.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace platform {
class IniFile;
}

// A value in the file that should be a number is none; the message names section, key and text,
// and so do Section, Key and Value for a message in the user's language (empty where unknown).
class eREKFormatError : public platform::Exception {
public:
    using platform::Exception::Exception;
    eREKFormatError(const QString& message, QString value) : platform::Exception(message), m_value(std::move(value)) {}
    // The same fault, placed in the file.
    eREKFormatError At(const QString& section, const QString& key) const
    {
        eREKFormatError placed(QStringLiteral("[%1] %2: %3").arg(section, key, Message()), m_value);
        placed.m_section = section;
        placed.m_key = key;
        return placed;
    }
    const QString& Section() const { return m_section; }
    const QString& Key() const { return m_key; }
    const QString& Value() const { return m_value; }

private:
    QString m_section, m_key, m_value;
};

struct cREKFileContent {
    using GroupValues = std::vector<std::pair<int, cREKDiscountPair>>;

    // 0: the file is no purchase-conditions file (key missing or no integer).
    int version = 0;
    QDate createDate;
    int type = 1;
    double plumberReduction = 1.0;
    // Empty where the file gives no pair (key missing, value or one of its parts empty).
    std::optional<cREKDiscountPair> mass, design, acc;
    // In file order, each number once: of two keys with the same number the first one counts. A
    // value that gives no pair stands as the neutral pair.
    GroupValues groupValues, accGroupValues;
};

// "file"/"version" as integer, 0 when missing or no integer.
int ReadREKVersion(const platform::IniFile& ini);

// Everything but the version check. A creation date that is missing or unreadable is `today`;
// a "type" or "plumberreduction" that is missing or no number gives 1 and 1.0. A pair part
// that is no number raises eREKFormatError.
cREKFileContent ReadREKFile(const platform::IniFile& ini, const QDate& today);

// Writes version 1 and every value of `content` (its version is ignored) as one replacement of
// the file; the group sections are written anew, so a group left out is gone from the file. The
// other sections and keys of an existing file stay. A failure raises the ini file's
// EIniFileException and leaves the file as it was.
void WriteREKFile(platform::IniFile& ini, const cREKFileContent& content, const QString& addressLine);

// Text before the first ";" and from there up to the next ";" or the end; anything after a
// second ";" is ignored. No pair when the text or one of its parts is empty; a part that is no
// number raises eREKFormatError. Both parts become factors (type 2, sub-type 0).
std::optional<cREKDiscountPair> ParseREKDiscountPair(const QString& text);
QString FormatREKDiscountPair(const cREKDiscountPair& pair);

// The shortest text that reads back as the same double, with the user's decimal separator.
QString FormatREKFloat(double value);
// The user's short date order and separator, always with a four-digit year.
QString FormatREKDate(const QDate& date);
// "dd.mm.yyyy", ISO and the user's short date form are accepted; anything else is invalid.
QDate ParseREKDate(const QString& text);
