/*
 * Translates purchase conditions between ini text and a content object, with the number, pair and
 * date formats this takes. The reader goes through the sections from top to bottom and lets a
 * malformed number in a pair escape as an exception, placed with section and key on its way out.
 * The writer uses the matching format functions, so what it writes can be read back, also under a
 * locale with another decimal separator. Neither side keeps any state between calls.
 */
#include "kivo/pricing/conditions/ClsREKFile.h"

#include "kivo/common/NumberLocale.h"
#include "platform/IniFile.h"

#include <QLocale>

#include <set>

namespace {

// Reader and writer share these names; a changed one would make the values of files already saved
// look missing.
const QString kFile = QStringLiteral("file");
const QString kVersion = QStringLiteral("version");
const QString kInfo = QStringLiteral("info");
const QString kCreateDate = QStringLiteral("createdate");
const QString kUser = QStringLiteral("user");
const QString kAddress = QStringLiteral("address");
const QString kValues = QStringLiteral("values");
const QString kPlumberReduction = QStringLiteral("plumberreduction");
const QString kType = QStringLiteral("type");
const QString kMass = QStringLiteral("mass");
const QString kDesign = QStringLiteral("design");
const QString kAcc = QStringLiteral("acc");
const QString kGroupValues = QStringLiteral("groupvalues");
const QString kAccGroupValues = QStringLiteral("accgroupvalues");

cDiscount PartToFactor(const QString& part)
{
    double value = 0.0;
    // The error knows only the text at this point; PairOf adds section and key as it passes
    // through.
    if (!platform::IniFile::ParseFloat(part, value))
        throw eREKFormatError(QStringLiteral("'%1' is not a valid floating point value").arg(part), part);
    return cDiscount(value, 2, 0);
}

std::optional<cREKDiscountPair> PairOf(const QString& text, const QString& section, const QString& key)
{
    try {
        return ParseREKDiscountPair(text);
    } catch (const eREKFormatError& e) {
        // A part "abc" under "mass" becomes "[values] mass: 'abc' is not a valid floating point
        // value".
        throw e.At(section, key);
    }
}

std::optional<cREKDiscountPair> ReadPair(const platform::IniFile& ini, const QString& section, const QString& key)
{
    return PairOf(ini.ReadString(section, key, QString()), section, key);
}

cREKFileContent::GroupValues ReadGroups(const platform::IniFile& ini, const QString& section)
{
    cREKFileContent::GroupValues values;
    std::set<int> seen;
    // The section in one read: a key at a time, a file just written would be read whole for each.
    for (const QString& entry : ini.ReadSectionValues(section)) {
        // Only the first equals sign separates, so any further one belongs to the value.
        const qsizetype eq = entry.indexOf(u'=');
        const QString key = entry.left(eq);
        int number = 0;
        // Keys that are no integer all become number 0. With two of them, "x" and "y", the pair of
        // "x" is kept under 0 and that of "y" is read but dropped.
        if (!platform::IniFile::ParseInteger(key, number))
            number = 0;
        // Every value is read, also those of a repeated number, so a faulty one is never hidden.
        const cREKDiscountPair pair = PairOf(entry.mid(eq + 1), section, key).value_or(cREKDiscountPair());
        if (seen.insert(number).second)
            values.emplace_back(number, pair);
    }
    return values;
}

// The locale's short format with its year widened to four digits: a two-digit year would not
// tell the century back.
QString LongYearShortFormat()
{
    // "dd.MM.yy" becomes "dd.MM.yyyy". The check for an existing "yyyy" is needed because the
    // replacement would turn it into eight letters.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

std::optional<cREKDiscountPair> ParseREKDiscountPair(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype first = text.indexOf(u';');
    const QString part0 = first < 0 ? text : text.left(first);
    QString part1;
    if (first >= 0) {
        // For "0.85;0.9;x" the separators are at 4 and 8, so the second part is the 8 - 4 - 1 = 3
        // characters from position 5: "0.9".
        const qsizetype second = text.indexOf(u';', first + 1);
        part1 = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
    }
    // Tested before any conversion: "0.85" alone has no second part and gives no pair, and "abc;"
    // gives no pair either instead of an error.
    if (part0.isEmpty() || part1.isEmpty())
        return std::nullopt;
    // In file order, so that a message names the first value that is no number.
    const cDiscount factor0 = PartToFactor(part0);
    // The first factor is converted in a statement of its own because C++ does not fix the order
    // in which arguments are evaluated.
    return cREKDiscountPair(factor0, PartToFactor(part1));
}

QString FormatREKDiscountPair(const cREKDiscountPair& pair)
{
    // The semicolon keeps the parts apart even where the decimal separator is a comma: "0,85;0,9".
    return FormatREKFloat(pair[0].GetValue()) + u';' + FormatREKFloat(pair[1].GetValue());
}

QString FormatREKFloat(double value)
{
    QString text = platform::IniFile::FormatFloat(value);
    text.replace(u'.', NumberLocale().decimalPoint());
    return text;
}

QString FormatREKDate(const QDate& date)
{
    return QLocale().toString(date, LongYearShortFormat());
}

QDate ParseREKDate(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return QDate();
    const QLocale locale;
    // The fixed day-first forms go before the locale's own, so "01.02.2024" is 1 February even for
    // a user whose locale puts the month first. Changing the order would change the dates read
    // from existing files.
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), LongYearShortFormat()}) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso;
    // The last attempt; its result may be invalid, and ReadREKFile then puts today's date in its
    // place.
    return locale.toDate(text, QLocale::ShortFormat);
}

