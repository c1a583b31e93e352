#pragma once
// Test support of the object list, the budget and the quote letter: a catalogue with product
// groups and fan steps, records built in a few lines, definition files whose sections name
// themselves, and a reader of the filled fields page by page.

#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitor.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/testing/PrintQString.h"

#include <QStringList>

#include <vector>

namespace formtest {

// Every text as "<field>=<text>" (texts of field 0 as "[<text>]", the section markers), text
// blocks as "<field>#<text>", in drawing order; empty texts are left out, so a field that was
// never written does not show.
class FieldReader : public cPrintVisitor {
public:
    FieldReader() : cPrintVisitor(1.0, 1.0) {}
    QStringList texts;
    // The lowest bottom edge drawn so far, in page coordinates.
    int bottom = 0;

    void visitText(cPrintAttributText& e) override { Note(e, u'='); }
    void visitTextBlock(cPrintAttributTextBlock& e) override { Note(e, u'#'); }
    void visitLineFeed(cPrintAttributLineFeed& e) override { setYOffset(getYOffset() + e.getHeight()); }

private:
    void Note(cPrintAttributText& e, QChar separator)
    {
        const QString text = e.getText();
        if (text.isEmpty())
            return;
        texts.append(e.getID() == 0 ? u'[' + text + u']' : QString::number(e.getID()) + separator + text);
        bottom = std::max(bottom, static_cast<int>(getYOffset()) + e.getRect().bottom);
    }
};

// The page's texts without its header and footer.
inline QStringList PageBody(cPrintList& list, int page = 1, int* bottom = nullptr)
{
    FieldReader reader;
    list.getPage(page)->accept(reader);
    if (bottom)
        *bottom = reader.bottom;
    return reader.texts;
}

inline QStringList AllBodies(cPrintList& list)
{
    QStringList out;
    for (int page = 1; page <= list.getPageCount(); ++page)
        out += PageBody(list, page);
    return out;
}

// The texts of the given marker's section on the page: from "[name]" to the next marker.
inline QStringList Section(const QStringList& texts, const QString& name, int occurrence = 0)
{
    QStringList out;
    int seen = -1;
    bool inside = false;
    for (const QString& t : texts) {
        if (t.startsWith(u'[')) {
            inside = t == u'[' + name + u']' && ++seen == occurrence;
            continue;
        }
        if (inside)
            out.append(t);
    }
    return out;
}

inline QStringList Markers(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        if (t.startsWith(u'['))
            out.append(t.mid(1, t.size() - 2));
    return out;
}

// One section of a test definition file: a marker text with the section's name, then one text
// element per field, all in one band of `height`.
struct SectionDef {
    QString name;
    std::vector<int> fields;
    int height = 50;
    bool block = false; // fields as growing text blocks of 36 a line
};

inline QByteArray DefinitionFile(const std::vector<SectionDef>& sections)
{
    QByteArray out = "[fonts]\ntext=\"Liberation Sans\",0,30,0\n";
    for (const SectionDef& s : sections) {
        out += "[" + s.name.toUtf8() + "]\n";
        int n = 0;
        const QByteArray h = QByteArray::number(s.height);
        out += "e" + QByteArray::number(++n) + "=001,0,100,0,300," + h + "," + s.name.toUtf8() + ",0,text,-1\n";
        for (int field : s.fields) {
            const QByteArray f = QByteArray::number(field);
            if (s.block)
                out += "e" + QByteArray::number(++n) + "=002," + f + ",310,0,2000,0,,36,-1,0,text,-1\n";
            else
                out += "e" + QByteArray::number(++n) + "=001," + f + ",310,0,2000," + h + ",,0,text,-1\n";
        }
    }
    return out;
}

inline std::vector<int> Range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// A4 portrait with margins of 10 mm, as the print dialog passes it.
inline const cPrintFormRanges kA4(2970, 2100, 100, 100, 100, 100);

// Maker 1 with whole-unit prices, product groups 100 (a water radiator whose long text is a
// template), 185 (fan-assisted), 120 (a ceiling panel), 999 (no long text) and fan steps.
class FormTest : public CacheTest {
protected:
    RecordingDisplay display;
    kivotest::LocaleScope locale{QLocale::c()};

    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QStringLiteral(
            "INSERT INTO HERSTELLER VALUES (1, '2025-04-01', 0, 1);"
            "INSERT INTO Produktegruppe (HerstellerNr, ProdukteGruppeNr, Heizkoerpertyp) VALUES (1, 100, 1), (1, 185, 1),"
            " (1, 120, 7), (1, 999, 1);"
            "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName, Langtext) VALUES"
            " (1, 100, 1, 'Planora', 'Flachheizkörper ${model}, Länge ${len} mm\r\nLeistung ${qeff} W\tbei Auslegung\r\n"
            "${start water}Wasserbetrieb${end water}${start electro}Elektrobetrieb${end electro}'),"
            " (1, 185, 1, 'Aerolo', 'Luftkonsole'),"
            " (1, 120, 1, 'Caelo', 'Deckenstrahlplatte ${model}\r\nLänge ${len} mm, ${qeff} W\r\n${start electro}elektrisch${end electro}'),"
            " (1, 999, 1, 'Ohne', '');"
            "INSERT INTO LuefterStufe (HerstellerNr, ProdukteGruppeNr, ModellNr, LaengeNr, Stufe, Schallleistung)"
            " VALUES (1, 185, 3, 4, 2, 35);"));
        // Prices as the project's records report them; no settings fee file.
        project = std::make_unique<cKIVOProject>();
        project->SetDiscountData(cPrjDiscountData(0.85, 1.0, 1.0, false, false));
    }
    void TearDown() override
    {
        project.reset();
        CacheTest::TearDown();
    }

    std::unique_ptr<cKIVOProject> project;

    QString Definition(const QByteArray& text, const QString& name = QStringLiteral("form.ini"))
    {
        return kivotest::WriteFile(Prog() + QStringLiteral("printing/") + name, text);
    }

    static cHKDataRecord Data(int group, const char* model, int len, std::uint32_t power)
    {
        cHKDataRecord data{};
        data.Producer = 1;
        data.ProductGroup = static_cast<std::uint16_t>(group);
        data.Model = 3;
        data.Len = len;
        data.LenNo = 4;
        data.Height = 600;
        data.Depth = 100;
        data.LinkCount = 12;
        data.PowerReal = power;
        data.Volume = 4.25;
        data.Mass = 21.5;
        data.Surface = 1.75;
        data.WaterQuantity = 43.04;
        data.OutgoingTemperature = 70;
        data.ReturnTemperature = 55;
        SetRecordText(data.ModelText, QString::fromLatin1(model));
        SetRecordText(data.MakeText, QStringLiteral("Flachheizkörper"));
        return data;
    }

    cHKProgPrjEleRad& AddRadiator(const cHKDataRecord& data, double price, double quantity = 1.0,
                                  const QString& comment = QString())
    {
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord priced = data;
        priced.PriceRadiator = price;
        record->GetRadData().SetHeatingData(priced);
        record->SetQuantity(quantity);
        record->SetComment(comment);
        record->SetRoomNo(QStringLiteral("R1"));
        auto& out = *record;
        project->AddElement(std::move(record));
        return out;
    }
    cHKProgPrjEleDSP& AddPanel(const cHKDataRecord& data, const QString& comment = QString())
    {
        auto record = std::make_unique<cHKProgPrjEleDSP>();
        record->GetDSPData().SetHeatingData(data);
        record->SetComment(comment);
        record->SetRoomNo(QStringLiteral("R2"));
        auto& out = *record;
        project->AddElement(std::move(record));
        return out;
    }
    cHKProgPrjEleAcc& AddAccessory(const QString& text, double price, double quantity = 1.0, const QString& comment = QString())
    {
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(cHKProgAccData(701, price, QStringLiteral("A-701"), text, nullptr));
        record->SetQuantity(quantity);
        record->SetComment(comment);
        record->SetRoomNo(QStringLiteral("R3"));
        auto& out = *record;
        project->AddElement(std::move(record));
        return out;
    }
    cHKProgPrjEleCustom& AddCustom(const QString& text, double price, const QString& comment = QString())
    {
        auto record = std::make_unique<cHKProgPrjEleCustom>();
        record->SetCustomData(cHKProgCustomData(price, text, nullptr));
        record->SetComment(comment);
        record->SetRoomNo(QStringLiteral("R4"));
        auto& out = *record;
        project->AddElement(std::move(record));
        return out;
    }
};

} // namespace formtest
