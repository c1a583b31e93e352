// The options dialog: what it shows of the settings, what OK, a profile save and a profile load
// write (read back by Python's ini reader and by xmllint), what its checks refuse, and that
// closing it any other way writes nothing.

#include "platform/IniFile.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/main/DlgOptions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/StateReset.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// The folder browser is static state of TFrmOptions, and the test at the end installs a lambda
// that refers to its own locals. The registered reset puts an empty function back, so that such a
// lambda is not called after its test is gone.
const kivotest::StateResetRegistrar kFolderDialogReset("options dialog's folder browser",
                                                       [] { TFrmOptions::SetFolderDialog({}); });

// Runs `act` on the modal dialog once it is open.
void WhenOptionsModal(std::function<void(TFrmOptions*)> act)
{
    // TFrmOptions::Execute blocks in the dialog's own event loop, so the action has to be queued
    // before Execute is called. A timer of 0 ms fires as soon as an event loop runs, which is then
    // the one inside Execute.
    QTimer::singleShot(0, [act] {
        auto* form = qobject_cast<TFrmOptions*>(QApplication::activeModalWidget());
        // With no modal widget active yet, or another kind of widget, the cast gives null. The
        // action is then queued again for the next round of the event loop.
        if (!form) {
            WhenOptionsModal(act);
            return;
        }
        // The action has to close the dialog itself, by OK, Cancel or otherwise. Until it does,
        // Execute does not return and the test behind it does not go on.
        act(form);
    });
}

// Every key=value of a settings file as Python's ini reader sees it ("section/key" in lower
// case); empty when the file does not exist.
std::map<QString, QString> IniValues(const QString& file)
{
    std::map<QString, QString> values;
    if (!QFileInfo::exists(file))
        return values;
    QProcess python;
    // The system's interpreter starts at once; a version manager's shim takes a second a call.
    const QString interpreter = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                      : QStringLiteral("python3");
    // RawConfigParser does no interpolation, so a % in a value comes out as it stands.
    // strict=False accepts repeated sections and keys, the last one winning. The parser puts key
    // names into lower case itself and the script does the same for the section, so a key written
    // as user/setREK is found as user/setrek.
    python.start(interpreter, {QStringLiteral("-c"),
                               QStringLiteral("import configparser,sys\n"
                                              "c=configparser.RawConfigParser(strict=False)\n"
                                              "c.read(sys.argv[1],encoding='utf-8')\n"
                                              "for s in c.sections():\n"
                                              "  for k,v in c.items(s): print(s.lower()+'/'+k+'\\t'+v)\n"),
                               file});
    python.waitForFinished(20000);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A file the parser rejects ends Python with a non-zero code, and
    // its error text becomes the failure message.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Only the first tab separates key and value, so later tabs stay in the value. The line
        // "user/proxyport", tab, "3128" gives that key with 3128; with nothing behind the tab the
        // key is still entered, with an empty value.
        const qsizetype tab = line.indexOf(u'\t');
        values[line.left(tab)] = line.mid(tab + 1);
    }
    return values;
}

// Keeps a key that is absent (nullopt) apart from one stored with an empty value (an empty
// string). The tests on untouched keys and on emptied proxy fields rest on this difference. The
// key must be given in lower case, as IniValues delivers it.
std::optional<QString> Value(const std::map<QString, QString>& values, const char* key)
{
    const auto it = values.find(QString::fromLatin1(key));
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// xmllint's verdict on the file and the text of one element below "Data".
bool WellFormed(const QString& file)
{
    QProcess lint;
    // With --noout xmllint parses the file without printing it again, so only its exit code and
    // its error output count. A mere warning on the error output also makes the verdict false.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    lint.waitForFinished(20000);
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0 && lint.readAllStandardError().isEmpty();
}

QString ProfileElement(const QString& file, const QString& element)
{
    QProcess lint;
    // The XPath function string() gives the text of the first matching element and an empty text
    // when there is none, so an absent element and an empty one look the same here. Trimming
    // removes the line end xmllint prints behind the result.
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--xpath"), QStringLiteral("string(/KIVOData/Data/%1)").arg(element), file});
    lint.waitForFinished(20000);
    return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
}

// Base of the tests below: a fresh installation with three languages, a recording message display
// and a file dialog that answers from chosenFile. A test usually calls StoreUser, then either
// Open, to work on a form that is not run modally, or WhenOptionsModal followed by
// TFrmOptions::Execute, to go through the modal run.
class OptionsDialog : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        const QString languages = QStringLiteral(KIVO_DIST_DIR "/language/");
        // The numbers are the values of the language setting: 1 German, 2 French, 3 Italian. The
        // language box counts from 0, so entry 2 stands for language 3.
        WriteProgramIni("[language]\n1=" + (languages + "german.ini").toUtf8() + "\n2=" + (languages + "french.ini").toUtf8()
                        + "\n3=" + (languages + "italian.ini").toUtf8() + "\n");
        // Texts are held by a singleton and must be loaded before a test compares messages. A
        // failure here is fatal, so the test body is not run with texts lacking.
        ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
        projects = kivotest::NewFolder(QStringLiteral("projects"));
        fileRequests.clear();
        // Stands in for the file dialog: it keeps the request for later checks and returns
        // chosenFile as it is at the moment of the call, so a test can set it at any time before
        // the action. An empty name counts as a cancelled choice.
        SetFileDialog([this](const cFileDialogRequest& request) {
            fileRequests.push_back(request);
            return chosenFile;
        });
    }
    void TearDown() override
    {
        // The form holds a pointer to the options and works on the installation, so it goes before
        // both the translator's texts and the base class are cleaned up.
        form.reset();
        // Some tests end with French or Italian texts loaded. The translator is shared by the
        // whole process, so they would otherwise still be there in the next test.
        cVCLTranslator::GetInstance()->Reset();
        Installation::TearDown();
    }

    // A complete user with an existing projects folder, so that OK asks nothing.
    void StoreUser(const QString& contact = QStringLiteral("Muster"), const QString& tel = QStringLiteral("044 123 45 67"))
    {
        // A local object is enough: what is set through it goes into the stored settings and is
        // read again by the next cHKProgOptions.
        cHKProgOptions options;
        // The arguments go by position: name, address lines, postcode, town, contact, telephone,
        // fax, mail, customer number. Exchanging two of them still compiles, since they are all
        // strings.
        options.GetUser()->SetAddress(cAdresse(QStringLiteral("Heiz AG"), QStringLiteral("Bahnweg 3\r\n"), QStringLiteral("8000"),
                                               QStringLiteral("Zürich"), contact, tel, QStringLiteral("044 123 45 68"),
                                               QStringLiteral("info@heiz.example"), QStringLiteral("K-77")));
        options.SetProjectPath(projects);
    }
    void Open()
    {
        // Each call builds new options and a new form, so a second Open within a test shows what
        // is stored by then and not what the former form still held. The form keeps only a raw
        // pointer; the options must live as long as it is used.
        options = std::make_unique<cHKProgOptions>();
        form = std::make_unique<TFrmOptions>();
        form->Init(options.get());
    }
    QStringList Messages() const
    {
        // Only the texts of plain messages, in the order shown. Questions are recorded apart from
        // them, in display.asked.
        QStringList out;
        for (const auto& s : display.shown)
            out << s.text;
        return out;
    }
    std::map<QString, QString> User() const { return IniValues(UserIni()); }
    // Writes "section/key" = value pairs into the per-user settings, as another installation left them.
    void SetUserKeys(std::initializer_list<std::pair<const char*, QString>> keys) const
    {
        cProgIniFileUAC file(false);
        platform::IniFile& ini = *file.GetIniFile();
        // Declared after the file and the reference it works on, so it is destroyed before the
        // file object when the function ends.
        platform::IniFile::WriteBatch batch(ini);
        for (const auto& [path, value] : keys) {
            const QString name = QString::fromLatin1(path);
            // The path is split at its first slash: "user/setREK" writes key setREK in section
            // user. A further slash would stay part of the key.
            ini.WriteString(name.section(u'/', 0, 0), name.section(u'/', 1), value);
        }
    }

    // Records messages in shown and questions in asked, and replies to a question with answer.
    // Both lists grow through the whole test, so tests that loop clear them before the step they
    // check.
    RecordingDisplay display;
    // Declared before the form, so that it is destroyed after the form that points to it.
    std::unique_ptr<cHKProgOptions> options;
    std::unique_ptr<TFrmOptions> form;
    // A folder that exists, made new for each test. StoreUser enters it as the projects folder,
    // which is why OK has no question to ask about it.
    QString projects;
    // What the replaced file dialog returns; empty stands for Cancel.
    QString chosenFile;
    // The requests in the order they came, one for each time the dialog asked for a file.
    std::vector<cFileDialogRequest> fileRequests;
};

