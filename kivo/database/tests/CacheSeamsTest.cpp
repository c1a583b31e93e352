// The seams of the product-data cache that the subsystems above plug into: loaders installed in
// its slots, loads with a progress window of the cache's own, the main window switched off while
// a model list loads, and a clear that arrives while a load processes window messages. The
// catalogue classes of those subsystems are stood in for by small classes of this file.

#include "kivo/database/testing/CacheFixture.h"
#include "kivo/common/Kivoglobals.h"

#include <QObject>

#include "platform/testing/StateReset.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Stand-ins of the subsystems' lists: a name, and a count of the lists alive.
struct cCountedList {
    // One counter for the classes derived below together, so a test sees the sum over the
    // different kinds of list.
    static inline int alive = 0;
    QString name;
    explicit cCountedList(QString n) : name(std::move(n)) { ++alive; }
    // Without copies, each count up in the constructor is matched by exactly one count down in the
    // destructor.
    cCountedList(const cCountedList&) = delete;
    ~cCountedList() { --alive; }
};
// The inherited constructor keeps the public access it has in the base, although the using line
// stands in the private part of the class. The same holds for the classes that follow.
class cProdukteGruppenListe : public cCountedList {
    using cCountedList::cCountedList;
};
class cConnectionCodeListe : public cCountedList {
    using cCountedList::cCountedList;
};
class cConnectionGroupList : public cCountedList {
    using cCountedList::cCountedList;
};
class cZubehoerListe : public cCountedList {
    using cCountedList::cCountedList;
};
class cVentilationGroupList : public cCountedList {
    using cCountedList::cCountedList;
};
class cFanStepLst : public cCountedList {
    using cCountedList::cCountedList;
};
class cModellListe : public cCountedList {
    using cCountedList::cCountedList;
};

namespace {

// Wraps a new named list in the owning form that the loader slots return.
template <class T>
cCacheOwned<T> Make(const QString& name)
{
    return MakeCacheOwned(std::make_unique<T>(name));
}

// A progress creator whose holders show a recording display and note what they were made for.
struct RecordingCreator : cProgressCreator {
    // Borrowed from the test and passed on to clones, holders and displays, so their notes end up
    // in one list in the order they happen. The list must outlive them.
    QStringList* log;
    explicit RecordingCreator(QStringList* l) : log(l) {}
    struct Holder : cProgress {
        Holder(QObject* owner, int textId, QStringList* log) : cProgress(owner, textId)
        {
            // The title is the bare text id, so the expected log reads "window 1023" whatever
            // language is loaded.
            auto display = std::make_unique<Display>(log);
            display->Start(QString::number(textId));
            SetDisplay(std::move(display));
        }
    };
    struct Display : cUrProgressHndl {
        QStringList* log;
        explicit Display(QStringList* l) : log(l) {}
        void DoStart(const QString& title) override { *log << QStringLiteral("window ") + title; }
        void DoSetPosition(int p) override { *log << QStringLiteral("pos %1").arg(p); }
        void DoEnd() override { *log << QStringLiteral("window end"); }
    };
    std::unique_ptr<cProgressCreator> Clone() const override { return std::make_unique<RecordingCreator>(log); }
    // Notes the owner before the holder is built, which is why "owner ..." precedes "window ..."
    // in the log.
    std::unique_ptr<cProgress> CreateProgress(QObject* owner, int textId) const override
    {
        *log << QStringLiteral("owner %1").arg(owner ? owner->objectName() : QStringLiteral("none"));
        return std::make_unique<Holder>(owner, textId, log);
    }
};

// Gives each test a catalogue with the schema but no added rows, and fails a test that leaves a
// list alive after the cache was cleared.
class CacheSeams : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        Open(QString());
    }
    void TearDown() override
    {
        // The installed loaders capture locals of the test body, which are gone by now, so they
        // are dropped before anything else. The base class then clears the cache, and only after
        // that can the count of living lists be expected to be zero.
        GetQK97Cache().getLoaders() = cQK97CacheLoaders();
        CacheTest::TearDown();
        EXPECT_EQ(cCountedList::alive, 0) << "the cache frees what it held";
    }
    cQK97Cache& cache = GetQK97Cache();
    QStringList log;
};

} // namespace

