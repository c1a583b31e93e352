/*
 * Keeps a fetched result in memory and lets the caller walk it, filter it and read its cells as
 * the type wanted. Open takes the rows from the subclass's DoOpen, and Activate stores them,
 * builds one Field per column and applies the filter. A Field holds no value of its own: it asks
 * the dataset for the cell under the cursor, so the same Field gives new values after Next. The
 * cells lie row after row in one array, and the cursor counts visible rows, not stored ones.
 * Closing or activating again destroys the Field objects, so references to them end there.
 */
#include "platform/db/Database.h"

#include "platform/db/DatabaseDetail.h"

#include <QDate>
#include <QTime>

#include <cfenv>
#include <cmath>
#include <limits>

namespace platform::db {

using detail::ResultData;

// ---- field types ---------------------------------------------------------------------------

FieldType FieldTypeOfDeclaredType(const QString& declaredType)
{
    QString base = declaredType.trimmed().toUpper();
    // The size is cut off before the lookup: "varchar(20)" becomes "VARCHAR", which is not in the
    // table and turns into String through "CHAR" below.
    const qsizetype paren = base.indexOf(u'(');
    if (paren >= 0)
        base = base.left(paren).trimmed();
    // Only the leading form is removed: "UNSIGNED INT" becomes "INT", an Integer, while "INT
    // UNSIGNED" stays whole and becomes LargeInt by the "INT" test below.
    base.replace(QStringLiteral("UNSIGNED "), QString());
    // Unknown is kept for columns without a type, since Fetch then picks one from the first value
    // that is not null.
    if (base.isEmpty())
        return FieldType::Unknown;

    struct Name {
        const char16_t* name;
        FieldType type;
    };
    // The names the database components know by name; everything else by SQLite's affinity.
    static const Name names[] = {
        {u"BIT", FieldType::Boolean},       {u"BOOL", FieldType::Boolean},
        {u"BOOLEAN", FieldType::Boolean},   {u"LOGICAL", FieldType::Boolean},
        {u"YESNO", FieldType::Boolean},     {u"TINYINT", FieldType::ShortInt},
        {u"SHORTINT", FieldType::ShortInt}, {u"INT8", FieldType::ShortInt},
        {u"SMALLINT", FieldType::SmallInt}, {u"INT16", FieldType::SmallInt},
        {u"MEDIUMINT", FieldType::Integer}, {u"INT", FieldType::Integer},
        {u"INTEGER", FieldType::Integer},   {u"INT32", FieldType::Integer},
        {u"BIGINT", FieldType::LargeInt},   {u"INT64", FieldType::LargeInt},
        {u"LONG", FieldType::LargeInt},     {u"COUNTER", FieldType::LargeInt},
        {u"REAL", FieldType::Float},        {u"FLOAT", FieldType::Float},
        {u"DOUBLE", FieldType::Float},      {u"DOUBLE PRECISION", FieldType::Float},
        {u"SINGLE", FieldType::Float},      {u"NUMERIC", FieldType::Float},
        {u"DECIMAL", FieldType::Float},     {u"MONEY", FieldType::Float},
        {u"CURRENCY", FieldType::Float},    {u"DATE", FieldType::Date},
        {u"SMALLDATE", FieldType::Date},    {u"TIME", FieldType::Time},
        {u"DATETIME", FieldType::DateTime}, {u"TIMESTAMP", FieldType::DateTime},
        {u"BLOB", FieldType::Blob},         {u"BINARY", FieldType::Blob},
        {u"VARBINARY", FieldType::Blob},    {u"IMAGE", FieldType::Blob},
    };
    for (const Name& n : names) {
        if (base == QStringView(n.name))
            return n.type;
    }
    // The order decides when a name holds several of these words: "INT" wins over "CHAR", as in
    // SQLite's own affinity rules.
    if (base.contains(QStringLiteral("INT")))
        return FieldType::LargeInt;
    if (base.contains(QStringLiteral("CHAR")) || base.contains(QStringLiteral("CLOB")) || base.contains(QStringLiteral("TEXT")))
        return FieldType::String;
    if (base.contains(QStringLiteral("BLOB")))
        return FieldType::Blob;
    if (base.contains(QStringLiteral("REAL")) || base.contains(QStringLiteral("FLOA")) || base.contains(QStringLiteral("DOUB")))
        return FieldType::Float;
    return FieldType::String;
}

// ---- conversions ---------------------------------------------------------------------------

namespace {

QString TextOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Accepts a decimal comma as well as a point: "3,5" gives 3.5, but "1.234,5" ends up with two
// points and fails. The text "inf" or "nan" is refused by the finite check. After a failure `out`
// may have been overwritten.
bool ParseDouble(QString text, double& out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    text.replace(u',', u'.');
    bool ok = false;
    out = text.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool ParseLargeInt(const QString& text, qint64& out)
{
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

// Round half to even, as the class library rounds a real to an integer.
bool RoundToLargeInt(double d, qint64& out)
{
    if (!std::isfinite(d))
        return false;
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back. 2.5 gives 2 and 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(d);
    std::fesetround(mode);
    // The bounds are -2^63 and 2^63. The lower one fits a qint64 and the upper one does not, hence
    // < on one side and >= on the other; casting a value outside them would be undefined.
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        return false;
    out = qint64(r);
    return true;
}

QDateTime JulianDayToDateTime(double jd)
{
    if (!std::isfinite(jd))
        return QDateTime();
    // Julian days begin at noon, so half a day is added to make the whole part change at midnight.
    // 2451545.0 becomes 2451545.5: day 2451545 is 1 January 2000, and the remaining 0.5 is 12:00.
    const double shifted = jd + 0.5;
    const double day = std::floor(shifted);
    const qint64 ms = qint64(std::llround((shifted - day) * 86400000.0));
    const QDate date = QDate::fromJulianDay(qint64(day));
    // The milliseconds are added to midnight and not turned into a QTime, because a fraction just
    // below 1 can round to 86400000, which must carry into the next day.
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

QDateTime ParseDateTimeText(const QString& raw)
{
    const QString text = raw.trimmed();
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
        "yyyy-MM-dd HH:mm",        "yyyy-MM-ddTHH:mm",        "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm",
    };
    // A format has to fit the whole text, so the order runs from date with time, to date alone, to
    // time alone, and the first fit is taken.
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        // A time alone is put on the day from which AsFloat counts, so "06:00" reads there as 0
        // days plus 0.25.
        if (t.isValid())
            return QDateTime(QDate(1899, 12, 30), t);
    }
    return QDateTime();
}

bool IsTemporal(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

// It does not return, which is why the conversions below can end a branch with it and give no
// value.
[[noreturn]] void ConvertFailure(const Field& f, const QString& value, const char* target)
{
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2 value (field '%3')").arg(value, QLatin1String(target), f.FieldName()));
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------

const QString& Field::FieldName() const
{
    // m_data is used without a check: Activate creates the fields after setting it, and Close
    // destroys them before letting it go.
    return m_set->m_data->columns[m_index].name;
}

FieldType Field::DataType() const
{
    return m_set->m_data->columns[m_index].type;
}

bool Field::IsNull() const
{
    // There are two ways to be null: no current row at all (closed or no visible rows), or a row
    // whose cell holds NULL.
    const QVariant* v = m_set->CurrentValue(m_index);
    return !v || !v->isValid();
}

QVariant Field::Value() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    return v ? *v : QVariant();
}

qint64 Field::AsLargeInt() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return 0;
    // The column type goes before the stored value: in a Boolean column the text "yes" gives 1,
    // and so does the number 5.
    if (DataType() == FieldType::Boolean)
        return AsBoolean() ? 1 : 0;
    qint64 out = 0;
    switch (v->typeId()) {
    case QMetaType::LongLong: return v->toLongLong();
    case QMetaType::Double:
        if (!RoundToLargeInt(v->toDouble(), out))
            ConvertFailure(*this, QString::number(v->toDouble()), "integer");
        return out;
    default: {
        const QString text = TextOf(*v);
        double d = 0;
        // Whole numbers are tried first, because a double cannot hold every integer above 2^53
        // exactly. Only text such as "2,5" goes on to the second try, and is rounded to 2.
        if (ParseLargeInt(text, out))
            return out;
        if (ParseDouble(text, d) && RoundToLargeInt(d, out))
            return out;
        ConvertFailure(*this, text, "integer");
    }
    }
}

qint32 Field::AsInteger() const
{
    const qint64 value = AsLargeInt();
    // A value outside 32 bits raises an error; the cast alone would silently give another number.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        ConvertFailure(*this, QString::number(value), "32-bit integer");
    return qint32(value);
}

double Field::AsFloat() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return 0.0;
    const FieldType type = DataType();
    if (type == FieldType::Boolean)
        return AsBoolean() ? 1.0 : 0.0;
    switch (v->typeId()) {
    case QMetaType::LongLong: return double(v->toLongLong());
    case QMetaType::Double: return v->toDouble();
    default: {
        const QString text = TextOf(*v);
        double d = 0;
        // The number is tried before the date, so a temporal column that stores numeric text gives
        // that number unchanged.
        if (ParseDouble(text, d))
            return d;
        if (IsTemporal(type)) {
            // A date as the class library's date-time number: days since 30 December 1899.
            const QDateTime dt = ParseDateTimeText(text);
            // Whole days plus the part of the day: 1 January 2000, 12:00 gives 36526 + 43200000 /
            // 86400000 = 36526.5.
            if (dt.isValid())
                return double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        }
        ConvertFailure(*this, text, "floating-point");
    }
    }
}

bool Field::AsBoolean() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return false;
    switch (v->typeId()) {
    case QMetaType::LongLong: return v->toLongLong() != 0;
    case QMetaType::Double: return v->toDouble() != 0.0;
    default: {
        const QString text = TextOf(*v);
        const QString t = text.trimmed().toLower();
        if (t == u"true" || t == u"t" || t == u"yes" || t == u"y")
            return true;
        if (t == u"false" || t == u"f" || t == u"no" || t == u"n")
            return false;
        // Text that is none of the words may still be a number: "0" is false, "1" and "0,5" are
        // true. Empty text is neither and raises the error, unlike NULL, which is false.
        double d = 0;
        if (ParseDouble(t, d))
            return d != 0.0;
        ConvertFailure(*this, text, "boolean");
    }
    }
}

QDateTime Field::AsDateTime() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return QDateTime();
    switch (v->typeId()) {
    // Stored numbers are read as Julian days, a whole number thus meaning noon of its day.
    case QMetaType::LongLong: return JulianDayToDateTime(double(v->toLongLong()));
    case QMetaType::Double: return JulianDayToDateTime(v->toDouble());
    default: {
        const QString text = TextOf(*v);
        const QDateTime dt = ParseDateTimeText(text);
        // Unreadable text raises an error, while NULL gives an invalid QDateTime without one;
        // callers have to check isValid.
        if (!dt.isValid())
            ConvertFailure(*this, text, "date");
        return dt;
    }
    }
}

