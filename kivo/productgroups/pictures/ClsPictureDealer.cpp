/*
 * Turns the picture rows of catalogue items into full file names in the image folder and into
 * captions. A single lookup feeds the rows of one item to cChoice until a wanted type gives a
 * name; a series keeps the rows that acceptsSeriesRow lets pass. Rows come from an SQL query or
 * from the one held picture table, and both routes read them through cRow, so the same tests
 * apply. The wanted and refused sets must be filled before a lookup, as they are consulted row by
 * row. Captions go from link id to text id to text, through maps kept with the dealer.
 */
#include "kivo/productgroups/pictures/ClsPictureDealer.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModelCondition.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

using catalogue::Column;

namespace {

// One space, not the empty text: it stands for "no caption", so a caller that tests isEmpty() sees
// a caption here.
const QString kBlank = QStringLiteral(" ");
// A link or text id without a row gives one of these two markers as the caption instead of an
// error, so a caption series keeps its length.
const QString kInvalidLink = QStringLiteral("*** fatal error: invalid image link id ***");
const QString kInvalidText = QStringLiteral("*** fatal error: invalid image link text id ***");

// Names that go into SQL text, getTable or setIndexFields pass through here first; the names given
// to Column and OptionalColumn are handed over unmapped.
QString Mapped(const char* name)
{
    return cHKDatabase::mapFieldName(QString::fromLatin1(name));
}

} // namespace

// Reads the current row of a data set, not a copy of it: after Next() the same object gives the
// next row's values. It holds references into the data set, which must outlive it.
class cPictureDealer::cRow {
public:
    // The values index both the name list and the field array, so a new column needs its name at
    // the same position and must stand before Count.
    enum eColumn { BildTyp, BildFormat, Sprache, Dateiname, KurzTextID, Filter, Count };

    // Each column only where the result has it: a row reader that needs a missing one gets the
    // data set's error then.
    explicit cRow(const cDataSet& rows) : m_rows(rows)
    {
        for (int i = 0; i < Count; ++i)
            m_fields[size_t(i)] = catalogue::OptionalColumn(rows, Name(eColumn(i)));
    }

    int Int(eColumn column) const { return Get(column).AsInteger(); }
    // Trimmed, so a name of blanks counts as empty and "  second.jpg  " becomes "second.jpg".
    QString FileName() const { return Get(Dateiname).AsString().trimmed(); }

private:
    static QString Name(eColumn column)
    {
        static const char* const names[Count] = {"BildTyp", "BildFormat", "Sprache", "Dateiname", "KurzTextID", "Filter"};
        return QString::fromLatin1(names[column]);
    }
    const catalogue::Field& Get(eColumn column) const
    {
        const catalogue::Field* field = m_fields[size_t(column)];
        // A null field is asked for again by name. A table without Filter can thus be read as long
        // as nobody asks for Filter.
        return field ? *field : Column(m_rows, Name(column));
    }

    const cDataSet& m_rows;
    std::array<const catalogue::Field*, Count> m_fields{};
};

// Step by step through the rows of one item: the first row of a wanted type with a name wins;
// the first named row of a type below 200 is kept as the substitute.
class cPictureDealer::cChoice {
public:
    cChoice(const cPictureDealer& dealer, int language) : m_dealer(dealer), m_language(language) {}

    // False once a row of a wanted type gave the name.
    bool take(const cRow& row)
    {
        // Refusal is tested first, so a refused type or format can serve neither as the choice nor
        // as the substitute.
        const int type = row.Int(cRow::BildTyp);
        if (m_dealer.m_refusedTypes.count(type) || m_dealer.m_refusedFormats.count(row.Int(cRow::BildFormat)))
            return true;
        // Language 0 fits every dialog language. With dialog language 1, rows of 1 and 0 go on and
        // a row of 2 is passed over, as substitute too.
        const int language = row.Int(cRow::Sprache);
        if (language != m_language && language != 0)
            return true;
        const QString name = row.FileName();
        if (!StaysInFolder(name))
            return true;
        // A wanted row with a blank name leaves m_chosen empty and the walk goes on. It does not
        // reach the substitute step below, and a substitute found earlier stays.
        if (m_dealer.m_wantedTypes.count(type)) {
            m_chosen = name;
            return m_chosen.isEmpty();
        }
        // 199 can be a substitute, 200 cannot. A blank name leaves m_substitute empty, so the next
        // fitting row gets its turn.
        if (m_substitute.isEmpty() && type < 200)
            m_substitute = name;
        return true;
    }

