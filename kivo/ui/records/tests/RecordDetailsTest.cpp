// The record-details strip of the record dialogs: the order data of a record in and out, the room
// and article boxes, and the model list of the radiator dialog.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/Strings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<cHKProgPrjEleRad> DetailsRadiator(const QString& model, double quantity, const QString& room)
{
    auto record = std::make_unique<cHKProgPrjEleRad>();
    SetRecordText(record->GetRadData().GetHeatingData().ModelText, model);
    record->SetQuantity(quantity);
    record->SetRoomNo(room);
    return record;
}

platform::StringList DetailsModels()
{
    platform::StringList models;
    models.AddObject(QStringLiteral("Plan 11"), 120011);
    models.AddObject(QStringLiteral("Plan 22"), 120022);
    models.AddObject(QStringLiteral("Plan 33"), 120033);
    return models;
}

struct RecordDetails : Installation {
    kivotest::LocaleScope locale{QLocale::c()};
    TFrameRecordDetails frame;
};

} // namespace

TEST_F(RecordDetails, QuantityInAndOut)
{
    // What the user leaves as shown keeps the record's value; a typed number of 0 or more is
    // taken as it stands; anything else keeps the value exactly as it was. A radiator counts
    // pieces: a fraction typed for it is refused before anything is written.
    const struct {
        double stored;
        const char* shown;
        int position;
        const char* typed; // null: left as shown
        int steps;
        double written;
        int refusal = 0; // the message of a refused entry
    } cases[] = {
        {3.7, "3.7", 3, nullptr, 0, 3.7},
        {20000, "20000", 10000, nullptr, 0, 20000},
        {2, "2", 2, "5", 0, 5},
        {2, "2", 2, "2.5", 0, 2, textid::WholePiecesOnly},
        {2, "2", 2, "12000", 0, 12000},
        {2, "2", 2, "abc", 0, 2},
        {2, "2", 2, "", 0, 2},
        {2, "2", 2, "-4", 0, 2, textid::ValueOutsideFileRange},
        {3.7, "3.7", 3, "abc", 0, 3.7},
        {3.7, "3.7", 3, "", 0, 3.7},
        {3.7, "3.7", 3, nullptr, 1, 4},
        {0, "0", 0, nullptr, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + (c.typed ? c.typed : "-"));
        auto record = DetailsRadiator(QStringLiteral("Plan 22"), c.stored, QStringLiteral("K1"));
        frame.setRecord(*record);
        EXPECT_EQ(frame.EditAnzahl->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(frame.UpDownAnzahl->Position(), c.position);
        if (c.typed) {
            frame.EditAnzahl->clear();
            QTest::keyClicks(frame.EditAnzahl, QString::fromLatin1(c.typed));
        }
        for (int i = 0; i < std::abs(c.steps); ++i)
            frame.UpDownAnzahl->Step(c.steps > 0 ? 1 : -1);
        frame.CBRaum->setEditText(QStringLiteral("K2"));
        int refusal = 0;
        try {
            frame.applyToRecord(record.get());
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            refusal = error.Code();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_DOUBLE_EQ(record->GetQuantity(), c.written);
        EXPECT_EQ(record->GetRoomNo(), c.refusal ? QStringLiteral("K1") : QStringLiteral("K2"));
    }
}

TEST_F(RecordDetails, FractionsOnlyForRecordsThatDoNotCountPieces)
{
    cHKProgPrjEleDSP panel;
    cHKProgPrjEleCustom custom;
    cHKProgPrjEleAcc unknown; // an article of no catalogue may be sold by length
    unknown.SetAccData(cHKProgAccData(0, 12.5, QStringLiteral("A1"), QStringLiteral("Rohr"), nullptr));
    const std::pair<cHKProgProjectElement*, bool> records[] = {{&panel, true}, {&custom, false}, {&unknown, false}};
    for (const auto& [record, pieces] : records) {
        SCOPED_TRACE(typeid(*record).name());
        frame.setRecord(*record);
        frame.EditAnzahl->setText(QStringLiteral("2.5"));
        bool refused = false;
        try {
            frame.applyToRecord(record);
        } catch (const eHKProgError& error) {
            error.MarkHandled();
            refused = true;
        }
        EXPECT_EQ(refused, pieces);
        EXPECT_DOUBLE_EQ(record->GetQuantity(), pieces ? 1 : 2.5);
    }
}

TEST_F(RecordDetails, RoomArticleAndCommentOfARecord)
{
    auto radiator = DetailsRadiator(QStringLiteral("Plan 22"), 2, QStringLiteral("K1"));
    radiator->SetComment(QStringLiteral("am Fenster"));
    frame.setRecord(*radiator);
    EXPECT_EQ(frame.CBRaum->currentText(), QStringLiteral("K1"));
    EXPECT_EQ(frame.EditArticle->currentText(), QStringLiteral("Plan 22"));
    EXPECT_FALSE(frame.EditArticle->isEnabled());
    EXPECT_EQ(frame.MemoComment->toPlainText(), QStringLiteral("am Fenster"));

    // Without rooms from the dialog the room box is a plain text box; the article box opens.
    frame.initFrame();
    EXPECT_EQ(ComboStyle(frame.CBRaum), eComboStyle::Simple);
    EXPECT_TRUE(frame.EditArticle->isEnabled());
    frame.CBRaum->setEditText(QStringLiteral("B 2"));
    frame.EditArticle->setEditText(QStringLiteral("Ein anderer Text"));
    frame.MemoComment->setPlainText(QStringLiteral("geändert"));
    frame.applyToRecord(radiator.get());
    EXPECT_EQ(radiator->GetRoomNo(), QStringLiteral("B 2"));
    // The caption is the model's, and the hidden memo writes nothing back.
    EXPECT_EQ(RecordText(radiator->GetRadData().GetHeatingData().ModelText), QStringLiteral("Plan 22"));
    EXPECT_EQ(radiator->GetComment(), QStringLiteral("am Fenster"));
    frame.applyToRecord(nullptr);

    // An accessory shows its article text; with the project's rooms the room box stays a
    // drop-down box in which a new room can be typed.
    TFrameRecordDetails other;
    cHKProgPrjEleAcc accessory;
    accessory.SetAccData(cHKProgAccData(701, 12.5, QStringLiteral("A1"), QStringLiteral("Konsole"), nullptr));
    other.setRecord(accessory);
    EXPECT_EQ(other.EditArticle->currentText(), QStringLiteral("Konsole"));
    other.CBRaum->addItems({QStringLiteral("K1"), QStringLiteral("K2")});
    other.initFrame();
    EXPECT_EQ(ComboStyle(other.CBRaum), eComboStyle::DropDown);
    EXPECT_TRUE(other.CBRaum->isEditable());
    other.CBRaum->setEditText(QStringLiteral("K9"));
    other.disableArticle();
    EXPECT_FALSE(other.EditArticle->isEnabled());
    other.applyToRecord(&accessory);
    EXPECT_EQ(accessory.GetRoomNo(), QStringLiteral("K9"));
    EXPECT_EQ(other.getSelectedModellNr(), 0);
}

TEST_F(RecordDetails, ModelListOfTheRadiatorDialog)
{
    int changes = 0;
    QObject* sender = nullptr;
    const TNotifyEvent handler = [&](QObject* s) {
        ++changes;
        sender = s;
    };
    const struct {
        const char* model;
        int chosen;
        int modelNr;
    } cases[] = {
        {"plan 22", 1, 22}, // letter case ignored
        {"Plan 44", -1, 0}, // not in the list: nothing chosen, no model
        {"", -1, 0},
    };
    for (const auto& c : cases) {
        TFrameRecordDetails details;
        auto record = DetailsRadiator(QString::fromLatin1(c.model), 1, QString());
        details.setRecord(*record);
        details.initFrame();
        // Typing before the list is given calls nobody.
        QTest::keyClicks(details.EditArticle, QStringLiteral("x"));
        details.EditArticle->setEditText(QString::fromLatin1(c.model));
        details.setArticleList(DetailsModels(), handler);
        EXPECT_EQ(ComboStyle(details.EditArticle), eComboStyle::DropDownList);
        EXPECT_EQ(details.EditArticle->count(), 3);
        EXPECT_EQ(details.EditArticle->currentIndex(), c.chosen) << c.model;
        EXPECT_EQ(details.getSelectedModellNr(), c.modelNr) << c.model;
        EXPECT_EQ(changes, 0) << c.model;
    }

    // The user's choice reaches the handler with the article box as sender.
    TFrameRecordDetails details;
    auto record = DetailsRadiator(QStringLiteral("Plan 11"), 1, QString());
    details.setRecord(*record);
    details.initFrame();
    details.setArticleList(DetailsModels(), handler);
    details.EditArticle->setFocus();
    QTest::keyClick(details.EditArticle, Qt::Key_Down);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, details.EditArticle);
    EXPECT_EQ(details.getSelectedModellNr(), 22);

    // initFrame forgets the handler again.
    details.initFrame();
    QTest::keyClick(details.EditArticle, Qt::Key_Down);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(details.getSelectedModellNr(), 33);
}
