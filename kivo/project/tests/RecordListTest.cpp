// The record list and the record visitor: ownership on every way out, the notifications a
// listener receives and when, the walks and the sorts.

#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// An accessory that reports its own deletion.
struct Tracked : cHKProgPrjEleAcc {
    // Borrowed, and written to by the destructor, so the log has to outlive the records and any
    // list that owns them.
    std::vector<QString>* log;
    QString name;
    Tracked(std::vector<QString>* l, QString n) : log(l), name(std::move(n))
    {
        // The name becomes the accessory's text, which is what the caption visitor returns, so
        // notification lines and deletion lines use the same name.
        GetAccData() = cHKProgAccData(-1, 0.0, QString(), name, nullptr);
    }
    // The list deletes through a base pointer; this override runs because the base destructor is
    // virtual.
    ~Tracked() override { log->push_back(QStringLiteral("deleted ") + name); }
};

struct Listener : IPrjEleLstListener {
    std::vector<QString>* log;
    int order;
    QString who;
    Listener(std::vector<QString>* l, int o, QString w) : log(l), order(o), who(std::move(w)) {}
    // Writes one line per event: the listener's name, the code, then the captions of the records
    // passed. Replacing c by n gives "L 2 c n". The captions are read during the call, so a record
    // must still be alive when its removal is announced.
    void OnPrjEleLstChanged(cHKPrgPrjEleLst*, cHKProgProjectElement* record, int code, cHKProgProjectElement* newRecord) override
    {
        QString text = who + QLatin1Char(' ') + QString::number(code);
        for (cHKProgProjectElement* r : {record, newRecord}) {
            // Either record may be null. Code 16 arrives without records, so its line is just "L
            // 16".
            if (r)
                text += QLatin1Char(' ') + cHKProgEleVisitorCaption().GetCaption(*r);
        }
        log->push_back(text);
    }
    int GetNotifyOrder() override { return order; }
};

std::unique_ptr<cHKProgPrjEleRad> Radiator(const char* modelText, int productGroup)
{
    auto rad = std::make_unique<cHKProgPrjEleRad>();
    cHKDataRecord& record = rad->GetRadData().GetHeatingData();
    // The last byte of the field is left unwritten, so a text that is too long ends properly only
    // because a new record starts zeroed.
    std::strncpy(record.ModelText, modelText, sizeof record.ModelText - 1);
    record.ProductGroup = std::uint16_t(productGroup);
    return rad;
}

std::unique_ptr<cHKProgPrjEleAcc> Accessory(const QString& text, const QString& room = QString())
{
    auto acc = std::make_unique<cHKProgPrjEleAcc>();
    acc->GetAccData() = cHKProgAccData(-1, 0.0, QString(), text, nullptr);
    acc->SetRoomNo(room);
    return acc;
}

std::unique_ptr<cHKProgPrjEleCustom> Custom(const QString& text)
{
    auto custom = std::make_unique<cHKProgPrjEleCustom>();
    custom->SetCustomData(cHKProgCustomData(1.0, text, nullptr));
    return custom;
}

// Takes a snapshot with one entry per record in list order. A record without text contributes an
// empty string, so positions in the result match positions in the list.
QStringList Captions(cHKPrgPrjEleLst& list)
{
    QStringList captions;
    for (int i = 0; i < list.GetCount(); ++i)
        captions << cHKProgEleVisitorCaption().GetCaption(*list.GetAt(i));
    return captions;
}

// Records what a walk calls, in order.
struct Walker : cHKProgEleVisitor {
    // Grows across walks and is not reset, so a test that walks twice sees both walks in one
    // sequence.
    QStringList calls;
    void DoBeforeVisitAll() override { calls << "before"; }
    void DoAfterVisitAll() override { calls << "after"; }
    void visitRad(cHKProgPrjEleRad&) override { calls << "rad"; }
    void visitAcc(cHKProgPrjEleAcc&) override { calls << "acc"; }
    void visitCustom(cHKProgPrjEleCustom&) override { calls << "custom"; }
    void visitDSP(cHKProgPrjEleDSP&) override { calls << "dsp"; }
};

} // namespace