    QString result() const
    {
        // The substitute is collected whether or not the dealer falls back; the flag decides here.
        // The file system is searched once, for the winning name, and not for each row.
        const QString name = m_chosen.isEmpty() && m_dealer.m_fallback ? m_substitute : m_chosen;
        return name.isEmpty() ? QString() : FileInFolder(GetImagePath(), name);
    }

private:
    const cPictureDealer& m_dealer;
    int m_language;
    QString m_chosen;
    QString m_substitute;
};

cPictureDealer::cPictureDealer(int firstType, bool fallback) : m_fallback(fallback)
{
    if (firstType != -1)
        m_wantedTypes.insert(firstType);
}

cPictureDealer::~cPictureDealer() = default;

// Keeps the wanted and the refused set apart: the later of AddPictureType and ReleasePicture
// decides for a type. Were the type left in the refused set, the row tests would drop it before
// looking at the wanted one.
void cPictureDealer::AddPictureType(int type)
{
    m_wantedTypes.insert(type);
    m_refusedTypes.erase(type);
}

// Stronger than taking back a wish: the type is also barred as a substitute and from a series with
// fallback.
void cPictureDealer::ReleasePicture(int type)
{
    m_refusedTypes.insert(type);
    m_wantedTypes.erase(type);
}

// Applies to rows of every type, wanted ones too. The class has no call that readmits a format.
void cPictureDealer::ExcludePictureFormat(int format)
{
    m_refusedFormats.insert(format);
}

QString cPictureDealer::GetImagePath()
{
    // Read at each call and not kept in the dealer, so a dealer made earlier follows a changed
    // setting.
    const QString folder = kivosettings::ReadBool(kivosettings::ProgNetwork) ? kivosettings::ReadText(kivosettings::ProgImagePath)
                                                                             : kivosettings::ReadText(kivosettings::ImagePath);
    return platform::ToNativePath(folder);
}

bool cPictureDealer::StaysInFolder(const QString& fileName)
{
    QString name = fileName;
    // Both separators must be one before the tests, or "..\sub.jpg" would be a single
    // harmless-looking part.
    name.replace(u'\\', u'/');
    // A letter and a colon are enough: "d:pic.jpg" is refused although no separator follows.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith(u'/') || drive.match(name).hasMatch())
        return false;
    const QStringList parts = name.split(u'/');
    // Whole parts are compared, so "a..b.jpg" passes and "sub/../x.jpg" does not, even though the
    // latter would end up inside the folder. The empty name passes.
    return !parts.contains(QStringLiteral(".."));
}

QString cPictureDealer::FileInFolder(const QString& folder, const QString& fileName)
{
    // Tested here as well as in the row filters, since the function is public and can be called
    // with a name that went through no filter.
    if (!StaysInFolder(fileName))
        return QString();
    QString name = fileName;
    name.replace(u'\\', u'/');
    // Nothing is put between the two, so the folder has to end with its separator.
    const QString path = folder + name;
    // An empty name gives the folder itself. An exact match is taken before any search, so of
    // "exact.jpg" and "EXACT.jpg" the one spelled as in the catalogue wins.
    if (name.isEmpty() || QFileInfo::exists(path))
        return path;
    // Matched without regard to case below the folder only: the folder is the user's setting.
    const QString found = platform::FindExistingPath(path);
    // A hit counts only if it begins with the folder exactly as set. Otherwise the path is
    // returned as spelled, even if no such file exists.
    return found.startsWith(folder) ? found : path;
}

// ---- single pictures ----------------------------------------------------------------------------

cHKTable& cPictureDealer::held(const QString& table)
{
    // Asking for another table destroys the held one and the data set a running walk reads from. A
    // row callback of walkHeld must therefore not start a walk over a different table.
    if (!m_pictureTable || m_pictureTableName != table) {
        // The old table is given up before the new one is opened. If opening throws, the pointer
        // stays null and the next call opens again, whatever the remembered name says.
        m_pictureTable.reset();
        cHKDatabase& database = catalogue::RegisteredDatabase();
        m_pictureTable = std::make_unique<cHKTable>(database.getTable(table, true));
        m_pictureTableName = table;
    }
    return *m_pictureTable;
}