// Fills the four slots that the start-up load asks for and checks their order, the display calls
// around them and that the getters afterwards answer from memory.
TEST_F(CacheSeams, InstalledLoadersAreCalledByTheStartUpLoadInOrderAndServed)
{
    cQK97CacheLoaders& loaders = cache.getLoaders();
    loaders.produkteGruppenListe = [this](cHKDatabase& db, cUrProgressHndl* display) {
        log << QStringLiteral("groups");
        // The loader is handed the registered database itself, not another connection.
        EXPECT_EQ(&db, cHKDatabase::GetInstance());
        EXPECT_NE(display, nullptr);
        return Make<cProdukteGruppenListe>(QStringLiteral("groups"));
    };
    loaders.connectionCodeListe = [this](cHKDatabase&, cUrProgressHndl*) {
        log << QStringLiteral("codes");
        return Make<cConnectionCodeListe>(QStringLiteral("codes"));
    };
    loaders.connectionGroupList = [this](cHKDatabase&, cUrProgressHndl*) {
        log << QStringLiteral("connection groups");
        return Make<cConnectionGroupList>(QStringLiteral("connection groups"));
    };
    loaders.zubehoerListe = [this] {
        log << QStringLiteral("accessories");
        return Make<cZubehoerListe>(QStringLiteral("accessories"));
    };
    RecordingProgress display;
    cache.loadAll(nullptr, &display);
    EXPECT_EQ(log, QStringList({"groups", "codes", "connection groups", "accessories"}));
    // The loaders here never touch the display, so these start and end pairs come from the cache.
    // The comparison stops after three pairs; the accessories loader receives no display.
    EXPECT_EQ(display.calls.mid(0, 6),
              QStringList({QStringLiteral("start ") + GetTextById(1017), "end", QStringLiteral("start ") + GetTextById(1021),
                           "end", QStringLiteral("start ") + GetTextById(1022), "end"}));

    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->name, QStringLiteral("groups"));
    EXPECT_EQ(cache.getConnectionCodeListe(nullptr, nullptr)->name, QStringLiteral("codes"));
    EXPECT_EQ(cache.getConnectionGroupList(nullptr, nullptr)->name, QStringLiteral("connection groups"));
    EXPECT_EQ(cache.getZubehoerListe(nullptr)->name, QStringLiteral("accessories"));
    // The start-up load wrote four entries, and the four getters above added none.
    EXPECT_EQ(log.size(), 4) << "served, not loaded again";
}

// The start hands every loader over at once: one left unfilled stops it with its name, and the
// cache keeps the loaders it had.
TEST_F(CacheSeams, LoadersHandedOverWithSomeUnfilledAreRefusedByName)
{
    // Installed on its own beforehand, so that the end of the test can show it survived the
    // refused handover.
    cache.getLoaders().zubehoerListe = [this] { return Make<cZubehoerListe>(QStringLiteral("accessories")); };
    cQK97CacheLoaders loaders;
    loaders.produkteGruppenListe = [](cHKDatabase&, cUrProgressHndl*) {
        return Make<cProdukteGruppenListe>(QStringLiteral("groups"));
    };
    loaders.modell = nullptr;
    try {
        cache.setLoaders(loaders);
        ADD_FAILURE() << "taken with loaders unfilled";
    } catch (const std::logic_error& error) {
        // The names are searched for with their quotes. Otherwise "modell" would also be found
        // inside "modellListe", and its own absence would go unnoticed.
        const std::string what = error.what();
        for (const char* name : {"\"zubehoerListe\"", "\"connectionCodeListe\"", "\"modellListe\"", "\"modell\""})
            EXPECT_NE(what.find(name), std::string::npos) << name << " in " << what;
        EXPECT_EQ(what.find("\"produkteGruppenListe\""), std::string::npos) << what;
    }
    // The handover is all or nothing: even the slot that was filled in the refused set stays empty
    // in the cache.
    EXPECT_FALSE(cache.getLoaders().produkteGruppenListe) << "nothing of the refused loaders was taken";
    EXPECT_EQ(cache.getZubehoerListe(nullptr)->name, QStringLiteral("accessories"));
}

