/*
 * Loads and saves the four currency settings and keeps one loaded copy per thread while a run is
 * open. Run objects only count depth; OfRun fills the copy through the default constructor, and
 * Write replaces it after saving.
 */
#include "kivo/common/ClsWaehrung.h"

#include "shared/ClsProgIniFile.h"

#include <optional>

namespace {
const QString kSection = QStringLiteral("language");

struct cRunState {
    int depth = 0;
    std::optional<cWaehrung> currency; // read at the run's first price
};

cRunState& RunState()
{
    thread_local cRunState state;
    return state;
}

} // namespace

cWaehrung::Run::Run()
{
    ++RunState().depth;
}

cWaehrung::Run::~Run()
{
    cRunState& state = RunState();
    // With two nested runs the depth goes 2, 1, 0, and only the last step drops the copy, which
    // ends the life of pointers handed out by OfRun.
    if (--state.depth == 0)
        state.currency.reset();
}

const cWaehrung* cWaehrung::OfRun()
{
    cRunState& state = RunState();
    if (state.depth == 0)
        return nullptr;
    if (!state.currency)
        state.currency.emplace();
    return &*state.currency;
}

cWaehrung::cWaehrung()
{
    cProgIniFileUAC file;
    const platform::IniFile* ini = file.GetIniFile();
    m_currency = ini->ReadString(kSection, QStringLiteral("currency"), QStringLiteral("CHF"));
    m_formatType = ini->ReadInteger(kSection, QStringLiteral("formattype"), 0);
    m_exchangeRate = ini->ReadFloat(kSection, QStringLiteral("exchangerate"), 1.0);
    m_pastComma = ini->ReadInteger(kSection, QStringLiteral("pastcomma"), 2);
}

cWaehrung::cWaehrung(QString currency, int formatType, int pastComma, double exchangeRate)
    : m_formatType(formatType), m_pastComma(pastComma), m_exchangeRate(exchangeRate), m_currency(std::move(currency))
{
}

void cWaehrung::Write() const
{
    {
        cProgIniFileUAC file;
        platform::IniFile* ini = file.GetIniFile();
        // Declared after file, so it is destroyed first, while file still exists.
        platform::IniFile::WriteBatch batch(*ini);
        ini->WriteString(kSection, QStringLiteral("currency"), m_currency);
        ini->WriteInteger(kSection, QStringLiteral("formattype"), m_formatType);
        ini->WriteFloat(kSection, QStringLiteral("exchangerate"), m_exchangeRate);
        ini->WriteInteger(kSection, QStringLiteral("pastcomma"), m_pastComma);
    } // saved here: a failed save leaves the run's currency as it was
    cRunState& state = RunState();
    // Outside a run nothing is stored, because a copy left at depth 0 would be served as stale
    // settings to the next run.
    if (state.depth > 0)
        state.currency = *this;
}