// The callback returns true to go on and false to stop. Both ways of walking give it rows of the
// key alone; language, type and format are left for it to judge.
void cPictureDealer::walkHeld(const char* table, std::initializer_list<cKeyColumn> key, bool languageRange,
                              const std::function<bool(const cRow&)>& row)
{
    cHKTable& pictures = held(Mapped(table));
    QStringList index;
    cKeyValues start, end;
    for (const cKeyColumn& column : key) {
        index << Mapped(column.name);
        start << column.value;
        end << column.value;
    }
    // Sprache ends the index in any case, but gets bounds only with `languageRange`. For key (1,
    // 101) the range then runs from (1, 101, 0) to (1, 101, 32767); without it both ends are (1,
    // 101).
    index << Mapped("Sprache");
    if (languageRange) {
        start << 0;
        end << 32767;
    }
    cDataSet& rows = *pictures.getDataSet();
    const cRow columns(rows);
    // False means the table offers no such index; the full walk below takes over.
    if (pictures.setIndexFields(index.join(u';'))) {
        pictures.setRange(start, end);
        // The range goes also when a row cannot be read.
        struct Cancel {
            cHKTable& table;
            ~Cancel() { table.cancelRange(); }
        } cancel{pictures};
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (!row(columns))
                break;
        }
        return;
    }
    // The key fields are looked up once before the walk, as every row of the table is compared
    // here, not just those of the item.
    std::vector<std::pair<const catalogue::Field*, int>> keyFields;
    for (const cKeyColumn& column : key)
        keyFields.emplace_back(&Column(rows, QString::fromLatin1(column.name)), column.value);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        bool match = true;
        for (const auto& [field, value] : keyFields)
            match = match && field->AsInteger() == value;
        // A row that does not match is skipped without asking the callback, so it cannot end the
        // walk.
        if (match && !row(columns))
            break;
    }
}

// `spanLanguages` matters to the table walk alone. The query has no condition on the language, and
// cChoice drops foreign rows on both routes.
QString cPictureDealer::single(const char* table, std::initializer_list<cKeyColumn> key, bool spanLanguages)
{
    cChoice choice(*this, cDialogSprache());
    cHKDatabase& database = catalogue::RegisteredDatabase();
    if (database.supportsSQL()) {
        QString sql = QStringLiteral("SELECT * FROM ") + Mapped(table);
        cQueryParams params;
        // The first condition is joined with WHERE, the following ones with AND. Two key columns
        // give "WHERE a = ? AND b = ?", with the values in `params` in the same order as the
        // marks.
        const char* glue = " WHERE ";
        for (const cKeyColumn& column : key) {
            sql += QString::fromLatin1(glue) + Mapped(column.name) + QStringLiteral(" = ?");
            params << column.value;
            glue = " AND ";
        }
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(sql, params);
        const cRow columns(rows);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (!choice.take(columns))
                break;
        }
    } else {
        walkHeld(table, key, spanLanguages, [&](const cRow& row) { return choice.take(row); });
    }
    return choice.result();
}

QString cPictureDealer::GetPGPicture(int herstellerNr, int produkteGruppeNr)
{
    return single("ProduktegruppeBild", {{"HerstellerNr", herstellerNr}, {"ProdukteGruppeNr", produkteGruppeNr}}, false);
}

QString cPictureDealer::GetModelPicture(int herstellerNr, int produkteGruppeNr, int modellNr)
{
    return single("ModellBild", {{"HerstellerNr", herstellerNr}, {"ProdukteGruppeNr", produkteGruppeNr}, {"ModellNr", modellNr}},
                  false);
}

// The table walk spans the languages from 0 to 32767 here; rows of languages other than the
// dialog's and 0 are then dropped by cChoice.
QString cPictureDealer::GetBefMatPicture(int herstellerNr, int befestigungNr)
{
    return single("BefestigungsmaterialBild", {{"HerstellerNr", herstellerNr}, {"BefestigungNr", befestigungNr}}, true);
}

QString cPictureDealer::GetConnectionPosPicture(int herstellerNr, int position, int positionsart)
{
    return single("AnschlusspositionscodeBild",
                  {{"HerstellerNr", herstellerNr}, {"Position", position}, {"Positionsart", positionsart}}, true);
}