QString Field::AsString() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return QString();
    const FieldType type = DataType();
    if (type == FieldType::Boolean) {
        // Display must not fail on a value that is no boolean, so the error is caught here and the
        // stored text is shown.
        try {
            return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        } catch (const EConvertError&) {
            return TextOf(*v);
        }
    }
    if (IsTemporal(type)) {
        // Text is parsed here directly because AsDateTime would raise an error when it is no date;
        // this way it is returned below as it is stored.
        const QDateTime dt = v->typeId() == QMetaType::QString ? ParseDateTimeText(v->toString()) : AsDateTime();
        if (dt.isValid()) {
            if (type == FieldType::Date)
                return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
            if (type == FieldType::Time)
                return dt.time().toString(QStringLiteral("HH:mm:ss"));
            return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
        return TextOf(*v);
    }
    switch (v->typeId()) {
    case QMetaType::LongLong: return QString::number(v->toLongLong());
    // Fifteen significant digits hide the binary rounding: 0.30000000000000004 is shown as 0.3.
    case QMetaType::Double: return QString::number(v->toDouble(), 'g', 15);
    default: return TextOf(*v);
    }
}

QByteArray Field::AsBytes() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return QByteArray();
    if (v->typeId() == QMetaType::QByteArray)
        return v->toByteArray();
    // Anything but a blob goes through the display form, so a date column gives the bytes of
    // "31.12.2000" and not those of the stored text.
    return AsString().toUtf8();
}

