/*
 * Keeps a list of registered databases and supplies the helpers that loaders use to read catalogue
 * rows. The static field helpers take the newest registration and ask it for a name mapper,
 * falling back to unmapped names and column types without one. Tables and queries get their data
 * sets from the database they were made with, not from the registered one, so that database must
 * outlive their use. LoadCatalogueRows joins both halves: it picks the SQL or the whole-table path
 * and passes one row at a time to the callback, while the language functions decide which texts
 * are read.
 */
#include "kivo/database/ClsDatabase.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Kivoglobals.h"

#include <algorithm>
#include <vector>

namespace {

// The open registrations, the newest last; the registered database is the last one.
std::vector<cHKDatabase*>& Registrations()
{
    // Built on first use, so a registration made during static initialisation still finds a
    // constructed list. The pointers are not owned.
    static std::vector<cHKDatabase*> registrations;
    return registrations;
}

cHKDatabase* Registered()
{
    const std::vector<cHKDatabase*>& all = Registrations();
    return all.empty() ? nullptr : all.back();
}

} // namespace

// ---- registration ------------------------------------------------------------------------------

cHKDatabaseRegistration::cHKDatabaseRegistration(cHKDatabase& database)
{
    std::vector<cHKDatabase*>& all = Registrations();
    if (std::find(all.begin(), all.end(), &database) != all.end()) {
        // m_database stays null on this path, so the end of the rejected scope does not remove the
        // registration the first scope still holds.
        ShowErrorById(textid::DatabaseAlreadyOpen);
        return;
    }
    all.push_back(&database);
    m_database = &database;
}

cHKDatabaseRegistration::~cHKDatabaseRegistration()
{
    if (m_database)
        Forget(*m_database);
}

void cHKDatabaseRegistration::Forget(const cHKDatabase& database)
{
    // Compares addresses only and accepts a database that is not in the list, so the scope and the
    // database may both call it, in either order.
    std::vector<cHKDatabase*>& all = Registrations();
    all.erase(std::remove(all.begin(), all.end(), &database), all.end());
}

// ---- cHKDatabase -------------------------------------------------------------------------------

cHKDatabase::~cHKDatabase()
{
    cHKDatabaseRegistration::Forget(*this);
}

cHKDatabase* cHKDatabase::GetInstance()
{
    return Registered();
}

QString cHKDatabase::mapFieldName(const QString& name)
{
    if (const cHKDatabase* database = Registered()) {
        if (const cHKNameMapper* mapper = database->getNameMapper())
            return mapper->mapName(name);
    }
    return name;
}

bool cHKDatabase::fieldAsBool(const cDataSet& dataSet, const QString& name)
{
    return fieldAsBool(dataSet.FieldByName(mapFieldName(name)));
}

bool cHKDatabase::fieldAsBool(const platform::db::Field& field)
{
    if (const cHKDatabase* database = Registered()) {
        // The mapper's rule is stricter than the one below: a stored 2 reads as false here, but as
        // true in a 16-bit column without a mapper.
        if (const cHKNameMapper* mapper = database->getNameMapper(); mapper && mapper->booleansAsIntegers())
            return field.AsInteger() == 1;
    }
    const platform::db::FieldType type = field.DataType();
    if (type == platform::db::FieldType::SmallInt || type == platform::db::FieldType::ShortInt)
        return field.AsInteger() != 0;
    return field.AsBoolean();
}

int cHKDatabase::recordCount(const cHKDatabase* database, const cDataSet& dataSet)
{
    // A null database counts as able to count, so the data set is asked.
    if (database && !database->supportsRecordCount())
        return 1000;
    return dataSet.RecordCount();
}

// ---- cHKTable ----------------------------------------------------------------------------------

cHKTable::cHKTable(cHKDatabase* database, QString tableName, const cHKTableNavigator* navigator, bool option)
    : m_option(option), m_database(database), m_tableName(std::move(tableName)),
      m_navigator(navigator ? navigator->clone() : nullptr)
{
}

// The move leaves the source's data set pointer null, so its destructor closes nothing and the
// open rows stay with the new table.
cHKTable::cHKTable(cHKTable&& other) noexcept = default;

