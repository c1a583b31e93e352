// The windows as a user reads them in each dialog language: every caption of every form and frame
// translated, the main window's command buttons readable, its texts not cut off.

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/FormRegistry.h"
#include "kivo/common/ui/testing/Readability.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/ui/dialogs/DlgBefMat.h"
#include "kivo/ui/dialogs/DlgDSPDetails.h"
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/main/DlgInfo.h"
#include "kivo/ui/main/MainForms.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/DlgOptions.h"
#include "kivo/ui/dialogs/tests/DialogTestSupport.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameExecutions.h"
#include "kivo/ui/main/tests/MainWindowFixture.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrintPreview.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/DlgREK.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "platform/CommaText.h"
#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

using Captions = std::map<QString, QString>; // where -> text

// The object names from the form down to the object: the same place in every language.
QString PlaceOf(const QObject* o)
{
    QStringList names;
    for (; o; o = o->parent())
        names.prepend(o->objectName());
    return names.join(u'/');
}

// Every caption a user reads in the form: window title, labels, buttons, group boxes, tabs,
// list entries of combo boxes, column titles, actions and menus. What the user types is not one.
Captions CaptionsOf(QWidget* form)
{
    Captions out;
    const auto add = [&](const QObject* o, const QString& kind, const QString& text) {
        if (!text.trimmed().isEmpty())
            out[PlaceOf(o) + u'#' + kind] = QString(text).remove(u'&').trimmed();
    };
    add(form, "title", form->windowTitle());
    QList<QObject*> all = form->findChildren<QObject*>();
    for (QObject* o : all) {
        if (auto* l = qobject_cast<QLabel*>(o))
            add(o, "text", l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(o); b && !qobject_cast<vcl::SpeedButton*>(o))
            add(o, "text", b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            add(o, "title", g->title());
        else if (auto* m = qobject_cast<QMenu*>(o))
            add(o, "title", m->title());
        else if (auto* a = qobject_cast<QAction*>(o)) {
            add(o, "text", a->text());
        } else if (auto* t = qobject_cast<QTabBar*>(o)) {
            for (int i = 0; i < t->count(); ++i)
                add(o, QString::number(i), t->tabText(i));
        } else if (auto* c = qobject_cast<QComboBox*>(o); c && !c->isEditable()) {
            for (int i = 0; i < c->count(); ++i)
                add(o, QString::number(i), c->itemText(i));
        } else if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model()) {
            for (int i = 0; i < h->count(); ++i)
                add(o, QString::number(i), h->model()->headerData(i, h->orientation()).toString());
        }
    }
    return out;
}

using Maker = std::function<std::unique_ptr<QWidget>()>;

// Names, addresses, amounts and words that read the same in German and in French or Italian.
bool SameInBoth(const QString& text)
{
    // No word (numbers, units, symbols), a word of up to three letters, an address of the web or
    // of mail, an amount in francs.
    static const QRegularExpression noWord(
        QStringLiteral("^[^A-Za-zÄÖÜäöüéèàç]*$|^[^ ]{0,3}$|^[\\w.-]+[.@][\\w.-]+$|^[-CHF0-9'. /]*$"));
    static const QStringList same = {
        "KIVO - Morvell AG -",
        "VEXO Software GmbH",
        "Copyright (c) VEXO Software GmbH",
        "Admin",
        "CAD...",
        "Zoom",
        "Index...",
        "Hotline",
        "e-mail",
        "Adresse:",
        "Telefax:",
        "Format:",
        "Port:",
        "Navigation",
        "Devis",
        "KIVO",
        "Info",
        "Morvell AG",
        "Industriestrasse 12",
        "Postfach 140",
        "8604 Volketswil",
        "Tel.",
        "Port",
        "Total",
        "Pos.",
        "Standard",
    };
    return noWord.match(text).hasMatch() || same.contains(text);
}

// Texts the form puts in place of its designed one before it shows (the start-up window's
// progress line is shown before any language file is loaded), and actions that never show.
bool FilledByTheForm(const QString& place, const QString& text)
{
    static const QStringList places = {"FrmInit/PanelInfo/LabelInfo#text", "FrmInfo/LabelDBData#text"};
    return places.contains(place) || place.endsWith(u'/' + text + QStringLiteral("#text"));
}