// ---- DataSet -------------------------------------------------------------------------------

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

void DataSet::Open()
{
    // Opening an open dataset fetches nothing and leaves the cursor where it is; to read the data
    // again, Close has to come first.
    if (m_active)
        return;
    Activate(DoOpen());
}

void DataSet::Activate(std::shared_ptr<const ResultData> data)
{
    // A null result becomes an empty one, so the code below can rely on m_data whenever the
    // dataset is active.
    if (!data)
        data = std::make_shared<ResultData>();
    m_fields.clear();
    m_data = std::move(data);
    m_fields.reserve(size_t(m_data->columns.size()));
    for (int i = 0; i < m_data->columns.size(); ++i)
        m_fields.push_back(std::unique_ptr<Field>(new Field(this, i)));
    // Set before the filter runs: if ApplyFilter throws, the dataset is left open, unfiltered and
    // on its first row.
    m_active = true;
    m_row = 0;
    ApplyFilter();
}

// The filter text and the filtered flag are left alone, so the next Open applies them again. The
// rows live on if another holder, such as a MemTable, shares them.
void DataSet::Close()
{
    m_active = false;
    m_fields.clear();
    m_data.reset();
    m_visible.clear();
    m_row = 0;
    m_eof = true;
}

void DataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void DataSet::CheckActive() const
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::First()
{
    CheckActive();
    m_row = 0;
    m_eof = VisibleRows() == 0;
}