TEST(RecordList, WhateverLeavesTheListIsDeletedAfterItsNotification)
{
    // The log and the listener stand outside the inner scope because the list reports to them
    // while it is being destroyed at the end of that scope.
    std::vector<QString> log;
    Listener listener(&log, 0, QStringLiteral("L"));
    {
        cHKPrgPrjEleLst list;
        list.AddListener(&listener);
        for (const char* name : {"a", "b", "c"})
            list.Add(std::make_unique<Tracked>(&log, QString::fromLatin1(name)));
        cHKProgProjectElement* old = list.GetAt(2);
        list.Replace(old, std::make_unique<Tracked>(&log, QStringLiteral("n")));
        // The record behind old has been deleted by now, so the pointer may serve as an address to
        // look for but must not be dereferenced.
        EXPECT_EQ(list.IndexOf(old), -1);
        EXPECT_EQ(Captions(list), (QStringList{"a", "b", "n"}));

        // Deleting one record sends code 4 with the record, then code 16, and deletes the record
        // last. Destruction differs: it sends code 4 for each record it still holds and a single
        // 16 at the very end.
        list.Delete(list.GetAt(0));
        // This record lives on the stack, so the list must leave it alone. It is declared after
        // the list and therefore destroyed before it, which is why "deleted s" precedes the lines
        // of the list's destruction.
        Tracked stranger(&log, QStringLiteral("s"));
        list.Delete(&stranger);
        // With the listener detached, adding z leaves no "L 1 z" in the log; z first appears when
        // the list is destroyed.
        list.RemoveListener(&listener);
        list.Add(std::make_unique<Tracked>(&log, QStringLiteral("z")));
        list.AddListener(&listener);
    }
    const std::vector<QString> expected = {
        "L 1 a",     "L 1 b",     "L 1 c",     "L 2 c n",   "deleted c", // the old record is alive while the listener hears of it
        "L 4 a",     "L 16",      "deleted a",                           // the removed record goes last
        "deleted s",                                                     // a stranger is not the list's to delete
        "L 4 b",     "deleted b", "L 4 n",     "deleted n", "L 4 z",     "deleted z", "L 16", // destruction
    };
    EXPECT_EQ(log, expected);
}

TEST(RecordList, ReplacingARecordThatIsNotInTheListDeletesTheReplacement)
{
    // Must exist before Replace is called, so that the message raised there ends up in
    // display.shown.
    RecordingDisplay display;
    std::vector<QString> log;
    cHKPrgPrjEleLst list;
    list.Add(Accessory(QStringLiteral("a")));
    Tracked stranger(&log, QStringLiteral("s"));
    // The replacement is handed over with the call, so a failing Replace has to delete it or it
    // would leak. The stranger is still alive when the log is compared, which leaves "deleted n"
    // as the one entry.
    list.Replace(&stranger, std::make_unique<Tracked>(&log, QStringLiteral("n")));
    EXPECT_EQ(log, std::vector<QString>{"deleted n"});
    ASSERT_EQ(display.shown.size(), 1);
    EXPECT_EQ(display.shown[0].text, QStringLiteral("object replace failed"));
    EXPECT_EQ(display.shown[0].caption, QStringLiteral("fatal error"));
    EXPECT_EQ(Captions(list), QStringList{"a"});
}

TEST(RecordList, SwapAndClearNotify)
{
    std::vector<QString> log;
    Listener listener(&log, 0, QStringLiteral("L"));
    cHKPrgPrjEleLst list;
    list.Add(Accessory(QStringLiteral("a")));
    list.Add(Accessory(QStringLiteral("b")));
    list.AddListener(&listener);
    cHKProgProjectElement* a = list.GetAt(0);
    cHKProgProjectElement* b = list.GetAt(1);
    auto outside = Accessory(QStringLiteral("x"));
    // Swapping a record with itself, or with one that is not in the list, must change neither
    // order nor log.
    list.Swap(a, a);
    list.Swap(a, outside.get());
    EXPECT_TRUE(log.empty());
    list.Swap(a, b);
    EXPECT_EQ(Captions(list), (QStringList{"b", "a"}));
    // Both records are announced, in their new list order: b now stands first.
    EXPECT_EQ(log, (std::vector<QString>{"L 8 b", "L 8 a"}));

    log.clear();
    cHKPrgPrjEleLst empty;
    empty.AddListener(&listener);
    // Clearing an empty list still sends code 16. The listener is attached to both lists, but
    // nothing happens to the other one, so the line comes from this call.
    empty.Clear();
    EXPECT_EQ(log, std::vector<QString>{"L 16"});
    empty.RemoveListener(&listener);
    list.RemoveListener(&listener);
}

