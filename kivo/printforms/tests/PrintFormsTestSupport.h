#pragma once
// Test support of the print forms: a visitor that writes down every text of a page with its field
// number and where it lands, and a product database with the shipped language files, the maker's
// rounding and a currency, in which a test prints the forms of a project it builds.

#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitor.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "platform/testing/PrintQString.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace formtest {

struct sPrinted {
    int id;
    QString text;
    sPrintRect rect; // on the page: the y offset added
};

// What a page shows: every text, text block, page number and page count, in drawing order.
struct PageTexts {
    std::vector<sPrinted> texts;

    // The texts of that field number, in drawing order.
    QStringList Field(int id) const
    {
        QStringList out;
        for (const auto& t : texts)
            if (t.id == id)
                out.append(t.text);
        return out;
    }
    // The one text of that field number; a marker naming the count when there is not exactly one.
    QString One(int id) const
    {
        const QStringList all = Field(id);
        return all.size() == 1 ? all.front() : QStringLiteral("<%1 texts>").arg(all.size());
    }
    bool Has(const QString& text) const
    {
        for (const auto& t : texts)
            if (t.text == text)
                return true;
        return false;
    }
    // The lowest bottom of what was drawn.
    int Bottom() const
    {
        int bottom = 0;
        for (const auto& t : texts)
            bottom = std::max(bottom, t.rect.bottom);
        return bottom;
    }
};

class TextVisitor : public cPrintVisitor {
public:
    explicit TextVisitor(PageTexts& out) : cPrintVisitor(1.0, 1.0), m_out(out) {}

    void visitText(cPrintAttributText& e) override { Note(e, e.getText()); }
    void visitTextBlock(cPrintAttributTextBlock& e) override { Note(e, e.getText()); }
    void visitTextRotated(cPrintAttributTextRotated& e) override { Note(e, e.getText()); }
    void visitPageCount(cPrintAttributPageCount& e) override { Note(e, e.getText()); }
    void visitPageNo(cPrintAttributPageNo& e) override { Note(e, e.getText()); }
    void visitLineFeed(cPrintAttributLineFeed& e) override { setYOffset(getYOffset() + e.getHeight()); }

private:
    void Note(cPrintAttribut& e, const QString& text)
    {
        sPrintRect r = e.getRect();
        r.top += getYOffset();
        r.bottom += getYOffset();
        m_out.texts.push_back({e.getID(), text, r});
    }
    PageTexts& m_out;
};

inline PageTexts PrintedPage(cPrintList& list, int page)
{
    PageTexts out;
    TextVisitor visitor(out);
    list.print(page, visitor);
    return out;
}

// Maker 1 rounds radiators to whole units and accessories to twentieths; the currency is CHF at
// the rate 1; numbers print in the C locale unless a test chooses another.
class FormTest : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QStringLiteral("INSERT INTO HERSTELLER VALUES (1, NULL, 0, 1);"));
        cWaehrung(QStringLiteral("CHF"), 0, 2, 1.0).Write();
        QDir().mkpath(Prog() + QStringLiteral("printing"));
    }
    kivotest::LocaleScope locale{QLocale::c()};
    // What the forms report (a logo that cannot be read) is recorded, not shown.
    RecordingDisplay display;

    // A definition file of the test's own in the printing folder.
    QString Definition(const QByteArray& text, const QString& name = QStringLiteral("form.ini"))
    {
        return kivotest::WriteFile(Prog() + QStringLiteral("printing/") + name, text);
    }
    // One of the shipped definition files, copied into the printing folder.
    QString Shipped(const QString& name)
    {
        const QString target = Prog() + QStringLiteral("printing/") + name;
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(Source(QStringLiteral("data/printing/") + name), target)) << name.toStdString();
        return target;
    }

    static std::unique_ptr<cHKProgPrjEleCustom> Custom(double price, double quantity,
                                                       const QString& text = QStringLiteral("Artikel"))
    {
        auto record = std::make_unique<cHKProgPrjEleCustom>();
        record->SetCustomData(cHKProgCustomData(price, text, nullptr));
        record->SetQuantity(quantity);
        return record;
    }
    static std::unique_ptr<cHKProgPrjEleAcc> Accessory(double price, double quantity, const QString& artNo, const QString& text,
                                                       int materialNo = 0)
    {
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(cHKProgAccData(materialNo, price, artNo, text, nullptr));
        record->SetQuantity(quantity);
        return record;
    }
    static std::unique_ptr<cHKProgPrjEleRad> Radiator(double price, double quantity, int len, int sections = 0,
                                                      const char* model = "Planora 22")
    {
        auto record = std::make_unique<cHKProgPrjEleRad>();
        cHKDataRecord& data = record->GetRadData().GetHeatingData();
        data.Producer = 1;
        data.ProductGroup = 12;
        data.Model = 3;
        data.PriceRadiator = price;
        data.Len = len;
        data.LinkCount = std::uint16_t(sections);
        data.Height = 600;
        SetRecordText(data.ModelText, QString::fromLatin1(model));
        record->SetQuantity(quantity);
        return record;
    }
    // A project without discounts of its own.
    static void Plain(cKIVOProject& project)
    {
        project.SetDiscountData(cPrjDiscountData(1.0, 1.0, 1.0, false, false));
        project.SetCaption(QStringLiteral("Schulhaus Nord"));
    }
};

} // namespace formtest
