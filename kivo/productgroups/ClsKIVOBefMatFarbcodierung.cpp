/*
 * Turns a colour coding into a localised name by scanning a fixed table for its translation key;
 * no text is kept, so each call asks the translator again.
 */
#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"

#include "kivo/common/ClsVCLTranslator.h"

#include <utility>

namespace {

// First match wins; "0" is how some catalogues write black.
constexpr std::pair<const char*, const char*> kColourKeys[] = {
    {"->HK", "spotcolor"},  {"f6f6f3", "ral9016"}, {"Zn", "Zn"},     {"d2d2d2", "chrom"}, {"d1d1d1", "lightgrey"},
    {"818181", "darkgrey"}, {"Ni", "Ni"},          {"CuZn", "CuZn"}, {"V4A", "V4A"},      {"V4Alk", "V4Alook"},
    {"c0c0c0", "alu"},      {"000000", "black"},   {"0", "black"},   {"ffffff", "white"}, {"-", "raw"},
};

} // namespace

QString BefMatFarbeToRGB(const QString& farbCodierung)
{
    for (const auto& [coding, key] : kColourKeys) {
        // "000000" and "0" both reach the key "black", while "F6F6F3" matches no row.
        if (farbCodierung == QLatin1String(coding))
            return cVCLTranslator::GetInstance()->GetText(QStringLiteral("colors"), QString::fromLatin1(key), true);
    }
    return QString();
}