TEST(RecordList, ListenersAreCalledByAscendingNotifyOrder)
{
    std::vector<QString> log;
    Listener late(&log, 5, QStringLiteral("late")), early(&log, -1, QStringLiteral("early")),
        middle(&log, 2, QStringLiteral("middle"));
    cHKPrgPrjEleLst list;
    // The listeners are added with orders 5, 2 and -1, so calling them in order of addition would
    // report "late" first.
    for (Listener* l : {&late, &middle, &early})
        list.AddListener(l);
    list.Add(Accessory(QStringLiteral("a")));
    EXPECT_EQ(log, (std::vector<QString>{"early 1 a", "middle 1 a", "late 1 a"}));
    for (Listener* l : {&late, &middle, &early})
        list.RemoveListener(l);
}

TEST(RecordList, AddClonesCopiesWithoutRelationsOrNotification)
{
    std::vector<QString> log;
    Listener listener(&log, 0, QStringLiteral("L"));
    cHKPrgPrjEleLst source;
    source.Add(Radiator("Plan 22", 100));
    source.Add(Accessory(QStringLiteral("Konsole")));
    // Without this link the null check on the copies' relations would prove nothing.
    cHKProgEleRelation::Link(source.GetAt(0), source.GetAt(1));

    cHKPrgPrjEleLst copy;
    copy.AddListener(&listener);
    copy.AddClones(source);
    // The number of records to copy has to be fixed before appending. A loop that read the growing
    // count would keep cloning its own clones; here 2 records become 4.
    copy.AddClones(copy); // into itself: the records it held, once more
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Captions(copy), (QStringList{"Plan 22", "Konsole", "Plan 22", "Konsole"}));
    for (int i = 0; i < copy.GetCount(); ++i)
        EXPECT_EQ(copy.GetAt(i)->GetRelation(), nullptr);
    // A different address shows that the copy holds a clone and not the source's own record.
    EXPECT_NE(copy.GetAt(0), source.GetAt(0));
    copy.RemoveListener(&listener);
}

TEST(RecordList, Sorts)
{
    // The sorts work in place on this one list, so each of them starts from the order the previous
    // one left.
    cHKPrgPrjEleLst list;
    list.Add(Radiator("Zeta", 300));
    list.Add(Accessory(QStringLiteral("acc"), QStringLiteral("a2")));
    list.Add(Custom(QStringLiteral("custom")));
    list.Add(std::make_unique<cHKProgPrjEleDSP>());
    list.Add(std::make_unique<cHKProgPrjEleRad>()); // a radiator without data
    list.Add(Radiator("Alpha", 120));
    list.GetAt(0)->SetRoomNo(QStringLiteral("B1"));

    list.SortByType();
    Walker walker;
    walker.VisitAll(&list);
    // Gives the rank of the kinds: radiators, then panels, then accessories, then custom articles.
    EXPECT_EQ(walker.calls, (QStringList{"before", "rad", "rad", "rad", "dsp", "acc", "custom", "after"}));

    list.SortByProductGroup();
    // Group 120 comes before 300, and the radiator without data follows both. Just the first three
    // places are compared, so the order of the other kinds is left open here.
    EXPECT_EQ(Captions(list).mid(0, 3), (QStringList{"Alpha", "Zeta", ""}));

    list.SortByCaption(); // code units: upper case first, the empty captions at the front
    // The two empty captions belong to the radiator without data and to the panel.
    EXPECT_EQ(Captions(list), (QStringList{"", "", "Alpha", "Zeta", "acc", "custom"}));

    list.SortByRoomNo();
    // Four records have no room and sort to the front, so the two named rooms fill the last
    // places. "B1" precedes "a2" because the code of B (66) is lower than that of a (97).
    EXPECT_EQ(list.GetAt(list.GetCount() - 2)->GetRoomNo(), QStringLiteral("B1"));
    EXPECT_EQ(list.GetAt(list.GetCount() - 1)->GetRoomNo(), QStringLiteral("a2"));
}