// Every form of the program with its frames, as the user opens them: what the folders register.
cFormRegistry EveryForm()
{
    cFormRegistry forms;
    RegisterEveryForm(forms);
    return forms;
}

class ReadableWindows : public MainWindowFixture {
protected:
    void SetLanguage(int language)
    {
        cDialogSprache().SetNewLanguage(language);
        ASSERT_TRUE(GetTranslator()->LoadLanguageFile(cDialogSprache()));
        // As the program's switch of the language does: the catalogue reads its texts again.
        GetQK97Cache().clear();
    }
    Captions Translated(const Maker& make, int language)
    {
        SetLanguage(language);
        std::unique_ptr<QWidget> form = make();
        GetTranslator()->TranslateComponent(form->objectName(), form.get(), nullptr);
        return CaptionsOf(form.get());
    }

    // The captions of the registered forms that French or Italian leave German.
    QStringList GermanCaptions(const cFormRegistry& forms, cHKProgUser* user);
    // The captions of a page of a registered form that share their Alt key, in any language.
    QStringList SharedAltKeys(const cFormRegistry& forms, cHKProgUser* user);
    // The texts of the registered forms, shown on every page, that do not fit or read as labels.
    QStringList CutTexts(const cFormRegistry& forms, cHKProgUser* user);
};

} // namespace

QStringList ReadableWindows::GermanCaptions(const cFormRegistry& forms, cHKProgUser* user)
{
    QStringList german;
    for (const cFormRegistry::Form& form : forms.Forms()) {
        const Maker make = [&] { return form.make(user); };
        const Captions de = Translated(make, 1);
        for (int language : {2, 3}) {
            const Captions other = Translated(make, language);
            for (const auto& [place, text] : other) {
                const auto it = de.find(place);
                if (it != de.end() && it->second == text && !SameInBoth(text) && !FilledByTheForm(place, text))
                    german << QStringLiteral("%1 %2: %3").arg(language).arg(place, text);
            }
        }
    }
    return german;
}

TEST_F(ReadableWindows, NoFormOrFrameKeepsAGermanCaptionInFrenchOrItalian)
{
    cHKProgOptions options;
    cHKProgUser user(options);
    const QStringList german = GermanCaptions(EveryForm(), &user);
    EXPECT_TRUE(german.isEmpty()) << german.join(u'\n').toStdString();
}

namespace {

// The page a widget's shortcut works on: the window, or the page of a tab or stack it stands on
// (the shortcuts of a page not shown do not fire).
const QWidget* ShortcutScope(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->parentWidget() && qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return p;
    return w->window();
}

// Pairs of captions that the same Alt key would reach: the second can never be. A caption on a
// page competes with the others of its page and with those of the window around the pages.
QStringList SharedMnemonics(QWidget* form)
{
    struct Caption {
        const QWidget* scope;
        QKeySequence key;
        QString place, text;
    };
    std::vector<Caption> captions;
    QStringList shared;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            continue;
        const Caption caption{ShortcutScope(w), key, PlaceOf(w), text};
        for (const Caption& other : captions)
            if (other.key == key && (other.scope == caption.scope || other.scope == w->window() || caption.scope == w->window()))
                shared << QStringLiteral("%1: \"%2\" and \"%3\"").arg(caption.place, other.text, text);
        captions.push_back(caption);
    }
    // The entries of a menu compete among themselves: the key of two only moves between them.
    for (const QMenu* menu : form->findChildren<QMenu*>()) {
        std::map<QKeySequence, QString> seen;
        for (const QAction* action : menu->actions()) {
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            if (action->isSeparator() || !action->isVisible() || key.isEmpty())
                continue;
            if (const auto [it, fresh] = seen.emplace(key, action->text()); !fresh)
                shared << QStringLiteral("%1: \"%2\" and \"%3\"").arg(PlaceOf(menu), it->second, action->text());
        }
    }
    return shared;
}

} // namespace

QStringList ReadableWindows::SharedAltKeys(const cFormRegistry& forms, cHKProgUser* user)
{
    QStringList shared;
    for (int language : {1, 2, 3}) {
        for (const cFormRegistry::Form& registered : forms.Forms()) {
            SetLanguage(language);
            std::unique_ptr<QWidget> form = registered.make(user);
            GetTranslator()->TranslateComponent(form->objectName(), form.get(), nullptr);
            for (const QString& pair : SharedMnemonics(form.get()))
                shared << QString::number(language) + u' ' + pair;
        }
    }
    return shared;
}