// What one test installed in the cache and loaded into it is gone before the next test.
TEST_F(CacheSeams, TheResetsAfterATestLeaveTheCacheAsInANewProgram)
{
    cache.getLoaders().zubehoerListe = [this] { return Make<cZubehoerListe>(QStringLiteral("accessories")); };
    // Puts a list into the cache, so that the reset has something to free.
    ASSERT_NE(cache.getZubehoerListe(nullptr), nullptr);
    const RecordingCreator creator(&log);
    cache.setProgressCreator(&creator);
    const quint64 generation = cache.generation();

    // Runs the registered resets in the middle of the test, where their effect can still be looked
    // at.
    kivotest::RunStateResets();

    // Asks only for a higher number, not for exactly one more, so it does not depend on how often
    // the resets clear.
    EXPECT_GT(cache.generation(), generation) << "the loaded items were freed";
    EXPECT_FALSE(cache.getLoaders().zubehoerListe);
    // With its slot empty and nothing held, the getter throws instead of returning null.
    EXPECT_THROW(cache.getZubehoerListe(nullptr), std::logic_error);
    EXPECT_EQ(cCountedList::alive, 0);
}

TEST_F(CacheSeams, AWindowOfTheCacheShowsTheLoadAndEndsAlsoWhenItFails)
{
    const RecordingCreator creator(&log);
    cache.setProgressCreator(&creator);
    QObject owner;
    owner.setObjectName(QStringLiteral("offer"));
    bool fail = true;
    // Reads the flag by reference, so the same installed loader fails at the first request and
    // succeeds at the second.
    cache.getLoaders().ventilationGroupList = [&](cHKDatabase&, cUrProgressHndl* display) {
        EXPECT_NE(display, nullptr) << "the window's display";
        display->SetPosition(1);
        if (fail)
            throw std::runtime_error("busy");
        return Make<cVentilationGroupList>(QStringLiteral("vent"));
    };
    // The exception reaches the caller, yet the window's end is logged after "pos 1": the display
    // is closed on the way out, and nothing is kept.
    EXPECT_THROW(cache.getVentilationGroupList(&owner, nullptr), std::runtime_error);
    EXPECT_EQ(log, QStringList({"owner offer", "window 1023", "pos 1", "window end"}));

    log.clear();
    fail = false;
    const cVentilationGroupList* list = cache.getVentilationGroupList(&owner, nullptr);
    ASSERT_NE(list, nullptr) << "a failed load is read again";
    EXPECT_EQ(list->name, QStringLiteral("vent"));
    EXPECT_EQ(log, QStringList({"owner offer", "window 1023", "pos 1", "window end"}));
    log.clear();
    // The third request is served from memory: the same pointer comes back and no window appears.
    EXPECT_EQ(cache.getVentilationGroupList(&owner, nullptr), list);
    EXPECT_TRUE(log.isEmpty());
}