// ---- what the dialog shows --------------------------------------------------------------

TEST_F(OptionsDialog, OpensOnTheUserPageWhileTheUsersAddressIsIncomplete)
{
    // One way to change a complete address, and whether the dialog then has to open on the user
    // page.
    struct Case {
        const char* what;
        std::function<void(cAdresse&)> change;
        bool userPage;
    };
    // Each incomplete case empties a single field and leaves the others filled, so that field
    // alone decides which page comes up.
    const Case cases[] = {
        {"complete", [](cAdresse&) {}, false},
        {"no name",
         [](cAdresse& a) {
             a = cAdresse(QString(), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("O"), QStringLiteral("K"),
                          QStringLiteral("1"), {}, {}, {});
         },
         true},
        {"no contact",
         [](cAdresse& a) {
             // The contact is the fifth argument; the telephone behind it stays filled.
             a = cAdresse(QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("O"), QString(),
                          QStringLiteral("1"), {}, {}, {});
         },
         true},
        {"no postcode",
         [](cAdresse& a) {
             a = cAdresse(QStringLiteral("N"), QStringLiteral("x"), QString(), QStringLiteral("O"), QStringLiteral("K"),
                          QStringLiteral("1"), {}, {}, {});
         },
         true},
        {"no town",
         [](cAdresse& a) {
             a = cAdresse(QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("1"), QString(), QStringLiteral("K"),
                          QStringLiteral("1"), {}, {}, {});
         },
         true},
        {"no telephone",
         [](cAdresse& a) {
             a = cAdresse(QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("O"), QStringLiteral("K"),
                          QString(), {}, {}, {});
         },
         true},
        {"address lines only missing",
         [](cAdresse& a) {
             // Counter-example: the address lines, the second argument, may be empty, and the
             // dialog still opens on the program page.
             a = cAdresse(QStringLiteral("N"), QString(), QStringLiteral("1"), QStringLiteral("O"), QStringLiteral("K"),
                          QStringLiteral("1"), {}, {}, {});
         },
         false},
    };
    for (const Case& c : cases) {
        cAdresse address(QStringLiteral("N"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("O"), QStringLiteral("K"),
                         QStringLiteral("1"), {}, {}, {});
        c.change(address);
        // The address has to be stored before Open, because the form picks its page while it is
        // being initialised.
        cHKProgOptions().GetUser()->SetAddress(address);
        Open();
        EXPECT_EQ(form->PageControl1->currentWidget(), c.userPage ? form->TabSheetUser : form->TabSheetProg) << c.what;
    }
}

TEST_F(OptionsDialog, ShowsTheStoredSettings)
{
    StoreUser();
    // Written straight into the file with values that differ from one another, so a field filled
    // from the wrong key shows up: flow, return and room are 70, 55, 20 for heating and 14, 18, 25
    // for cooling.
    SetUserKeys({{"language/activelanguage", QStringLiteral("3")},
                 {"language/currency", QStringLiteral("EUR")},
                 {"language/formattype", QStringLiteral("4")},
                 {"language/exchangerate", QStringLiteral("1.234567")},
                 {"user/loadprojectonstart", QStringLiteral("1")},
                 {"user/noupdatecheck", QStringLiteral("1")},
                 {"user/noindymail", QStringLiteral("0")},
                 {"user/setREK", QStringLiteral("1")},
                 {"user/priceoptimization", QStringLiteral("0")},
                 {"user/TemperaturVL_H", QStringLiteral("70")},
                 {"user/TemperaturRL_H", QStringLiteral("55")},
                 {"user/TemperaturRoom_H", QStringLiteral("20")},
                 {"user/TemperaturVL_C", QStringLiteral("14")},
                 {"user/TemperaturRL_C", QStringLiteral("18")},
                 {"user/TemperaturRoom_C", QStringLiteral("25")},
                 {"user/proxyserver", QStringLiteral("proxy.example")},
                 {"user/proxyport", QStringLiteral("3128")},
                 {"user/proxyinfo1", QStringLiteral("anna")},
                 {"user/proxyinfo2", EncryptPassword(QStringLiteral("geheim"))}});
    // The dialog language is also held in memory. The key was written past it, so it must be read
    // again before the form is opened.
    cDialogSprache::ReadStored();
    Open();
    // Language 3 is the third entry, index 2.
    EXPECT_EQ(form->CBLanguage->currentIndex(), 2);
    EXPECT_EQ(form->CBWaehrung->currentText(), QStringLiteral("EUR"));
    // Unlike the language, the format is stored as the index itself: 4 selects index 4.
    EXPECT_EQ(form->CBWaehrungsFormat->currentIndex(), 4);
    // The field shows five decimals, so 1.234567 is rounded to 1.23457. The stored value keeps its
    // six.
    EXPECT_EQ(form->EditUmrechnung->text(), QStringLiteral("1.23457"));
    EXPECT_EQ(form->FrameAdresse1->EditName->text(), QStringLiteral("Heiz AG"));
    EXPECT_EQ(form->FrameAdresse1->EditKontakt->text(), QStringLiteral("Muster"));
    EXPECT_EQ(form->FrameAdresse1->EditKundenNo->text(), QStringLiteral("K-77"));
    EXPECT_EQ(form->EditTel->text(), QStringLiteral("044 123 45 67"));
    EXPECT_EQ(form->EditFax->text(), QStringLiteral("044 123 45 68"));
    EXPECT_EQ(form->EditMail->text(), QStringLiteral("info@heiz.example"));
    EXPECT_EQ(QDir::cleanPath(form->EditPath->text()), QDir::cleanPath(projects));
    EXPECT_TRUE(form->CheckBoxReloadOnStart->isChecked());
    // The box says the opposite of its key: noupdatecheck=1 means no check, so the box is clear.
    // CheckBoxNoIndyMail below goes the same way as its key, 0 being clear.
    EXPECT_FALSE(form->CheckBoxCheckProgUpdate->isChecked());
    EXPECT_FALSE(form->CheckBoxNoIndyMail->isChecked());
    EXPECT_TRUE(form->CheckBoxSetREK->isChecked());
    EXPECT_FALSE(form->CheckBoxPriceOptimize->isChecked());
    EXPECT_EQ(form->FrameTempHeat->EditVLT->text(), QStringLiteral("70"));
    EXPECT_EQ(form->FrameTempHeat->EditRT->text(), QStringLiteral("20"));
    EXPECT_EQ(form->FrameTempCool->EditVLT->text(), QStringLiteral("14"));
    EXPECT_EQ(form->FrameTempCool->EditRT->text(), QStringLiteral("25"));
    EXPECT_EQ(form->EditProxyServer->text(), QStringLiteral("proxy.example"));
    EXPECT_EQ(form->EditProxyPort->text(), QStringLiteral("3128"));
    EXPECT_EQ(form->EditProxyUserName->text(), QStringLiteral("anna"));
    // The password is in the field for OK to store again, but never shown.
    EXPECT_EQ(form->EditProxyPwd->text(), QStringLiteral("geheim"));
    EXPECT_EQ(form->EditProxyPwd->echoMode(), QLineEdit::Password);
    // One mask character for each of the six letters of the password.
    EXPECT_EQ(form->EditProxyPwd->displayText(), QStringLiteral("******"));
    // Filling the fields from the settings must not count as an edit, or OK would write the proxy
    // keys every time.
    EXPECT_FALSE(form->IsProxyChanged());
}

TEST_F(OptionsDialog, ShowsItsTextsInTheDialogLanguage)
{
    WriteUserIni("[language]\nactivelanguage=2\n");
    // SetUp loaded the texts for the language valid then. After the setting has changed, both
    // steps are needed in this order: first read the language, then load the texts that belong to
    // it.
    cDialogSprache::ReadStored();
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    StoreUser();
    WhenOptionsModal([](TFrmOptions* f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Paramètres"));
        EXPECT_EQ(f->PageControl1->tabText(3), QStringLiteral("Région et langue"));
        EXPECT_EQ(f->CBLanguage->itemText(0), QStringLiteral("Allemand"));
        // French is language 2 and so index 1.
        EXPECT_EQ(f->CBLanguage->currentIndex(), 1);
        // The currency shown is the stored one, not the list's first entry.
        EXPECT_EQ(f->CBWaehrung->currentText(), QStringLiteral("CHF"));
        f->ActionCancel->trigger();
    });
    cHKProgOptions options;
    EXPECT_FALSE(TFrmOptions::Execute(nullptr, &options, nullptr));
}

// ---- OK -----------------------------------------------------------------------------------

TEST_F(OptionsDialog, OkWithoutChangesWritesCurrencyAddressAndFolderOnly)
{
    StoreUser();
    // Taken after StoreUser, so a difference at the end comes from OK and not from the
    // preparation.
    const QByteArray before = kivotest::ReadFile(UserIni());
    const QString addressBefore = cHKProgOptions().GetUser()->GetAddress()->GetAsLine();
    WhenOptionsModal([](TFrmOptions* f) { f->ActionOk->trigger(); });
    cHKProgOptions options;
    EXPECT_TRUE(TFrmOptions::Execute(nullptr, &options, nullptr));
    // The projects folder exists and the rate is a number, so OK goes through without a question.
    EXPECT_TRUE(display.asked.isEmpty());
    const auto values = User();
    EXPECT_EQ(Value(values, "language/currency"), QStringLiteral("CHF"));
    EXPECT_EQ(Value(values, "language/formattype"), QStringLiteral("0"));
    // Compared as a number, so the way the rate is written does not matter. A key that is absent
    // would become an empty text and 0, and fail against 1.0.
    EXPECT_EQ(Value(values, "language/exchangerate").value_or(QString()).toDouble(), 1.0);
    EXPECT_EQ(Value(values, "language/pastcomma"), QStringLiteral("2"));
    EXPECT_TRUE(Value(values, "user/address").has_value());
    EXPECT_TRUE(Value(values, "user/projectpath").has_value());
    // None of these was set by StoreUser, and OK must leave them out when their fields are
    // unchanged. Writing them would turn a default into a stored choice.
    for (const char* untouched : {"language/activelanguage", "user/loadprojectonstart", "user/noupdatecheck", "user/noindymail",
                                  "user/setrek", "user/priceoptimization", "user/temperaturvl_h", "user/temperaturvl_c",
                                  "user/proxyserver", "user/proxyport", "user/proxyinfo1", "user/proxyinfo2"})
        EXPECT_FALSE(Value(values, untouched).has_value()) << untouched;
    // The address goes back as it came.
    EXPECT_EQ(cHKProgOptions().GetUser()->GetAddress()->GetAsLine(), addressBefore);
    cHKProgOptions after;
    EXPECT_EQ(after.GetUser()->GetAddress()->GetTel(), QStringLiteral("044 123 45 67"));
    EXPECT_EQ(after.GetUser()->GetAddress()->GetKundenNo(), QStringLiteral("K-77"));
    EXPECT_EQ(after.GetUser()->GetAddress()->GetMail(), QStringLiteral("info@heiz.example"));
    // OK is not a no-op even without changes: the currency keys checked above are new in the file.
    EXPECT_NE(kivotest::ReadFile(UserIni()), before);
}

TEST_F(OptionsDialog, OkStoresWhatTheUserChanged)
{
    StoreUser();
    Open();
    form->FrameAdresse1->EditName->setText(QStringLiteral("Wärme GmbH"));
    form->EditMail->setText(QStringLiteral("neu@waerme.example"));
    // Each box is set to the state that differs from its default, because OK stores only boxes
    // that were changed. Clearing this one writes noupdatecheck=1.
    form->CheckBoxCheckProgUpdate->setChecked(false);
    form->CheckBoxPriceOptimize->setChecked(true);
    form->CheckBoxSetREK->setChecked(true);
    form->CheckBoxNoIndyMail->setChecked(false);
    form->CheckBoxReloadOnStart->setChecked(true);
    // Flow, return and room temperature, in this order. Only the heating set is changed, and the
    // cooling keys must stay out of the file.
    form->FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
    form->CBWaehrung->setCurrentText(QStringLiteral("USD"));
    form->CBWaehrungsFormat->setCurrentIndex(5);
    form->EditUmrechnung->setText(QStringLiteral("1.234567"));
    // Called directly on a form that is not run modally, so the outcome is read from result() and
    // not from a return value of Execute.
    form->ActionOkExecute();
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const auto values = User();
    EXPECT_EQ(Value(values, "user/noupdatecheck"), QStringLiteral("1"));
    EXPECT_EQ(Value(values, "user/priceoptimization"), QStringLiteral("1"));
    EXPECT_EQ(Value(values, "user/setrek"), QStringLiteral("1"));
    EXPECT_EQ(Value(values, "user/noindymail"), QStringLiteral("0"));
    EXPECT_EQ(Value(values, "user/loadprojectonstart"), QStringLiteral("1"));
    EXPECT_EQ(Value(values, "user/temperaturvl_h"), QStringLiteral("70"));
    EXPECT_EQ(Value(values, "user/temperaturrl_h"), QStringLiteral("55"));
    EXPECT_EQ(Value(values, "user/temperaturroom_h"), QStringLiteral("20"));
    EXPECT_FALSE(Value(values, "user/temperaturvl_c").has_value()) << "the cooling temperatures did not change";
    EXPECT_EQ(Value(values, "language/currency"), QStringLiteral("USD"));
    EXPECT_EQ(Value(values, "language/formattype"), QStringLiteral("5"));
    // The rate is stored with its six decimals as typed, although the field shows five when the
    // dialog is opened again.
    EXPECT_EQ(Value(values, "language/exchangerate").value_or(QString()).toDouble(), 1.234567);

    cHKProgOptions after;
    EXPECT_EQ(after.GetUser()->GetAddress()->GetName(), QStringLiteral("Wärme GmbH"));
    EXPECT_EQ(after.GetUser()->GetAddress()->GetMail(), QStringLiteral("neu@waerme.example"));
    // Shown rounded the next time.
    Open();
    EXPECT_EQ(form->EditUmrechnung->text(), QStringLiteral("1.23457"));
}

TEST_F(OptionsDialog, OkRefusesARateThatIsNoNumberAndStoresNothing)
{
    StoreUser();
    const QByteArray before = kivotest::ReadFile(UserIni());
    // Letters, nothing, several separators, and "inf", which QString's number conversion accepts
    // as infinity; being convertible is therefore not enough for a rate.
    for (const char* rate : {"abc", "", "1,2,3", "inf"}) {
        Open();
        form->show();
        // A valid change next to the bad rate. If OK stored the fields one by one before checking
        // them all, the new language would appear in the file or in cDialogSprache.
        form->CBLanguage->setCurrentIndex(1);
        form->EditUmrechnung->setText(QString::fromLatin1(rate));
        // The display lives through all rounds; without clearing it, the messages of the round
        // before would be counted again.
        display.shown.clear();
        form->ActionOkExecute();
        EXPECT_NE(form->result(), QDialog::Accepted) << rate;
        EXPECT_EQ(Messages(), QStringList{GetTextById(1007)}) << rate;
        // The focus goes to the field that has to be corrected.
        EXPECT_EQ(form->focusWidget(), form->EditUmrechnung) << rate;
        EXPECT_EQ(kivotest::ReadFile(UserIni()), before) << rate;
        EXPECT_EQ(cDialogSprache().GetValue(), 1) << rate;
        form.reset();
    }
}

TEST_F(OptionsDialog, AMissingProjectsFolderIsCreatedAcceptedOrKeepsTheDialogOpen)
{
    // The answer given to the question about the folder, and what must follow: whether OK closes
    // the dialog, whether the folder exists afterwards, and whether an error is shown.
    struct Case {
        const char* what;
        iMessageDisplay::Answer answer;
        QString folder;
        bool accepted;
        bool exists;
        bool error;
    };
    const QString missing = projects + QStringLiteral("/neu");
    // The folder "a" does not exist either. Creating makes one level only, so Yes fails here, and
    // the dialog stays open with an error.
    const QString tooDeep = projects + QStringLiteral("/a/b");
    // The suffixes 2 and 3 give each of these cases a name of its own. The first case really
    // creates "neu", so using it again would leave nothing to ask about.
    const Case cases[] = {
        {"Yes creates it", iMessageDisplay::Yes, missing, true, true, false},
        {"No accepts it missing", iMessageDisplay::No, missing + QStringLiteral("2"), true, false, false},
        {"Cancel keeps the dialog open", iMessageDisplay::Cancel, missing + QStringLiteral("3"), false, false, false},
        {"Yes on a folder two levels down fails", iMessageDisplay::Yes, tooDeep, false, false, true},
        {"Yes on the program folder's placeholder", iMessageDisplay::Yes, QStringLiteral("$progpath\\objects"), true, true,
         false},
    };
    for (const Case& c : cases) {
        // Stored anew in each round, because an accepted case has replaced the projects folder in
        // the settings.
        StoreUser();
        const QByteArray before = kivotest::ReadFile(UserIni());
        Open();
        form->EditPath->setText(c.folder);
        display.answer = c.answer;
        display.asked.clear();
        display.shown.clear();
        form->ActionOkExecute();
        // Exactly one question in each case, including the one where creating the folder fails: it
        // is not asked a second time.
        EXPECT_EQ(display.asked, QStringList{ExpandTextMacros(GetTextById(1008))}) << c.what;
        EXPECT_EQ(form->result() == QDialog::Accepted, c.accepted) << c.what;
        // The placeholder $progpath has to be replaced before the file system can be asked; the
        // other paths contain none.
        EXPECT_EQ(QFileInfo(ExpandProgPath(c.folder)).isDir(), c.exists) << c.what;
        EXPECT_EQ(Messages(), c.error ? QStringList{GetTextById(1009)} : QStringList()) << c.what;
        // An accepted folder is stored even when it was left missing. Without acceptance the file
        // must be the same byte for byte.
        if (c.accepted)
            EXPECT_EQ(QDir::cleanPath(cHKProgOptions().GetProjectPath()), QDir::cleanPath(ExpandProgPath(c.folder))) << c.what;
        else
            EXPECT_EQ(kivotest::ReadFile(UserIni()), before) << c.what;
        form.reset();
    }
}

TEST_F(OptionsDialog, ALanguageWithoutAnEntryStaysWhenConfirmed)
{
    // Languages 4 and 5 are valid settings without an entry of their own: OK keeps them.
    for (int stored : {4, 5}) {
        StoreUser();
        SetUserKeys({{"language/activelanguage", QString::number(stored)}});
        cDialogSprache::ReadStored();
        Open();
        // No entry is selected, which Qt reports as -1. Taken as a choice and counted up by one it
        // would give language 0, so OK must treat it as "unchanged".
        EXPECT_EQ(form->CBLanguage->currentIndex(), -1);
        display.shown.clear();
        form->ActionOkExecute();
        EXPECT_EQ(form->result(), QDialog::Accepted) << stored;
        EXPECT_TRUE(display.shown.isEmpty()) << stored;
        EXPECT_EQ(Value(User(), "language/activelanguage"), QString::number(stored));
        // The file and the value in memory are checked separately, as either could be changed
        // without the other.
        EXPECT_EQ(cDialogSprache().GetValue(), stored);
        EXPECT_TRUE(Value(User(), "language/currency").has_value()) << "the rest is stored as well";
        form.reset();
    }
}

TEST_F(OptionsDialog, AnotherLanguageIsStoredAndItsTextsLoaded)
{
    StoreUser();
    Open();
    form->CBLanguage->setCurrentIndex(2);
    form->ActionOkExecute();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Value(User(), "language/activelanguage"), QStringLiteral("3"));
    EXPECT_EQ(cDialogSprache().GetValue(), 3);
    // The test loads no texts itself, so Italian here shows that OK loaded the language file along
    // with storing number 3.
    EXPECT_EQ(GetTextById(1007), QStringLiteral("Inserire un numero."));
}

