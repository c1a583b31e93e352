/*
 * Both services start from a default and refine it: the VAT factor by date and then by a setting,
 * the greeting by the title word that the name begins with.
 */
#include "kivo/print/ClsVatSalutation.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "shared/ClsProgIniFile.h"

double VatFactor(const QDateTime& date)
{
    const auto from = [](int year) { return QDateTime(QDate(year, 1, 1), QTime(0, 0)); };
    double factor = 1.081;
    // The years are tested upward, so the first match decides: a date in 2017 passes over the
    // first test and stops at 1.08, and the last day of 2023 still gives 1.077.
    if (date < from(2011))
        factor = 1.076;
    else if (date < from(2018))
        factor = 1.08;
    else if (date < from(2024))
        factor = 1.077;
    cProgIniFileUAC settings(false);
    platform::IniFile* ini = settings.GetIniFile();
    return ini ? ini->ReadFloat(QStringLiteral("global"), QStringLiteral("tax"), factor) : factor;
}

cSalutation::cSalutation(const QString& name) : m_name(name)
{
    BuildSalutation();
    for (const auto& [word, kind] : m_words) {
        if (m_name.startsWith(word)) {
            m_result = m_name;
            // The title gives way to the translated text and the rest of the name stays: for "Frau
            // Muster" the five characters "Frau " are replaced by text 2 and a blank.
            m_result.replace(0, word.size(), m_texts[static_cast<std::size_t>(kind)] + u' ');
            return;
        }
    }
    m_result = m_texts[0];
}

void cSalutation::BuildSalutation()
{
    cVCLTranslator* translator = GetTranslator();
    // The order counts: the kinds 1 to 4 in the table below are positions in this list, and
    // position 0 is the greeting for a name without a known title.
    for (const char* key : {"Best_AnredeLine1", "Quote_Anrede1", "Quote_Anrede2", "Quote_Anrede3", "Quote_Anrede4"})
        m_texts.push_back(translator->GetText(QStringLiteral("printforms"), QLatin1String(key), true));
    const struct {
        const char16_t* word;
        int kind;
    } words[] = {
        {u"Herr ", 1},         {u"Hr.", 1},        {u"Monsieur ", 1}, {u"Mr.", 1},       {u"Signore ", 1},   {u"Frau ", 2},
        {u"Madame ", 2},       {u"Mme.", 2},       {u"Signora ", 2},  {u"Fräulein ", 3}, {u"Fraeulein ", 3}, {u"Frl.", 3},
        {u"Mademoiselle ", 3}, {u"Signorina ", 3}, {u"Familie ", 4},  {u"Fam.", 4},      {u"Famille ", 4},   {u"Famiglia ", 4},
    };
    for (const auto& w : words)
        m_words[QString::fromUtf16(w.word)] = w.kind;
}
