// The one-line text of a stored default connection definition, written and read back.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ClsAnschlussDefText.h"
#include "platform/db/Database.h"
#include "platform/testing/PrintQString.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Gives each connection as position:type:dimension, the order of the stored text, whereas the
// cAnschluss constructor takes type, dimension, position.
QString Connections(const cAnschlussDef& d)
{
    QStringList parts;
    for (int i = 0; i < d.Count(); ++i)
        parts << QStringLiteral("%1:%2:%3").arg(d.Get(i).GetPosition()).arg(d.Get(i).GetTyp()).arg(d.Get(i).GetDimension());
    return parts.join(u' ') + QStringLiteral(" [") + d.GetCode() + u']';
}

} // namespace

TEST(DefinitionText, WritesAndReadsTheStoredForm)
{
    cAnschlussDef definition(true);
    EXPECT_EQ(AnschlussDefToText(definition), "1;;;;;;;0");
    definition.Add(cAnschluss(2, 3, 1)).Add(cAnschluss(3, 3, 7));
    definition.SetCode("1200");
    // Eight fields come before the connections: a leading 1, the code, five empty ones and the
    // count. The type 2 connection at position 1 in dimension 3 becomes 1,2,3.
    EXPECT_EQ(AnschlussDefToText(definition), "1;1200;;;;;;2;1,2,3;7,3,3");

    // Entries pass through the exclusion rules, so type 1 at 4 displaces type 2 at 1. The count
    // limits how many are read, and a count that is no number reads as none while the code is
    // still taken.
    const struct {
        const char* text;
        const char* read; // connections and code, or null when nothing changes
    } cases[] = {
        {"1;1200;;;;;;2;1,2,3;7,3,3", "1:2:3 7:3:3 [1200]"},
        {"1;X;;;;;;2;1,2,3;4,1,0", "4:1:0 [X]"},
        {"1;X;;;;;;1;1,2,3;7,3,3", "1:2:3 [X]"},
        {"1;X;;;;;;abc;1,2,3", " [X]"},
        {"1;;;;;;;0", " []"},
        {"2;X;;;;;;0", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        cAnschlussDef target(true);
        // No type in the table excludes type 6, so a read that added to the target instead of
        // replacing its content would leave 12:6:19 in the listing.
        target.Add(cAnschluss(6, 19, 12));
        target.SetAddPrice(cDiscount(5.0, 1, 0));
        const bool read = AnschlussDefFromText(QString::fromLatin1(c.text), target);
        EXPECT_EQ(read, c.read != nullptr) << c.text;
        EXPECT_EQ(Connections(target), c.read ? QString::fromLatin1(c.read) : QStringLiteral("12:6:19 []")) << c.text;
        if (c.read) {
            EXPECT_EQ(target.GetAddPrice(), cDiscount(1.0, 2, 0)) << c.text;
        }
    }
    // A broken entry raises the conversion error and leaves the target alone.
    for (const char* broken : {"1;X;;;;;;2;1,2,3", "1;X;;;;;;1;1,,3", "1;X;;;;;;1;a,2,3", "1;X;;;;;;1;1,2"}) {
        // The broken texts are a count above the entries present, an empty number, a letter and an
        // entry of two numbers.
        cAnschlussDef target(true);
        target.Add(cAnschluss(6, 19, 12));
        EXPECT_THROW(AnschlussDefFromText(QString::fromLatin1(broken), target), platform::db::EConvertError) << broken;
        EXPECT_EQ(Connections(target), "12:6:19 []") << broken;
    }
}
