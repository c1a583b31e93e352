// The coupling frame: its radiator buttons between the smallest and largest number, the coupling
// types and dimensions of a connection group, where the type list draws its symbols, and the
// connection definition of each radiator of a coupled installation.

#include "kivo/connections/ui/ClsFrameKupplung.h"
#include "kivo/connections/ui/tests/FrameTestSupport.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "platform/Exception.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace frametest;

namespace {

// Product group 100, connection group 2. Coupling type 1 has a first, middle and last radiator;
// type 2 a first and a last one; type 3 lists its middle row before its first.
const char* const kCouplingCatalogue = R"SQL(
INSERT INTO Anschlusspositionscode VALUES (1, 5, 1, 1, 7, 0), (1, 6, 1, 19, 8, 0);
INSERT INTO AnschlusspositionscodeText SELECT HerstellerNr, Position, Positionsart, s.n, 'C' || Position, 'Code'
  FROM Anschlusspositionscode, (SELECT 1 AS n UNION SELECT 2 UNION SELECT 3) s;
-- Group 3: a layout whose return names a code of its own, which the catalogue must not do.
INSERT INTO Anschlussgruppe VALUES (401, 1, 100, 3, 'G', 0, 0, 1, 0, 5, 1, 6, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO AnschlussgruppeText VALUES (401, 1, 'BAD'), (401, 2, 'BAD'), (401, 3, 'BAD');
INSERT INTO anschlussdimensionsgruppedef VALUES
  (1, 100, 1, 1, 1, 0, 0.0), (1, 100, 1, 3, 0, 0, 0.0), (1, 100, 1, 9, 0, 0, 0.0), (1, 100, 1, 5, 0, 0, 0.0),
  (1, 100, 2, 3, 0, 0, 0.0), (1, 100, 2, 17, 1, 0, 0.0);
INSERT INTO entlueftungspositionsgruppe VALUES (1, 100, 1, 6, 3072, 1, 0, 0, 0.0, 0);
INSERT INTO entleerungspositionsgruppe VALUES (1, 100, 1, 7, 1792, 1, 0, 0, 0.0, 0);
INSERT INTO AnschlussgruppeKupplung VALUES (101, 787, 0, 1), (102, 1798, 0, 2), (102, 258, 0, 1);
)SQL";

// One Anschlussgruppe row of product group 100, connection group 2, holding just the columns that
// differ between the test's layouts. positionVL and dimVL are each written to both the flow and
// the return column, so a row here can't give the two sides different codes or dimension groups.
struct CoupledRow {
    int id, type, place, positionVL;
    const char* text;
    int dimVL = 1;
    int flags = 0; // 2 venting, 4 draining obligatory
    double arrangement = 0.0;
    int arrangementMode = 0;
    double technique = 0.0;
    int techniqueMode = 0;
};

// The array order is the insertion order, which is why 302 stands ahead of 301. Position 278 is 1
// * 256 + 22 and yields a flow at 1 and a return at 22; position 5 is looked up in
// Anschlusspositionscode, whose row gives 1 and 7. The expected definitions further down depend on
// both forms.
const CoupledRow kRows[] = {
    {101, 1, 1, 278, "A1", 1, 2 | 4, 5.0, 2, 12.5, 1},
    {102, 1, 2, 278, "A2"},
    {103, 1, 3, 278, "A3", 1, 0, 0.0, 0, 12.5, 1},
    {201, 2, 1, 5, "B1", 2},
    {203, 2, 3, 5, "B3", 2},
    {302, 3, 2, 5, "C2"},
    {301, 3, 1, 5, "C1"},
};

// Builds the whole SQL script: first the fixed rows, then for each entry of kRows one layout and
// its texts.
QString Catalogue()
{
    QString sql = QString::fromLatin1(kCouplingCatalogue);
    for (const CoupledRow& r : kRows) {
        // The INSERT names no columns, so the values must keep the table's order and number, 30 as
        // in the literal row 401 above. Each arg call fills every occurrence of the lowest marker
        // left, so %4 and %5 go into two columns each, and a new marker must keep the order of the
        // arg calls.
        sql += QStringLiteral("INSERT INTO Anschlussgruppe VALUES (%1, 1, 100, 2, 'G', %2, %3, 1, 0, %4, 1, %4, 1, %5, %5, "
                              "0, 0, 0, 0, 1, 1, 0, %6, %7, 0, 0, %8, %9, %10, %11);\n")
                   .arg(r.id)
                   .arg(r.type)
                   .arg(r.place)
                   .arg(r.positionVL)
                   .arg(r.dimVL)
                   .arg((r.flags & 2) ? 1 : 0)
                   .arg((r.flags & 4) ? 1 : 0)
                   .arg(r.arrangement)
                   .arg(r.arrangementMode)
                   .arg(r.technique)
                   .arg(r.techniqueMode);
        // The text is the same in languages 1 to 3, so the expected captions don't depend on the
        // language selected.
        for (int language = 1; language <= 3; ++language)
            sql += QStringLiteral("INSERT INTO AnschlussgruppeText VALUES (%1, %2, '%3');\n")
                       .arg(r.id)
                       .arg(language)
                       .arg(QString::fromLatin1(r.text));
    }
    return sql;
}

// Gives each test a fresh database with the coupled catalogue and a frame that is constructed but
// not initialised. Tests call Init themselves, and Load where they need connection data, so they
// can pick other bounds or change the language file first.
class CouplingFrame : public CacheTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; language texts and catalogue are then in place before the
        // frame is constructed.
        CacheTest::SetUp();
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        Open(Catalogue());
        frame = std::make_unique<TFrameKupplung>();
    }
    void TearDown() override
    {
        // The frame lets go of its objects and is destroyed while the base fixture still stands.
        frame->FreeObjects();
        frame.reset();
        CacheTest::TearDown();
    }

    // The largest number comes before the smallest, as in initFrame. The two callbacks only count,
    // so a test can tell a refused change from one that was carried out.
    void Init(int max = 5, int min = 2)
    {
        frame->initFrame([this](TFrameKupplung&) { ++minReached; }, [this](TFrameKupplung&) { ++maxReached; }, max, min);
    }
    void Load()
    {
        auto data = RadData(100, 2);
        frame->LoadConnectionData(data.get());
    }
    QToolButton* Rad(int n) { return frame->findChild<QToolButton*>(QStringLiteral("Rad%1").arg(n)); }
    // Mark n stands between radiators n and n + 1, so n runs from 1 to 4.
    QFrame* Mark(int n) { return frame->findChild<QFrame*>(QStringLiteral("Cpl%1to%2").arg(n).arg(n + 1)); }

    // Per button: "-" hidden, "R" remove, "A" add, "." no action; a caption in brackets; then the
    // marks shown ("1" to "4").
    QString Buttons()
    {
        QString out;
        for (int n = 1; n <= 5; ++n) {
            // Actions are indexed from 0, buttons named from 1. isHidden is used below because it
            // reports a widget's own state even when the frame itself was never shown, which
            // isVisible would not.
            QAction* action = frame->BoundAction(n - 1);
            if (Rad(n)->isHidden())
                out += u'-';
            else
                out += action == frame->RemoveAction() ? u'R' : action == frame->AddAction() ? u'A' : u'.';
            if (!Rad(n)->isHidden() && !Rad(n)->text().isEmpty())
                out += u'[' + Rad(n)->text() + u']';
        }
        out += u' ';
        for (int n = 1; n <= 4; ++n)
            out += Mark(n)->isHidden() ? QString() : QString::number(n);
        return out;
    }
    QStringList Types() const
    {
        QStringList out;
        for (int i = 0; i < frame->TypeBox()->count(); ++i)
            out << frame->TypeBox()->itemText(i);
        return out;
    }

    std::unique_ptr<TFrameKupplung> frame;
    int minReached = 0;
    int maxReached = 0;
};

} // namespace