TEST_F(ReadableWindows, NoTwoCaptionsOfAPageShareTheirAltKeyInAnyLanguage)
{
    cHKProgOptions options;
    cHKProgUser user(options);
    const QStringList shared = SharedAltKeys(EveryForm(), &user);
    EXPECT_TRUE(shared.isEmpty()) << shared.join(u'\n').toStdString();
}

namespace {

// The main window at the size of the screen it was seen on, active, its start-up finished.
// The model of that code through "go to model", with its fourth length chosen.
void GoToModel(TFrmMain& w, const QString& code)
{
    MainWindowFixture::AnswerTextQuery(code);
    w.ActionGotoModell->trigger();
    QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
    ASSERT_GT(lengths->count(), 0);
    lengths->setCurrentRow(std::min(3, lengths->count() - 1));
    w.FrameLaengen->LBLenGliederClick();
    w.UpdateControls();
}

void ShowAsUsersSeeIt(TFrmMain& w)
{
    w.resize(1600, 1000);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

} // namespace

TEST_F(ReadableWindows, TheMainWindowReadsWellInEveryLanguageAndAfterEverySwitch)
{
    // The price notices have tests of their own and must not stop the radiator dialog here.
    WriteUserIni("[user]\nnoupdatecheck=1\nshowfastening=0\n"
                 "[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                 "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    for (const auto& [start, next] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 1}}) {
        SCOPED_TRACE(start);
        SetLanguage(start);
        TFrmMain& w = Start();
        ShowAsUsersSeeIt(w);
        for (int language : {start, next}) {
            if (language != start) {
                SetLanguage(language);
                w.DialogLanguageChanged();
                QApplication::processEvents();
            }
            EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("  "))) << w.windowTitle().toStdString();
            const QStringList unreadable = uitest::UnreadableButtons(&w);
            EXPECT_TRUE(unreadable.isEmpty()) << language << ":\n" << unreadable.join(u'\n').toStdString();
            const QStringList elided = uitest::ElidedTexts(&w) + uitest::OverlappingTexts(&w);
            EXPECT_TRUE(elided.isEmpty()) << language << ":\n" << elided.join(u'\n').toStdString();
        }
        // A radiator of the catalogue in its dialog, then in the article list.
        ChooseModelAndLength(w, QStringLiteral("1200"));
        {
            dlgtest::ModalScript script;
            script.Then<TFrmHKDetails>([](TFrmHKDetails& form) {
                QApplication::processEvents();
                const QStringList unreadable = uitest::UnreadableButtons(&form);
                EXPECT_TRUE(unreadable.isEmpty()) << "radiator dialog:\n" << unreadable.join(u'\n').toStdString();
                const QStringList elided = uitest::ElidedTexts(&form) + uitest::OverlappingTexts(&form);
                EXPECT_TRUE(elided.isEmpty()) << "radiator dialog:\n" << elided.join(u'\n').toStdString();
                form.ActionStandard->trigger();
                form.ActionOk->trigger();
                if (form.isVisible()) {
                    ADD_FAILURE() << "the radiator dialog refused OK";
                    form.ActionCancel->trigger();
                }
            });
            w.ActionAddHKExecute();
            EXPECT_EQ(script.Pending(), 0u);
        }
        QApplication::processEvents();
        const QStringList listed = uitest::ElidedTexts(&w);
        EXPECT_TRUE(listed.isEmpty()) << "with a radiator:\n" << listed.join(u'\n').toStdString();
        window.reset();
    }
}

TEST_F(ReadableWindows, TheAboutBoxAndThePrintDialogReadWellInEveryLanguage)
{
    cHKProgDesigner::GetInstance()->Activate();
    cHKProgOptions options;
    cHKProgUser user(options);
    const std::vector<Maker> dialogs = {
        [&user] { return std::make_unique<TFrmInfo>(nullptr, &user); },
        [] { return std::make_unique<TFrmPrint>(nullptr); },
    };
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        for (const Maker& make : dialogs) {
            std::unique_ptr<QWidget> dialog = make();
            // As the user opens it: shown and active, so it takes its texts and its look.
            dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
            QApplication::setActiveWindow(dialog.get());
            QApplication::processEvents();
            if (const char* dir = std::getenv("KIVO_SCREENSHOT_DIR"))
                dialog->grab().save(
                    QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(dir), dialog->objectName()).arg(language));
            const QStringList unreadable = uitest::UnreadableButtons(dialog.get());
            EXPECT_TRUE(unreadable.isEmpty()) << dialog->objectName().toStdString() << " " << language << ":\n"
                                              << unreadable.join(u'\n').toStdString();
            const QStringList elided = uitest::ElidedTexts(dialog.get()) + uitest::OverlappingTexts(dialog.get());
            EXPECT_TRUE(elided.isEmpty()) << dialog->objectName().toStdString() << " " << language << ":\n"
                                          << elided.join(u'\n').toStdString();
        }
    }
}