void DataSet::Next()
{
    CheckActive();
    // The cursor stops on the last row and only the end flag changes. With three rows the third
    // Next sets it, and the fields still read row 3, so loops must test Eof before reading.
    if (m_row + 1 < VisibleRows())
        ++m_row;
    else
        m_eof = true;
}

int DataSet::VisibleRows() const
{
    // Reads m_data when no filter is on, so callers make sure first that the dataset is active.
    return m_filtered ? int(m_visible.size()) : m_data->rows;
}

bool DataSet::Eof() const
{
    return !m_active || m_eof;
}

int DataSet::RecordCount() const
{
    return m_active ? VisibleRows() : 0;
}

int DataSet::RecNo() const
{
    // Counts from 1 within the visible rows; 0 means closed or without rows.
    return m_active && VisibleRows() > 0 ? m_row + 1 : 0;
}

int DataSet::FieldCount() const
{
    return m_active ? int(m_fields.size()) : 0;
}

Field& DataSet::Fields(int index)
{
    CheckActive();
    if (index < 0 || index >= int(m_fields.size()))
        throw EDatabaseError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[size_t(index)];
}

const Field& DataSet::Fields(int index) const
{
    // The other overload changes nothing in the dataset, so casting const away only serves to
    // share its checks.
    return const_cast<DataSet*>(this)->Fields(index);
}

