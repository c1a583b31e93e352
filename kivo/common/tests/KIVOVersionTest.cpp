/*
 * Writes small program files with a version marker, points the program file at them and checks the
 * version text and number read from each.
 */
#include "kivo/common/Clskivoversion.h"

#include "platform/testing/PrintQString.h"
#include "platform/System.h"
#include "platform/testing/TestHome.h"

#include <gtest/gtest.h>

TEST(KIVOVersion, TextAndNumberFromTheProgramFile)
{
    struct Case {
        const char* marker; // version in the file, or none
        const char* text;
        float number;
    };
    const Case cases[] = {
        {"2.22.4.0", "4.22", 4.22f}, {"1.9.3.0", "3.09", 3.09f},
        {"3.5.7.0", "7.05", 7.05f},  {"1.123.2.0", "2.123", 3.23f}, // minor numbers from 100 on do not fit the number
        {nullptr, "0.00", 0.0f},
    };
    const QString folder = kivotest::NewFolder("version");
    for (const Case& c : cases) {
        // The literal is split because "E" is a hex digit and would join the escape.
        QByteArray content = "\x7f"
                             "ELF program bytes ";
        if (c.marker)
            content += QByteArray("\001KIVO-FILE-VERSION:") + c.marker + "\001";
        platform::OverrideProgramFile(kivotest::WriteFile(folder + "/KIVO", content + " more bytes"));
        cKIVOVersion version;
        EXPECT_EQ(version.GetVersionText(), c.text) << c.text;
        EXPECT_FLOAT_EQ(version.GetVersionNumber(), c.number) << c.text;
    }
    // Starting at 1 shows that a failed read sets all four to 0.
    std::uint16_t major = 1, minor = 1, release = 1, build = 1;
    EXPECT_FALSE(cKIVOVersion::GetFileVersion(folder + "/missing", major, minor, release, build));
    EXPECT_EQ(major + minor + release + build, 0);
    platform::OverrideProgramFile(QString());
}