QStringList ReadableWindows::CutTexts(const cFormRegistry& forms, cHKProgUser* user)
{
    QStringList cut;
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        for (const cFormRegistry::Form& registered : forms.Forms()) {
            // The main window is judged started, with its catalogue, by the test of its own.
            if (registered.name == QLatin1String("TFrmMain"))
                continue;
            std::unique_ptr<QWidget> form = registered.make(user);
            // As the user opens it: shown and active, so it takes its texts and its look.
            form->show();
            if (!QTest::qWaitForWindowExposed(form.get())) {
                ADD_FAILURE() << form->objectName().toStdString() << " not shown";
                continue;
            }
            QApplication::setActiveWindow(form.get());
            QApplication::processEvents();
            // Every page of every tab control, as the user turns them.
            QList<QTabWidget*> tabs = form->findChildren<QTabWidget*>();
            QList<QWidget*> pages{nullptr};
            for (QTabWidget* t : tabs)
                for (int i = 0; i < t->count(); ++i)
                    pages << t->widget(i);
            for (QWidget* page : pages) {
                if (page) {
                    auto* owner = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
                    if (!owner || !owner->isTabVisible(owner->indexOf(page)))
                        continue;
                    owner->setCurrentWidget(page);
                    QApplication::processEvents();
                }
                for (const QString& line :
                     uitest::ElidedTexts(form.get()) + uitest::OverlappingTexts(form.get()) + uitest::FlatButtons(form.get()))
                    cut << QStringLiteral("%1 %2: %3").arg(language).arg(form->objectName(), line);
            }
        }
    }
    cut.removeDuplicates();
    return cut;
}

