#include "kivo/connections/ClsConnectionCode.h"

#include "kivo/connections/ConnectionRows.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/ClsDialogSprache.h"

using catalogue::Column;
using connections::IntColumn;

namespace {

const QString kCodesSql = QStringLiteral(
    "SELECT * FROM Anschlusspositionscode INNER JOIN AnschlusspositionscodeText ON "
    "Anschlusspositionscode.HerstellerNr=AnschlusspositionscodeText.HerstellerNr AND "
    "Anschlusspositionscode.Position=AnschlusspositionscodeText.Position AND "
    "Anschlusspositionscode.Positionsart=AnschlusspositionscodeText.Positionsart WHERE "
    "AnschlusspositionscodeText.Sprache = ");

} // namespace

cConnectionCode::cConnectionCode(const cDataSet& row)
{
    load(row);
}

void cConnectionCode::load(const cDataSet& row)
{
    HerstellerNr = IntColumn(row, QStringLiteral("HerstellerNr"));
    Position = IntColumn(row, QStringLiteral("Position"));
    Positionsart = IntColumn(row, QStringLiteral("Positionsart"));
    VLPosition = IntColumn(row, QStringLiteral("VLPosition"));
    RLPosition = IntColumn(row, QStringLiteral("RLPosition"));
    if (const platform::db::Field* code = catalogue::OptionalColumn(row, QStringLiteral("HerstellerCode"))) {
        const int language = CatalogueLanguage();
        HerstellerCode.set(language, code->AsString());
        HerstellerBezeichnung.set(language, Column(row, QStringLiteral("HerstellerBezeichnung")).AsString());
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
    PosCombiCode = IntColumn(row, QStringLiteral("PosCombiCode"));
}

void cConnectionCodeListe::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    connections::LoadRows(database, kCodesSql, QStringLiteral("Anschlusspositionscode"), progress,
                          [this](const cDataSet& row) { m_codes.emplace_back(row); });
}

int cConnectionCodeListe::find(int herstellerNr, int position, int positionsart) const
{
    for (size_t i = 0; i < m_codes.size(); ++i) {
        const cConnectionCode& code = m_codes[i];
        if (code.GetHerstellerNr() == herstellerNr && code.GetPosition() == position
            && (positionsart == -1 || code.GetPositionsart() == positionsart))
            return int(i);
    }
    return -1;
}

const cConnectionCode* cConnectionCodeListe::findCode(int herstellerNr, int position, int positionsart) const
{
    const int index = find(herstellerNr, position, positionsart);
    return index >= 0 ? &m_codes[size_t(index)] : nullptr;
}

void cConnectionCodeImages::load(cHKDatabase& database, cUrProgressHndl* progress)
{
    cHKTable table = database.getTable(QStringLiteral("Anschlusspositionscodebild"), true);
    connections::WalkRows(database, *table.getDataSet(), progress, [this](const cDataSet& row) {
        const int position = IntColumn(row, QStringLiteral("Position"));
        const int kind = IntColumn(row, QStringLiteral("Positionsart"));
        m_files.emplace(cAnschlussPos(connections::CodedPosition(kind, position)), Column(row, QStringLiteral("Dateiname")).AsString());
    });
}

QString cConnectionCodeImages::find(int position, int positionsart) const
{
    const auto it = m_files.find(cAnschlussPos(connections::CodedPosition(positionsart, position)));
    return it != m_files.end() ? it->second : QString();
}