// The frame starts at the smallest number, 2: button 1 has no action, button 2 removes, button 3
// adds, and the rest are hidden. A mark is shown for each pair of neighbouring radiators.
TEST_F(CouplingFrame, RadiatorButtonsFollowTheCount)
{
    Init();
    frame->show();
    EXPECT_EQ(Buttons(), ".[1. HK]R[2. HK]A-- 1");
    frame->AddAction()->trigger();
    EXPECT_EQ(Buttons(), ".[1. HK]R[2. HK]R[3. HK]A- 12");
    // With three radiators button 4 carries the add action; clicking it makes four and moves the
    // action to button 5, which the next click uses.
    Rad(4)->click();
    Rad(5)->click();
    EXPECT_EQ(frame->RadCount(), 5);
    EXPECT_EQ(Buttons(), ".[1. HK]R[2. HK]R[3. HK]R[4. HK]R[5. HK] 1234");
    frame->AddAction()->trigger(); // by its shortcut: past the largest number
    EXPECT_EQ(maxReached, 1);
    EXPECT_EQ(frame->RadCount(), 5);
    // Any radiator button but the first removes the last radiator.
    Rad(2)->click();
    EXPECT_EQ(frame->RadCount(), 4);
    Rad(1)->click();
    EXPECT_EQ(frame->RadCount(), 4);
    // Two clicks go from 4 to 3 to 2 without a callback. The next click, already at the smallest
    // number, calls it and leaves the count at 2.
    Rad(2)->click();
    Rad(2)->click();
    EXPECT_EQ(minReached, 0);
    Rad(2)->click();
    EXPECT_EQ(minReached, 1);
    EXPECT_EQ(frame->RadCount(), 2);
}

