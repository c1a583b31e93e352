/*
 * Reads the catalogue's connection position codes and their picture files into memory and looks
 * them up there. A code row comes either from a joined query, which brings the texts of one
 * language, or from the whole table, where the texts are fetched language by language; the
 * presence of the text column decides which way is taken. The list loaders resolve columns by name
 * once and read them again for each row, so the columns depend on the data set they were taken
 * from.
 */
#include "kivo/connections/ClsConnectionCode.h"

#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsDialogSprache.h"

#include <optional>

using catalogue::Column;

namespace {

// Ends at the equals sign, so the language number has to be appended before the statement can run.
const QString kCodesSql = QStringLiteral("SELECT * FROM Anschlusspositionscode INNER JOIN AnschlusspositionscodeText ON "
                                         "Anschlusspositionscode.HerstellerNr=AnschlusspositionscodeText.HerstellerNr AND "
                                         "Anschlusspositionscode.Position=AnschlusspositionscodeText.Position AND "
                                         "Anschlusspositionscode.Positionsart=AnschlusspositionscodeText.Positionsart WHERE "
                                         "AnschlusspositionscodeText.Sprache = ");

} // namespace

// Holds references into the data set and must not outlive it. The second text column is looked up
// only if the first exists, which relies on herstellerCode being declared before
// herstellerBezeichnung.
cConnectionCode::Columns::Columns(const cDataSet& rows)
    : herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))), position(Column(rows, QStringLiteral("Position"))),
      positionsart(Column(rows, QStringLiteral("Positionsart"))), vlPosition(Column(rows, QStringLiteral("VLPosition"))),
      rlPosition(Column(rows, QStringLiteral("RLPosition"))), posCombiCode(Column(rows, QStringLiteral("PosCombiCode"))),
      herstellerCode(catalogue::OptionalColumn(rows, QStringLiteral("HerstellerCode"))),
      herstellerBezeichnung(herstellerCode ? &Column(rows, QStringLiteral("HerstellerBezeichnung")) : nullptr)
{
}

cConnectionCode::cConnectionCode(const cDataSet& row)
{
    load(row);
}

cConnectionCode::cConnectionCode(const Columns& columns)
{
    load(columns);
}

void cConnectionCode::load(const cDataSet& row)
{
    load(Columns(row));
}

void cConnectionCode::load(const Columns& c)
{
    // The first three values must be set before the texts are read, as they form the key of the
    // text table together with the language.
    HerstellerNr = c.herstellerNr.AsInteger();
    Position = c.position.AsInteger();
    Positionsart = c.positionsart.AsInteger();
    VLPosition = c.vlPosition.AsInteger();
    RLPosition = c.rlPosition.AsInteger();
    if (c.herstellerCode) {
        const int language = CatalogueLanguage();
        HerstellerCode.set(language, c.herstellerCode->AsString());
        HerstellerBezeichnung.set(language, c.herstellerBezeichnung->AsString());
    } else if (cHKDatabase* database = cHKDatabase::GetInstance()) {
        cHKTable texts = database->getTable(QStringLiteral("anschlusspositionscodetext"), true);
        for (int language = 1; language <= cLanguageTexts::Slots; ++language) {
            if (!texts.findKey(cKeyValues{HerstellerNr, Position, Positionsart, language}))
                continue;
            const cDataSet& text = *texts.getDataSet();
            HerstellerCode.set(language, Column(text, QStringLiteral("HerstellerCode")).AsString());
            HerstellerBezeichnung.set(language, Column(text, QStringLiteral("HerstellerBezeichnung")).AsString());
        }
    }
    PosCombiCode = c.posCombiCode.AsInteger();
}

void cConnectionCodeListe::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    // The columns of the result LoadRows opens, found at its first row.
    std::optional<cConnectionCode::Columns> columns;
    connections::LoadRows(database, kCodesSql, QStringLiteral("Anschlusspositionscode"), progress,
                          [this, &columns](const cDataSet& row) {
                              // The references taken here serve all later rows, which requires
                              // each call to bring the same data set.
                              if (!columns)
                                  columns.emplace(row);
                              m_codes.emplace_back(*columns);
                          });
}

int cConnectionCodeListe::find(int herstellerNr, int position, int positionsart) const
{
    for (size_t i = 0; i < m_codes.size(); ++i) {
        const cConnectionCode& code = m_codes[i];
        // -1 leaves the kind open, and the code loaded first then wins.
        if (code.GetHerstellerNr() == herstellerNr && code.GetPosition() == position
            && (positionsart == -1 || code.GetPositionsart() == positionsart))
            return int(i);
    }
    return -1;
}

const cConnectionCode* cConnectionCodeListe::findCode(int herstellerNr, int position, int positionsart) const
{
    const int index = find(herstellerNr, position, positionsart);
    // Points into the vector, so a later load, which appends to it, can leave the pointer
    // dangling.
    return index >= 0 ? &m_codes[size_t(index)] : nullptr;
}

void cConnectionCodeImages::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    cHKTable table = database.getTable(QStringLiteral("Anschlusspositionscodebild"), true);
    cDataSet& rows = *table.getDataSet();
    const platform::db::Field& position = Column(rows, QStringLiteral("Position"));
    const platform::db::Field& kind = Column(rows, QStringLiteral("Positionsart"));
    const platform::db::Field& file = Column(rows, QStringLiteral("Dateiname"));
    connections::WalkRows(database, rows, progress, [&](const cDataSet&) {
        // The coding takes the kind before the number, the reverse of find's parameters. The
        // fields follow the current row, so the callback can ignore its argument, and emplace
        // leaves an existing key untouched.
        m_files.emplace(cAnschlussPos(connections::CodedPosition(kind.AsInteger(), position.AsInteger())), file.AsString());
    });
}

QString cConnectionCodeImages::find(int position, int positionsart) const
{
    const auto it = m_files.find(cAnschlussPos(connections::CodedPosition(positionsart, position)));
    return it != m_files.end() ? it->second : QString();
}
