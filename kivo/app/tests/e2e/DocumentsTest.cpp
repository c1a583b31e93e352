// The documents of a real project, in each dialog language: a coupled pair and an electric
// radiator with its control taken from the shipped sample catalogue, the project data and the
// offer details typed in with the longest values a Swiss project has (umlauts, a street with a
// comma, two address lines, a four-line remark), and every form printed to PDF through the print
// dialog. Each file is judged from outside (check_outputs.py document: qpdf, pdftotext -bbox,
// pdffonts): no two words overlap, no word lies off the page, the fonts are embedded, and every
// remark and address line the form prints stands there whole.

#include "kivo/app/tests/e2e/WalkSupport.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/testing/Installation.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/connections/ui/ClsFrameKupplung.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/ui/dialogs/DlgHKDetails.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/ui/main/ProgramStart.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "platform/IniFile.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace walk;

// The project as a Swiss installer enters it.
const QStringList kRemark{
    QStringLiteral("Lieferung bitte avisieren: Bauleitung Frau Zürcher-Bühlmann, 079 123 45 67"),
    QStringLiteral("Anlieferung nur werktags zwischen 07.30 und 11.45 Uhr, Rampe Nord"),
    QStringLiteral("Heizkörper im Treppenhaus mit Spezialfarbe gemäss Muster vom 3. März"),
    QStringLiteral("Zufahrt über Hintereingang Müllerstrasse 7, Kran vor Ort vorhanden"),
};
const QString kProject = QStringLiteral("Überbauung Grünau Haus B, Heizungssanierung Etappe 2");
const QString kOwner = QStringLiteral("Wohnbaugenossenschaft Grünau Bümpliz");
const QString kClient = QStringLiteral("Hänni & Söhne Haustechnik AG, Heizung Lüftung Sanitär");
const QStringList kClientStreet{QStringLiteral("Müllerstrasse 7, 3. Stock"), QStringLiteral("Postfach 1234")};
const QString kClientPlace = QStringLiteral("3011 Bern");
const QString kContact = QStringLiteral("Herr Hänni-Müller");
const QStringList kObjectStreet{QStringLiteral("Müller-Strasse 12–16, Haus B"), QStringLiteral("Eingang Hofseite")};
const QString kObjectPlace = QStringLiteral("8005 Zürich");
const QString kInvoice = QStringLiteral("Hänni & Söhne Haustechnik AG, Kreditorenbuchhaltung");
const QStringList kInvoiceStreet{QStringLiteral("Rechnungsstelle, Abteilung Finanzen"), QStringLiteral("Postfach 88")};
const QString kDelivery = QStringLiteral("Baustelle Überbauung Grünau, Magazin im Untergeschoss");
const QString kSurchargeText = QStringLiteral("Kleinmaterial, Entsorgung und Transport");
const QStringList kDeliveryStreet{QStringLiteral("Müller-Strasse 12–16, Tor 2"), QStringLiteral("Anlieferung Rampe Nord")};

// Answers the go-to box with a model's code.
void AnswerGoTo(const QString& code)
{
    QTimer::singleShot(0, [code] {
        auto* query = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!query) {
            AnswerGoTo(code);
            return;
        }
        query->setTextValue(code);
        query->accept();
    });
}

void TypeLines(QPlainTextEdit* memo, const QStringList& lines)
{
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        TypeText(memo, lines[i]);
    }
}

void TypeAddress(TFrameAdresse* frame, const QString& name, const QStringList& street, const QString& zip, const QString& place)
{
    Retype(frame->EditName, name);
    TypeLines(frame->MemoAdresse, street);
    Retype(frame->EditPLZ, zip);
    Retype(frame->EditOrt, place);
}