TEST_F(CouplingFrame, InitFrameBoundsTheCounts)
{
    // A smallest number of 0 becomes 1, and a largest number below the smallest is lifted to it,
    // so 1/2 gives 2/2. With 6 the call raises, but the bounds can still be read afterwards: five
    // slots, and a largest number that stays 6.
    const struct {
        int max, min;
        int slotCount, minCount, maxCount;
        bool raises;
    } cases[] = {
        {5, 2, 5, 2, 5, false}, {3, 2, 3, 2, 3, false}, {5, 0, 5, 1, 5, false}, {1, 2, 2, 2, 2, false}, {6, 2, 5, 2, 6, true},
    };
    for (const auto& c : cases) {
        // A new frame for each case, so no bounds carry over from the one before.
        TFrameKupplung one;
        bool raised = false;
        try {
            one.initFrame(nullptr, nullptr, c.max, c.min);
        } catch (const eHKProgError& e) {
            raised = true;
            EXPECT_EQ(e.UserText(), "invalid max elements value for TFrameKupplung");
            e.MarkHandled();
        }
        EXPECT_EQ(raised, c.raises) << c.max << "/" << c.min;
        EXPECT_EQ(one.SlotCount(), c.slotCount) << c.max << "/" << c.min;
        EXPECT_EQ(one.MinRadCount(), c.minCount) << c.max << "/" << c.min;
        EXPECT_EQ(one.MaxRadCount(), c.maxCount) << c.max << "/" << c.min;
    }
    // With a largest number of 3 the add button goes at 3.
    Init(3, 2);
    frame->show();
    frame->AddAction()->trigger();
    EXPECT_EQ(Buttons(), ".[1. HK]R[2. HK]R[3. HK]-- 12");
}

TEST_F(CouplingFrame, CaptionsComeFromTheTemplate)
{
    const QString language = Prog() + "language/german.ini";
    QFile file(language);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Without this check a changed language file would make the replace below do nothing, and the
    // captions would fail for an unclear reason.
    ASSERT_TRUE(text.contains("RadShortTextTemplate=@. HK"));
    // Two placeholders in the template show that each @ is replaced by the number, not just the
    // first.
    text.replace("RadShortTextTemplate=@. HK", "RadShortTextTemplate=Nr @ (@)");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    // The edited file takes effect through this second load, which has to come before Init.
    ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
    Init();
    // Three additions lead from 2 to 5 radiators, so that button 5 has a caption too.
    for (int i = 0; i < 3; ++i)
        frame->AddAction()->trigger();
    EXPECT_EQ(Rad(1)->text(), "Nr 1 (1)");
    EXPECT_EQ(Rad(5)->text(), "Nr 5 (5)");
}

