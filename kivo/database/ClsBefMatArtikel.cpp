/*
 * Fills mounting-material articles from catalogue rows, checks them against a radiator's measures
 * and keeps the accessory texts in memory. Whichever constructor is used, the row's values arrive
 * through readRow, which works on columns already looked up. The text list is independent of the
 * articles: it parses its file once during construction, and later lookups only search the maps
 * built then.
 */
#include "kivo/database/ClsBefMatArtikel.h"

#include "kivo/database/BefMatArtikelColumns.h"
#include "platform/IniFile.h"

#include <QFile>

#include <set>
#include "platform/Paths.h"
#include "platform/System.h"

using catalogue::Column;
using catalogue::Field;
using catalogue::OptionalColumn;

// Looks up all columns for this single article; a loop over many rows should build one Columns and
// use the other constructor.
cBefMatArtikel::cBefMatArtikel(const cDataSet& row, const QString& bezeichnungKurz, const QString& bezeichnungLang,
                               const QString& herstellerCode, const QString& linkText)
    : cBefMatArtikel(Columns(row), bezeichnungKurz, bezeichnungLang, herstellerCode, linkText)
{
}

cBefMatArtikel::cBefMatArtikel(const Columns& columns, const QString& bezeichnungKurz, const QString& bezeichnungLang,
                               const QString& herstellerCode, const QString& linkText)
{
    readRow(columns);
    m_bezeichnungKurz = bezeichnungKurz;
    m_bezeichnungLang = bezeichnungLang;
    m_herstellerCode = herstellerCode;
    m_linkText = linkText;
}

// The requested number is stored before the search, so it remains when no row is found, while the
// other fields keep their defaults. The four descriptive texts stay empty even when the row is
// found.
cBefMatArtikel::cBefMatArtikel(int herstellerNr, int befestigungNr) : m_befestigungNr(befestigungNr)
{
    // A missing database is tolerated here and leaves the defaults, whereas
    // catalogue::RegisteredDatabase throws.
    cHKDatabase* database = cHKDatabase::GetInstance();
    if (!database)
        return;
    // A database that speaks SQL has no keyed table access: its tables would never find the row.
    if (database->supportsSQL()) {
        cHKQuery query = database->getQuery(true);
        cDataSet& rows = *query.open(QStringLiteral("SELECT * FROM Befestigungsmaterial WHERE HerstellerNr = ? AND "
                                                    "BefestigungNr = ?"),
                                     {herstellerNr, befestigungNr});
        // Only the first match is used, and the columns are looked up only if there is one.
        rows.First();
        if (!rows.Eof())
            readRow(Columns(rows));
        return;
    }
    cHKTable table = database->getTable(QStringLiteral("Befestigungsmaterial"), true);
    // The values follow the order of the key, maker before article number. readRow then relies on
    // the search having left the data set on the row it found.
    if (table.findKey(cKeyValues{herstellerNr, befestigungNr}))
        readRow(Columns(*table.getDataSet()));
}

void cBefMatArtikel::readRow(const Columns& c)
{
    m_auszugDispositiv = cHKDatabase::fieldAsBool(c.auszugDispositiv);
    m_keinArtikel = cHKDatabase::fieldAsBool(c.keinArtikel);
    // Must keep the order of Columns::integers, since the loop pairs the two arrays by index
    // alone.
    int* const integers[18] = {
        &m_befestigungNr,          &m_befestigungsTyp,     &m_grundMenge,          &m_mengeProAchse, &m_mengeProBefestigungsPunkt,
        &m_ausschlussnummer,       &m_minHeizkoerperHoehe, &m_maxHeizkoerperHoehe, &m_minimalLaenge, &m_maximalLaenge,
        &m_minimalGewicht,         &m_maximalGewicht,      &m_maxGrundLaenge,      &m_laenge1,       &m_laenge2,
        &m_achsenPlusProAbschnitt, &m_anzahlLen1,          &m_anzahlLen2};
    for (int i = 0; i < 18; ++i)
        *integers[i] = c.integers[i]->AsInteger();
    // Reset first, because the block below is skipped for results without these columns.
    m_kommentarID = m_verpackungID = m_ausfuehrungID = m_verwendungID = m_passendZuID = 0;
    m_preis = c.preis.AsFloat();
    m_preisProMeter = c.preisProMeter.AsFloat();
    m_farbCodierung.clear();
    // Kind 2 turns a percentage into a factor: a value of 5 becomes 5 * 0.01 + 1 = 1.05.
    m_mehrpreis = catalogue::Surcharge(c.rows, c.mehrpreis, c.mehrpreisBerechnung);
    if (c.kommentarID) {
        m_kommentarID = c.kommentarID->AsInteger();
        m_verpackungID = c.verpackungID->AsInteger();
        m_ausfuehrungID = c.ausfuehrungID->AsInteger();
        m_verwendungID = c.verwendungID->AsInteger();
        m_passendZuID = c.passendZuID->AsInteger();
    }
    if (c.farbCodierung)
        m_farbCodierung = c.farbCodierung->AsString();
}

