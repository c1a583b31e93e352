/*
 * Holds the models of one product group, finds them by key and lists them, and separately finds a
 * model by its article code. load takes one of two roads: a joined SQL statement that brings
 * models and texts together, or a ranged walk over the model table in which each model gets its
 * texts from a second table. IndexOf, get and FillStrings then work on the loaded vector alone.
 * FindModellByCode needs no list and scans the two tables itself.
 */
#include "kivo/models/ClsModellListe.h"

#include "kivo/models/ModellColumns.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsTextEdit.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsProgress.h"
#include "platform/Strings.h"

using catalogue::Column;

namespace {

const QString kModelListSql = QStringLiteral(
    "SELECT * FROM Modell INNER JOIN ModellText ON Modell.HerstellerNr=ModellText.HerstellerNr AND "
    "Modell.ProdukteGruppeNr=ModellText.ProdukteGruppeNr AND Modell.ModellNr=ModellText.ModellNr "
    "WHERE Modell.HerstellerNr= ? AND Modell.ProdukteGruppeNr= ? AND ModellText.Sprache = ?");

// Upper case, without any blank: the form in which typed and stored codes are compared.
QString NormalisedCode(const QString& code)
{
    // trimmed takes any white space off the ends, while the removal below drops only plain spaces
    // inside: " ab 12-3 " becomes "AB12-3".
    QString result = code.trimmed().toUpper();
    result.remove(u' ');
    return result;
}

enum class CodeMatch { None, Contained, Exact };

CodeMatch CompareModellCode(const QString& stored, const QString& search)
{
    // Only the stored code is converted here; the search text must already have gone through
    // NormalisedCode, or a lower-case letter or blank in it could never match.
    const QString code = NormalisedCode(stored);
    if (code == search)
        return CodeMatch::Exact;
    // Every string contains the empty one, so without the first test an empty search would make
    // each filled code a partial match.
    if (!search.isEmpty() && code.contains(search))
        return CodeMatch::Contained;
    return CodeMatch::None;
}

} // namespace

cModellListe::cModellListe() = default;
cModellListe::~cModellListe() = default;

// Models are appended without clearing the vector, so this expects a freshly made list; a second
// call would add the group again.
void cModellListe::load(cHKDatabase& database, const cProdukteGruppeKey& key, cUrProgressHndl* progress)
{
    const int maker = key.getHerstellerNr();
    const int group = key.getProdukteGruppeNr();
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(kModelListSql, {maker, group, CatalogueLanguage()});
        // Built once before the loop; its fields follow the data set from row to row, so each
        // model reads the row that is current when it is made.
        const cModell::Columns columns(rows);
        for (rows.First(); !rows.Eof(); rows.Next())
            m_models.push_back(std::make_unique<cModell>(columns));
        return;
    }
    cHKTable table = database.getTable(QStringLiteral("Modell"), true);
    cHKTable texts = database.getTable(QStringLiteral("ModellText"), true);
    table.setRange({maker, group}, {maker, group});
    cDataSet& rows = *table.getDataSet();
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, rows));
    const cModell::Columns columns(rows);
    int position = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Without a keyed navigator the range leaves the table whole; the rows of other groups
        // are passed over here instead.
        if (columns.herstellerNr.AsInteger() != maker || columns.produkteGruppeNr.AsInteger() != group)
            continue;
        m_models.push_back(std::make_unique<cModell>(columns, texts));
        if (progress)
            progress->SetPosition(position++);
    }
}

int cModellListe::IndexOf(const cModellKey& key) const
{
    for (size_t i = 0; i < m_models.size(); ++i) {
        if (m_models[i]->GetModellKey() == key)
            return int(i);
    }
    return -1;
}

const cModell& cModellListe::get(const cModellKey& key) const
{
    const int index = IndexOf(key);
    // Callers get a reference and so cannot be told "not found" by a null; a missing key has to
    // end in an exception.
    if (index < 0)
        throw eHKProgError(0, QStringLiteral("internal get error"), QStringLiteral("fatal: cModellListe::get failed"),
                           QStringLiteral("fatal"));
    return *m_models[size_t(index)];
}

void cModellListe::FillStrings(platform::Strings& strings, const cHKProgFilter* filter, const cTextEdit* textEdit) const
{
    // Made before Clear so that clearing and refilling fall within one update, which ends when the
    // object leaves scope.
    const platform::StringsUpdate update(strings);
    strings.Clear();
    for (const auto& model : m_models) {
        if (filter && !filter->IsValidModell(*model))
            continue;
        const QString text = textEdit ? textEdit->GetText(*model) : model->GetModellText();
        strings.AddObject(text, qintptr(model->GetModellKey().GetCombinedNo()));
    }
}

cModellKey FindModellByCode(cHKDatabase& database, const QString& code, bool& elektro, cUrProgressHndl* progress)
{
    const QString search = NormalisedCode(code);
    cHKTable modelTable = database.getTable(QStringLiteral("Modell"), true);
    cHKTable textTable = database.getTable(QStringLiteral("ModellText"), true);
    cDataSet& models = *modelTable.getDataSet();
    cDataSet& texts = *textTable.getDataSet();
    if (progress)
        progress->SetMax(cHKDatabase::recordCount(&database, models) + cHKDatabase::recordCount(&database, texts));

    const auto keyOf = [](const cDataSet& rows) {
        return cModellKey(Column(rows, QStringLiteral("HerstellerNr")).AsInteger(),
                          Column(rows, QStringLiteral("ProdukteGruppeNr")).AsInteger(),
                          Column(rows, QStringLiteral("ModellNr")).AsInteger());
    };
    // Shared by both walks and set only while its model number is 0, so the first partial match
    // stays and one from the texts goes before one from the electric codes.
    cModellKey candidate(0, 0, 0);
    int position = 0;
    // Returns true only for an exact match, which ends the walk at once; a partial match is noted
    // and the walk goes on, since a later row may still match exactly.
    const auto walk = [&](cDataSet& rows, const QString& column, bool electric, cModellKey& found) {
        const catalogue::Field& codes = Column(rows, column);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            switch (CompareModellCode(codes.AsString(), search)) {
            case CodeMatch::Exact:
                elektro = electric;
                found = keyOf(rows);
                return true;
            case CodeMatch::Contained:
                elektro = electric;
                if (candidate.GetModellNr() == 0)
                    candidate = keyOf(rows);
                break;
            case CodeMatch::None: break;
            }
            if (progress)
                progress->SetPosition(++position);
        }
        return false;
    };
    cModellKey found(0, 0, 0);
    // The second walk runs only if the first found no exact match. The position counts on through
    // both: 6 text rows and 3 models give steps 1 to 9.
    if (walk(texts, QStringLiteral("HerstellerCode"), false, found)
        || walk(models, QStringLiteral("CodeOnlyElektro"), true, found))
        return found;
    // A code only contained in another does not say which of the model's forms was meant.
    elektro = false;
    return candidate;
}
