#pragma once
// Catalogue rows for the search tests: product groups and models as the model tests write them,
// and a fixture with the model loaders installed.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/models/tests/ModelRows.h"

#include <gtest/gtest.h>

#include <map>

namespace searchrows {

// Lengths (number, length in mm, special) of a product group.
inline QString Lengths(int group, const std::vector<std::tuple<int, int, bool>>& lengths)
{
    QStringList rows;
    for (const auto& [nr, length, special] : lengths)
        rows << QStringLiteral("(1, %1, %2, %3, %4)").arg(group).arg(nr).arg(length).arg(special ? 1 : 0);
    return QStringLiteral("INSERT INTO Laenge VALUES %1;").arg(rows.join(u','));
}

// A heating model with the nominal output per metre (or per section), exponent 1.3 and the
// values given, its length numbers 1 to 99, with German texts.
inline QString Model(int group, int nr, double perUnit, std::map<QString, QString> values = {})
{
    values.emplace(QStringLiteral("NormleistungEN"), QString::number(perUnit));
    values.emplace(QStringLiteral("Exponent"), QStringLiteral("130"));
    values.emplace(QStringLiteral("MinAbschnitt"), QStringLiteral("1"));
    values.emplace(QStringLiteral("MaxAbschnitt"), QStringLiteral("99"));
    return modelrows::ModelRow(1, group, nr, values)
         + modelrows::ModelText(1, group, nr, 1, QStringLiteral("C%1").arg(nr), QStringLiteral("Modell %1").arg(nr));
}

} // namespace searchrows

class SearchTest : public CacheTest {
protected:
    void SetUp() override { CacheTest::SetUp(); }
};