// Each form with the number of remark lines it prints (none: it prints no remark) and the
// addresses it prints.
enum Addresses { kObject = 1, kClientAddress = 2, kInvoiceAndDelivery = 4 };
// Whether it surely prints a date, and whether it draws the radiators' connection sketches.
struct Form {
    QRadioButton* TFrmPrint::*button;
    const char* name;
    int remarkLines;
    int addresses;
    bool dated;
    bool sketches;
};
const Form kForms[] = {{&TFrmPrint::RBForm1, "order", 6, kObject | kClientAddress | kInvoiceAndDelivery, true, true},
                       {&TFrmPrint::RBForm2, "request", 6, kObject | kClientAddress | kInvoiceAndDelivery, true, true},
                       {&TFrmPrint::RBForm3, "objects", 3, kObject, false, false},
                       {&TFrmPrint::RBForm4, "overview", 0, 0, true, false},
                       {&TFrmPrint::RBForm5, "offer", 3, kObject | kClientAddress, true, false},
                       {&TFrmPrint::RBForm6, "budget", 0, kObject, false, false},
                       {&TFrmPrint::RBForm7, "quote", 3, kClientAddress, true, false}};

// The Swiss locale of a dialog language, as its user writes dates: one form for every date of a
// document, whatever the system's locale.
QLocale SwissLocale(int language)
{
    return QLocale(language == 2 ? QLocale::French : language == 3 ? QLocale::Italian : QLocale::German, QLocale::Switzerland);
}

// A text of the German language file, which French and Italian documents must not print.
QString GermanText(const char* section, const char* key)
{
    return platform::IniFile::Shared(QStringLiteral(KIVO_DIST_DIR "/language/german.ini"))
        ->ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString());
}

// The lines a form must print whole.
QStringList PrintedLines(const Form& form)
{
    QStringList lines = kRemark.mid(0, form.remarkLines);
    if (form.addresses & kObject)
        lines << kObjectStreet << kObjectPlace;
    if (form.addresses & kClientAddress)
        lines << kClient << kClientStreet << kClientPlace;
    if (form.addresses & kInvoiceAndDelivery)
        lines << kInvoice << kInvoiceStreet << kDelivery << kDeliveryStreet;
    return lines;
}

// What the figures of a priced form are checked by: the column captions (or, where the form has
// none, the places of its columns) and the labels of its totals, as the language file words them;
// empty for a form that prints no prices.
QStringList FigureChecks(const Form& form)
{
    const auto printed = [](const char* key) { return Tr("printforms", key); };
    const auto two = [&](const char* a, const char* b) { return printed(a) + u' ' + printed(b); };
    const QStringList orderTotals{printed("Best_TotGross"),      printed("Best_TotNet"),     printed("Best_TotRounding"),
                                  printed("Best_TotNetRounded"), printed("Best_TotExclVat"), printed("Best_TotMWST"),
                                  printed("Best_TotPayable")};
    const QString name = QLatin1String(form.name);
    if (name == u"offer")
        return {QStringLiteral("--offer"),
                printed("Ang_Pos"),
                printed("Ang_Anzahl"),
                printed("Ang_Einzelpreis"),
                printed("Ang_Preissumme"),
                two("Ang_Material", "Ang_Brutto"),
                two("Ang_Rabatt", "Ang_Material"),
                two("Ang_Material", "Ang_Netto"),
                printed("Ang_AnzahlStunden"),
                printed("Ang_StundenAnsatz"),
                two("Ang_Arbeit", "Ang_Brutto"),
                two("Ang_Rabatt", "Ang_Arbeit"),
                two("Ang_Arbeit", "Ang_Netto"),
                kSurchargeText,
                two("Best_Total", "Ang_Netto")};
    // The order is rounded to 0.05 to pay; the quote letter rounds nothing and has no column
    // captions: its columns stand where the order's do (millimetres from the left edge).
    if (name == u"order")
        return QStringList{QStringLiteral("--order"), printed("Best_ColPos"), printed("Best_ColQuantity"),
                           printed("Best_ColUnitPrice"), printed("Best_ColNet")}
             + orderTotals + QStringList{QStringLiteral("0.05")};
    if (name == u"quote")
        return QStringList{QStringLiteral("--order"), QStringLiteral("@10-19"), QStringLiteral("@37-46"),
                           QStringLiteral("@157-170"), QStringLiteral("@185-200")}
             + orderTotals + QStringList{QStringLiteral("0.01")};
    return {};
}