// ---- the proxy ------------------------------------------------------------------------------

TEST_F(OptionsDialog, TheProxyKeysAreStoredOnlyWhenEditedAndThePasswordNeverInTheClear)
{
    StoreUser();
    // Stored in scrambled form, as the dialog itself would leave it, so the first OK below can be
    // checked for leaving the text alone.
    const QString scrambled = EncryptPassword(QStringLiteral("alt-Passwort"));
    SetUserKeys({{"user/proxyserver", QStringLiteral("proxy.example")},
                 {"user/proxyport", QStringLiteral("3128")},
                 {"user/proxyinfo1", QStringLiteral("anna")},
                 {"user/proxyinfo2", scrambled}});

    // Untouched: the stored keys stay as they are, the scrambled password included.
    Open();
    form->ActionOkExecute();
    auto values = User();
    EXPECT_EQ(Value(values, "user/proxyinfo2"), scrambled);
    EXPECT_EQ(Value(values, "user/proxyserver"), QStringLiteral("proxy.example"));

    // A new password is stored scrambled, and reads back as typed.
    Open();
    // The space and the percent sign check that scrambling, the settings file and the way back
    // preserve such characters.
    form->EditProxyPwd->setText(QStringLiteral("neu Geheim%1"));
    EXPECT_TRUE(form->IsProxyChanged());
    form->ActionOkExecute();
    // After storing, the fields count as unchanged again, so another OK would have no proxy edit
    // to write.
    EXPECT_FALSE(form->IsProxyChanged());
    values = User();
    const QString stored = Value(values, "user/proxyinfo2").value_or(QString());
    EXPECT_FALSE(stored.isEmpty());
    // Unscrambled before comparing, so the test does not depend on what the scrambled text looks
    // like.
    EXPECT_EQ(DecryptPassword(stored), QStringLiteral("neu Geheim%1"));
    // Searches the whole file and not only the key, since the typed password must not appear
    // anywhere in it.
    EXPECT_FALSE(kivotest::ReadFile(UserIni()).contains("Geheim"));
    // The settings file holds a password that can be unscrambled, so neither the group nor others
    // may have the right to read it.
    EXPECT_EQ(QFileInfo(UserIni()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // An emptied field stores an empty value; the other fields as typed.
    Open();
    form->EditProxyPwd->clear();
    form->EditProxyServer->setText(QStringLiteral("other.example"));
    form->EditProxyPort->clear();
    form->ActionOkExecute();
    values = User();
    // The key has to be there with an empty value. If it had been removed, Value would give
    // nullopt, which is not equal to an empty string.
    EXPECT_EQ(Value(values, "user/proxyinfo2"), QString());
    EXPECT_EQ(Value(values, "user/proxyserver"), QStringLiteral("other.example"));
    EXPECT_EQ(Value(values, "user/proxyport"), QString());
    EXPECT_EQ(Value(values, "user/proxyinfo1"), QStringLiteral("anna"));
}

TEST_F(OptionsDialog, ProxyFieldsTypedBeforeAProfileLoadAreStoredByOk)
{
    StoreUser();
    const QString profile = kivotest::NewFolder(QStringLiteral("profiles")) + QStringLiteral("/p.xml");
    {
        // The profile comes from the settings as they stand, before the dialog is opened. Saver
        // and options are gone at the end of the block, so only the file is left for the dialog to
        // load.
        cXMLFileSaver saver(nullptr);
        cHKProgOptions options;
        saver.SaveProfile(&options, profile);
    }
    Open();
    // Typed before the load on purpose: the load fills the dialog from the profile, and must
    // neither clear these fields nor forget that they were edited.
    form->EditProxyServer->setText(QStringLiteral("proxy.example"));
    form->EditProxyPwd->setText(QStringLiteral("pw"));
    chosenFile = profile;
    form->ActionLoadProfile->trigger();
    // The profile carries no proxy: the fields still show what was typed, and OK stores it.
    EXPECT_EQ(form->EditProxyServer->text(), QStringLiteral("proxy.example"));
    form->ActionOkExecute();
    const auto values = User();
    EXPECT_EQ(Value(values, "user/proxyserver"), QStringLiteral("proxy.example"));
    EXPECT_EQ(DecryptPassword(Value(values, "user/proxyinfo2").value_or(QString())), QStringLiteral("pw"));
}

// ---- closing without OK ---------------------------------------------------------------------

TEST_F(OptionsDialog, ClosingWithoutOkWritesNothing)
{
    StoreUser();
    const QByteArray before = kivotest::ReadFile(UserIni());
    // The Cancel action, the dialog's reject() and closing the window are separate ways in, and
    // all three must end without storing.
    const std::function<void(TFrmOptions*)> closes[] = {
        [](TFrmOptions* f) { f->ActionCancel->trigger(); },
        [](TFrmOptions* f) { f->reject(); },
        [](TFrmOptions* f) { f->close(); },
    };
    for (const auto& close : closes) {
        WhenOptionsModal([&close](TFrmOptions* f) {
            // Fields from the different parts of the dialog are changed, so that any of them
            // stored at the moment of editing would show in the file.
            f->CBLanguage->setCurrentIndex(1);
            f->CBWaehrung->setCurrentText(QStringLiteral("EUR"));
            f->EditUmrechnung->setText(QStringLiteral("0.9"));
            f->FrameAdresse1->EditName->setText(QStringLiteral("Anders"));
            f->EditTel->setText(QStringLiteral("1"));
            f->EditProxyServer->setText(QStringLiteral("p"));
            f->EditProxyPwd->setText(QStringLiteral("x"));
            // This folder does not exist. OK would ask about it, so the empty list of questions
            // below also shows that closing skips OK's checks.
            f->EditPath->setText(QStringLiteral("/nowhere"));
            f->CheckBoxSetREK->setChecked(true);
            f->CheckBoxReloadOnStart->setChecked(true);
            f->FrameTempHeat->setTempInfo(cTempInfo(80, 60, 20));
            f->FrameTempCool->setTempInfo(cTempInfo(10, 13, 24));
            close(f);
        });
        cHKProgOptions options;
        EXPECT_FALSE(TFrmOptions::Execute(nullptr, &options, nullptr));
        EXPECT_EQ(kivotest::ReadFile(UserIni()), before);
        // Besides the file, the language in memory must still be German.
        EXPECT_EQ(cDialogSprache().GetValue(), 1);
        EXPECT_TRUE(display.asked.isEmpty());
    }
}

// ---- profiles -------------------------------------------------------------------------------

TEST_F(OptionsDialog, SavingAProfileStoresTheDialogAndWritesAllOfItIntoTheFile)
{
    StoreUser();
    Open();
    // Values that differ between heating and cooling, so that exchanged elements in the profile
    // would be noticed.
    form->FrameTempHeat->setTempInfo(cTempInfo(70, 55, 20));
    form->FrameTempCool->setTempInfo(cTempInfo(14, 17, 25));
    form->CBWaehrung->setCurrentText(QStringLiteral("EUR"));
    form->CBWaehrungsFormat->setCurrentIndex(3);
    form->EditUmrechnung->setText(QStringLiteral("0.95"));
    form->CBLanguage->setCurrentIndex(1);
    form->CheckBoxReloadOnStart->setChecked(true);
    const QString folder = kivotest::NewFolder(QStringLiteral("profiles"));
    // Chosen without an extension, to see that the program adds one.
    chosenFile = folder + QStringLiteral("/profil1");
    form->ActionSaveProfileExecute();

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].save);
    // The proposal is made from the user's contact, "Muster" in StoreUser, with .xml added.
    EXPECT_EQ(fileRequests[0].proposal, QStringLiteral("Muster.xml"));
    EXPECT_EQ(QDir::cleanPath(fileRequests[0].folder), QDir::cleanPath(platform::ProgramFolder() + QStringLiteral("/profiles")));
    // The file dialog is not asked to complete the name; the .XML of the written file comes from
    // the program.
    EXPECT_TRUE(fileRequests[0].defaultSuffix.isEmpty());
    const QString written = chosenFile + QStringLiteral(".XML");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(chosenFile));
    EXPECT_TRUE(WellFormed(written));
    // Language 2 is entry 1 of the box, while Format 3 is the index itself. Accuracy was not set
    // in the dialog and comes out as 2, the same number of decimals that OK stores as pastcomma.
    const std::pair<const char*, QString> expected[] = {
        {"Language", QStringLiteral("2")},
        {"Currency", QStringLiteral("EUR")},
        {"Format", QStringLiteral("3")},
        {"Accuracy", QStringLiteral("2")},
        {"LoadLastObjectOnStart", QStringLiteral("1")},
        {"FlowTemperature_H", QStringLiteral("70")},
        {"ReturnTemperature_H", QStringLiteral("55")},
        {"RoomTemperature_H", QStringLiteral("20")},
        {"FlowTemperature_C", QStringLiteral("14")},
        {"ReturnTemperature_C", QStringLiteral("17")},
        {"RoomTemperature_C", QStringLiteral("25")},
    };
    for (const auto& [element, value] : expected)
        EXPECT_EQ(ProfileElement(written, QString::fromLatin1(element)), value) << element;
    EXPECT_DOUBLE_EQ(ProfileElement(written, QStringLiteral("Rate")).toDouble(), 0.95);
    EXPECT_TRUE(ProfileElement(written, QStringLiteral("Address")).contains(QStringLiteral("Muster")));
    EXPECT_EQ(QDir::cleanPath(ProfileElement(written, QStringLiteral("ObjectPath"))), QDir::cleanPath(projects));
    // The settings hold what the profile holds.
    const auto values = User();
    // Saving a profile also stores the dialog's values in the settings, though OK was never
    // pressed.
    EXPECT_EQ(Value(values, "language/activelanguage"), QStringLiteral("2"));
    EXPECT_EQ(Value(values, "user/temperaturvl_c"), QStringLiteral("14"));

    // The next save of the same dialog proposes the name chosen before.
    chosenFile.clear();
    form->ActionSaveProfileExecute();
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].proposal, folder + QStringLiteral("/profil1"));
}