int DataSet::ColumnIndex(const QString& name) const
{
    CheckActive();
    const int column = m_data->ColumnOf(name);
    if (column < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return column;
}

const Field* DataSet::FindField(const QString& name) const
{
    // A closed dataset and an unknown name both give nullptr here, whereas FieldByName throws for
    // either.
    if (!m_active)
        return nullptr;
    const int column = m_data->ColumnOf(name);
    return column < 0 ? nullptr : m_fields[size_t(column)].get();
}

Field* DataSet::FindField(const QString& name)
{
    return const_cast<Field*>(std::as_const(*this).FindField(name));
}

const Field& DataSet::FieldByName(const QString& name) const
{
    // ColumnIndex has thrown by now if the dataset is closed or the name unknown, and there is one
    // field per column, so the index fits.
    return *m_fields[size_t(ColumnIndex(name))];
}

Field& DataSet::FieldByName(const QString& name)
{
    return const_cast<Field&>(std::as_const(*this).FieldByName(name));
}

const QVariant* DataSet::CurrentValue(int index) const
{
    if (!m_active || VisibleRows() == 0)
        return nullptr;
    // With a filter on, m_row is a position in m_visible, which gives the stored row. For
    // m_visible {2, 5}, m_row 1, four columns and index 3, the cell is 5 * 4 + 3 = 23.
    const int row = m_filtered ? m_visible[size_t(m_row)] : m_row;
    return &m_data->values[size_t(row) * size_t(m_data->columns.size()) + size_t(index)];
}

// ---- filter --------------------------------------------------------------------------------

namespace {

struct Condition {
    int column = -1;
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge } op = Op::Eq;
    // Tells which of the next two members holds the operand: `number` when true, `text` when
    // false.
    bool numeric = false;
    double number = 0;
    QString text;
};

[[noreturn]] void BadFilter(const QString& expression, const QString& why)
{
    throw EDatabaseError(QStringLiteral("Cannot use the filter \"%1\": %2").arg(expression, why));
}

// Splits at AND outside quotes.
QStringList SplitAnd(const QString& expression)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression[i];
        // A doubled quote inside a text flips the flag twice, so the scan is still inside the text
        // after it.
        if (c == u'\'')
            quoted = !quoted;
        // AND counts only with white space before it and white space or the end after it, so a
        // name such as "Brand" is not cut. An AND at the very end leaves an empty last part, which
        // ParseFilter refuses.
        if (!quoted && c.isSpace() && expression.mid(i + 1, 3).compare(QStringLiteral("AND"), Qt::CaseInsensitive) == 0
            && (i + 4 >= expression.size() || expression[i + 4].isSpace())) {
            parts << current;
            current.clear();
            // Together with the loop's own step this skips the space and the three letters; a
            // space after them starts the next part and is trimmed there.
            i += 3;
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

// Understands only comparisons of a column with a constant, joined by AND. Column names are
// resolved here once, so testing the rows needs no lookup by name.
std::vector<Condition> ParseFilter(const QString& expression, const ResultData& data)
{
    std::vector<Condition> conditions;
    for (const QString& rawPart : SplitAnd(expression)) {
        const QString part = rawPart.trimmed();
        qsizetype i = 0;
        while (i < part.size() && (part[i].isLetterOrNumber() || part[i] == u'_' || part[i] == u'[' || part[i] == u']'))
            ++i;
        QString name = part.left(i).trimmed();
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        if (name.isEmpty())
            BadFilter(expression, QStringLiteral("a condition names no column"));
        const int column = data.ColumnOf(name);
        if (column < 0)
            BadFilter(expression, QStringLiteral("no column '%1'").arg(name));
        Condition c;
        c.column = column;
        QString rest = part.mid(i).trimmed();
        // The two-character operators stand first: otherwise "<=5" would match "<" and leave "=5",
        // which is no number.
        static const std::pair<const char16_t*, Condition::Op> ops[] = {
            {u"<>", Condition::Op::Ne}, {u"<=", Condition::Op::Le}, {u">=", Condition::Op::Ge},
            {u"=", Condition::Op::Eq},  {u"<", Condition::Op::Lt},  {u">", Condition::Op::Gt},
        };
        bool found = false;
        for (const auto& [text, op] : ops) {
            const QStringView opText(text);
            if (rest.startsWith(opText)) {
                c.op = op;
                rest = rest.mid(opText.size()).trimmed();
                found = true;
                break;
            }
        }
        if (!found)
            BadFilter(expression, QStringLiteral("no comparison after '%1'").arg(name));
        if (rest.size() >= 2 && rest.front() == u'\'' && rest.back() == u'\'') {
            // The outer quotes go and doubled ones become single: 'O''Neil' is compared as O'Neil.
            c.text = rest.mid(1, rest.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        } else {
            bool ok = false;
            c.number = rest.toDouble(&ok);
            if (!ok)
                BadFilter(expression, QStringLiteral("'%1' is neither a number nor a quoted text").arg(rest));
            // The quotes alone choose the kind of comparison, not the column's type: 10 compares
            // as a number, '10' as text.
            c.numeric = true;
        }
        conditions.push_back(c);
    }
    return conditions;
}

template <typename T>
bool Compare(const T& a, const T& b, Condition::Op op)
{
    switch (op) {
    case Condition::Op::Eq: return a == b;
    case Condition::Op::Ne: return a != b;
    case Condition::Op::Lt: return a < b;
    case Condition::Op::Gt: return a > b;
    case Condition::Op::Le: return a <= b;
    case Condition::Op::Ge: return a >= b;
    }
    return false;
}

bool Holds(const Condition& c, const QVariant& v)
{
    // NULL fails any comparison, <> included, as in SQL.
    if (!v.isValid())
        return false;
    if (c.numeric) {
        double d = 0;
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
            d = v.toDouble();
        else if (!ParseDouble(TextOf(v), d))
            return false;
        return Compare(d, c.number, c.op);
    }
    // Text compares by character code, with case: "B" comes before "a", and "10" before "9".
    return Compare(TextOf(v), c.text, c.op);
}

} // namespace

void DataSet::SetFilter(const QString& expression)
{
    m_filter = expression;
    // With filtering off or the dataset closed, the text is only kept and not checked; a mistake
    // in it shows when the filter is first applied.
    if (m_active && m_filtered)
        ApplyFilter();
}

void DataSet::SetFiltered(bool filtered)
{
    m_filtered = filtered;
    // Also needed when filtering is switched off, since m_row counts other rows from then on;
    // either way the cursor goes back to the first row.
    if (m_active)
        ApplyFilter();
}

void DataSet::ApplyFilter()
{
    m_visible.clear();
    m_row = 0;
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        std::vector<Condition> conditions;
        try {
            conditions = ParseFilter(m_filter, *m_data);
        } catch (...) {
            // m_visible is empty at this point, so leaving the flag on would make the dataset look
            // empty. With it off, the stored rows show again, and the end flag is set to match
            // before the error goes on.
            m_filtered = false;
            m_eof = m_data->rows == 0;
            throw;
        }
        const size_t columns = size_t(m_data->columns.size());
        for (int r = 0; r < m_data->rows; ++r) {
            bool all = true;
            for (const Condition& c : conditions) {
                if (!Holds(c, m_data->values[size_t(r) * columns + size_t(c.column)])) {
                    all = false;
                    break;
                }
            }
            // Row numbers are added in rising order, so filtering keeps the order of the result.
            if (all)
                m_visible.push_back(r);
        }
    } else if (m_filtered) {
        // A blank expression still needs the full list, because CurrentValue and VisibleRows go by
        // m_visible whenever the flag is on.
        for (int r = 0; r < m_data->rows; ++r)
            m_visible.push_back(r);
    }
    m_eof = VisibleRows() == 0;
}

// ---- ConnectionParams ----------------------------------------------------------------------

void ConnectionParams::Add(const QString& name, const QString& value)
{
    // A repeated name is added, not replaced, and Value then returns the first entry.
    m_items.append({name, value});
}

QString ConnectionParams::Value(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    }
    // A missing name and an empty value look the same here; Contains tells them apart.
    return QString();
}

bool ConnectionParams::Contains(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- MemTable ------------------------------------------------------------------------------

MemTable::MemTable() = default;
MemTable::~MemTable() = default;

void MemTable::AssignData(const DataSet& source)
{
    if (!source.Active())
        throw EDatabaseError(QStringLiteral("Cannot take the data of a closed dataset"));
    // The rows are shared, not copied, while cursor and filter stay separate. The pointer is taken
    // before Close, which would otherwise drop the data when a table is assigned to itself.
    m_assigned = source.m_data;
    Close();
    Activate(m_assigned);
}

std::shared_ptr<const ResultData> MemTable::DoOpen()
{
    // m_assigned outlasts Close, so opening again shows the same rows. A table that was never
    // given data opens with no columns and no rows.
    return m_assigned ? m_assigned : std::make_shared<ResultData>();
}

} // namespace platform::db