class Documents : public WindowWalk {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        // A user without an abbreviation of the maker's; the price notices answered for good.
        StartSettings("[user]\nnoupdatecheck=1\n[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\n"
                      "exceutionsurcharge=1\npricecalcimpossible=1\nelectroheatsurcharge=1");
        // A folder of each test's own: the tests of a language run side by side.
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        outputs = QStringLiteral(KIVO_E2E_OUTPUT_DIR "/") + QString::fromLatin1(GetParam().name) + u'/'
                + test.section(u'/', 0, 0);
        QDir(outputs).removeRecursively();
        QDir().mkpath(outputs);
        cKIVOProject::SetSaveFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        SetFileDialog([](const cFileDialogRequest&) { return QString(); });
    }
    // The model of that code at its first length, in the radiator dialog `answer` answers.
    void AddModel(TFrmMain& w, const QString& code, walk::cModalAnswers::Reply answer)
    {
        AnswerGoTo(code);
        w.ActionGotoModell->trigger();
        QListWidget* lengths = w.FrameLaengen->LBLenGlieder;
        ASSERT_GT(lengths->count(), 0) << code.toStdString();
        lengths->setFocus();
        QTest::keyClick(lengths, Qt::Key_Home);
        QTest::keyClick(lengths, Qt::Key_Down);
        QTest::keyClick(lengths, Qt::Key_Up);
        ASSERT_GT(w.SelectedLength(), 0) << code.toStdString();
        const int before = w.Project.GetCount();
        answers.On("TFrmHKDetails", std::move(answer));
        w.ActionAddHK->trigger();
        answers.Forget("TFrmHKDetails");
        ASSERT_GT(w.Project.GetCount(), before) << code.toStdString() << ": " << answers.seen.join(u' ').toStdString();
    }
    // The radiator's picture opens the arrangement menu; its first entry connects flow and
    // return, its last is the coupling.
    static void ChooseArrangement(TFrmHKDetails& form, bool coupling)
    {
        QTest::mouseClick(form.FrameAccessions->findChild<QLabel*>(QStringLiteral("PanelHK")), Qt::LeftButton);
        const auto& entries = form.FrameAccessions->ArrangementEntries();
        ASSERT_FALSE(entries.empty());
        for (QToolButton* button : form.FrameAccessions->ArrangementMenu()->findChildren<QToolButton*>())
            if (button->defaultAction() == (coupling ? entries.back() : entries.front()))
                QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(form.FrameCoupling->isHidden(), !coupling) << "no coupled entry";
    }
    void EnterProjectData(TFrmMain& w)
    {
        answers.On("TFrmPrjData", [&](QWidget& window) {
            auto& form = static_cast<TFrmPrjData&>(window);
            Retype(form.EditPrjName, kProject);
            Retype(form.EditBauherr, kOwner);
            TypeLines(form.MemoBeschreibung, kRemark);
            TypeLines(form.MemoAdresse, kObjectStreet);
            Retype(form.EditPLZ, kObjectPlace.section(u' ', 0, 0));
            Retype(form.EditOrt, kObjectPlace.section(u' ', 1));
            TypeAddress(form.FrameAdresseKunde, kClient, kClientStreet, kClientPlace.section(u' ', 0, 0),
                        kClientPlace.section(u' ', 1));
            Retype(form.FrameAdresseKunde->EditKundenNo, QStringLiteral("KD-2026-004711"));
            Retype(form.FrameAdresseKunde->EditKontakt, kContact);
            Retype(form.EditMail, QStringLiteral("offerten@haenni-soehne-haustechnik.ch"));
            Retype(form.EditTelefon, QStringLiteral("+41 31 123 45 67"));
            Retype(form.EditTelefax, QStringLiteral("+41 31 123 45 68"));
            ClickButton(form.ChkBoxNoRgAdress);
            EXPECT_FALSE(form.ChkBoxNoRgAdress->isChecked());
            TypeAddress(form.FrameAdresseRg, kInvoice, kInvoiceStreet, QStringLiteral("3001"), QStringLiteral("Bern"));
            form.CBLieferadresse->setFocus();
            QTest::keyClick(form.CBLieferadresse, Qt::Key_Home);
            QTest::keyClick(form.CBLieferadresse, Qt::Key_Down);
            QTest::keyClick(form.CBLieferadresse, Qt::Key_Down);
            EXPECT_EQ(form.CBLieferadresse->currentIndex(), 2);
            TypeAddress(form.FrameAdresseLieferung, kDelivery, kDeliveryStreet, QStringLiteral("8005"), QStringLiteral("Zürich"));
            form.DateTimePickerBestellung->setDate(QDate(2026, 12, 16));
            form.DateTimePickerLieferung->setDate(QDate(2027, 2, 26));
            form.ActionOk->trigger();
        });
        w.ActionProperties->trigger();
        answers.Forget("TFrmPrjData");
        ASSERT_EQ(w.Project.GetCaption(), kProject);
    }

    // The form to PDF through the print dialog with the four-line remark; a form that prints
    // fewer lines says so, with its number, and is then given as many lines as it prints.
    QString Print(TFrmMain& w, const Form& form, QRadioButton* TFrmPrint::*output = &TFrmPrint::RGOutput6,
                  const char* extension = ".pdf")
    {
        const QString file = outputs + u'/' + QLatin1String(form.name) + QLatin1String(extension);
        QFile::remove(file);
        answers.On("TFrmPrint", [&, file, output](QWidget& window) {
            auto& print = static_cast<TFrmPrint&>(window);
            ClickButton(print.*form.button);
            ClickButton(print.*output);
            EXPECT_EQ(print.ChkBoxPrintComment->isEnabled(), form.remarkLines > 0);
            if (print.ChkBoxPrintComment->isEnabled() && !print.ChkBoxPrintComment->isChecked())
                ClickButton(print.ChkBoxPrintComment);
            if (print.MemoComment->isEnabled())
                TypeLines(print.MemoComment, kRemark);
            print.EditOutputFile->setText(file);
            print.ActionOk->trigger();
            if (form.remarkLines > 0 && form.remarkLines < kRemark.size()) {
                const QString said = Tr("strings", "1070").replace(QStringLiteral("@1"), QString::number(form.remarkLines));
                EXPECT_EQ(Errors(), QStringList{said});
                display->shown.clear();
                ASSERT_TRUE(print.isVisible()) << "printed a remark it cannot print whole";
                TypeLines(print.MemoComment, kRemark.mid(0, form.remarkLines));
                print.ActionOk->trigger();
            }
            // A refused form keeps the dialog open; the walk says why instead of waiting on it.
            if (print.isVisible()) {
                ADD_FAILURE() << "the print dialog refused the form: " << Errors().join(u'\n').toStdString();
                print.reject();
            }
        });
        answers.On("TFrmAngebotDetails", [](QWidget& window) {
            auto& offer = static_cast<TFrmAngebotDetails&>(window);
            for (auto [box, edit, value] : {std::tuple{offer.CheckBoxMarge, offer.EditMarge, "12.5"},
                                            std::tuple{offer.CheckBoxArbeit, offer.EditStunden, "14.75"},
                                            std::tuple{offer.CheckBoxZuschlag, offer.EditZuschlag, "2.5"}}) {
                if (!box->isChecked())
                    ClickButton(box);
                Retype(edit, QString::fromLatin1(value));
            }
            Retype(offer.EditStundenAnsatz, QStringLiteral("98.50"));
            Retype(offer.EditMaterialRabatt, QStringLiteral("7.5"));
            Retype(offer.EditArbeitRabatt, QStringLiteral("5"));
            Retype(offer.EditZuschlagBez, kSurchargeText);
            offer.ActionOk->trigger();
        });
        w.ActionPrint->trigger();
        answers.Forget("TFrmPrint");
        answers.Forget("TFrmAngebotDetails");
        return file;
    }
    // The project: a coupled pair of Planora Hygiene radiators and an electric bathroom radiator
    // with its control, the project data typed in, saved into the projects folder.
    void BuildProject(TFrmMain& w)
    {
        // ---- a coupled pair of Planora Hygiene radiators, one connected at flow and return, and an
        // electric bathroom radiator
        AddModel(w, QStringLiteral("PH10 - 500"), [](QWidget& window) {
            auto& form = static_cast<TFrmHKDetails&>(window);
            ChooseArrangement(form, true);
            form.ActionOk->trigger();
        });
        ASSERT_GE(w.Project.GetCount(), 2) << "the coupled pair";
        // One connected at flow and return, whose sketch the order and the request draw.
        AddModel(w, QStringLiteral("PH10 - 600"), [](QWidget& window) {
            auto& form = static_cast<TFrmHKDetails&>(window);
            ChooseArrangement(form, false);
            form.ActionOk->trigger();
        });
        AddModel(w, QStringLiteral("BE-1200"), [](QWidget& window) { static_cast<TFrmHKDetails&>(window).ActionOk->trigger(); });
        int children = 0;
        for (int i = 0; i < w.Project.GetCount(); ++i)
            children += w.Project.GetElement(i)->GetRelation() && w.Project.GetElement(i)->GetRelation()->GetParentID() > 0;
        ASSERT_GE(children, 1) << "the electric radiator's control";
        ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();

        EnterProjectData(w);
        ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
        // Saved into the projects folder, where the overview of saved objects finds it.
        const QString saved = QDir(cHKProgOptions().GetProjectPath()).filePath(QStringLiteral("Grünau Haus B.KIVO"));
        cKIVOProject::SetSaveFileChooser([saved](QWidget*, const QString&, const QString&, const QString&) { return saved; });
        w.ActionSave->trigger();
        ASSERT_TRUE(QFile::exists(saved));
        ASSERT_EQ(w.Project.GetFileName(), saved);
    }
    static int Check(const QStringList& arguments, QString* output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("python3"), QStringList{QStringLiteral(KIVO_E2E_CHECKER)} + arguments);
        process.waitForFinished(120000);
        *output = QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    walk::cModalAnswers answers;
    QString outputs;
};