TEST_F(ReadableWindows, EveryFormAndFrameReadsWholeInEveryLanguage)
{
    cHKProgDesigner::GetInstance()->Activate();
    cHKProgOptions options;
    cHKProgUser user(options);
    const QStringList cut = CutTexts(EveryForm(), &user);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

TEST_F(ReadableWindows, TheEditsOfTheUsersAddressStandInOneLineInEveryLanguage)
{
    for (int language : {1, 2, 3}) {
        SetLanguage(language);
        TFrmOptions form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        form.PageControl1->setCurrentWidget(form.TabSheetUser);
        form.FrameAdresse1->showContact();
        QApplication::processEvents();
        QList<int> lefts;
        for (QWidget* edit : std::initializer_list<QWidget*>{form.FrameAdresse1->EditName, form.FrameAdresse1->EditKontakt,
                                                             form.FrameAdresse1->MemoAdresse})
            lefts << edit->mapTo(&form, QPoint(0, 0)).x();
        EXPECT_EQ(lefts, QList<int>({lefts[0], lefts[0], lefts[0]})) << language;
        const QStringList elided = uitest::ElidedTexts(form.FrameAdresse1);
        EXPECT_TRUE(elided.isEmpty()) << language << ":\n" << elided.join(u'\n').toStdString();
    }
}

class ReadableInEachLanguage : public ReadableWindows, public testing::WithParamInterface<int> {};

TEST_P(ReadableInEachLanguage, TheRadiatorDialogOfATwoColourModelAndOfOneWithExecutionsReadsWhole)
{
    WriteUserIni("[user]\nnoupdatecheck=1\nshowfastening=0\n"
                 "[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                 "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    {
        const int language = GetParam();
        SetLanguage(language);
        TFrmMain& w = Start();
        ShowAsUsersSeeIt(w);
        // Pipes and cover in two colours; a model whose executions the dialog lists.
        for (const QString& code : {QStringLiteral("BA-800"), QStringLiteral("TU2-600")}) {
            SCOPED_TRACE(code.toStdString());
            ASSERT_NO_FATAL_FAILURE(GoToModel(w, code));
            dlgtest::ModalScript script;
            QStringList painted;
            script.Then<TFrmHKDetails>([code, &painted](TFrmHKDetails& form) {
                QApplication::processEvents();
                if (code.startsWith(u'B')) {
                    EXPECT_TRUE(form.PanelMultiColor->isVisible()) << "the two colours";
                    EXPECT_GT(form.FrameColorList3->count(), 1);
                } else {
                    EXPECT_TRUE(form.GBExecutions->isVisible());
                    EXPECT_GT(form.FrameVariants->LBExecutions->count(), 0) << "the executions";
                }
                // The lists paint their entries, swatch and name: each name ends inside its list.
                for (TFrameColorList* list : {form.FrameColorList1, form.FrameColorList2, form.FrameColorList3}) {
                    if (!list->isVisible())
                        continue;
                    QListWidget* box = list->LBColors;
                    for (int row = 0; row < list->count(); ++row) {
                        painted << list->getColorAt(row)->GetName();
                        const int right = box->visualRect(box->model()->index(row, 0)).left()
                                        + list->drawnWidth(row, box->fontMetrics());
                        EXPECT_LE(right, box->viewport()->width())
                            << list->objectName().toStdString() << ": " << list->getColorAt(row)->GetName().toStdString();
                    }
                }
                const QStringList elided = uitest::ElidedTexts(&form) + uitest::OverlappingTexts(&form)
                                         + uitest::UnreadableButtons(&form);
                EXPECT_TRUE(elided.isEmpty()) << elided.join(u'\n').toStdString();
                form.ActionCancel->trigger();
            });
            w.ActionAddHKExecute();
            EXPECT_EQ(script.Pending(), 0u);
            // The longest names of the catalogue's colours, the body's and the cover's, are among those painted.
            const char* longest[][2] = {
                {"RAL 7016 Anthrazitgrau", "RAL 9016 Verkehrsweiss"},
                {"Acier inoxydable brossé, finition satinée", "Chrome brillant, finition miroir"},
                {"Acciaio inossidabile spazzolato, finitura satinata", "Cromo lucido, finitura a specchio"}};
            if (code.startsWith(u'B')) {
                for (const char* name : longest[language - 1])
                    EXPECT_TRUE(painted.contains(QString::fromUtf8(name))) << name << ": " << painted.join(u'|').toStdString();
            }
        }
        window.reset();
    }
}

namespace {

// The form classes the source declares: classes that stand on a dialog or a main window, save the
// base form that no user opens as such.
QStringList DeclaredFormClasses()
{
    static const QRegularExpression declaration(QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))"));
    std::map<QString, QString> baseOf;
    QDirIterator it(QStringLiteral(KIVO_SOURCE_DIR "/kivo"), {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/tests/")) || path.contains(QLatin1String("/testing/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declaration.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            baseOf[match.captured(1)] = match.captured(2);
        }
    }
    QStringList forms;
    for (const auto& [name, base] : baseOf) {
        QString b = base;
        while (baseOf.count(b) && b != QLatin1String("TUrForm"))
            b = baseOf.at(b);
        if (name != QLatin1String("TUrForm")
            && (b == QLatin1String("TUrForm") || b == QLatin1String("QDialog") || b == QLatin1String("QMainWindow")))
            forms << name;
    }
    return forms;
}

} // namespace

// A dialog nobody registers is never judged by the tests above: the registry holds every form
// class of the source, under its class name, and makes each as that class.
TEST_F(ReadableWindows, EveryFormOfTheSourceIsRegistered)
{
    const QStringList declared = DeclaredFormClasses();
    ASSERT_TRUE(declared.contains(QStringLiteral("TFrmHKDetails"))) << declared.join(u' ').toStdString();
    ASSERT_TRUE(declared.contains(QStringLiteral("TFrmInit"))) << "a form on a form";
    const cFormRegistry forms = EveryForm();
    QStringList registered;
    for (const cFormRegistry::Form& form : forms.Forms())
        registered << form.name;
    for (const QString& name : declared)
        EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is not registered";
    for (const QString& name : registered)
        EXPECT_TRUE(declared.contains(name)) << name.toStdString() << " names no form class";

    cHKProgOptions options;
    cHKProgUser user(options);
    for (const cFormRegistry::Form& form : forms.Forms()) {
        std::unique_ptr<QWidget> made = form.make(&user);
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), form.name);
    }
}