TEST_F(CouplingFrame, TypesAndDimensionsOfTheGroup)
{
    Init();
    Load();
    // A caption joins the texts of a type's rows by place. Type 3 shows C1 alone although it also
    // has a middle row.
    EXPECT_EQ(Types(), QStringList({"A1 - A2 - A3", "B1 - B3", "C1"}));
    EXPECT_EQ(frame->TypeBox()->currentIndex(), 0);
    // Standard 3/8" of dimension group 1; code 9 has no text and no item.
    ASSERT_EQ(frame->DimensionBox()->count(), 3);
    EXPECT_EQ(frame->DimensionBox()->itemText(0), "3/8\"");
    EXPECT_EQ(frame->DimensionBox()->itemText(1), "1/2\"");
    EXPECT_EQ(frame->DimensionBox()->itemText(2), "3/4\"");
    EXPECT_EQ(frame->DimensionBox()->currentText(), "3/8\"");
    EXPECT_TRUE(frame->IsDefinitionOk());

    // The two-row type, chosen, is offered at two radiators only.
    frame->TypeBox()->setCurrentIndex(1);
    // The type handler is called explicitly after the index is set. It refills the dimensions from
    // the type's own group: type 2 uses dimension group 2, whose standard is code 17, shown as
    // 5/4".
    frame->CBTypeChange();
    EXPECT_EQ(frame->DimensionBox()->currentText(), "5/4\"");
    frame->AddAction()->trigger();
    // At three radiators a type needs a first, a middle and a last row, which only type 1 has. The
    // chosen type 2 drops out, so the selection falls back to type 1 and the dimension to that
    // type's standard.
    EXPECT_EQ(Types(), QStringList({"A1 - A2 - A3"}));
    EXPECT_EQ(frame->TypeBox()->currentText(), "A1 - A2 - A3");
    EXPECT_EQ(frame->DimensionBox()->currentText(), "3/8\"");
    frame->RemoveAction()->trigger();
    EXPECT_EQ(Types(), QStringList({"A1 - A2 - A3", "B1 - B3", "C1"}));

    // Where the symbols of a type stand: first and last side by side at two radiators.
    using Places = std::vector<std::pair<QString, int>>;
    // Each pair is a symbol's text and its offset, in steps of 80 per radiator. A3 stands at 80
    // with two radiators and moves to 160 once A2 takes the middle.
    EXPECT_EQ(frame->SymbolPlaces(0), Places({{"A1", 0}, {"A3", 80}}));
    frame->AddAction()->trigger();
    EXPECT_EQ(frame->SymbolPlaces(0), Places({{"A1", 0}, {"A2", 80}, {"A3", 160}}));
    if (qEnvironmentVariableIsSet("KIVO_KEEP_TEST_HOME"))
        frame->grab().save(Prog() + "coupling.png");

    // A record of another group: nothing to choose.
    auto other = RadData(100, 7);
    frame->LoadConnectionData(other.get());
    EXPECT_EQ(frame->TypeBox()->count(), 0);
    EXPECT_FALSE(frame->IsDefinitionOk());
}