// The cache switches the main window off only when it shows a progress window of its own. A caller
// that brings a display keeps its window usable.
TEST_F(CacheSeams, TheMainWindowIsOffWhileAModelListLoadsAndOnAgainAfterAFailure)
{
    const RecordingCreator creator(&log);
    cache.setProgressCreator(&creator);
    QObject window;
    window.setObjectName(QStringLiteral("main"));
    // A plain QObject stores this as a dynamic property, which is enough to follow the switching
    // without a real window.
    window.setProperty("enabled", true);
    cache.setMainWindow(&window);

    struct Case {
        const char* name;
        bool fail;
        bool withDisplay;
        bool windowOffDuringLoad;
    };
    // The failing case comes first, so the next one also shows that a load works normally after a
    // failure.
    const Case cases[] = {
        {"failing load", true, false, true},
        {"load", false, false, true},
        {"with a display of the caller", false, true, false},
    };
    // Counted up before use, giving the keys 11, 12 and 13. With a key used twice, the second
    // request could be served from memory and its loader would not run.
    int group = 10;
    for (const Case& c : cases) {
        log.clear();
        bool offDuringLoad = false;
        // Installed anew in each round because it refers to that round's case and flag.
        cache.getLoaders().modellListe = [&](cHKDatabase&, const cProdukteGruppeKey&, cUrProgressHndl*) {
            offDuringLoad = !window.property("enabled").toBool();
            if (c.fail)
                throw std::runtime_error("busy");
            return Make<cModellListe>(QStringLiteral("models"));
        };
        RecordingProgress display;
        const cProdukteGruppeKey key(1, ++group);
        if (c.fail)
            EXPECT_THROW(cache.getModellListe(nullptr, key, c.withDisplay ? &display : nullptr), std::runtime_error);
        else
            EXPECT_NE(cache.getModellListe(nullptr, key, c.withDisplay ? &display : nullptr), nullptr) << c.name;
        EXPECT_EQ(offDuringLoad, c.windowOffDuringLoad) << c.name;
        EXPECT_TRUE(window.property("enabled").toBool()) << c.name << ": on again";
        // The title goes to the caller's display if there is one. Otherwise the creator is used,
        // and it notes "owner none" because the getter was given no owner.
        if (c.withDisplay)
            EXPECT_EQ(display.calls.value(0), QStringLiteral("start ") + GetTextById(1018)) << c.name;
        else
            EXPECT_EQ(log.mid(0, 2), QStringList({"owner none", "window 1018"})) << c.name;
    }

    // A main window closed during the load is not touched afterwards.
    auto closing = std::make_unique<QObject>();
    closing->setProperty("enabled", true);
    cache.setMainWindow(closing.get());
    cache.getLoaders().modellListe = [&](cHKDatabase&, const cProdukteGruppeKey&, cUrProgressHndl*) {
        // Destroys the window while the cache has it switched off, so switching it on again must
        // be skipped. The null check at the end confirms that this loader ran.
        closing.reset();
        return Make<cModellListe>(QStringLiteral("models"));
    };
    EXPECT_NE(cache.getModellListe(nullptr, cProdukteGruppeKey(1, 99), nullptr), nullptr);
    EXPECT_EQ(closing, nullptr);
}

// Follows one clear through a running load: it is put off until the load is over, then frees the
// old lists, and the getter loads once more for the new generation.
TEST_F(CacheSeams, AClearDuringALoadWaitsForTheLoadAndTheGetterReadsAgain)
{
    cQK97CacheLoaders& loaders = cache.getLoaders();
    loaders.produkteGruppenListe = [](cHKDatabase&, cUrProgressHndl*) {
        return Make<cProdukteGruppenListe>(QStringLiteral("groups"));
    };
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    ASSERT_NE(groups, nullptr);
    // Taken after the first load, so the differences below count clears alone.
    const quint64 generation = cache.generation();

    // The fan-step load walks the product groups and, half-way, handles a window message that
    // clears the cache (a language change, a closed window).
    int loads = 0;
    loaders.fanStepLst = [&](cHKDatabase&, cUrProgressHndl*) {
        ++loads;
        // A getter called from within a loader. The first pass receives the list loaded above; the
        // second loads it afresh, because the clear has taken effect by then.
        const cProdukteGruppenListe* walked = cache.getProdukteGruppenListe(nullptr, nullptr);
        // Only the first pass clears. Clearing in each pass would make every result outdated
        // again.
        if (loads == 1)
            cache.clear();
        EXPECT_EQ(walked->name, QStringLiteral("groups")) << "still alive while the load runs";
        // Holds in both passes: by the second one, the old groups and "steps 1" have been freed
        // and the groups read again.
        EXPECT_EQ(cCountedList::alive, 1) << "the groups; the steps are not kept yet";
        return Make<cFanStepLst>(QStringLiteral("steps %1").arg(loads));
    };
    const cFanStepLst* steps = cache.getFanStepLst(nullptr, nullptr);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(loads, 2) << "read again after the clear it waited for";
    EXPECT_EQ(steps->name, QStringLiteral("steps 2"));
    // The load ran twice, but the one clear raises the generation by one.
    EXPECT_EQ(cache.generation(), generation + 1);
    EXPECT_EQ(cCountedList::alive, 2) << "the groups and the steps of the new generation";
    EXPECT_EQ(cache.getFanStepLst(nullptr, nullptr), steps);

    // Outside a load a clear frees at once.
    cache.clear();
    // No load is running now, so the number rises and the lists are gone as soon as the call
    // returns.
    EXPECT_EQ(cache.generation(), generation + 2);
    EXPECT_EQ(cCountedList::alive, 0);
}
