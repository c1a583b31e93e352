/*
 * Checks the amounts an offer derives from its factors, the defaults it takes from the per-user
 * settings, and the delivery conditions that combine settings with language texts. The tests
 * rewrite the settings or language file and then build or read an object again, because the values
 * are taken at that moment.
 */
#include "kivo/common/settings/ClsAngebotData.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"

TEST_F(Installation, OfferAmountsFromTheFactors)
{
    // 8 h at 100 with a 10 % work discount; material 1000 with 5 % off; surcharge factor 0.9.
    const cAngebotData offer(8, 100, 0.9, 0.97, "Kleinmaterial", 0.95, 0.9);
    // The reduction factor is the part that remains: 8 × 100 × 0.9 = 720, which leaves 80 as the
    // reduction.
    EXPECT_DOUBLE_EQ(offer.GetWorkNet(), 720.0);
    EXPECT_EQ(offer.GetWorkNetText(), "720.00");
    EXPECT_EQ(offer.GetWorkReductionText(), "80.00");
    EXPECT_EQ(offer.GetMaterialNetText(1000), "950.00");
    EXPECT_EQ(offer.GetMaterialReductionText(1000), "50.00");
    // The surcharge is what 0.9 leaves out of work and material together: (720 + 950) × (1 − 0.9)
    // = 167. The total is 720 + 950 + 167 = 1837, so the margin of 0.97 plays no part in it.
    EXPECT_NEAR(offer.GetSurchargeAmount(1000), 167.0, 1e-9);
    EXPECT_EQ(offer.GetSurchargeAmountText(1000), "167.00");
    EXPECT_EQ(offer.GetTotalText(1000), "1837.00");

    // A locale that writes a comma changes nothing: the amounts keep the program's point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(offer.GetTotalText(1000), "1837.00");
    EXPECT_EQ(cAngebotData(1, 1234.5, 1, 1, "", 1, 1).GetWorkNetText(), "1234.50"); // no grouping

    cAngebotData copy(0, 0, 0, 0, "", 0, 0);
    copy = offer;
    EXPECT_EQ(copy.GetSurchargeDescr(), "Kleinmaterial");
    EXPECT_DOUBLE_EQ(copy.GetMargin(), 0.97);
}

TEST_F(Installation, OfferDefaultsFromTheUserSettings)
{
    // With no settings the factors are 0, not 1, so nothing of the material remains and the whole
    // 500 shows up as reduction.
    const cAngebotData none;
    EXPECT_EQ(none.GetWorkNetText(), "0.00");
    EXPECT_EQ(none.GetMaterialNetText(500), "0.00");
    EXPECT_EQ(none.GetSurchargeAmountText(500), "0.00");
    EXPECT_EQ(none.GetMaterialReductionText(500), "500.00");
    EXPECT_EQ(none.GetSurchargeDescr(), "");

    // The price is written with a comma and the other fractions with a point; both forms must be
    // read.
    WriteUserIni("[user]\nOfferWorkTime=8\nOfferWorkPrice=100,5\nOfferMargin=0.97\nOfferSurcharge=0.9\n"
                 "OfferSurchargeDescr=Kleinmaterial\nOfferMaterialReduction=0.95\nOfferWorkTimeReduction=0.9\n");
    const cAngebotData stored;
    EXPECT_DOUBLE_EQ(stored.GetWorkTime(), 8);
    EXPECT_DOUBLE_EQ(stored.GetWorkPrice(), 100.5);
    EXPECT_DOUBLE_EQ(stored.GetMargin(), 0.97);
    EXPECT_DOUBLE_EQ(stored.GetSurcharge(), 0.9);
    EXPECT_DOUBLE_EQ(stored.GetMaterialReduction(), 0.95);
    EXPECT_DOUBLE_EQ(stored.GetWorkTimeReduction(), 0.9);
    EXPECT_EQ(stored.GetSurchargeDescr(), "Kleinmaterial");
}

TEST_F(Installation, DeliveryConditionsFromSettingsAndLanguage)
{
    // Built without Read, so these are the values set by construction alone.
    const cDeliveryCond defaults;
    EXPECT_EQ(defaults.GetKind(), "Camion");
    EXPECT_EQ(defaults.GetFeeText(), "LSVA");
    EXPECT_EQ(defaults.GetFee().GetType(), 2);
    EXPECT_EQ(defaults.GetFee().GetSub(), 0);
    EXPECT_DOUBLE_EQ(defaults.GetFee().GetValue(), 1.0);
    EXPECT_FALSE(defaults.GetFee().IsActive());

    kivotest::WriteFile(Prog() + "language/german.ini", "[global]\nDeliveryKind=Bahn\nDeliveryAddFeeText=RPLP\n");
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    cDeliveryCond read;
    // The user settings have no delivery keys yet, so both texts come from the language file.
    read.Read();
    EXPECT_EQ(read.GetKind(), "Bahn");
    EXPECT_EQ(read.GetFeeText(), "RPLP");

    // A stored kind outranks the language text. The fee text is not stored, so it stays "RPLP".
    WriteUserIni("[user]\nDeliveryKind=Kurier\nDeliveryAddFee=1.02\n");
    read.Read();
    EXPECT_EQ(read.GetKind(), "Kurier");
    EXPECT_EQ(read.GetFeeText(), "RPLP");
    EXPECT_DOUBLE_EQ(read.GetFee().GetValue(), 1.02);
    EXPECT_DOUBLE_EQ(read.GetFee().ApplyTo(100), 102);

    // A language file without the texts: both are reported, the keys stand in.
    kivotest::WriteFile(Prog() + "language/german.ini", "[global]\nother=1\n");
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    // Must exist before Read, or the reports would not be recorded.
    RecordingDisplay display;
    cDeliveryCond missing;
    missing.Read();
    // Two reports although the kind ends as "Kurier": its language text is looked up even when the
    // setting supplies the value.
    EXPECT_EQ(display.shown.size(), 2);
    EXPECT_EQ(missing.GetKind(), "Kurier");
    EXPECT_EQ(missing.GetFeeText(), "DeliveryAddFeeText");
}