// CoupledDefinition takes the coupling type, the place (1 first, 2 middle, 3 last) and the
// dimension. Describe prints position:type:dimension, whereas the cAnschluss constructor takes
// type, dimension, position.
TEST_F(CouplingFrame, DefinitionOfEachPlace)
{
    Init();
    Load();
    // First radiator: couplings at 4 (3 folded) and 19 one size up, flow and return at the ends of
    // its flow position code in the chosen size, venting and draining at the first place of their
    // groups; both surcharges active, the arrangement's stays.
    const cAnschlussDef first = frame->CoupledDefinition(1, 1, 3);
    // The coupling code 787 is 3 * 256 + 19, hence the places 3, folded to 4, and 19. The chosen
    // size 3 becomes 5 for the couplings, while flow and return keep 3.
    EXPECT_EQ(Describe(first), "4:8:5 19:9:5 1:2:3 22:3:3 12:6:19 6:7:1 [A1]");
    // Row A1 has an arrangement surcharge of 5.0 in mode 2 and a technique surcharge of 12.5 in
    // mode 1. The first one wins and appears as the factor 1.05.
    EXPECT_EQ(first.GetAddPrice(), cDiscount(1.05, 2, 0));
    // Middle radiator: two couplings whose second ends fold onto the first: 8 at 1, 10 at 7, no
    // flow or return.
    const cAnschlussDef middle = frame->CoupledDefinition(1, 2, 3);
    // The codes are 258 = 1 * 256 + 2 and 1798 = 7 * 256 + 6. The catalogue inserts 1798 first,
    // but the couplings follow the last column, so 258 gives the first one.
    EXPECT_EQ(Describe(middle), "1:8:5 7:10:5 [A2]");
    // Row A2 has no surcharge, which leaves the neutral factor 1.0.
    EXPECT_EQ(middle.GetAddPrice(), cDiscount(1.0, 2, 0));
    // Last radiator without couplings: flow and return; only the technique surcharge.
    const cAnschlussDef last = frame->CoupledDefinition(1, 3, 9);
    // Size 9 has no coupling size, but this row has no couplings, so it passes unchanged to flow
    // and return.
    EXPECT_EQ(Describe(last), "1:2:9 22:3:9 [A3]");
    EXPECT_EQ(last.GetAddPrice(), cDiscount(12.5, 1, 0));
    // A position code of the code list gives its flow and return places.
    EXPECT_EQ(Describe(frame->CoupledDefinition(2, 1, 5)), "1:2:5 7:3:5 [B1]");
    // No row of the place: an empty definition.
    EXPECT_EQ(Describe(frame->CoupledDefinition(2, 2, 5)), " []");

    // Each step keeps odd sizes odd and even sizes even: 21 goes to 19, then 1, 3 and 5. From 3 up
    // to 18 the listed sizes all end at 5 or 6. Sizes without a coupling, here 9 and 0, give 0.
    const struct {
        int d, coupling;
    } sizes[] = {{1, 3},  {2, 4},  {3, 5},  {4, 6},  {5, 5},   {6, 6},   {7, 5}, {8, 6},
                 {17, 5}, {18, 6}, {19, 1}, {20, 2}, {21, 19}, {22, 20}, {9, 0}, {0, 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(TFrameKupplung::GetCouplingDim(std::int16_t(s.d)), s.coupling) << s.d;
}

// In layout 401 both the flow code 5 and the return code 6 come from the code list, and each
// brings a return of its own, so applying the layout raises. The definition set before must
// survive both ways of applying it.
TEST_F(CouplingFrame, BrokenLayoutLeavesTheConnectionDefinitionAlone)
{
    TFrameAnschluesse connections;
    connections.initFrame(false, nullptr);
    cAnschlussDef mine(true);
    mine.Add(cAnschluss(2, 3, 19)).Add(cAnschluss(3, 3, 8));
    mine.SetCode("MINE");
    connections.SetDefinition(mine);
    auto data = RadData(100, 3);
    connections.LoadConnectionData(data.get());
    // The broken layout is still listed; the error comes only when it is applied.
    ASSERT_EQ(connections.ArrangementEntries().size(), 1u);
    bool raised = false;
    try {
        connections.AnyDirectPosClick(0);
    } catch (const eHKProgError& e) {
        raised = true;
        EXPECT_EQ(e.TechnicalText(), "fatal: multiple return connection defined");
        e.MarkHandled();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(Describe(connections.GetDefinition()), "19:2:3 8:3:3 [MINE]");
    // Reset so that the second call has to prove its own exception.
    raised = false;
    try {
        connections.ApplyStandardData();
    } catch (const eHKProgError& e) {
        raised = true;
        e.MarkHandled();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(Describe(connections.GetDefinition()), "19:2:3 8:3:3 [MINE]");
    connections.FreeObjects();
}

TEST_F(CouplingFrame, CoupledRadiatorsBecomeRecordsOfTheProject)
{
    Init();
    Load();
    // The order 3, 2, 5 makes the count go up, down and up again on the same frame, so both loops
    // below run.
    const struct {
        int radiators;
        int dimensionIndex;
    } cases[] = {{3, 1}, {2, 0}, {5, 2}};
    for (const auto& c : cases) {
        while (frame->RadCount() < c.radiators)
            frame->AddAction()->trigger();
        while (frame->RadCount() > c.radiators)
            frame->RemoveAction()->trigger();
        // The type is chosen after the count because changing the count can rebuild the list. Type
        // 1 has all three places and is therefore offered at each of these counts.
        frame->TypeBox()->setCurrentIndex(0);
        frame->CBTypeChange();
        frame->DimensionBox()->setCurrentIndex(c.dimensionIndex);
        // The item's data is the dimension code, not its index: index 1 is 1/2", code 3.
        const auto d = std::int16_t(frame->DimensionBox()->currentData().toInt());

        cHKPrgPrjEleLst project;
        auto existing = std::make_unique<cHKProgPrjEleRad>();
        project.Add(std::move(existing));
        cHKProgPrjEleRad record;
        auto data = RadData(100, 2);
        // The record starts with a single flow, which createRecords has to replace with the first
        // radiator's definition.
        data->GetConnection().Add(cAnschluss(2, 3, 1));
        record.SetRadData(*data);
        record.SetRoomNo("R 12");
        record.SetQuantity(2.0);

        // The result counts the edited record as well, so the project itself grows by one less
        // than the number returned.
        EXPECT_EQ(frame->createRecords(record, project), c.radiators);
        // The new records follow the project's own: middle radiators, then the last one.
        ASSERT_EQ(project.GetCount(), c.radiators) << c.radiators; // one existing + radiators - 1 new
        std::vector<QString> definitions;
        // Index 0 is the record that was there before; the new ones start at 1.
        for (int i = 1; i < project.GetCount(); ++i) {
            auto* added = dynamic_cast<cHKProgPrjEleRad*>(project.GetAt(i));
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->GetRoomNo(), "R 12");
            EXPECT_DOUBLE_EQ(added->GetQuantity(), 2.0);
            ASSERT_NE(added->PeekRadData(), nullptr);
            EXPECT_EQ(added->PeekRadData()->GetCalcData().GroupOfAccession, 2);
            ASSERT_NE(added->PeekRadData()->PeekConnection(), nullptr);
            definitions.push_back(Describe(*added->PeekRadData()->PeekConnection()));
        }
        // The middle radiators number c.radiators - 2: none for 2, three for 5. The single last
        // radiator follows them.
        std::vector<QString> expected(size_t(c.radiators - 2), Describe(frame->CoupledDefinition(1, 2, d)));
        expected.push_back(Describe(frame->CoupledDefinition(1, 3, d)));
        EXPECT_EQ(definitions, expected) << c.radiators;
        // The edited record is the first radiator.
        EXPECT_EQ(Describe(*record.PeekRadData()->PeekConnection()), Describe(frame->CoupledDefinition(1, 1, d)));
    }
    // Coupled to the neighbour on both sides in the middle, on one side at the ends.
    EXPECT_EQ(Describe(frame->CoupledDefinition(1, 1, 3)).count(":8:"), 1);
    EXPECT_EQ(Describe(frame->CoupledDefinition(1, 2, 3)).count(":10:"), 1);
}

// Without a coupling type createRecords must throw before it changes anything: the project stays
// empty and the record gets no connection.
TEST_F(CouplingFrame, RecordsNeedATypeAndADimension)
{
    Init();
    auto other = RadData(100, 7); // a group without coupling types
    frame->LoadConnectionData(other.get());
    cHKPrgPrjEleLst project;
    cHKProgPrjEleRad record;
    record.SetRadData(*other);
    EXPECT_THROW(frame->createRecords(record, project), platform::Exception);
    EXPECT_EQ(project.GetCount(), 0);
    EXPECT_EQ(record.PeekRadData()->PeekConnection(), nullptr);
}

// One TranslateComponent call under the dialog's name must reach the widgets and actions of both
// child frames, so both are initialised before it.
TEST_F(CouplingFrame, FramesAreTranslatedWithTheirDialog)
{
    SetLanguage(2);
    QWidget dialog;
    dialog.setObjectName("FrmHKDetails");
    // The dialog is the parent and deletes both frames when it goes out of scope; the test only
    // calls FreeObjects on them before that.
    auto* connections = new TFrameAnschluesse(&dialog);
    auto* coupling = new TFrameKupplung(&dialog);
    connections->initFrame(true, nullptr);
    coupling->initFrame(nullptr, nullptr, 5, 2);
    GetTranslator()->TranslateComponent("FrmHKDetails", &dialog, nullptr);
    EXPECT_EQ(connections->findChild<QLabel*>("PanelHK")->text(), "Radiateur");
    EXPECT_EQ(connections->FindAction(-102, TFrameAnschluesse::kCategoryAnschluesse)->text(), "Aller");
    EXPECT_EQ(coupling->findChild<QLabel*>("LabelDim")->text(), "Dim. al./ret.");
    EXPECT_EQ(coupling->findChild<QToolButton*>("Rad2")->text(), "2. rad.");
    coupling->FreeObjects();
    connections->FreeObjects();
}