// A form handed to the registry is judged by every judge, without a word of the tests changed: one
// that leaves its caption German, gives two buttons one Alt key and cuts a label.
TEST_F(ReadableWindows, AFormAddedToTheRegistryIsJudged)
{
    cFormRegistry forms;
    forms.Add("TFrmAdded", [](cHKProgUser*) {
        auto form = std::make_unique<QDialog>();
        form->setObjectName(QStringLiteral("FrmAdded"));
        form->setWindowTitle(QStringLiteral("Ungeprüfte Offerte"));
        form->resize(300, 200);
        auto* save = new QPushButton(QStringLiteral("&Speichern"), form.get());
        save->setObjectName(QStringLiteral("ButSave"));
        save->setGeometry(10, 10, 120, 30);
        auto* search = new QPushButton(QStringLiteral("&Suchen"), form.get());
        search->setObjectName(QStringLiteral("ButSearch"));
        search->setGeometry(140, 10, 120, 30);
        auto* label = new QLabel(QStringLiteral("Bürgi-Schläfli Heizkörperbau, Zürichstrasse"), form.get());
        label->setObjectName(QStringLiteral("LabelCut"));
        label->setGeometry(10, 60, 40, 20);
        return form;
    });
    cHKProgOptions options;
    cHKProgUser user(options);
    EXPECT_TRUE(GermanCaptions(forms, &user).join(u'\n').contains(QStringLiteral("FrmAdded#title: Ungeprüfte Offerte")));
    EXPECT_TRUE(SharedAltKeys(forms, &user).join(u'\n').contains(QStringLiteral("\"&Speichern\" and \"&Suchen\"")));
    EXPECT_TRUE(CutTexts(forms, &user).join(u'\n').contains(QStringLiteral("FrmAdded")));
}

// The mounting dialog that follows a radiator of the catalogue, in each language: the articles'
// names, colours and numbers and the column titles read whole.
TEST_P(ReadableInEachLanguage, TheMountingDialogReadsWholeWithTheCataloguesArticles)
{
    const int language = GetParam();
    WriteUserIni("[user]\nnoupdatecheck=1\nshowfastening=1\n"
                 "[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\nexceutionsurcharge=1\n"
                 "pricecalcimpossible=1\nelectroheatsurcharge=1\n");
    SetLanguage(language);
    TFrmMain& w = Start();
    ShowAsUsersSeeIt(w);
    ASSERT_NO_FATAL_FAILURE(GoToModel(w, QStringLiteral("BA-800")));
    QStringList names;
    QString title;
    dlgtest::ModalScript script;
    script
        .Then<TFrmHKDetails>([&](TFrmHKDetails& form) {
            form.ActionStandard->trigger();
            form.ActionOk->trigger();
            if (form.isVisible()) {
                ADD_FAILURE() << "the radiator dialog refused OK";
                form.ActionCancel->trigger();
            }
        })
        .Then<TFrmBefMat>([&](TFrmBefMat& form) {
            // The dialog takes the texts of its language as it becomes active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            QApplication::processEvents();
            for (int i = 0; i < form.LVArtikel->topLevelItemCount(); ++i)
                names << form.LVArtikel->topLevelItem(i)->text(1);
            title = form.LVArtikel->headerItem()->text(3);
            const QStringList elided = uitest::ElidedTexts(&form) + uitest::OverlappingTexts(&form);
            EXPECT_TRUE(elided.isEmpty()) << elided.join(u'\n').toStdString();
            form.ActionCancel->trigger();
        });
    w.ActionAddHKExecute();
    EXPECT_EQ(script.Pending(), 0u);
    // The articles in the dialog's language, under the language's own column titles.
    const char* wallBracket[] = {"Wandhalter WH*", "Fixation WH*", "Supporto WH*"};
    EXPECT_TRUE(names.contains(QString::fromUtf8(wallBracket[language - 1]))) << names.join(u'|').toStdString();
    const QStringList titles =
        platform::SplitCommaText(GetTranslator()->GetText(QStringLiteral("FrmBefMat"), QStringLiteral("LVArtikel"), false));
    EXPECT_EQ(titles.size(), 5);
    EXPECT_EQ(title, titles.value(3));
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ReadableInEachLanguage, testing::Values(1, 2, 3));
