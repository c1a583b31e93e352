// The texts model lists show in place of a model's own text: electric codes and section spacings.

#include "kivo/pricing/tests/SearchRows.h"

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/ClsModellTextEdits.h"

using modelrows::ModelGroup;
using searchrows::Model;

class ModelTexts : public SearchTest {};

TEST_F(ModelTexts, ElectricCodeOrTheModelText)
{
    // The values go into the SQL as written, so a text needs its own inner quotes. Model 2 has a
    // code of blanks only and model 3 sets none; both fall back to the model's text.
    Open(ModelGroup(300, 2) + Model(300, 1, 100, {{"CodeOnlyElektro", "'BE-1200'"}})
         + Model(300, 2, 100, {{"CodeOnlyElektro", "'   '"}}) + Model(300, 3, 100));
    const cTextEditPureElektro producer;
    struct Case {
        int nr;
        const char* text;
    };
    for (const Case c : {Case{1, "BE-1200"}, Case{2, "Modell 2"}, Case{3, "Modell 3"}}) {
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(producer.GetText(*GetQK97Cache().getModell(cModellKey(1, 300, c.nr))), QString::fromLatin1(c.text));
    }
}

TEST_F(ModelTexts, SectionSpacingInWholeMillimetres)
{
    struct Case {
        int nr;
        const char* spacing;
        const char* text;
    };
    // Halves round up: 62.5 gives 63, where rounding to the even neighbour would give 62, and
    // 62.49 stays at 62. A spacing of 0 is still shown as a text.
    const Case cases[] = {
        {1, "60.0", "60 mm"}, {2, "62.5", "63 mm"}, {3, "62.49", "62 mm"}, {4, "0", "0 mm"}, {5, "49.5", "50 mm"}};
    // The rows of all cases are collected first, because the database is opened once with the
    // complete content.
    QString rows = ModelGroup(300, 1);
    for (const Case& c : cases)
        rows += Model(300, c.nr, 100, {{"ElementAbstand", c.spacing}});
    Open(rows);
    const cTextEditFillElementabstand producer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        EXPECT_EQ(producer.GetText(*GetQK97Cache().getModell(cModellKey(1, 300, c.nr))), QString::fromLatin1(c.text));
    }
}