TEST_P(Documents, EveryFormOfALongValuedProjectIsFitToSend)
{
    TFrmMain& w = Start();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();

    BuildProject(w);
    if (HasFatalFailure())
        return;

    // The dates the documents print: purchase order, delivery, the quote's validity of 90 days,
    // the catalogue's validity, the days of printing, and the construction's when they are set.
    const QLocale swiss = SwissLocale(GetParam().number);
    const QDate catalogue = QDate::fromString(cHKDatabase::GetInstance()->getValidityDate(), QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(catalogue.isValid());
    QStringList dates;
    for (const QDate& date :
         {QDate(2026, 12, 16), QDate(2027, 2, 26), QDate(2026, 12, 16).addDays(90), catalogue, QDate::currentDate(),
          QDate::currentDate().addDays(1), w.Project.GetStartOfConstruction(), w.Project.GetEndOfConstruction()})
        if (date.isValid())
            dates << swiss.toString(date, QLocale::ShortFormat);
    ASSERT_EQ(dates[0], QStringLiteral("16.12.26"));
    // Flow and return on the connection sketches in the dialog language, never in German there.
    const QStringList labels{Tr("strings", "1480"), Tr("strings", "1481")};
    EXPECT_FALSE(labels[0].isEmpty() || labels[1].isEmpty()) << "the labels of flow and return";
    const QStringList german{GermanText("strings", "1480"), GermanText("strings", "1481")};
    EXPECT_FALSE(german[0].isEmpty() || german[1].isEmpty());

    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        display->shown.clear();
        const QString file = Print(w, form);
        ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
        ASSERT_TRUE(QFile::exists(file)) << answers.seen.join(u' ').toStdString();
        QStringList arguments = QStringList{QStringLiteral("document"), file} + PrintedLines(form);
        arguments << QStringLiteral("--dates") << dates;
        if (form.dated)
            arguments << QStringLiteral("--dated");
        if (form.sketches) {
            arguments << QStringLiteral("--labels") << labels;
            if (GetParam().number != 1)
                arguments << QStringLiteral("--no-labels") << german;
        }
        // The figures' check takes every argument after its flag: it comes last.
        const QStringList figures = FigureChecks(form);
        for (const QString& label : figures)
            EXPECT_FALSE(label.isEmpty()) << "a label missing from the language file";
        arguments << figures;
        QString output;
        EXPECT_EQ(Check(arguments, &output), 0) << output.toStdString();
    }
}

