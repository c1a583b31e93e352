// Default colours applied to new radiator and ceiling-panel records.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/database/ClsDefaultColor.h"
#include "kivo/project/ClsDefaultColorRecords.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

using DefaultColorRecords = CacheTest;

// Asking for a default colour must not create the calculated data as a side effect, so HasData is
// checked after the call as well as the return value.
TEST_F(DefaultColorRecords, ARadiatorWithoutCalculatedDataIsLeftAlone)
{
    cHKProgRadData rad;
    EXPECT_FALSE(SetDefaultColorRad(rad));
    EXPECT_FALSE(rad.HasData());
    EXPECT_FALSE(rad.HasMainColor());
}

TEST_F(DefaultColorRecords, WithoutProductGroupsNoDefaultColourIsSet)
{
    Open(QStringLiteral("INSERT INTO Ausfuehrungsgruppe VALUES (1, 1, 1, 0, 0, 'FFFFFF');"
                        "INSERT INTO Ausfuehrungsgruppetext VALUES (1, 1, 1, 1, '9010', 'Reinweiss');"));
    InstallLoadersReadingNothing();
    cHKProgRadData rad;
    // The key is written into the radiator through this reference. Unlike the radiator above, this
    // one names a product, and the database holds a colour, yet the answer is still false.
    cHKDataRecord& heating = rad.GetHeatingData();
    heating.Producer = 1;
    heating.ProductGroup = 12;
    heating.Model = 4;
    EXPECT_FALSE(SetDefaultColorRad(rad));
    EXPECT_FALSE(rad.HasMainColor());

    cHKProgDSPData panel;
    EXPECT_FALSE(SetDefaultColorDSP(panel));
    EXPECT_FALSE(panel.HasColor());
}