// Positions as a project has them: rooms of one model spread over the list, accessories between
// them. Each carries its place in the user's order as its comment. More than a handful of
// positions: a sort that is not stable keeps short runs in order by chance.
std::unique_ptr<cHKPrgPrjEleLst> PositionsInTheUsersOrder()
{
    static const char* const models[] = {"Typ 22 600/1000", "Typ 11 500/800", "Typ 33 900/1400"};
    auto list = std::make_unique<cHKPrgPrjEleLst>();
    for (int i = 0; i < 90; ++i) {
        // Traced for i = 5: not an accessory, since 5 % 5 is 0; the model is entry 35 % 3 = 2, the
        // third; the group is 21, since 5 % 4 = 1; the room is "R1-2", from 55 % 6 = 1 and 5 % 2 +
        // 1 = 2.
        std::unique_ptr<cHKProgProjectElement> record;
        if (i % 5 == 4)
            record = Accessory(i % 2 ? QStringLiteral("Konsole") : QStringLiteral("Ventil"));
        else
            record = Radiator(models[(i * 7) % 3], i % 4 < 2 ? 21 : 34);
        record->SetRoomNo(QStringLiteral("R%1-%2").arg(i * 11 % 6).arg(i % 2 + 1));
        // Padding to three digits makes comparing the comments as text agree with the numbers:
        // "009" sorts before "010", whereas "9" would sort after "10".
        record->SetComment(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        list->Add(std::move(record));
    }
    return list;
}

TEST(RecordList, SortsKeepTheUsersOrderAmongEqualPositions)
{
    using Key = std::function<QString(cHKProgProjectElement&)>;
    // Keys are compared as text. That works for the groups because both, 21 and 34, have two
    // digits, and "~" sorts after digits, which places the accessories behind the radiators.
    const auto group = [](cHKProgProjectElement& r) {
        auto* rad = dynamic_cast<cHKProgPrjEleRad*>(&r);
        return rad ? QString::number(rad->GetRadData().GetHeatingData().ProductGroup) : QStringLiteral("~");
    };
    // Each case pairs a sort with a function that reads the matching key back from a record. The
    // key must rise in the direction of the sort; for the type, "1" and "3" are enough because the
    // list holds just radiators and accessories.
    const struct {
        const char* name;
        void (cHKPrgPrjEleLst::*sort)();
        Key key;
    } cases[] = {
        {"caption", &cHKPrgPrjEleLst::SortByCaption, [](auto& r) { return cHKProgEleVisitorCaption().GetCaption(r); }},
        {"room", &cHKPrgPrjEleLst::SortByRoomNo, [](auto& r) { return r.GetRoomNo(); }},
        {"type", &cHKPrgPrjEleLst::SortByType, [](auto& r) { return dynamic_cast<cHKProgPrjEleRad*>(&r) ? "1" : "3"; }},
        {"product group", &cHKPrgPrjEleLst::SortByProductGroup, group},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, because stability is measured against the original order,
        // which an earlier sort would have disturbed.
        auto list = PositionsInTheUsersOrder();
        (list.get()->*c.sort)();
        ASSERT_EQ(list->GetCount(), 90);
        // Comparing neighbours is enough: once the keys do not fall anywhere, equal keys stand
        // together in one run.
        for (int i = 1; i < list->GetCount(); ++i) {
            cHKProgProjectElement& before = *list->GetAt(i - 1);
            cHKProgProjectElement& after = *list->GetAt(i);
            const QString a = c.key(before);
            const QString b = c.key(after);
            ASSERT_LE(a, b) << "position " << i;
            if (a == b) {
                // The comments are all different, so a strict comparison is right. A pair of equal
                // keys with falling comments means that the sort swapped them.
                EXPECT_LT(before.GetComment(), after.GetComment()) << a.toStdString() << " at position " << i;
            }
        }
    }
}

TEST(RecordVisitor, WalksAndFallsBackToVisitElement)
{
    Walker walker;
    // A null list is skipped altogether, without the before and after calls that an empty list
    // still gets.
    walker.VisitAll(nullptr);
    EXPECT_TRUE(walker.calls.isEmpty());

    cHKPrgPrjEleLst list;
    walker.VisitAll(&list);
    EXPECT_EQ(walker.calls, (QStringList{"before", "after"}));

    // Overrides just the general handler. Counting all four kinds shows that the handlers for the
    // single kinds pass on to it when they are not overridden.
    struct Every : cHKProgEleVisitor {
        int seen = 0;
        void visitElement(cHKProgProjectElement&) override { ++seen; }
    } every;
    list.Add(Radiator("R", 1));
    list.Add(std::make_unique<cHKProgPrjEleDSP>());
    list.Add(Accessory(QStringLiteral("a")));
    list.Add(Custom(QStringLiteral("c")));
    every.VisitAll(&list);
    EXPECT_EQ(every.seen, 4);

    // A visit that appends is walked on to the new record.
    struct Appender : cHKProgEleVisitor {
        // Has no initial value, so it must be set before the walk starts.
        cHKPrgPrjEleLst* list;
        int seen = 0;
        void visitElement(cHKProgProjectElement&) override
        {
            // Appends on the first visit only. Appending on each visit would lengthen the list as
            // fast as it is walked, and the walk would not end.
            if (++seen == 1)
                list->Add(Accessory(QStringLiteral("late")));
        }
    } appender;
    appender.list = &list;
    appender.VisitAll(&list);
    // Four records plus the appended one. The walk has to look at the list's length again at each
    // step, and must not rely on anything that growth of the list invalidates.
    EXPECT_EQ(appender.seen, 5);
}

TEST(RecordVisitor, CaptionsByKind)
{
    cHKProgEleVisitorCaption caption;
    cHKProgPrjEleRad empty;
    EXPECT_EQ(caption.GetCaption(empty), QString());
    EXPECT_NE(empty.PeekRadData(), nullptr);
    // Reading a caption must not create a heating or cooling record, since that would turn a
    // radiator without data into one with data.
    EXPECT_FALSE(empty.PeekRadData()->HasData());

    // The byte E4 stands for ä in a code page such as Windows-1252. The n that follows is not a
    // hexadecimal digit, so it ends the escape.
    auto rad = Radiator("Pl\xE4n 33", 100); // 8-bit text of the system code page
    EXPECT_EQ(caption.GetCaption(*rad), QString::fromUtf8("Plän 33"));
    // A model text that fills its whole field still ends there.
    cHKProgPrjEleRad full;
    // The fill leaves no terminating zero, so the reader has to stop at the size of the field. The
    // text sits in the cooling record, which supplies the caption as there is no heating record.
    std::memset(full.GetRadData().GetCoolingData().ModelText, 'x', sizeof(cHKDataRecord::ModelText));
    EXPECT_EQ(caption.GetCaption(full).size(), int(sizeof(cHKDataRecord::ModelText)));

    cHKProgPrjEleDSP panel;
    EXPECT_EQ(caption.GetCaption(panel), QString());
    cHKProgPrjEleAcc acc;
    EXPECT_EQ(caption.GetCaption(acc), QString());
    EXPECT_NE(acc.PeekAccData(), nullptr);

    // Setting a caption has no effect on a radiator or a panel: afterwards both still read as
    // before.
    caption.SetCaption(*rad, QStringLiteral("edited"));
    EXPECT_EQ(caption.GetCaption(*rad), QString::fromUtf8("Plän 33"));
    cHKProgPrjEleDSP written;
    caption.SetCaption(written, QStringLiteral("edited"));
    EXPECT_EQ(caption.GetCaption(written), QString());
}
