/*
 * Builders for filled project records, and a test fixture that gives them a database to work
 * against. Each builder sets fixed figures, takes the few that tests vary as arguments, and hands
 * the new record to the caller as its owner. RecordTest runs the base set-up first, then opens the
 * database with its maker row and writes the currency.
 */
#pragma once
// Records and a catalogue for the record-view tests: maker 1 rounds radiator prices to whole
// units, the exchange rate is 1, the project discounts are the defaults (base 0.85).

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <QFile>
#include <QRegularExpression>

namespace recordtest {

inline std::unique_ptr<cHKProgPrjEleRad> Radiator(const QString& model, double price, double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    // The reference points into the record, so the assignments below fill the record itself and
    // nothing has to be written back.
    cHKDataRecord& h = record->GetRadData().GetHeatingData();
    h.Producer = 1;
    h.ProductGroup = 12;
    h.Model = 22;
    SetRecordText(h.ModelText, model);
    h.PriceRadiator = price;
    h.Len = 1200;
    h.LinkCount = 12;
    h.CompositionCode = 2;
    h.Height = 600;
    h.PowerNeeded = 900;
    h.PowerReal = 1000;
    h.OutgoingTemperature = 70;
    h.ReturnTemperature = 55;
    h.Volume = 4.5;
    h.Mass = 30.25;
    h.WaterQuantity = 57.34;
    record->GetRadData().SetRoomTemperatureHeat(20);
    record->SetQuantity(quantity);
    return record;
}

inline std::unique_ptr<cHKProgPrjEleDSP> Panel(double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleDSP>();
    cHKDataRecord& h = record->GetDSPData().GetHeatingData();
    SetRecordText(h.ModelText, QStringLiteral("Deckenpaneel"));
    h.PowerReal = 400;
    h.PowerNeeded = 350;
    // Heating and cooling get different figures (400 and 350 against 250 and 200), so a test can
    // tell which side a value came from.
    cHKDataRecord& c = record->GetDSPData().GetCoolingData();
    c.PowerReal = 250;
    c.PowerNeeded = 200;
    record->GetDSPData().SetRoomTemperatureHeat(21);
    record->SetQuantity(quantity);
    return record;
}

inline std::unique_ptr<cHKProgPrjEleAcc> Accessory(int materialNo, double price, double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(cHKProgAccData(materialNo, price, QStringLiteral("A1"), QStringLiteral("Konsole"), nullptr));
    record->SetQuantity(quantity);
    return record;
}

inline std::unique_ptr<cHKProgPrjEleCustom> Article(const QString& text, double price, double quantity)
{
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(cHKProgCustomData(price, text, nullptr));
    record->SetQuantity(quantity);
    return record;
}

class RecordTest : public CacheTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up before Open is called; the currency is written last,
        // once Open has run.
        CacheTest::SetUp();
        Open(QStringLiteral("INSERT INTO HERSTELLER VALUES (1, NULL, 0, 1);"));
        cWaehrung(QStringLiteral("CHF"), 0, 2, 1.0).Write();
    }

    // Replaces text 2001 of the German language file and loads the file again.
    void SetCaptionText(const QString& text)
    {
        const QString path = Prog() + QStringLiteral("language/german.ini");
        QFile file(path);
        // A failed ASSERT_TRUE leaves only this helper; the calling test runs on unless it checks
        // for the failure itself.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString content = QString::fromUtf8(file.readAll());
        file.close();
        // The (?m) option lets ^ and $ match at each line, so only the line starting with 2001= is
        // replaced.
        content.replace(QRegularExpression(QStringLiteral("(?m)^2001=.*$")), QStringLiteral("2001=") + text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        file.close();
        SetLanguage(1);
    }

    // Declared before the display, so the locale is in place when the display is built and
    // outlives it.
    kivotest::LocaleScope locale{QLocale::c()};
    RecordingDisplay display;
};

} // namespace recordtest
