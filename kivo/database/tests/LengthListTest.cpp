// The length lists: loading with a filter, filtering, copies, the texts an entry shows and the
// list-control filling; the length filters and the order of length keys.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsLaengenKey.h"
#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes each entry as number/length, with an "s" behind special lengths, so number 20 with length
// 1100 reads "20/1100s". The sequence of the list is part of the comparison.
QStringList Entries(const cLaengenListe& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
        const cLaenge& l = list.GetAt(i);
        out << QStringLiteral("%1/%2%3").arg(l.GetLaengeNr()).arg(l.GetLaenge()).arg(l.IsSonderlaenge() ? "s" : "");
    }
    return out;
}

// Passing no text producer makes the list compose its own text for each entry.
QStringList Texts(const cLaengenListe& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.GetLaengeText(list.GetAt(i), nullptr);
    return out;
}

// Accepts the lengths with an even number.
struct cEvenNumbers : cHKProgFilter {
    // Only the length check is overridden; for the other levels the answers of cHKProgFilter stay
    // in force.
    bool IsValidLaenge(const cLaenge& laenge) const override { return laenge.GetLaengeNr() % 2 == 0; }
};

// Shows what a length list hands a text producer.
struct cArguments : cLaengenTextEdit {
    // The producer receives the bare length. The deviation is handed over separately and has to be
    // added by the producer if it is to show.
    QString GetText(const cLaenge& laenge, int kind, double deviation) const override
    {
        return QStringLiteral("%1 k%2 d%3").arg(laenge.GetLaenge()).arg(kind).arg(deviation);
    }
};

// Number and length of each entry are the same value, and the lengths are added in the given
// order, repeated ones included. The descriptions tested below depend on the spacing between them.
cLaengenGruppe Group(const std::vector<int>& lengths)
{
    cLaengenGruppe group(cLaengenGruppeKey(1, 300, 1));
    for (int length : lengths)
        group.Add(cLaenge(length, length, false));
    return group;
}

} // namespace

class LengthLists : public CacheTest {};

TEST_F(LengthLists, FixedSpacingListsOfferTheirWholeRange)
{
    Open(QString());
    // Counts from 4 to 10 in steps of 2 with a spacing of 60: the entries are the counts 4, 6, 8
    // and 10, and each length is count * 60, so 240 to 600.
    cLaengenListeFixAbstand list(4, 10, 2, 60.0, 0.0);
    struct cAbove6 : cHKProgFilter {
        bool IsValidLaenge(const cLaenge& laenge) const override { return laenge.GetLaengeNr() > 6; }
    } above6;
    // The filter is applied while the entries are generated. They come from the constructor's
    // numbers, not from rows of the product group.
    list.Load(*database, cProdukteGruppeKey(1, 210), &above6);
    EXPECT_EQ(Entries(list), QStringList({"8/480", "10/600"}));
    EXPECT_EQ(list.GetKind(), cLaengenListe::KindFixAbstand);

    // A copy is generated anew over the whole range; filters leave the list as it is.
    std::unique_ptr<cLaengenListe> copy = list.Clone();
    EXPECT_EQ(Entries(*copy), QStringList({"4/240", "6/360", "8/480", "10/600"}));
    // The text is the length followed by the count, which in this kind of list is also the entry's
    // number.
    EXPECT_EQ(Texts(*copy), QStringList({"240 / 4", "360 / 6", "480 / 8", "600 / 10"}));
    EXPECT_EQ(copy->GetKind(), cLaengenListe::KindFixAbstand);
    copy->ApplyFilter(above6);
    EXPECT_EQ(copy->Count(), 4);

    // The deviation shows in the length, not in the count; a producer gets kind and deviation.
    cLaengenListeFixAbstand shifted(1, 1, 0, 50.0, 5.5);
    shifted.Load(*database, cProdukteGruppeKey(1, 210), nullptr);
    // 50 + 5.5 is 55.5 and is shown as 56. The count behind the slash stays 1.
    EXPECT_EQ(Texts(shifted), QStringList({"56 / 1"}));
    const cArguments producer;
    EXPECT_EQ(shifted.GetLaengeText(shifted.GetAt(0), &producer), QStringLiteral("50 k1 d5.5"));
}

TEST_F(LengthLists, TextsRoundTheLengthWithItsDeviation)
{
    struct Case {
        int length;
        double deviation;
        const char* text;
    };
    // The sum is rounded to the nearest whole number, with halves going away from zero: 599.5
    // becomes 600, 599.4 becomes 599 and -0.5 becomes -1. Rounding by adding 0.5 and taking the
    // floor would turn the last one into 0.
    for (const Case c :
         {Case{599, 0.5, "600"}, Case{600, -0.5, "600"}, Case{600, -0.6, "599"}, Case{600, 0.0, "600"}, Case{0, -0.5, "-1"}}) {
        SCOPED_TRACE(c.text);
        cLaengenListe list;
        list.Add(cLaenge(3, c.length, false));
        list.SetLaengenabweichung(c.deviation);
        EXPECT_EQ(list.GetLaengeText(list.GetAt(0), nullptr), QString::fromLatin1(c.text));
        // A copy of a plain list keeps the deviation, otherwise it would show 599 instead of 600
        // in the first case.
        EXPECT_EQ(list.Clone()->GetLaengeText(list.GetAt(0), nullptr), QString::fromLatin1(c.text));
    }
}