TEST_F(OptionsDialog, AProfileSaveThatCannotStoreWritesNeitherSettingsNorFile)
{
    StoreUser();
    const QByteArray before = kivotest::ReadFile(UserIni());
    Open();
    // Valid by itself, but it must not be stored when the rate next to it is refused.
    form->CBLanguage->setCurrentIndex(2);
    form->EditUmrechnung->setText(QStringLiteral("kein Kurs"));
    chosenFile = kivotest::NewFolder(QStringLiteral("profiles")) + QStringLiteral("/p.xml");
    form->ActionSaveProfile->trigger();
    EXPECT_FALSE(QFileInfo::exists(chosenFile));
    EXPECT_EQ(kivotest::ReadFile(UserIni()), before);
    EXPECT_EQ(cDialogSprache().GetValue(), 1);
    EXPECT_EQ(Messages(), QStringList{GetTextById(1007)});

    // Cancelling the file choice stores nothing either.
    form->EditUmrechnung->setText(QStringLiteral("1"));
    // The rate is now valid and the language still changed, so only the cancelled file choice
    // keeps the settings from being written.
    chosenFile.clear();
    form->ActionSaveProfile->trigger();
    EXPECT_EQ(kivotest::ReadFile(UserIni()), before);
}

TEST_F(OptionsDialog, AProfileThatCannotBeWrittenIsReportedAndLeavesNoFileBehind)
{
    StoreUser();
    Open();
    const QString folder = kivotest::NewFolder(QStringLiteral("profiles"));
    // A folder in the way of the chosen name: the finished file cannot take its place.
    chosenFile = folder + QStringLiteral("/p.xml");
    ASSERT_TRUE(QDir().mkdir(chosenFile));
    display.shown.clear();
    form->ActionSaveProfile->trigger();
    // One failure, one message, and not a second one from another step of the save.
    EXPECT_EQ(display.shown.size(), 1);
    // Hidden files are listed too, so a temporary file left next to the target would be found. The
    // folder p.xml itself is not listed, since only files are asked for.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(OptionsDialog, ALoadedProfileIsStoredAndShownAndStaysAfterCancel)
{
    StoreUser();
    // A profile from another installation, written by the program's own saver.
    const QString profile = kivotest::NewFolder(QStringLiteral("profiles")) + QStringLiteral("/other.xml");
    {
        cHKProgOptions other;
        other.GetUser()->SetAddress(cAdresse(QStringLiteral("Andere AG"), QString(), QStringLiteral("3000"),
                                             QStringLiteral("Bern"), QStringLiteral("Meier"), QStringLiteral("031 1"), {}, {},
                                             {}));
        // Name, format index, decimals and rate: the euro with format 2, two decimals and 0.9,
        // which the dialog has to show again after loading.
        other.SetWaehrung(cWaehrung(QStringLiteral("€"), 2, 2, 0.9));
        other.SetDialogSprache(2);
        other.SetTempInfoHeating(cTempInfo(60, 45, 22));
        cXMLFileSaver saver(nullptr);
        saver.SaveProfile(&other, profile);
        // Back to this installation's settings.
        other.GetUser()->SetAddress(cAdresse(QStringLiteral("Heiz AG"), QString(), QStringLiteral("8000"),
                                             QStringLiteral("Zürich"), QStringLiteral("Muster"), QStringLiteral("044"), {}, {},
                                             {}));
        other.SetWaehrung(cWaehrung(QStringLiteral("CHF"), 0, 2, 1.0));
        other.SetDialogSprache(1);
        other.SetTempInfoHeating(cTempInfo(50, 40, 21));
    }
    WhenOptionsModal([&](TFrmOptions* f) {
        chosenFile = profile;
        f->ActionLoadProfile->trigger();
        EXPECT_EQ(f->FrameAdresse1->EditName->text(), QStringLiteral("Andere AG"));
        EXPECT_EQ(f->CBWaehrung->currentText(), QStringLiteral("€"));
        EXPECT_EQ(f->CBWaehrungsFormat->currentIndex(), 2);
        // Five decimals here as well: 0.9 appears as 0.90000.
        EXPECT_EQ(f->EditUmrechnung->text(), QStringLiteral("0.90000"));
        EXPECT_EQ(f->CBLanguage->currentIndex(), 1);
        EXPECT_EQ(f->FrameTempHeat->EditVLT->text(), QStringLiteral("60"));
        EXPECT_EQ(f->EditTel->text(), QStringLiteral("031 1"));
        // Cancel comes after the load and only makes Execute return false. Loading has already
        // stored the profile, and Cancel does not take it back.
        f->ActionCancel->trigger();
    });
    cHKProgOptions options;
    EXPECT_FALSE(TFrmOptions::Execute(nullptr, &options, nullptr));
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].save);
    // Pairs of label and pattern divided by bars. The labels are German because the file was asked
    // for before the profile switched the language to French.
    EXPECT_EQ(fileRequests[0].filter, QStringLiteral("Profildateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*"));
    const auto values = User();
    EXPECT_EQ(Value(values, "language/activelanguage"), QStringLiteral("2"));
    EXPECT_EQ(Value(values, "language/currency"), QStringLiteral("€"));
    EXPECT_EQ(Value(values, "user/temperaturvl_h"), QStringLiteral("60"));
    EXPECT_EQ(cHKProgOptions().GetUser()->GetAddress()->GetName(), QStringLiteral("Andere AG"));
    // The profile's language brought its texts along.
    EXPECT_EQ(GetTextById(1007), QStringLiteral("Veuillez saisir un nombre."));
}