int ReadREKVersion(const platform::IniFile& ini)
{
    return ini.ReadInteger(kFile, kVersion, 0);
}

cREKFileContent ReadREKFile(const platform::IniFile& ini, const QDate& today)
{
    cREKFileContent content;
    content.version = ReadREKVersion(ini);
    const QDate created = ParseREKDate(ini.ReadString(kInfo, kCreateDate, QString()));
    content.createDate = created.isValid() ? created : today;
    // A missing key reads as empty text and ends as an empty optional, which lets the caller tell
    // "not given" from a neutral pair.
    content.mass = ReadPair(ini, kValues, kMass);
    content.design = ReadPair(ini, kValues, kDesign);
    content.acc = ReadPair(ini, kValues, kAcc);
    content.type = ini.ReadInteger(kValues, kType, 1);
    content.plumberReduction = ini.ReadFloat(kValues, kPlumberReduction, 1.0);
    content.groupValues = ReadGroups(ini, kGroupValues);
    content.accGroupValues = ReadGroups(ini, kAccGroupValues);
    return content;
}

void WriteREKFile(platform::IniFile& ini, const cREKFileContent& content, const QString& addressLine)
{
    // Must be declared before the first write and live to the end of the function, so that the
    // erasing and rewriting of the group sections reach the file together with the rest.
    platform::IniFile::WriteBatch batch(ini);
    ini.WriteInteger(kFile, kVersion, 1);
    ini.WriteString(kInfo, kCreateDate, FormatREKDate(content.createDate));
    ini.WriteString(kUser, kAddress, addressLine);
    ini.WriteString(kValues, kPlumberReduction, FormatREKFloat(content.plumberReduction));
    ini.WriteInteger(kValues, kType, content.type);
    // Stands in for an absent pair. The file then holds factors of 1.0, and loading it sets the
    // neutral pair instead of keeping the one in use.
    const cREKDiscountPair neutral;
    ini.WriteString(kValues, kMass, FormatREKDiscountPair(content.mass.value_or(neutral)));
    ini.WriteString(kValues, kDesign, FormatREKDiscountPair(content.design.value_or(neutral)));
    ini.WriteString(kValues, kAcc, FormatREKDiscountPair(content.acc.value_or(neutral)));
    // Groups the user removed must not come back on the next load.
    ini.EraseSection(kGroupValues);
    for (const auto& [number, pair] : content.groupValues)
        ini.WriteString(kGroupValues, QString::number(number), FormatREKDiscountPair(pair));
    ini.EraseSection(kAccGroupValues);
    for (const auto& [number, pair] : content.accGroupValues)
        ini.WriteString(kAccGroupValues, QString::number(number), FormatREKDiscountPair(pair));
}
