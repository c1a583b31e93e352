#include "kivo/ui/dialogs/DlgZubehoerDetails.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/tests/RecordDialogTest.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/ui/frames/ClsFramePicture.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class ZubehoerDetailsTest : public RecordDialogTest {
protected:
    void TearDown() override
    {
        recorddialogs::SetConditionsDialog(nullptr);
        RecordDialogTest::TearDown();
    }
    cHKProgPrjEleAcc* AddAccessory(const QString& artNo)
    {
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(cHKProgAccData(0, 1.5, artNo, QStringLiteral("alt"), nullptr));
        record->SetQuantity(4);
        record->SetRoomNo(QStringLiteral("B2"));
        cHKProgPrjEleAcc* raw = record.get();
        project.AddElement(std::move(record));
        return raw;
    }
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static int RowOf(const TFrmZubehoerDetails& form, const QString& code)
    {
        for (int r = 1; r < int(form.Rows().size()); ++r)
            if (form.Rows()[size_t(r)].value(form.ColCount() - 1) == code)
                return r;
        return -1;
    }
};

TEST_F(ZubehoerDetailsTest, OpensOnTheRecordsArticleAndStoresTheChosenRow)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    QString type;
    QString subType;
    QString current;
    QStringList header;
    QStringList row;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        type = form.CBProdGr->currentText();
        subType = form.CBModell->currentText();
        current = form.Rows().at(size_t(form.CurrentRow())).value(form.ColCount() - 1);
        Choose(form.CBModell, "Bohrkonsolen");
        header = form.Rows().at(0);
        const int r = RowOf(form, "BM-BK1");
        ASSERT_GT(r, 0);
        row = form.Rows().at(size_t(r));
        form.SetCurrentRow(r);
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(type, "Wandmontage");
    EXPECT_EQ(subType, "Klemmkonsolen");
    EXPECT_EQ(current, "BM-KK");
    // The group's own columns from the language file, a colour column for its coded articles,
    // the maker code last; material number and price hidden behind it.
    auto text = [](const char* key) { return cVCLTranslator::GetInstance()->GetText("FrmZubehoerDetails", key, false); };
    EXPECT_EQ(header, QStringList({text("CaptionGridHeaderType1"), "Material", "Farbe", "Inhalt", text("CaptionGridHeaderType4"),
                                   text("CaptionGridHeaderType3")}));
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row.mid(0, 4), QStringList({"Bohrkonsole BK 1", "Stahl", "Verkehrsweiss RAL 9016", "2"}));
    EXPECT_EQ(row.mid(5), QStringList({"BM-BK1", "101", "6.8"}));
    const cHKProgAccData* data = record->PeekAccData();
    EXPECT_EQ(data->GetMaterialNo(), 101);
    EXPECT_EQ(data->GetArtNo(), "BM-BK1");
    EXPECT_EQ(data->GetText(), "Bohrkonsole BK 1");
    EXPECT_DOUBLE_EQ(data->GetPrice(), 6.8);
    ASSERT_NE(data->GetAddPrice(), nullptr);
    EXPECT_EQ(record->GetQuantity(), 4);
}

TEST_F(ZubehoerDetailsTest, CancelLeavesTheProjectAsItWas)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    AddRadiator(1, 1000, 500, 20);
    const QStringList before = Snapshot();
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        Choose(form.CBModell, "Bohrkonsolen");
        form.SetCurrentRow(2);
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ZubehoerDetailsTest, UnknownArticleOpensOnTheFirstRowAndATypeWithoutArticlesRefusesOk)
{
    cHKProgPrjEleAcc* record = AddAccessory("XX-NONE");
    const QStringList before = Snapshot();
    QString first;
    bool stillOpen = false;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        EXPECT_EQ(form.CBProdGr->currentIndex(), 0);
        EXPECT_EQ(form.CBModell->currentIndex(), 0);
        EXPECT_EQ(form.CurrentRow(), 1);
        first = form.Rows().at(1).value(0);
        // A type without sub-types leaves no table: OK and the conditions do nothing.
        Choose(form.CBProdGr, "Deckenmontage");
        EXPECT_EQ(form.CBModell->count(), 0);
        EXPECT_TRUE(form.Rows().empty());
        form.ActionOk->trigger();
        form.ActionConditions->trigger();
        stillOpen = form.isVisible();
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(first, "Bohrkonsole BK 1");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ZubehoerDetailsTest, ConditionsApplyFirstAndReloadWhenConfirmed)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    int opened = 0;
    QString seen;
    recorddialogs::SetConditionsDialog([&](QWidget*, cKIVOProject&, cHTMLHelp*) {
        ++opened;
        seen = record->PeekAccData()->GetArtNo();
        return true;
    });
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        Choose(form.CBModell, "Bohrkonsolen");
        form.SetCurrentRow(RowOf(form, "BM-DS"));
        form.ActionConditions->trigger();
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, "BM-DS");
    // What the conditions button wrote stays.
    EXPECT_EQ(record->PeekAccData()->GetArtNo(), "BM-DS");
    EXPECT_EQ(project.GetCount(), 1);
}

TEST_F(ZubehoerDetailsTest, DoubleClickOnThePictureShowsTheSubTypesFirstArticleInTheViewer)
{
    struct Shown {
        QWidget* owner;
        QString files;
        QString captions;
    };
    std::vector<Shown> shown;
    recorddialogs::SetAccessoryPictureViewer([&](QWidget* owner, const QString& files, const QString& captions, cHTMLHelp*) {
        shown.push_back({owner, files, captions});
        return true;
    });
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    const QStringList before = Snapshot();
    QWidget* dialog = nullptr;
    std::size_t afterImage = 0;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        dialog = &form;
        QTest::mouseDClick(form.FramePicture1->FImage, Qt::LeftButton);
        afterImage = shown.size();
        // The frame around the image answers as well; a later row of the sub-type changes
        // nothing: the viewer shows the group's first article.
        Choose(form.CBModell, "Bohrkonsolen");
        const int r = RowOf(form, "BM-BK2");
        if (r > 0)
            form.SetCurrentRow(r);
        QTest::mouseDClick(form.FramePicture1, Qt::LeftButton);
        form.ActionCancel->trigger();
    });
    EXPECT_FALSE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    ASSERT_EQ(afterImage, 1u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, dialog);
    EXPECT_TRUE(shown[0].files.endsWith("/bm_kk.jpg")) << shown[0].files.toStdString();
    EXPECT_EQ(shown[0].captions, "Konsole");
    EXPECT_TRUE(shown[1].files.endsWith("/bm_bk1.jpg")) << shown[1].files.toStdString();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ZubehoerDetailsTest, DoubleClickWithoutAViewerLeavesTheDialogOpenAndWorking)
{
    cHKProgPrjEleAcc* record = AddAccessory("BM-KK");
    bool open = false;
    dlgtest::ModalScript script;
    script.Then<TFrmZubehoerDetails>([&](TFrmZubehoerDetails& form) {
        QTest::mouseDClick(form.FramePicture1->FImage, Qt::LeftButton);
        open = form.isVisible();
        form.ActionOk->trigger();
    });
    EXPECT_TRUE(TFrmZubehoerDetails::Execute(nullptr, &project, nullptr, 1, record));
    EXPECT_TRUE(open);
    EXPECT_EQ(record->GetAccData().GetArtNo(), "BM-KK");
}

} // namespace