// Needs no database: a fixed list maps the code to a file name. An unknown code gives the empty
// text, whereas a known code gives a path even if its file is missing.
QString cPictureDealer::GetSurfacePicture(const QString& code) const
{
    // Several codes may share a file, as "Cu" and "9522" do. The comparison is exact, so "cu" and
    // " Cu" find nothing.
    static const std::pair<const char*, const char*> kSwatches[] = {
        {"Cu", "surface_Cu.bmp"},     {"9522", "surface_Cu.bmp"},   {"CuZn", "surface_CuZn.bmp"}, {"Cr", "surface_Cr.bmp"},
        {"9511", "surface_Cr.bmp"},   {"Cr2", "surface_Cr2.bmp"},   {"9514", "surface_Cr2.bmp"},  {"Cr3", "surface_Cr3.bmp"},
        {"Cr4", "surface_Cr4.bmp"},   {"Cr5", "surface_Cr5.bmp"},   {"Cr6", "surface_Cr6.bmp"},   {"Cr7", "surface_Cr7.bmp"},
        {"Al", "surface_Al.bmp"},     {"9501", "surface_Al.bmp"},   {"9505", "surface_9505.bmp"}, {"9601", "surface_9601.bmp"},
        {"9603", "surface_9603.bmp"}, {"9604", "surface_9604.bmp"},
    };
    if (code.toUpper() == QStringLiteral("V4A"))
        return FileInFolder(GetImagePath(), QStringLiteral("surface_v4a.bmp"));
    for (const auto& [swatchCode, file] : kSwatches) {
        if (code == QLatin1String(swatchCode))
            return FileInFolder(GetImagePath(), QString::fromLatin1(file));
    }
    return QString();
}

// ---- captions -----------------------------------------------------------------------------------

bool cPictureDealer::LoadLinkTexts()
{
    cHKDatabase* database = cHKDatabase::GetInstance();
    if (!database)
        return false;
    if (!m_linkTable) {
        auto table = std::make_unique<cHKTable>(database->getTable(Mapped("bildlink"), true));
        if (database->supportsSQL()) {
            cDataSet& rows = *table->getDataSet();
            const catalogue::Field& id = Column(rows, QStringLiteral("ID"));
            const catalogue::Field& language = Column(rows, QStringLiteral("Sprache"));
            const catalogue::Field& textId = Column(rows, QStringLiteral("TextID"));
            // emplace keeps the first text id of an id and language; later duplicates are ignored.
            for (rows.First(); !rows.Eof(); rows.Next())
                m_linkTexts[id.AsInteger()].emplace(language.AsInteger(), textId.AsInteger());
        }
        // Stored after the rows are read: if reading throws, the member stays null and the next
        // call starts over. Entries already in the map do no harm then.
        m_linkTable = std::move(table);
    }
    if (!m_textTable) {
        auto table = std::make_unique<cHKTable>(database->getTable(Mapped("bildtext"), true));
        if (database->supportsSQL()) {
            cDataSet& rows = *table->getDataSet();
            const catalogue::Field& id = Column(rows, QStringLiteral("ID"));
            const catalogue::Field& text = Column(rows, QStringLiteral("Text"));
            for (rows.First(); !rows.Eof(); rows.Next())
                m_texts.emplace(id.AsInteger(), text.AsString());
        }
        m_textTable = std::move(table);
    }
    return m_linkTable && m_textTable;
}

QString cPictureDealer::GetLinkText(int linkId)
{
    if (linkId <= 0 || !LoadLinkTexts())
        return kBlank;
    int textId = 0;
    if (const auto link = m_linkTexts.find(linkId); link != m_linkTexts.end()) {
        const std::map<int, int>& languages = link->second;
        // Dialog language first, then language 0, then the lowest language number, as the map is
        // sorted. With texts {2: 7, 3: 9} and dialog language 1 the text id is 7.
        if (const auto own = languages.find(cDialogSprache()); own != languages.end())
            textId = own->second;
        else if (const auto all = languages.find(0); all != languages.end())
            textId = all->second;
        else if (!languages.empty())
            textId = languages.begin()->second;
    } else if (m_linkTable->findKey({linkId})) {
        // Reached when the map has no such link, as it does for all links without SQL; the row
        // found by the link id alone gives the text id, with no choice of language.
        textId = Column(*m_linkTable->getDataSet(), QStringLiteral("TextID")).AsInteger();
    } else {
        return kInvalidLink;
    }
    if (textId == 0)
        return kBlank;
    if (const auto text = m_texts.find(textId); text != m_texts.end())
        return text->second;
    const QString text = m_textTable->findKey({textId})
                           ? Column(*m_textTable->getDataSet(), QStringLiteral("Text")).AsString().trimmed()
                           : kInvalidText;
    // The marker for an invalid text id is remembered too, so a repeated id is not looked up
    // again.
    m_texts.emplace(textId, text);
    return text;
}

// ---- series -------------------------------------------------------------------------------------