// Said in the dialog language, French here, as a whole: the file, then why it was not read.
TEST_F(OptionsDialog, AFileThatIsNoProfileIsReportedAndTheDialogShowsTheSettings)
{
    WriteUserIni("[language]\nactivelanguage=2\n");
    cDialogSprache::ReadStored();
    ASSERT_TRUE(cVCLTranslator::GetInstance()->LoadLanguageFile(cDialogSprache()));
    StoreUser();
    const QString folder = kivotest::NewFolder(QStringLiteral("profiles"));
    // Cut off in the middle of an element, so the parser fails at the end of the text.
    const QString broken = kivotest::WriteFile(folder + QStringLiteral("/broken.xml"), "<KIVOData><FileType>pro");
    // Well-formed XML, but its FileType is object and not that of a profile. It therefore gets
    // past the parser and must be refused for its type, with a text of its own.
    const QString project = kivotest::WriteFile(
        folder + QStringLiteral("/project.xml"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KIVOData><FileType>object</FileType><Data></Data></KIVOData>\r\n");
    // The expected texts are read straight from the French file and not through GetTextById, so a
    // dialog still using German texts would fail.
    const platform::IniFile french(QStringLiteral(KIVO_DIST_DIR "/language/french.ini"));
    const auto text = [&](int id) { return french.ReadString(QStringLiteral("strings"), QString::number(id), QString()); };
    // If the entry were absent, the expected message would shrink to the file name and the
    // comparison would say little.
    ASSERT_FALSE(text(1193).isEmpty());
    // @1 is the line and @2 the position in it. The broken file has a single line of 10 + 10 + 3 =
    // 23 characters: two tags and "pro". The finished text then takes the place of @1 in the
    // message around it.
    const QString brokenAt =
        text(1174).replace(QStringLiteral("@1"), QStringLiteral("1")).replace(QStringLiteral("@2"), QStringLiteral("23"));
    const std::map<QString, QString> expected = {{broken, broken + u' ' + text(1170).replace(QStringLiteral("@1"), brokenAt)},
                                                 {project, project + u' ' + text(1193)}};
    for (const QString& file : {broken, project}) {
        const QByteArray before = kivotest::ReadFile(UserIni());
        Open();
        // Typed before the failed load, to show what happens to it: the form goes back to the
        // stored name, Heiz AG, and the typed one is lost.
        form->FrameAdresse1->EditName->setText(QStringLiteral("typed"));
        display.shown.clear();
        chosenFile = file;
        form->ActionLoadProfile->trigger();
        // Fatal, because front() on an empty list in the next line would be undefined behaviour.
        ASSERT_FALSE(display.shown.isEmpty()) << file.toStdString();
        EXPECT_EQ(display.shown.front().text, expected.at(file));
        EXPECT_EQ(form->FrameAdresse1->EditName->text(), QStringLiteral("Heiz AG")) << file.toStdString();
        EXPECT_EQ(kivotest::ReadFile(UserIni()), before) << file.toStdString();
        form.reset();
    }
}

// ---- the folder browser ----------------------------------------------------------------------

TEST_F(OptionsDialog, TheFolderBrowserReplacesThePathOnlyWhenAFolderIsChosen)
{
    StoreUser();
    Open();
    QString title;
    QString start;
    QString answer = QStringLiteral("/srv/projekte");
    // Refers to locals of this test, so the answer can be changed between the two clicks. The
    // registrar at the top of the file removes the function afterwards.
    TFrmOptions::SetFolderDialog([&](QWidget* owner, const QString& t, const QString& folder) {
        EXPECT_EQ(owner, form.get());
        title = t;
        start = folder;
        return answer;
    });
    form->ButPath->click();
    EXPECT_EQ(title, QStringLiteral("Projektverzeichnis wählen"));
    // Browsing starts in the folder that the field shows.
    EXPECT_EQ(QDir::cleanPath(start), QDir::cleanPath(projects));
    EXPECT_EQ(form->EditPath->text(), QStringLiteral("/srv/projekte"));
    // An empty answer stands for a cancelled browser; the path chosen by the first click must then
    // stay in the field.
    answer.clear();
    form->ButPath->click();
    EXPECT_EQ(form->EditPath->text(), QStringLiteral("/srv/projekte"));
}

} // namespace