TEST_F(LengthLists, FillStringsShowsTheFilteredEntriesWithTheirNumbers)
{
    cLaengenListe list;
    for (int nr = 1; nr <= 4; ++nr)
        list.Add(cLaenge(nr, nr * 200, nr == 4));
    list.SetLaengenabweichung(2.0);
    platform::StringList strings;
    strings.Add(QStringLiteral("old"));
    cEvenNumbers even;
    // The target is emptied first, so "old" is gone and exactly the two even numbers remain.
    list.FillStrings(strings, &even, nullptr);
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.String(0), QStringLiteral("402"));
    // Each string carries the length number as its object, not its position. A selection in the
    // control leads back to the entry even when a filter has left gaps.
    EXPECT_EQ(strings.Object(0), 2);
    EXPECT_EQ(strings.String(1), QStringLiteral("802"));
    EXPECT_EQ(strings.Object(1), 4);

    const cArguments producer;
    list.FillStrings(strings, nullptr, &producer);
    ASSERT_EQ(strings.Count(), 4);
    // With a producer the text is entirely its own: it gets 200 and the deviation 2, not the sum
    // 202.
    EXPECT_EQ(strings.String(0), QStringLiteral("200 k0 d2"));
}

TEST_F(LengthLists, LengthGroupDescriptions)
{
    struct Case {
        std::vector<int> lengths;
        int entry;
        const char* text;
    };
    // The step is the difference of the first two lengths, 100 in the first case. With even
    // spacing the text is length and count, 600 / 100 = 6. With uneven spacing the count stands
    // alone, and 650 / 100 is cut to 6. A single length has no step, and two equal first lengths
    // give a step of 0, by which nothing may be divided.
    for (const Case& c : {Case{{400, 500, 600, 700}, 600, "600 / 6"}, Case{{400, 500, 650}, 650, "6"}, Case{{500}, 500, "500"},
                          Case{{400, 500, 600, 750}, 600, "6"},
                          // No step to count in: the length stands alone.
                          Case{{500, 500, 600}, 600, "600"}, Case{{500, 500, 500, 500}, 500, "500"}}) {
        SCOPED_TRACE(c.text);
        const cLaengenGruppe group = Group(c.lengths);
        EXPECT_EQ(group.GetDescription(cLaenge(c.entry, c.entry, false)), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(Group({}).GetTableName(), QStringLiteral("LaengengruppeDef"));
}

TEST_F(LengthLists, LoadTakesWhatTheFilterAcceptsAndCopiesKeepTheirClass)
{
    Open(QStringLiteral("INSERT INTO Laenge VALUES (1, 100, 1, 400, 0), (1, 100, 2, 600, 0), (1, 100, 20, 1100, 1),"
                        " (1, 100, 3, 800, 0), (2, 100, 4, 999, 0);"
                        "INSERT INTO LaengengruppeDef VALUES (1, 300, 1, 450, 0), (1, 300, 1, 750, 1), (1, 300, 2, 500, 0);"));
    cLaengenListe list;
    // Lets through the numbers 1 to 2 that are not special lengths, so numbers 3 and 20 are
    // dropped during loading.
    const cNoSonderLenFilter plain(1, 2);
    list.Load(*database, cProdukteGruppeKey(1, 100), &plain);
    EXPECT_EQ(Entries(list), QStringList({"1/400", "2/600"}));
    EXPECT_EQ(list.IndexOfLaengeNr(2), 1);
    // The two searches look at different fields: the entry at index 1 is found by its number 2 or
    // by its length 600. An entry that the filter dropped gives -1.
    EXPECT_EQ(list.IndexOfLaenge(600), 1);
    EXPECT_EQ(list.IndexOfLaengeNr(20), -1);

    cLaengenListe all;
    all.Load(*database, cProdukteGruppeKey(1, 100), nullptr);
    // Four of the five rows: number 4 belongs to maker 2 and is not loaded.
    EXPECT_EQ(all.Count(), 4);
    all.ApplyFilter(cLenRangeFilter(600, 1100));
    // Unlike the fixed-spacing list, this one really removes entries. Both limits are inclusive,
    // and number 3 comes before 20 although it was inserted after it.
    EXPECT_EQ(Entries(all), QStringList({"2/600", "3/800", "20/1100s"}));

    cLaengenGruppe group(cLaengenGruppeKey(1, 300, 1));
    // A length group loads by the key it was constructed with. The product group 9, 9 passed here
    // has no influence, and the row of group 2 is left out.
    group.Load(*database, cProdukteGruppeKey(9, 9), nullptr);
    EXPECT_EQ(Entries(group), QStringList({"450/450", "750/750s"}));
    group.SetLaengenabweichung(3.0);
    std::unique_ptr<cLaengenListe> copy = group.Clone();
    ASSERT_NE(dynamic_cast<cLaengenGruppe*>(copy.get()), nullptr);
    EXPECT_EQ(Entries(*copy), Entries(group));
    // Copying a length group yields its entries but not its deviation, which starts at 0 again,
    // whereas the copy of a plain list keeps it. Whoever needs it has to set it on the copy.
    EXPECT_EQ(copy->GetLaengenabweichung(), 0.0);
    EXPECT_EQ(copy->GetKind(), cLaengenListe::KindLaengen);

    cLaengenListe empty;
    empty.Load(*database, cProdukteGruppeKey(1, 555), nullptr);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.IndexOfLaengeNr(1), -1);
}

TEST_F(LengthLists, RangeFilters)
{
    // One pair of limits serves two checks: IsValidLaenge compares the length with it,
    // IsValidLaengeNr the number. The other filter compares the number with 4 to 30 and refuses
    // special lengths as well.
    const cLenRangeFilter range(950, 1050);
    const cNoSonderLenFilter noSpecial(4, 30);
    struct Case {
        cLaenge laenge;
        bool inRange, numberInRange, noSpecialPasses;
    };
    // The entries separate the checks: number 1000 with length 10 passes only by number, while
    // number 10 with length 1000 passes by length but fails the last filter because it is special.
    for (const Case& c : {Case{cLaenge(1, 950, false), true, false, false}, Case{cLaenge(2, 1050, false), true, false, false},
                          Case{cLaenge(3, 949, false), false, false, false}, Case{cLaenge(4, 1051, false), false, false, true},
                          Case{cLaenge(1000, 10, false), false, true, false}, Case{cLaenge(10, 1000, true), true, false, false},
                          Case{cLaenge(30, 0, false), false, false, true}, Case{cLaenge(31, 0, false), false, false, false}}) {
        SCOPED_TRACE(c.laenge.GetLaengeNr());
        EXPECT_EQ(range.IsValidLaenge(c.laenge), c.inRange);
        EXPECT_EQ(range.IsValidLaengeNr(c.laenge), c.numberInRange);
        EXPECT_EQ(noSpecial.IsValidLaenge(c.laenge), c.noSpecialPasses);
    }
    // The range filter has no say at the other levels.
    EXPECT_FALSE(range.IsValidHersteller(1));
}

TEST_F(LengthLists, FilterListsPassWhatAllTheirFiltersPass)
{
    cFilterListe list;
    const cLaenge four(4, 400, false);
    // Without filters there is nothing to refuse, so every check of an empty list succeeds.
    EXPECT_TRUE(list.IsValidHersteller(1));
    EXPECT_TRUE(list.IsValidLaenge(four));

    list.Add(std::make_unique<cEvenNumbers>());
    auto range = std::make_unique<cLenRangeFilter>(0, 300);
    // The address is taken before the move, since the list owns the filter afterwards and the
    // unique_ptr is empty.
    const cHKProgFilter* held = range.get();
    list.Add(std::move(range));
    // Number 4 is even, but its length 400 exceeds 300; one refusal is enough.
    EXPECT_FALSE(list.IsValidLaenge(four));
    EXPECT_TRUE(list.IsValidLaenge(cLaenge(2, 200, false)));
    // A filter that refuses a level refuses it for the whole list.
    EXPECT_FALSE(list.IsValidHersteller(1));

    // Remove hands ownership back to the caller. Destroying the filter before the next checks
    // shows that the list no longer uses it.
    std::unique_ptr<cHKProgFilter> removed = list.Remove(held);
    ASSERT_EQ(removed.get(), held);
    removed.reset();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.IsValidLaenge(four));
    // By now held is just an address to compare with. The list does not contain it any more and
    // returns null.
    EXPECT_EQ(list.Remove(held), nullptr);
}

TEST(LengthKey, OrderedByCombinedModelNumberThenLength)
{
    // The combined numbers are 120003 for a and 50040 for b, so b comes first although its length
    // 99 is the greater one. The length decides only between equal models.
    const cLaengenKey a(cModellKey(1, 12, 3), 1);
    const cLaengenKey b(cModellKey(1, 5, 40), 99);
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(cLaengenKey(cModellKey(1, 12, 3), 1) < cLaengenKey(cModellKey(1, 12, 3), 2));
    // The maker takes no part.
    const cLaengenKey other(cModellKey(2, 12, 3), 1);
    EXPECT_FALSE(a < other);
    EXPECT_FALSE(other < a);
}