cHKTable::~cHKTable()
{
    if (m_dataSet)
        m_dataSet->Close();
}

cDataSet* cHKTable::getDataSet()
{
    // If createNewTable raises, the pointer stays null and the next call tries to open the table
    // again.
    if (!m_dataSet)
        m_dataSet = m_database->createNewTable(m_tableName, m_option);
    return m_dataSet.get();
}

bool cHKTable::findKey(const cKeyValues& key)
{
    return m_navigator ? m_navigator->findKey(*this, key) : false;
}

void cHKTable::setRange(const cKeyValues& start, const cKeyValues& end)
{
    if (m_navigator)
        m_navigator->setRange(*this, start, end);
}

void cHKTable::cancelRange()
{
    if (m_navigator)
        m_navigator->cancelRange(*this);
}

bool cHKTable::setIndexFields(const QString& fields)
{
    return m_navigator ? m_navigator->setIndexFields(*this, fields) : false;
}

// ---- cHKQuery ----------------------------------------------------------------------------------

cHKQuery::cHKQuery(cHKDatabase* database, bool option) : m_option(option), m_database(database) {}

cHKQuery::cHKQuery(cHKQuery&& other) noexcept = default;

cHKQuery::~cHKQuery()
{
    if (m_dataSet)
        m_dataSet->Close();
}

cDataSet* cHKQuery::open(const QString& sql, const cQueryParams& params)
{
    // Dropping the old result first means that after a failing createNewQuery getDataSet returns
    // null, not rows of the earlier statement.
    m_dataSet.reset();
    m_dataSet = m_database->createNewQuery(sql, params);
    return m_dataSet.get();
}

// ---- the loader pattern ------------------------------------------------------------------------

void LoadCatalogueRows(cHKDatabase& database, const QString& languageSql, const QString& tableName, cUrProgressHndl* progress,
                       const std::function<void(cDataSet& row)>& readRow)
{
    int position = 0;
    // Both paths share this walk, so the position runs 1, 2, 3 and so on whichever way the rows
    // were obtained.
    const auto walk = [&](cDataSet& rows) {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            readRow(rows);
            if (progress)
                progress->SetPosition(++position);
        }
    };
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        // The query owns the rows, so it has to live until the walk ends. With dialog language 5
        // the text ends in "Sprache = ?" and 1 is bound. No progress maximum is set on this path.
        walk(*query.open(languageSql + u'?', {CatalogueLanguage()}));
    } else {
        cHKTable table = database.getTable(tableName, true);
        // This getDataSet opens the table, and the walk below gets the same data set back. Without
        // a progress display the walk's own call opens it.
        if (progress)
            progress->SetMax(cHKDatabase::recordCount(&database, *table.getDataSet()));
        walk(*table.getDataSet());
    }
}

// ---- texts -------------------------------------------------------------------------------------

int CatalogueLanguage(int dialogLanguage)
{
    if (dialogLanguage >= 1 && dialogLanguage <= cLanguageTexts::Slots)
        return dialogLanguage;
    // The 0 for an unknown language becomes slot -1 in slotOf, which makes set drop the text and
    // get return an empty one.
    return dialogLanguage == 4 || dialogLanguage == 5 ? 1 : 0;
}

int CatalogueLanguage()
{
    return CatalogueLanguage(cDialogSprache().GetValue());
}

void cLanguageTexts::set(int language, const QString& text)
{
    // Languages 4 and 5 resolve to slot 0, so setting a text for them overwrites the German one.
    const int slot = slotOf(language);
    if (slot >= 0)
        m_texts[size_t(slot)] = text;
}

QString cLanguageTexts::get(int language) const
{
    const int slot = slotOf(language);
    return slot >= 0 ? m_texts[size_t(slot)] : QString();
}

QString TrimCatalogueText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Removes everything up to U+0020, tabs and line breaks included, but keeps a no-break space
    // (U+00A0). For "  AB " begin stops at 2 and end at 4, giving "AB"; a text of blanks only ends
    // with begin equal to end and gives an empty one.
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}
