// The executions frame: what is offered for a model, ticks from the record, the executions
// written back with their comments, the change handlers and the definition texts.

#include "kivo/database/ClsModellKey.h"
#include "kivo/ui/frames/ClsFrameExecutions.h"
#include "kivo/ui/frames/tests/SampleCatalogueFixture.h"
#include "platform/testing/PrintQString.h"

#include <QListWidget>

#include <memory>

namespace {

// A second execution of group 210 that needs details.
const char* const kExecutionRows = "INSERT INTO Ausfuehrungszuteilung VALUES"
                                   " (1, 210, 1, 25, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 40.0, 0.0, 2, 0.0, 0);"
                                   "INSERT INTO Ausfuehrungszuteilungtext VALUES (1, 210, 1, 25, 1, 'SL', 'Sonderlack', '')";

// Stands in for a listener and notes who called it. A handler is a pair of object and member
// function, so two methods with the same signature are needed to test removal by the exact pair.
struct Owner : QObject {
    QList<QObject*> senders;
    void onChange(QObject* sender) { senders << sender; }
    // Notes the sender twice, so a call to this method by mistake would show up in the count.
    void other(QObject* sender) { senders << sender << sender; }
};

// The frame is built once the sample with the additional execution is open, and destroyed before
// the base class closes down.
struct Executions : SampleCatalogue {
    std::unique_ptr<TFrameExecutions> frame;
    void SetUp() override
    {
        SampleCatalogue::SetUp();
        OpenSample(QString::fromLatin1(kExecutionRows));
        frame = std::make_unique<TFrameExecutions>();
    }
    void TearDown() override
    {
        frame.reset();
        SampleCatalogue::TearDown();
    }
    QStringList Texts() const
    {
        QStringList out;
        for (int i = 0; i < frame->LBExecutions->count(); ++i)
            out << frame->LBExecutions->item(i)->text();
        return out;
    }
    QList<bool> Ticks() const
    {
        QList<bool> out;
        for (int i = 0; i < frame->LBExecutions->count(); ++i)
            out << (frame->LBExecutions->item(i)->checkState() == Qt::Checked);
        return out;
    }
    // The user's tick.
    void Tick(int row, bool on = true) { frame->LBExecutions->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    // Builds an execution as a record would hold it, with a key range from zuschlagVon to
    // zuschlagBis. The caption "x" and the zero prices match nothing in the catalogue, so a test
    // can see whether a value came from there or from the record.
    static cHKProgExecution Stored(int zuschlagVon, int zuschlagBis, const char* comment, int group = 210)
    {
        return cHKProgExecution(cConstructionDispatchKey(1, group, 1, zuschlagVon, zuschlagBis), QStringLiteral("x"),
                                cDiscount(1.0, 2, 0), QString::fromUtf8(comment), 0, 0, 0, 0);
    }
};

TEST_F(Executions, OffersTheModelsExecutionsWithoutColours)
{
    frame->Fill(cModellKey(1, 100, 11));
    EXPECT_EQ(Texts(), (QStringList{"Ventileinsatz voreinstellbar", "Abdeckgitter"}));
    frame->Fill(cModellKey(1, 100, 3));
    EXPECT_EQ(Texts(), QStringList{"Ventileinsatz voreinstellbar"}) << "the grid belongs to type 22 only";
    frame->Fill(cModellKey(1, 210, 2));
    EXPECT_EQ(Texts(), (QStringList{"Sonderform gebogen", "Mittelanschluss", "Sonderlack"}))
        << "the surfaces (type 1) belong to the colour lists";
    EXPECT_EQ(Ticks(), (QList<bool>{false, false, false}));
    // Nothing is offered for this model, and the entries of the previous Fill must not remain in
    // the list.
    frame->Fill(cModellKey(1, 175, 1));
    EXPECT_TRUE(Texts().isEmpty());

    SetLanguage(2);
    // The same model was filled before in the first language; emptying the cache makes the next
    // Fill fetch its texts anew.
    GetQK97Cache().clear();
    frame->Fill(cModellKey(1, 100, 3));
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Insert de vanne préréglable")});
}

TEST_F(Executions, TicksAndWritingBack)
{
    frame->Fill(cModellKey(1, 210, 2));
    // A stored key with a range ticks every entry within it; ticking never unticks.
    Tick(1);
    // The key matches row 0 only. Row 1 is not in the list handed over but was ticked by hand, and
    // it stays ticked.
    frame->checkExecutions({Stored(22, 22, "radius 400")});
    EXPECT_EQ(Ticks(), (QList<bool>{true, true, false}));
    // The range 22 to 25 takes in row 0 with key 22, row 2 with key 25 and the entry between them.
    frame->checkExecutions({Stored(22, 25, "")});
    EXPECT_EQ(Ticks(), (QList<bool>{true, true, true}));

    // A refill drops every tick.
    frame->Fill(cModellKey(1, 210, 2));
    EXPECT_EQ(Ticks(), (QList<bool>{false, false, false}));

    // Written back: the ticked entries in list order; a kept execution keeps its comment, a new
    // one has none.
    frame->checkExecutions({Stored(22, 22, "radius 400")});
    Tick(2);
    // The list is both input and output: the stored comments are read from it, then its content is
    // replaced. It is given as 25, 22 and comes back as 22, 25, which shows that the order of the
    // frame's list counts.
    cHKProgExecutionList list = {Stored(25, 25, ""), Stored(22, 22, "radius 400")};
    frame->getExecutions(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getKey().GetKey4(), 22);
    EXPECT_EQ(list[0].getComment(), QStringLiteral("radius 400"));
    // The caption was stored as "x"; for an execution still on offer it is taken from the
    // catalogue.
    EXPECT_EQ(list[0].getCaption(), QStringLiteral("Sonderform gebogen"));
    EXPECT_EQ(list[1].getKey().GetKey4(), 25);
    EXPECT_EQ(list[1].getComment(), QString());
    EXPECT_DOUBLE_EQ(list[1].getPriceFix(), 40.0) << "the assignment's prices come along";

    // Of two stored executions with one key the first one's comment counts.
    cHKProgExecutionList twice = {Stored(22, 22, "erster"), Stored(22, 22, "zweiter")};
    frame->getExecutions(twice);
    EXPECT_EQ(twice[0].getComment(), QStringLiteral("erster"));

    // Rows 0 and 2 are still ticked. The ticks alone decide what is written, so even an empty list
    // comes back with two entries.
    cHKProgExecutionList empty;
    frame->getExecutions(empty);
    EXPECT_EQ(empty.size(), 2u);
}

// A stored execution the catalogue no longer offers for the model is listed, marked and ticked,
// and written back as it was stored (its price too) until the user unticks it.
TEST_F(Executions, AStoredExecutionNoLongerOfferedIsShownAndKeptUntilUnticked)
{
    frame->Fill(cModellKey(1, 210, 2));
    // No entry on offer covers key 99, and the price of 55.0 is found only in this record, so it
    // can be recognised after writing back.
    cHKProgExecution old(cConstructionDispatchKey(1, 210, 1, 99, 99), QStringLiteral("Sondergriff"), cDiscount(1.0, 2, 0),
                         QStringLiteral("alt"), 55.0, 0, 0, 0);
    const cHKProgExecutionList stored = {Stored(22, 22, "radius 400"), old};
    frame->checkExecutions(stored);
    const QString marked = QStringLiteral("Sondergriff ")
                         + GetTranslator()->GetText(QStringLiteral("FrameVariants"), QStringLiteral("NotOffered"), true);
    EXPECT_EQ(Texts(), (QStringList{"Sonderform gebogen", "Mittelanschluss", "Sonderlack", marked}));
    EXPECT_EQ(Ticks(), (QList<bool>{true, false, false, true}));
    EXPECT_TRUE(MissingTexts().isEmpty());
    // Being listed is not being offered: the old execution has a row by now, yet the answer stays
    // false.
    EXPECT_FALSE(frame->isOffered(old));
    EXPECT_TRUE(frame->isOffered(stored[0]));

    // Works on a copy, because getExecutions overwrites its argument and the stored list is needed
    // again below.
    cHKProgExecutionList list = stored;
    frame->getExecutions(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getKey().GetKey4(), 22);
    EXPECT_EQ(list[1].getCaption(), QStringLiteral("Sondergriff"));
    EXPECT_EQ(list[1].getComment(), QStringLiteral("alt"));
    EXPECT_DOUBLE_EQ(list[1].getPriceFix(), 55.0);

    // Ticked again (as after a model change): still one entry for it.
    frame->checkExecutions(stored);
    EXPECT_EQ(frame->LBExecutions->count(), 4);
    // A refill takes it away with the other entries; the next ticks bring it back.
    frame->Fill(cModellKey(1, 210, 2));
    EXPECT_EQ(frame->LBExecutions->count(), 3);
    frame->checkExecutions(stored);
    ASSERT_EQ(frame->LBExecutions->count(), 4);

    // Unticked by the user: gone.
    Tick(3, false);
    // Starts again from the full stored list, so the old execution is missing afterwards because
    // of the untick and not because it was never passed in.
    list = stored;
    frame->getExecutions(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getKey().GetKey4(), 22);
}

// A frame that was never filled has no ticks. Writing those back would empty the record's list, so
// getExecutions leaves it untouched until there has been a Fill.
TEST_F(Executions, WithoutAFillTheRecordsExecutionsStay)
{
    cHKProgExecutionList list = {Stored(22, 22, "radius 400")};
    frame->getExecutions(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getComment(), QStringLiteral("radius 400"));
}

TEST_F(Executions, ChangeHandlersHearTheUsersTicks)
{
    Owner a;
    Owner b;
    frame->addChangeHandler({&a, &Owner::onChange});
    frame->addChangeHandler({&a, &Owner::onChange});
    frame->addChangeHandler({&b, &Owner::onChange});
    // The handlers are registered before this Fill, so their silence shows that changes made by
    // the frame itself are not reported.
    frame->Fill(cModellKey(1, 210, 2));
    frame->checkExecutions({Stored(22, 22, "")});
    EXPECT_TRUE(a.senders.isEmpty()) << "filling and ticking by code tell nobody";
    Tick(1);
    // The sender handed over is the list widget, not the frame.
    EXPECT_EQ(a.senders, QList<QObject*>{frame->LBExecutions}) << "registered twice, called once";
    EXPECT_EQ(b.senders.size(), 1);
    // Object a was registered with onChange, so this pair matches nothing and a goes on hearing
    // changes: its count rises to 2 with the next tick while b stays at 1.
    frame->removeChangeHandler({&a, &Owner::other});
    frame->removeChangeHandler({&b, &Owner::onChange});
    Tick(1, false);
    EXPECT_EQ(a.senders.size(), 2);
    EXPECT_EQ(b.senders.size(), 1);
    frame->clearChangeHandlers();
    Tick(1);
    EXPECT_EQ(a.senders.size(), 2);
}

TEST_F(Executions, DefinitionTexts)
{
    frame->Fill(cModellKey(1, 210, 2));
    EXPECT_EQ(frame->getDetailDefinitionText(), QString());
    EXPECT_EQ(frame->getSketchDefinitionText(), QString());
    Tick(1);
    EXPECT_EQ(frame->getDetailDefinitionText(), QString()) << "the centre connection needs nothing";
    Tick(0);
    // Rows 0 and 2 are ticked now. Both need details, so their captions replace the @ in list
    // order, joined by " / "; only row 0 needs a sketch and stands alone in that text.
    Tick(2);
    QString detail = GetTranslator()->GetText(QStringLiteral("FrameVariants"), QStringLiteral("DetailDefinitionText"), true);
    detail.replace(u'@', QStringLiteral("Sonderform gebogen / Sonderlack"));
    EXPECT_EQ(frame->getDetailDefinitionText(), detail);
    QString sketch = GetTranslator()->GetText(QStringLiteral("FrameVariants"), QStringLiteral("SketchDefinitionText"), true);
    sketch.replace(u'@', QStringLiteral("Sonderform gebogen"));
    EXPECT_EQ(frame->getSketchDefinitionText(), sketch);
    EXPECT_TRUE(MissingTexts().isEmpty());

    // The texts are the instance's own section.
    TFrameExecutions other(nullptr, QStringLiteral("FrameOther"));
    other.Fill(cModellKey(1, 210, 2));
    other.LBExecutions->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(other.getSketchDefinitionText(), QStringLiteral("SketchDefinitionText")) << "a missing text gives its key";
    EXPECT_TRUE(MissingTexts().contains(QStringLiteral("SketchDefinitionText")));
}

} // namespace
