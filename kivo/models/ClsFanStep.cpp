/*
 * Reads the rows of LuefterStufe into a map and answers queries by adjusting a default that the
 * caller passes in. The look-up in find takes the exact row or else the most specific general one;
 * the output getters combine its value with the default through Applied, while exponent and water
 * flow replace the default only if their flag is set. Without a matching row the default comes
 * back unchanged, so load has to run before the queries.
 */
#include "kivo/models/ClsFanStep.h"

#include "kivo/database/CatalogueColumns.h"
#include "kivo/common/Rounding.h"

#include <iterator>
#include <limits>

using catalogue::Column;

namespace {

int Applied(const cFanStep* step, int value, int d)
{
    if (!step)
        return d;
    // 64 bits wide, so that the sum of two ints below cannot overflow before it is brought back
    // into range.
    qint64 result = d;
    switch (step->Flags & 3) {
    case cFanStep::Replace: result = value; break;
    // The value is a percentage of the default: 80 with a default of 2000 gives 1600. This case
    // returns at once and does not pass the limits below.
    case cFanStep::Percent: return RoundToInt(value * 0.01 * d);
    case cFanStep::Add: result = qint64(value) + d; break;
    default: break;
    }
    // Saturated rather than wrapped: an added value at the end of the range stays the largest output.
    if (result > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (result < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(result);
}

} // namespace

namespace {

// One row per integer column. The position in this table is also the index into Columns::integers,
// so both loops over kIntegers pick up a further row by themselves.
const struct {
    QString name;
    int cFanStep::*member;
} kIntegerColumns[] = {
    {QStringLiteral("HerstellerNr"), &cFanStep::HerstellerNr},
    {QStringLiteral("ProdukteGruppeNr"), &cFanStep::ProdukteGruppeNr},
    {QStringLiteral("ModellNr"), &cFanStep::ModellNr},
    {QStringLiteral("LaengeNr"), &cFanStep::LaengeNr},
    {QStringLiteral("Stufe"), &cFanStep::Stufe},
    {QStringLiteral("Schallleistung"), &cFanStep::Schallleistung},
    {QStringLiteral("Leistungsaufnahme"), &cFanStep::Leistungsaufnahme},
    {QStringLiteral("Waermeabgabe"), &cFanStep::Waermeabgabe},
    {QStringLiteral("Kaelteabgabe"), &cFanStep::Kaelteabgabe},
    {QStringLiteral("Kaelteabgabe_s"), &cFanStep::Kaelteabgabe_s},
    {QStringLiteral("Exponent"), &cFanStep::Exponent},
    {QStringLiteral("Flags"), &cFanStep::Flags},
};
constexpr size_t kIntegers = std::size(kIntegerColumns);

} // namespace

// Resolves the column names once for a whole data set. It holds references to the fields, so the
// data set must outlive it, and load relies on those fields following the current row.
struct cFanStep::Columns {
    explicit Columns(const cDataSet& rows) : normwasserstrom(Column(rows, QStringLiteral("Normwasserstrom")))
    {
        for (size_t i = 0; i < kIntegers; ++i)
            integers[i] = &Column(rows, kIntegerColumns[i].name);
    }
    const catalogue::Field* integers[kIntegers];
    const catalogue::Field& normwasserstrom;
};

cFanStep::cFanStep(const cDataSet& row) : cFanStep(Columns(row)) {}

cFanStep::cFanStep(const Columns& c)
{
    for (size_t i = 0; i < kIntegers; ++i)
        this->*kIntegerColumns[i].member = c.integers[i]->AsInteger();
    Normwasserstrom = c.normwasserstrom.AsFloat();
}

void cFanStepLst::load(cHKDatabase& database, cUrProgressHndl* /*progress*/)
{
    cHKTable table = database.getTable(QStringLiteral("LuefterStufe"), true);
    cDataSet& rows = *table.getDataSet();
    const cFanStep::Columns columns(rows);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto step = std::make_unique<cFanStep>(columns);
        const FanStepKey key{step->HerstellerNr, step->ProdukteGruppeNr, step->ModellNr, step->LaengeNr, step->Stufe};
        m_steps.emplace(key, std::move(step));
    }
}

// Zero in a stored key means "for all" at that place. With rows (1,100,0,0,2) and (1,100,9,0,2), a
// query for model 9, length 600, step 2 takes the second at level 3, model 5 takes the first at
// level 2, and group 105 gets null.
const cFanStep* cFanStepLst::find(int m, int g, int n, int l, int s) const
{
    if (const auto it = m_steps.find(FanStepKey{m, g, n, l, s}); it != m_steps.end())
        return it->second.get();
    const cFanStep* best = nullptr;
    int level = 0;
    for (const auto& [key, step] : m_steps) {
        if (level == 4)
            break;
        // Fan steps have no fallback: a row for another step is not used.
        if (step->Stufe != s)
            continue;
        int candidate = 0;
        if (key.produkteGruppeNr != 0 && key.herstellerNr == m) {
            if (key.modellNr != 0 && key.produkteGruppeNr == g) {
                if (key.laengeNr != 0 && key.modellNr == n) {
                    if (key.laengeNr == l)
                        candidate = 4;
                } else if (key.modellNr == n) {
                    // Reached only with length 0 in the row's key; a row for another length went
                    // into the branch above and stays at 0.
                    candidate = 3;
                }
            } else if (key.produkteGruppeNr == g) {
                candidate = 2;
            }
        } else if (key.herstellerNr == m) {
            candidate = 1;
        }
        // Among rows of one level the first in key order stays.
        if (candidate > level) {
            best = step.get();
            level = candidate;
        }
    }
    return best;
}

const cFanStep* cFanStepLst::rowOf(int m, int g, int n, int l, int s) const
{
    const cFanStep* step = find(m, g, n, l, s);
    return step && step->HerstellerNr == m ? step : nullptr;
}

int cFanStepLst::getFlags(int m, int g, int n, int l, int s) const
{
    const cFanStep* step = find(m, g, n, l, s);
    // 0 stands both for no row and for a row with no flags set.
    return step ? step->Flags : 0;
}

int cFanStepLst::getHeatOutput(int m, int g, int n, int l, int s, int d) const
{
    const cFanStep* step = rowOf(m, g, n, l, s);
    return Applied(step, step ? step->Waermeabgabe : 0, d);
}

int cFanStepLst::getCoolOutput(int m, int g, int n, int l, int s, int d) const
{
    const cFanStep* step = rowOf(m, g, n, l, s);
    return Applied(step, step ? step->Kaelteabgabe : 0, d);
}

int cFanStepLst::getCoolOutputSensible(int m, int g, int n, int l, int s, int d) const
{
    const cFanStep* step = rowOf(m, g, n, l, s);
    // The mode bits in Flags are shared by all three outputs, so one row cannot replace the heat
    // output and add to the cooling output.
    return Applied(step, step ? step->Kaelteabgabe_s : 0, d);
}

double cFanStepLst::getExponent(int m, int g, int n, int l, int s, double x) const
{
    const cFanStep* step = rowOf(m, g, n, l, s);
    // Stored in hundredths: 130 gives 1.3.
    return step && (step->Flags & cFanStep::ExponentFlag) ? step->Exponent / 100.0 : x;
}

double cFanStepLst::getNormWaterFlow(int m, int g, int n, int l, int s, double x) const
{
    const cFanStep* step = rowOf(m, g, n, l, s);
    return step && (step->Flags & cFanStep::WaterFlowFlag) ? step->Normwasserstrom : x;
}