bool cPictureDealer::acceptsSeriesRow(const cRow& row) const
{
    const int type = row.Int(cRow::BildTyp);
    if (m_refusedTypes.count(type) || m_refusedFormats.count(row.Int(cRow::BildFormat)))
        return false;
    const int language = row.Int(cRow::Sprache);
    if (language != 0 && language != int(cDialogSprache()))
        return false;
    if (!m_fallback && !m_wantedTypes.count(type))
        return false;
    // A file that leaves the folder drops its row from both series, which stay parallel.
    return StaysInFolder(row.FileName());
}

// Appends exactly one item per accepted row, even for a missing caption, which keeps the file and
// text series parallel by index.
void cPictureDealer::appendItem(QStringList& series, const cRow& row, eSeries kind)
{
    if (kind == eSeries::Files)
        series.append(FileInFolder(GetImagePath(), row.FileName()));
    else
        series.append(GetLinkText(row.Int(cRow::KurzTextID)));
}

// Files are read by query where there is SQL; texts walk the held table in either case. Both use
// acceptsSeriesRow, so they select the same rows.
QStringList cPictureDealer::pgSeries(int herstellerNr, int produkteGruppeNr, eSeries kind)
{
    QStringList series;
    cHKDatabase& database = catalogue::RegisteredDatabase();
    if (kind == eSeries::Files && database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                                         .arg(Mapped("ProduktegruppeBild"), Mapped("HerstellerNr"), Mapped("ProdukteGruppeNr")),
                                     {herstellerNr, produkteGruppeNr});
        const cRow columns(rows);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (acceptsSeriesRow(columns))
                appendItem(series, columns, kind);
        }
        return series;
    }
    // The texts are looked up while the picture table is walked; they live in tables of their own.
    walkHeld("ProduktegruppeBild", {{"HerstellerNr", herstellerNr}, {"ProdukteGruppeNr", produkteGruppeNr}}, false,
             [&](const cRow& row) {
                 if (acceptsSeriesRow(row))
                     appendItem(series, row, kind);
                 return true;
             });
    return series;
}

QStringList cPictureDealer::modelSeries(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge, eSeries kind)
{
    QStringList series;
    // Null means no filtering by length. Filter is then not read either, so a missing column
    // raises no error.
    const cModelConditionLst* conditions = laenge != -1 ? GetQK97Cache().getModelConditionLst(nullptr, nullptr) : nullptr;
    const cLaengenKey key(cModellKey(herstellerNr, produkteGruppeNr, modellNr), laenge);
    walkHeld("ModellBild", {{"HerstellerNr", herstellerNr}, {"ProdukteGruppeNr", produkteGruppeNr}, {"ModellNr", modellNr}},
             false, [&](const cRow& row) {
                 if (conditions && !conditions->check(row.Int(cRow::Filter), key))
                     return true;
                 if (acceptsSeriesRow(row))
                     appendItem(series, row, kind);
                 return true;
             });
    // Called after the model walk has ended, because it may replace the held table. The product
    // group's rows are not tested against the length.
    series += pgSeries(herstellerNr, produkteGruppeNr, kind);
    return series;
}

QStringList cPictureDealer::GetPGPictureFile(int herstellerNr, int produkteGruppeNr)
{
    return pgSeries(herstellerNr, produkteGruppeNr, eSeries::Files);
}

QStringList cPictureDealer::GetPGPictureText(int herstellerNr, int produkteGruppeNr)
{
    return pgSeries(herstellerNr, produkteGruppeNr, eSeries::Texts);
}

QStringList cPictureDealer::GetModelPictureFile(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge)
{
    return modelSeries(herstellerNr, produkteGruppeNr, modellNr, laenge, eSeries::Files);
}

QStringList cPictureDealer::GetModelPictureText(int herstellerNr, int produkteGruppeNr, int modellNr, int laenge)
{
    return modelSeries(herstellerNr, produkteGruppeNr, modellNr, laenge, eSeries::Texts);
}

QString cPictureDealer::GetBefMatPictureText(int herstellerNr, int befestigungNr)
{
    QString caption;
    walkHeld("BefestigungsmaterialBild", {{"HerstellerNr", herstellerNr}, {"BefestigungNr", befestigungNr}}, true,
             [&](const cRow& row) {
                 // The first caption that is not empty ends the walk; the one-space caption and
                 // the markers count as such. Neither type, format nor language is tested, and
                 // without rows the result is empty.
                 caption = GetLinkText(row.Int(cRow::KurzTextID));
                 return caption.isEmpty();
             });
    return caption;
}
