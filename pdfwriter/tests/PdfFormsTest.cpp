// Form fields, the catalog's form list and a page's annotations.

#include "pdfwriter/tests/PdfCoreSupport.h"

#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFForms.h"

#include <gtest/gtest.h>

using namespace vexopdf;
using pdftest::Doc;
using pdftest::ObjectBody;
using pdftest::Written;

TEST(FieldNames, AreMadeUniquePerDocument)
{
    // One object serves the whole table, so the rows depend on their order. An empty name becomes
    // the prefix and a number counted per prefix. A taken name gets the first free number
    // appended: the second "Price" becomes Price0 and the third Price1, whatever the prefix.
    // Letter case makes names differ.
    cPDFFormFieldKeys keys;
    const struct {
        const char* wanted;
        const char* prefix;
        const char* name;
    } cases[] = {
        {"", "cb_", "cb_0"},        {"", "cb_", "cb_1"},       {"", "ed_", "ed_0"},
        {"cb_0", "cb_", "cb_00"},   {"Price", "ed_", "Price"}, {"Price", "ed_", "Price0"},
        {"Price", "cb_", "Price1"}, {"price", "ed_", "price"}, {"", "cb_", "cb_2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys.MakeUnique(c.wanted, c.prefix), c.name) << c.wanted;
}

TEST(Fields, CheckboxWidget)
{
    // The fields are left, top, right and bottom, with top the larger value because PDF counts
    // upwards. /Rect is written as left, bottom, right, top.
    const sPDFRect rect{10, 120, 24, 106};
    cPDFCheckbox checked(5, 0, true, "A(1)", rect, 7, {});
    checked.SetAppearances("12 0 R", "13 0 R");
    checked.SetCrossFont("/ZaDb");
    EXPECT_EQ(Written(checked), "5 0 obj\n<< /Type/Annot /Subtype/Widget /F 4 /FT/Btn\n/Rect[ 10 106 24 120 ]\n"
                                "/T (A\\(1\\))\n/V /Yes\n/MK << /CA(8) >>\n/AP << /N << /Yes 12 0 R /Off 13 0 R >> >>\n"
                                "/DA (/ZaDb 0 Tf 0 0 1 rg)\n/AS /Yes\n>>\nendobj\n");
    // Without appearances and a cross font the widget leaves out /MK, /AP and /DA but still states
    // its value. The backslash in the name is doubled, or it would escape the closing parenthesis.
    cPDFCheckbox bare(6, 0, false, "b\\", rect, 0, {});
    EXPECT_EQ(Written(bare), "6 0 obj\n<< /Type/Annot /Subtype/Widget /F 4 /FT/Btn\n/Rect[ 10 106 24 120 ]\n"
                             "/T (b\\\\)\n/V /Off\n/AS /Off\n>>\nendobj\n");
}

TEST(Fields, TextFieldWidget)
{
    cPDFFont arial(8, 0, 2, "Arial", 0);
    sPDFFieldStyle style;
    style.font = &arial;
    // The float factor makes this slightly more than 10; /DA rounds it to one decimal, "10.0".
    style.fontSize = 400 * static_cast<double>(0.025f);
    const sPDFRect rect{10, 120, 100, 106};
    cPDFFieldText full(9, 0, "C:\\x (1)", "Feld", rect, 0, style, 20, 4096, 4);
    EXPECT_EQ(Written(full), "9 0 obj\n<< /Type/Annot /Subtype/Widget /F 4/FT/Tx\n/Rect[ 10 106 100 120 ]\n/T (Feld)\n"
                             "/V (C:\\\\x \\(1\\))\n/DV (C:\\\\x \\(1\\))\n/DA (/F2 10.0 Tf )\n/MK<</R 0>>\n/Ff 4096\n"
                             "/MaxLen 20\n>>\nendobj\n");
    // Size 0 drops /DA, an empty value drops /V and /DV, and length 0 drops /MaxLen. /Ff is
    // written even when it is 0.
    style.fontSize = 0;
    cPDFFieldText empty(10, 0, "", "ed_0", rect, 0, style, 0, 0, 4);
    EXPECT_EQ(Written(empty), "10 0 obj\n<< /Type/Annot /Subtype/Widget /F 4/FT/Tx\n/Rect[ 10 106 100 120 ]\n"
                              "/T (ed_0)\n/MK<</R 0>>\n/Ff 0\n>>\nendobj\n");
}

TEST(Catalog, ListsFieldsInAcroFormOnlyWhenThereAreAny)
{
    cPDFCatalog catalog(1, 0, "2 0 R");
    EXPECT_EQ(Written(catalog), "1 0 obj\n<< /Type /Catalog \n/Pages 2 0 R\n>>\nendobj\n");
    catalog.AddField("5 0 R");
    catalog.AddField("9 0 R");
    EXPECT_EQ(Written(catalog), "1 0 obj\n<< /Type /Catalog \n/Pages 2 0 R\n"
                                "/AcroForm << /Fields[5 0 R 9 0 R ] /NeedAppearances true >> >>\nendobj\n");
    const cPDFObjectDic fonts(8, 0, "", "");
    // The form's /DR names the font dictionary so that a reader can look up the fonts used in the
    // fields' /DA.
    catalog.SetFieldFonts(&fonts);
    EXPECT_NE(Written(catalog).find("/NeedAppearances true /DR << /Font 8 0 R >> >> >>\n"), std::string::npos);
    // A cloned catalog starts without fields, so the copy does not list widgets that belong to the
    // original.
    EXPECT_TRUE(static_cast<cPDFCatalog&>(*catalog.Clone()).Fields().empty());
}

TEST(Annotations, LinksComeFirstAndCheckboxesSharePerPageAppearances)
{
    Doc doc;
    // 1 catalog, 2 tree, 3-6 page
    doc.factory.createLink("https://a.test/", 10, 10, 50, 15, 0); // 7
    doc.factory.createCheckbox(true, "", 10, 20, 15, 25, 0, 10, "Helvetica", 0, nullptr, false, false);
    // 8 Helvetica, 9 font dictionary, 10 check box, 11 ZapfDingbats, 12/13 appearances
    doc.factory.createLink("https://b.test/", 10, 30, 50, 35, 0);                                        // 14
    doc.factory.createCheckbox(false, "", 10, 40, 15, 45, 0, 10, "Helvetica", 0, nullptr, false, false); // 15
    doc.factory.newPage();                                                                               // 16-19
    doc.factory.createCheckbox(false, "", 10, 40, 15, 45, 0, 10, "Helvetica", 0, nullptr, false, false);
    // 20 check box, 21/22 the second page's pair
    doc.factory.createEditControl("", "", 10, 50, 50, 55, 0, 10, "Helvetica", 0, nullptr, false, false, 0, 0); // 23
    const std::string text = doc.Text();
    // Links 7 and 14 precede check boxes 10 and 15, although 14 was made after 10. Within either
    // group the order of creation holds.
    EXPECT_EQ(ObjectBody(text, 6), " [ 7 0 R 14 0 R 10 0 R 15 0 R ]\n");
    EXPECT_EQ(ObjectBody(text, 19), " [ 20 0 R 23 0 R ]\n");
    EXPECT_NE(ObjectBody(text, 10).find("/AP << /N << /Yes 12 0 R /Off 13 0 R >> >>"), std::string::npos);
    // The second box on the page took only its own number, 15, and reuses the pair 12 and 13. The
    // next page makes a new pair, 21 and 22, but shares font 11.
    EXPECT_NE(ObjectBody(text, 15).find("/AP << /N << /Yes 12 0 R /Off 13 0 R >> >>\n/DA (/ZaDb 0 Tf 0 0 1 rg)\n/AS /Off"),
              std::string::npos);
    EXPECT_NE(ObjectBody(text, 20).find("/AP << /N << /Yes 21 0 R /Off 22 0 R >> >>"), std::string::npos);
    // Field names count through the whole document, so the second page's box is the third "cb_",
    // while the edit control starts its own count at 0.
    EXPECT_NE(ObjectBody(text, 20).find("/T (cb_2)"), std::string::npos);
    EXPECT_NE(ObjectBody(text, 23).find("/T (ed_0)"), std::string::npos);
    EXPECT_NE(ObjectBody(text, 11).find("/BaseFont /ZapfDingbats\n"), std::string::npos);
    // A symbolic font keeps its own encoding.
    EXPECT_EQ(ObjectBody(text, 11).find("/Encoding"), std::string::npos);
    // The check boxes' /DA font, under the name readers look it up by.
    EXPECT_EQ(ObjectBody(text, 9), "<< /F1 8 0 R\n/F2 11 0 R\n/ZaDb 11 0 R\n>>\n");
    EXPECT_NE(ObjectBody(text, 1).find("/AcroForm << /Fields[10 0 R 15 0 R 20 0 R 23 0 R ]"), std::string::npos);
    // The unchecked state draws nothing, the checked one the blue cross in ZapfDingbats (F2),
    // moved so that its outline stands in the middle of the box.
    EXPECT_EQ(ObjectBody(text, 12), "<</Type/XObject /Subtype/Form /BBox[0 0 12.1 12.1] /Resources << /Font << "
                                    "/F2 11 0 R >> >> /Length 48>>\nstream\nq 0 0 1 rg BT /F2 12 Tf 1.98 1.90 Td (8) Tj ET "
                                    "Q\nendstream\n");
    EXPECT_EQ(ObjectBody(text, 13), "<</Type/XObject /Subtype/Form /BBox[0 0 12.1 12.1] /Length 0>>\nstream\n\n"
                                    "endstream\n");
}

TEST(Annotations, CheckboxIsSquareWithItsLabelBeside)
{
    Doc doc;
    // The area is 10 mm wide and 4 mm high, and the square takes the smaller side.
    doc.factory.createCheckbox(true, "Ja", 20, 30, 30, 34, 0, 10, "Helvetica", 0, nullptr, false, false);
    const std::string content = doc.factory.CurrentContent()->getContent();
    // The border: a 4 mm square whose lower edge is at 297 - 34 mm.
    EXPECT_EQ(content.rfind(FormatGeneral(cPDFObjFactory::mmToPoints(20)) + ' '
                                + FormatGeneral(cPDFObjFactory::mmToPoints(297 - 34)) + ' '
                                + FormatGeneral(cPDFObjFactory::mmToPoints(4)) + ' '
                                + FormatGeneral(cPDFObjFactory::mmToPoints(4)) + " re s\n",
                            0),
              0u);
    // The label starts 1 mm right of the square.
    EXPECT_NE(content.find('\n' + FormatGeneral(cPDFObjFactory::mmToPoints(25)) + ' '), std::string::npos);
    EXPECT_NE(content.find("(Ja) Tj"), std::string::npos);
    const std::string text = doc.Text();
    // The widget is object 9, after page 3 to 6, font 7 and font dictionary 8. Its left edge has
    // to match the border drawn in the content.
    EXPECT_NE(ObjectBody(text, 9).find("/Rect[ " + FormatGeneral(cPDFObjFactory::mmToPoints(20)) + ' '), std::string::npos);
}
