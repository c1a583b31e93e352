#include "Database.h"

#include "DatabaseDetail.h"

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
    const qsizetype paren = base.indexOf(u'(');
    if (paren >= 0)
        base = base.left(paren).trimmed();
    base.replace(QStringLiteral("UNSIGNED "), QString());
    if (base.isEmpty())
        return FieldType::Unknown;

    struct Name {
        const char16_t* name;
        FieldType type;
    };
    // The names the database components know by name; everything else by SQLite's affinity.
    static const Name names[] = {
        {u"BIT", FieldType::Boolean},         {u"BOOL", FieldType::Boolean},        {u"BOOLEAN", FieldType::Boolean},
        {u"LOGICAL", FieldType::Boolean},     {u"YESNO", FieldType::Boolean},       {u"TINYINT", FieldType::ShortInt},
        {u"SHORTINT", FieldType::ShortInt},   {u"INT8", FieldType::ShortInt},       {u"SMALLINT", FieldType::SmallInt},
        {u"INT16", FieldType::SmallInt},      {u"MEDIUMINT", FieldType::Integer},   {u"INT", FieldType::Integer},
        {u"INTEGER", FieldType::Integer},     {u"INT32", FieldType::Integer},       {u"BIGINT", FieldType::LargeInt},
        {u"INT64", FieldType::LargeInt},      {u"LONG", FieldType::LargeInt},       {u"COUNTER", FieldType::LargeInt},
        {u"REAL", FieldType::Float},          {u"FLOAT", FieldType::Float},         {u"DOUBLE", FieldType::Float},
        {u"DOUBLE PRECISION", FieldType::Float}, {u"SINGLE", FieldType::Float},     {u"NUMERIC", FieldType::Float},
        {u"DECIMAL", FieldType::Float},       {u"MONEY", FieldType::Float},         {u"CURRENCY", FieldType::Float},
        {u"DATE", FieldType::Date},           {u"SMALLDATE", FieldType::Date},      {u"TIME", FieldType::Time},
        {u"DATETIME", FieldType::DateTime},   {u"TIMESTAMP", FieldType::DateTime},  {u"BLOB", FieldType::Blob},
        {u"BINARY", FieldType::Blob},         {u"VARBINARY", FieldType::Blob},      {u"IMAGE", FieldType::Blob},
    };
    for (const Name& n : names) {
        if (base == QStringView(n.name))
            return n.type;
    }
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
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(d);
    std::fesetround(mode);
    if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
        return false;
    out = qint64(r);
    return true;
}

QDateTime JulianDayToDateTime(double jd)
{
    if (!std::isfinite(jd))
        return QDateTime();
    const double shifted = jd + 0.5;
    const double day = std::floor(shifted);
    const qint64 ms = qint64(std::llround((shifted - day) * 86400000.0));
    const QDate date = QDate::fromJulianDay(qint64(day));
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

QDateTime ParseDateTimeText(const QString& raw)
{
    const QString text = raw.trimmed();
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
        "yyyy-MM-dd HH:mm",        "yyyy-MM-ddTHH:mm",        "dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm",
    };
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
        if (t.isValid())
            return QDateTime(QDate(1899, 12, 30), t);
    }
    return QDateTime();
}

bool IsTemporal(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

[[noreturn]] void ConvertFailure(const Field& f, const QString& value, const char* target)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value (field '%3')")
                            .arg(value, QLatin1String(target), f.FieldName()));
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------

const QString& Field::FieldName() const
{
    return m_set->m_data->columns[m_index].name;
}

FieldType Field::DataType() const
{
    return m_set->m_data->columns[m_index].type;
}