bool cBefMatArtikel::fitsRadiator(int length, int height, double weight) const
{
    // A limit of 0 or less is switched off. With min 300 and max 0, 250 is outside, while 300 and
    // 5000 both fit.
    const auto outside = [](double value, int min, int max) {
        return (min > 0 && value < double(min)) || (max > 0 && value > double(max));
    };
    return !outside(height, m_minHeizkoerperHoehe, m_maxHeizkoerperHoehe) && !outside(length, m_minimalLaenge, m_maximalLaenge)
        && !outside(weight, m_minimalGewicht, m_maximalGewicht);
}

// ---- cBefMatLinkListe ----------------------------------------------------------------------------

cBefMatLinkListe::cBefMatLinkListe()
{
    loadTexts();
}

QString cBefMatLinkListe::FilePath()
{
    return platform::FindExistingPath(platform::ProgramFolder() + QStringLiteral("language/accessory.txt"));
}

// Read in one pass as the platform's settings-file reader reads it: sections and keys without
// regard to case (the first section of a name and the first spelling of a key count), comment
// lines ignored, blanks around keys and values dropped and one pair of enclosing quotes stripped.
// The reader itself looks at the file again for every key, which would make every catalogue load
// pay for each line of the file.
void cBefMatLinkListe::loadTexts()
{
    // Failing to open the file leaves all three maps empty, so every later lookup returns an empty
    // text.
    QFile file(FilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = platform::DecodeTextFile(file.readAll()).split(u'\n');
    std::array<bool, 3> seen{};
    int section = 0; // 1..3 while inside the first section of that name, else 0
    // Case-folded keys already taken in the current section; the maps cannot serve for this check
    // because they keep the original spelling.
    std::set<QString> keys;
    for (const QString& raw : lines) {
        // Trimming also removes the carriage return that splitting at the line feed leaves behind.
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // A line with an opening bracket but no closing one is no header and falls through:
            // inside a section, "[a=1" is stored under the key "[a".
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                // Section names are text: "[01]" or "[+1]" is not the section of language 1.
                const QString name = line.mid(1, close - 1).trimmed();
                int s = 0;
                for (int n = 1; n <= int(m_texts.size()); ++n) {
                    if (name == QString::number(n))
                        s = n;
                }
                // A repeated or unknown name gives 0, which makes the loop ignore all lines up to
                // the next header. A second "[1]" therefore adds nothing to the first.
                section = s && !seen[size_t(s - 1)] ? s : 0;
                if (section)
                    seen[size_t(section - 1)] = true;
                keys.clear();
                continue;
            }
        }
        if (!section || line.isEmpty() || line.startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Drops lines without an equals sign and lines with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // After "Abc=1", a line "ABC=2" is dropped. The text is then found as "Abc" only, because
        // getText compares exactly.
        if (!keys.insert(key.toCaseFolded()).second)
            continue;
        // Only the first equals sign separates, so further ones belong to the value.
        QString value = line.mid(eq + 1).trimmed();
        // The length check keeps a single quote character from counting as both ends. Blanks
        // inside the quotes survive, as trimming came earlier; differing quotes at the two ends
        // are left in place.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        m_texts[size_t(section - 1)].emplace(key, value);
    }
}

QString cBefMatLinkListe::getText(const QString& key, int section) const
{
    // Checked before the array is indexed, as section 1 is stored at index 0.
    if (section < 1 || section > int(m_texts.size()))
        return QString();
    const std::map<QString, QString>& texts = m_texts[size_t(section - 1)];
    const auto it = texts.find(key);
    return it == texts.end() ? QString() : it->second;
}