// The coupled pair, the electric radiator with its control and the long project data, closed and
// opened again through the window's actions, then saved again: the file is the file as saved, and
// opening says nothing (the electric radiator has no flow and return, so the positions agree on
// their heating temperatures).
TEST_P(Documents, TheCoupledAndElectricProjectOpensAgainAsItWasSaved)
{
    TFrmMain& w = Start();
    BuildProject(w);
    if (HasFatalFailure())
        return;
    const QString saved = w.Project.GetFileName();
    const int positions = w.Project.GetCount();
    const QString first = outputs + QStringLiteral("/saved-first.KIVO");
    QFile::remove(first);
    ASSERT_TRUE(QFile::copy(saved, first));

    w.ActionCloseProject->trigger();
    ASSERT_EQ(w.Project.GetCount(), 0);
    ASSERT_FALSE(w.Project.HasFileName());

    display->shown.clear();
    SetFileDialog([saved](const cFileDialogRequest&) { return saved; });
    answers.On("QFileDialog", [&](QWidget& window) {
        auto& dialog = static_cast<QFileDialog&>(window);
        dialog.selectFile(saved);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    w.ActionOpen->trigger();
    ASSERT_EQ(w.Project.GetFileName(), saved);
    EXPECT_EQ(w.Project.GetCount(), positions);
    EXPECT_FALSE(w.Project.IsChanged());
    for (const auto& said : display->shown)
        ADD_FAILURE() << "opening said: " << said.text.toStdString();

    w.ActionSave->trigger();
    QString output;
    EXPECT_EQ(Check({QStringLiteral("same"), first, saved}, &output), 0) << output.toStdString();
}

// The order as a workbook, read back with openpyxl: under the column captions a row a position,
// each column one kind of value (the quantities, the lengths and the amounts numbers, the colours
// as the order prints them), the dates dates, and no cell broken into lines.
TEST_P(Documents, TheOrderWorkbookHoldsInEachColumnWhatItsCaptionSays)
{
    TFrmMain& w = Start();
    BuildProject(w);
    if (HasFatalFailure())
        return;
    display->shown.clear();
    const QString book = Print(w, kForms[0], &TFrmPrint::RGOutput5, ".xlsx");
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(book)) << answers.seen.join(u' ').toStdString();

    // (row, column) from 1 -> kind ("n", "d", "s") and value.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KIVO_SOURCE_DIR "/kivo/ui/output/tests/read_workbook.py"), book});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::map<std::pair<int, int>, std::pair<QString, QString>> cells;
    const QString dump = QString::fromUtf8(python.readAllStandardOutput());
    for (const QString& line : dump.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        ASSERT_EQ(f.size(), 3) << line.toStdString();
        int column = 0, at = 0;
        for (; at < f[0].size() && f[0][at].isLetter(); ++at)
            column = column * 26 + (f[0][at].unicode() - 'A' + 1);
        cells[{f[0].mid(at).toInt(), column}] = {f[1], f[2]};
        EXPECT_FALSE(f[2].contains(QStringLiteral("\\n"))) << "a cell broken into lines: " << line.toStdString();
    }
    const auto at = [&](int row, int column) {
        return cells.count({row, column}) ? cells[{row, column}] : std::pair<QString, QString>();
    };

    // The captions' row, and the column of each caption.
    const QString pos = Tr("printforms", "Best_ColPos");
    int captions = 0;
    for (const auto& [place, cell] : cells)
        if (place.second == 1 && cell.second == pos && !captions)
            captions = place.first;
    ASSERT_GT(captions, 0) << dump.toStdString();
    std::map<QString, int> columnOf;
    for (const auto& [place, cell] : cells)
        if (place.first == captions)
            columnOf[cell.second] = place.second;
    const auto column = [&](const char* key) {
        const QString caption = Tr("printforms", key);
        EXPECT_TRUE(columnOf.count(caption)) << key << " has no column: " << dump.toStdString();
        return columnOf.count(caption) ? columnOf[caption] : -1;
    };

    // A row a position, in the project's order.
    std::vector<int> rows;
    for (int row = captions + 1; at(row, 1).first == QStringLiteral("n"); ++row)
        rows.push_back(row);
    ASSERT_EQ(int(rows.size()), w.Project.GetCount()) << dump.toStdString();

    struct Kind {
        const char* caption;
        const char* kind;
    } kinds[] = {{"Best_ColPos", "n"},       {"Best_ColRoom", "s"},    {"Best_ColQuantity", "n"},   {"Best_ColModel", "s"},
                 {"Best_ColLength", "n"},    {"Object_Sections", "n"}, {"Best_ColConnection", "s"}, {"Best_ColColour", "s"},
                 {"Best_ColUnitPrice", "n"}, {"Best_Total", "n"},      {"Best_ColDiscount", "n"},   {"Best_ColNet", "n"},
                 {"Best_Execution", "s"}};
    for (const Kind& k : kinds) {
        const int c = column(k.caption);
        for (int row : rows) {
            if (!at(row, c).first.isEmpty()) {
                EXPECT_EQ(at(row, c).first, QLatin1String(k.kind))
                    << k.caption << " in row " << row << ": " << at(row, c).second.toStdString();
            }
        }
    }
    const int quantity = column("Best_ColQuantity"), length = column("Best_ColLength"), sections = column("Object_Sections"),
              colour = column("Best_ColColour"), price = column("Best_ColUnitPrice"), total = column("Best_Total");
    bool sectioned = false;
    for (int i = 0; i < w.Project.GetCount(); ++i) {
        cHKProgProjectElement* record = w.Project.GetElement(i);
        SCOPED_TRACE(i);
        const int row = rows[size_t(i)];
        EXPECT_EQ(at(row, quantity).second.toDouble(), record->GetQuantity());
        EXPECT_NEAR(at(row, total).second.toDouble(), record->GetQuantity() * at(row, price).second.toDouble(), 0.005);
        if (auto* radiator = dynamic_cast<cHKProgPrjEleRad*>(record); radiator) {
            const cHKDataRecord& data = radiator->GetRadData().GetCalcData();
            EXPECT_EQ(at(row, length), std::make_pair(QStringLiteral("n"), QString::number(data.Len)));
            if (data.LinkCount != 0) {
                sectioned = true;
                EXPECT_EQ(at(row, sections), std::make_pair(QStringLiteral("n"), QString::number(data.LinkCount)));
            }
            EXPECT_EQ(at(row, colour), std::make_pair(QStringLiteral("s"), radiator->GetRadData().GetMainColor().GetColorText()));
        }
    }
    EXPECT_TRUE(sectioned) << "the electric radiator has its section count";

    // The dates of the order beside their captions.
    for (auto [key, date] : {std::pair{"Best_OrderDate", "2026-12-16"}, std::pair{"Best_DeliveryDate", "2027-02-26"}}) {
        bool found = false;
        for (const auto& [place, cell] : cells)
            if (cell.second == Tr("printforms", key) && place.first < captions) {
                found = true;
                EXPECT_EQ(at(place.first, place.second + 1), std::make_pair(QStringLiteral("d"), QString::fromLatin1(date)))
                    << key;
            }
        EXPECT_TRUE(found) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Documents, ::testing::Values(Language{1, "de"}, Language{2, "fr"}, Language{3, "it"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