bool Field::IsNull() const
{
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
    if (DataType() == FieldType::Boolean)
        return AsBoolean() ? 1 : 0;
    qint64 out = 0;
    switch (v->typeId()) {
    case QMetaType::LongLong:
        return v->toLongLong();
    case QMetaType::Double:
        if (!RoundToLargeInt(v->toDouble(), out))
            ConvertFailure(*this, QString::number(v->toDouble()), "integer");
        return out;
    default: {
        const QString text = TextOf(*v);
        double d = 0;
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
    case QMetaType::LongLong:
        return double(v->toLongLong());
    case QMetaType::Double:
        return v->toDouble();
    default: {
        const QString text = TextOf(*v);
        double d = 0;
        if (ParseDouble(text, d))
            return d;
        if (IsTemporal(type)) {
            // A date as the class library's date-time number: days since 30 December 1899.
            const QDateTime dt = ParseDateTimeText(text);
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
    case QMetaType::LongLong:
        return v->toLongLong() != 0;
    case QMetaType::Double:
        return v->toDouble() != 0.0;
    default: {
        const QString text = TextOf(*v);
        const QString t = text.trimmed().toLower();
        if (t == u"true" || t == u"t" || t == u"yes" || t == u"y")
            return true;
        if (t == u"false" || t == u"f" || t == u"no" || t == u"n")
            return false;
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
    case QMetaType::LongLong:
        return JulianDayToDateTime(double(v->toLongLong()));
    case QMetaType::Double:
        return JulianDayToDateTime(v->toDouble());
    default: {
        const QString text = TextOf(*v);
        const QDateTime dt = ParseDateTimeText(text);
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
        try {
            return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        } catch (const EConvertError&) {
            return TextOf(*v);
        }
    }
    if (IsTemporal(type)) {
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
    case QMetaType::LongLong:
        return QString::number(v->toLongLong());
    case QMetaType::Double:
        return QString::number(v->toDouble(), 'g', 15);
    default:
        return TextOf(*v);
    }
}

QByteArray Field::AsBytes() const
{
    const QVariant* v = m_set->CurrentValue(m_index);
    if (!v || !v->isValid())
        return QByteArray();
    if (v->typeId() == QMetaType::QByteArray)
        return v->toByteArray();
    return AsString().toUtf8();
}

// ---- DataSet -------------------------------------------------------------------------------

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

void DataSet::Open()
{
    if (m_active)
        return;
    Activate(DoOpen());
}

void DataSet::Activate(std::shared_ptr<const ResultData> data)
{
    if (!data)
        data = std::make_shared<ResultData>();
    m_fields.clear();
    m_data = std::move(data);
    m_fields.reserve(size_t(m_data->columns.size()));
    for (int i = 0; i < m_data->columns.size(); ++i)
        m_fields.push_back(std::unique_ptr<Field>(new Field(this, i)));
    m_active = true;
    m_row = 0;
    m_eof = m_data->rows == 0;
}

void DataSet::Close()
{
    m_active = false;
    m_fields.clear();
    m_data.reset();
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
    m_eof = m_data->rows == 0;
}

void DataSet::Next()
{
    CheckActive();
    if (m_row + 1 < m_data->rows)
        ++m_row;
    else
        m_eof = true;
}

bool DataSet::Eof() const
{
    return !m_active || m_eof;
}

int DataSet::RecordCount() const
{
    return m_active ? m_data->rows : 0;
}

int DataSet::RecNo() const
{
    return m_active && m_data->rows > 0 ? m_row + 1 : 0;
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

const Field* DataSet::FindField(const QString& name) const
{
    if (!m_active)
        return nullptr;
    const auto it = m_data->byName.constFind(name.toCaseFolded());
    return it == m_data->byName.cend() ? nullptr : m_fields[size_t(*it)].get();
}

Field* DataSet::FindField(const QString& name)
{
    return const_cast<Field*>(std::as_const(*this).FindField(name));
}

const Field& DataSet::FieldByName(const QString& name) const
{
    CheckActive();
    const Field* f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

Field& DataSet::FieldByName(const QString& name)
{
    return const_cast<Field&>(std::as_const(*this).FieldByName(name));
}

const QVariant* DataSet::CurrentValue(int index) const
{
    if (!m_active || m_data->rows == 0)
        return nullptr;
    return &m_data->values[size_t(m_row) * size_t(m_data->columns.size()) + size_t(index)];
}

// ---- ConnectionParams ----------------------------------------------------------------------

void ConnectionParams::Add(const QString& name, const QString& value)
{
    m_items.append({name, value});
}

QString ConnectionParams::Value(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return item.second;
    }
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
    m_assigned = source.m_data;
    Close();
    Activate(m_assigned);
}

std::shared_ptr<const ResultData> MemTable::DoOpen()
{
    return m_assigned ? m_assigned : std::make_shared<ResultData>();
}

} // namespace platform::db
