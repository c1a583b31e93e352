/*
 * Runs the modal dialog that picks a print form and an output, and turns the picked form into a
 * print list. Execute builds the widgets, lets InitDialog load the project, the options and the
 * stored choices, runs the dialog and then saves the choices. The checked radio buttons are the
 * state: GetFormIndex and GetOutputIndex read them afresh, and UpdateControls derives the check
 * boxes and the file extension from them. InitDialog must come before the first click, because
 * UpdateControls reads the project it sets. On closing, done drops the print form and, unless the
 * dialog was accepted, restores the project's comment.
 */
#include "kivo/ui/output/DlgPrint.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/ui/ClsRadioButtonGroup.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/evaluation/ClsPrjStatistik.h"
#include "kivo/printforms/ClsPrintForm.h"
#include "kivo/print/ClsVEXOPDFDLL.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "platform/CommaText.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("FrmPrint");
// The fallback when no selection is stored. It matches no object name given to a button here, so
// it cannot be mistaken for a real choice.
const QString kNoButton = QStringLiteral("$keinButton$");
// Stems of the definition files, indexed by form key. Keys 3 and 4 have none, and BuildPrintList
// then passes an empty definition.
const char* const kWords[7] = {"command", "offer", "object", nullptr, nullptr, "budget", "quote"};

// The parent, not the layout, decides which buttons exclude one another: Qt unchecks the siblings
// under the same parent. A button may therefore sit in a nested row and still belong to its group.
QRadioButton* Radio(QWidget* parent, QLayout* layout, const QString& name, const QString& text)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

// Unlike Radio, this leaves the box out of any layout; the caller has to add it.
QCheckBox* Check(QWidget* parent, const QString& name, const QString& text, bool checked)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    b->setChecked(checked);
    return b;
}

// Every occurrence of `from` replaced, case-sensitive, as the output's extension changes.
QString Replaced(QString text, const QString& from, const QString& to)
{
    return text.replace(from, to, Qt::CaseSensitive);
}

} // namespace

// One shared set, created on the first call. Its functions are empty until filled, so they are
// tested before use; calling an empty std::function throws.
cPrintDialogServices& PrintDialogServices()
{
    static cPrintDialogServices services;
    return services;
}

// Static because cPrintFormContext keeps the ranges by reference, so they have to outlive each
// build.
const cPrintFormRanges& TFrmPrint::A4()
{
    static const cPrintFormRanges ranges(2970, 2100, 100, 100, 100, 100);
    return ranges;
}

// Creates and wires the widgets without touching project or options, which are still null here.
// What depends on them is left to InitDialog.
TFrmPrint::TFrmPrint(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Drucken"));
    SetHelpContext(21);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    GBForm = new QGroupBox(QStringLiteral("Formular"), this);
    GBForm->setObjectName(QStringLiteral("GBForm"));
    auto* forms = new QVBoxLayout(GBForm);
    RBForm1 = Radio(GBForm, forms, QStringLiteral("RBForm1"), QStringLiteral("Bestellung"));
    RBForm2 = Radio(GBForm, forms, QStringLiteral("RBForm2"), QStringLiteral("Offertanfrage"));
    RBForm3 = Radio(GBForm, forms, QStringLiteral("RBForm3"), QStringLiteral("Aktuelles Objekt"));
    RBForm4 = Radio(GBForm, forms, QStringLiteral("RBForm4"), QStringLiteral("Übersicht Objekte"));
    RBForm5 = Radio(GBForm, forms, QStringLiteral("RBForm5"), QStringLiteral("Angebot"));
    RBForm6 = Radio(GBForm, forms, QStringLiteral("RBForm6"), QStringLiteral("Devis"));
    RBForm7 = Radio(GBForm, forms, QStringLiteral("RBForm7"), QStringLiteral("Offerte"));
    // A form is checked from the start, so GetFormIndex yields 0 rather than -1 before any
    // settings are read.
    RBForm1->setChecked(true);
    RBForm7->hide();
    top->addWidget(GBForm);

    GBOutput = new QGroupBox(QStringLiteral("Ausgabe"), this);
    GBOutput->setObjectName(QStringLiteral("GBOutput"));
    auto* outputs = new QGridLayout(GBOutput);
    auto* outputColumn = new QVBoxLayout;
    outputs->addLayout(outputColumn, 0, 0);
    RGOutput1 = Radio(GBOutput, outputColumn, QStringLiteral("RGOutput1"), QStringLiteral("Bildschirm"));
    RGOutput2 = Radio(GBOutput, outputColumn, QStringLiteral("RGOutput2"), QStringLiteral("Drucker"));
    RGOutput3 = Radio(GBOutput, outputColumn, QStringLiteral("RGOutput3"), QStringLiteral("Versand per Mail"));
    RGOutput4 = Radio(GBOutput, outputColumn, QStringLiteral("RGOutput4"), QStringLiteral("Textdatei"));
    RGOutput5 = Radio(GBOutput, outputColumn, QStringLiteral("RGOutput5"), QStringLiteral("Exceldatei"));
    auto* exportRow = new QHBoxLayout;
    // Placed in a row of its own beside the combo box, yet still exclusive with the other five
    // outputs because GBOutput is its parent too.
    RGOutput6 = Radio(GBOutput, exportRow, QStringLiteral("RGOutput6"), QStringLiteral("Export"));
    CBExport = new QComboBox(GBOutput);
    CBExport->setObjectName(QStringLiteral("CBExport"));
    CBExport->setEnabled(false);
    exportRow->addWidget(CBExport);
    outputColumn->addLayout(exportRow);
    RGOutput1->setChecked(true);
    RGOutput6->setEnabled(false);
    ChkBoxPrintComment = Check(GBOutput, QStringLiteral("ChkBoxPrintComment"), QStringLiteral("Kommentar drucken"), true);
    ChkBoxIncPrices = Check(GBOutput, QStringLiteral("ChkBoxIncPrices"), QStringLiteral("Preise drucken"), true);
    ChkBoxFarbdruck = Check(GBOutput, QStringLiteral("ChkBoxFarbdruck"), QStringLiteral("Farbdruck"), false);
    ChkBoxFarbdruck->hide();
    outputColumn->addWidget(ChkBoxPrintComment);
    outputColumn->addWidget(ChkBoxIncPrices);
    outputColumn->addWidget(ChkBoxFarbdruck);
    top->addWidget(GBOutput);
    layout->addLayout(top);

    GBPrintComment = new QGroupBox(QStringLiteral("Kommentar"), this);
    GBPrintComment->setObjectName(QStringLiteral("GBPrintComment"));
    auto* comment = new QVBoxLayout(GBPrintComment);
    MemoComment = new QPlainTextEdit(GBPrintComment);
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    // Tab leaves the comment for the next control instead of typing a tab character into it.
    MemoComment->setTabChangesFocus(true);
    comment->addWidget(MemoComment);
    layout->addWidget(GBPrintComment);

    GBErweitert = new QGroupBox(QStringLiteral("Erweiterte Einstellungen"), this);
    GBErweitert->setObjectName(QStringLiteral("GBErweitert"));
    auto* extended = new QVBoxLayout(GBErweitert);
    GBExtFile = new QGroupBox(QStringLiteral("Ausgabe-Dateiname"), GBErweitert);
    GBExtFile->setObjectName(QStringLiteral("GBExtFile"));
    auto* fileRow = new QHBoxLayout(GBExtFile);
    EditOutputFile = new QLineEdit(GBExtFile);
    EditOutputFile->setObjectName(QStringLiteral("EditOutputFile"));
    ButGetFileName = new QPushButton(QStringLiteral("..."), GBExtFile);
    ButGetFileName->setObjectName(QStringLiteral("ButGetFileName"));
    fileRow->addWidget(EditOutputFile);
    // The dialog has a fixed size: the edit keeps its place beside the button, and a path longer
    // than it shows whole as its tool tip.
    connect(EditOutputFile, &QLineEdit::textChanged, EditOutputFile,
            [this](const QString& path) { EditOutputFile->setToolTip(path); });
    fileRow->addWidget(ButGetFileName);
    // Matches the initial output, the screen, which needs no file. RGOutputClick enables these
    // three together for the file outputs.
    EditOutputFile->setEnabled(false);
    ButGetFileName->setEnabled(false);
    GBExtFile->setEnabled(false);
    extended->addWidget(GBExtFile);
    layout->addWidget(GBErweitert);

    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    layout->addWidget(MakeButtonPanel(this, {{QStringLiteral("ButOk"), ActionOk}, {QStringLiteral("ButCancel"), ActionCancel}}));

    // The key is the index into the service's builders and into kWords, so a new form needs an
    // entry at the same place in all three. The connections follow the initial setChecked calls on
    // purpose: a handler run earlier would reach UpdateControls without a project.
    m_formKeys = {{RBForm1, 0}, {RBForm2, 1}, {RBForm3, 2}, {RBForm4, 3}, {RBForm5, 4}, {RBForm6, 5}, {RBForm7, 6}};
    // A choice made with the arrow keys checks the button without a click: both follow the check.
    for (auto& [button, key] : m_formKeys)
        connect(button, &QRadioButton::toggled, this, Guarded([this](bool checked) {
                    // Changing the choice toggles two buttons, the one checked and the one
                    // unchecked. Acting on the checked one alone runs the handler once per change.
                    if (checked)
                        RGFormClick();
                }));
    for (int i = 0; i < 6; ++i)
        connect(OutputButton(i), &QRadioButton::toggled, this, Guarded([this](bool checked) {
                    if (checked)
                        RGOutputClick();
                }));
    connect(ChkBoxPrintComment, &QCheckBox::toggled, this, Guarded(this, &TFrmPrint::ChkBoxPrintCommentClick));
    connect(ButGetFileName, &QPushButton::clicked, this, Guarded(this, &TFrmPrint::ButGetFileNameClick));
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmPrint::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmPrint::ActionCancelExecute));
    ReleaseDialogKeysIn(MemoComment, this);
    setFixedSize(399, 443 + 120);
}

// Defined here, where cPrintForm is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TFrmPrint::~TFrmPrint() = default;

bool TFrmPrint::Execute(QWidget* owner, cKIVOProject* project, cHKProgOptions* options, cHTMLHelp* help)
{
    TFrmPrint form(owner);
    form.setHTMLHelp(help);
    form.InitDialog(project, options);
    // Noted before the dialog runs, so that a number taken meanwhile shows as a difference. If it
    // was empty before and is set afterwards, Execute returns true even after a cancel.
    const QString quoteNo = project ? project->GetQuoteNo() : QString();
    const bool accepted = form.exec() == QDialog::Accepted;
    // Offer terms confirmed and a quote number taken stay in the project however the dialog
    // ends: a number sent to a client must be saved, or the next letter takes it again.
    const bool result = (accepted && form.m_projectChanged) || form.m_offerConfirmed
                     || (project && project->GetQuoteNo() != quoteNo);
    // Has to follow exec, because SaveSettings looks at the dialog's result to decide whether to
    // write.
    form.SaveSettings();
    return result;
}

QRadioButton* TFrmPrint::OutputButton(int index) const
{
    // This order defines the output index used throughout: 0 screen, 1 printer, 2 mail, 3 text
    // file, 4 Excel file, 5 export. An index outside it gives null.
    QRadioButton* buttons[] = {RGOutput1, RGOutput2, RGOutput3, RGOutput4, RGOutput5, RGOutput6};
    return index >= 0 && index < 6 ? buttons[index] : nullptr;
}

// Loads the project and the stored choices into the widgets. The form is restored before the
// output, because the form decides whether mail is available, and UpdateControls runs last to
// bring the dependent controls into line.
void TFrmPrint::InitDialog(cKIVOProject* project, cHKProgOptions* options)
{
    m_currentProject = project;
    m_programOptions = options;
    cPrjStatistik statistics(project);
    // RGFormClick later reads this enabled state as the answer to the same count check.
    RBForm5->setEnabled(statistics.GetDSPCount() == 0);
    // Kept in the project's own stored form, so done can compare it directly with GetComment and
    // write it back unchanged.
    m_commentAtOpen = project->GetComment();
    MemoComment->setPlainText(platform::SplitCommaText(m_commentAtOpen).join(u'\n'));
    // Must come before the loop that hides forms without a builder; done afterwards, it could show
    // such a form again.
    RBForm7->setVisible(options->GetUser()->IsInternalUser());
    // A form nobody built is not offered.
    for (auto& [button, key] : m_formKeys) {
        if (!PrintDialogServices().forms[key])
            button->hide();
    }
    // The export output stays disabled, as the constructor left it, unless the PDF library reports
    // itself valid.
    if (cVEXOPDFDLL(QString()).IsValid()) {
        RGOutput6->setEnabled(true);
        CBExport->addItem(QStringLiteral("PDF"), 1);
        CBExport->setCurrentIndex(0);
    }

    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    // The index is taken before and after restoring, so the follow-up runs when the stored choice
    // moved it. Form 0 needs no call: the constructor already left mail enabled, as RGFormClick
    // would.
    const int form = GetFormIndex();
    cRadioButtonGroup(GBForm).SetChecked(
        ini->ReadString(kSection, GBForm->objectName() + QStringLiteral("Selection"), kNoButton));
    if (GetFormIndex() != form)
        RGFormClick();
    const int output = GetOutputIndex();
    cRadioButtonGroup(GBOutput).SetChecked(
        ini->ReadString(kSection, GBOutput->objectName() + QStringLiteral("Selection"), kNoButton));
    // A restored file output, index 3 to 5, needs this to enable the file name controls.
    if (GetOutputIndex() != output)
        RGOutputClick();
    // A file stored by the Windows program names a drive, which would land in a stand-in folder
    // the user never finds, and the file of another project's output would be written over by
    // this one's: the project's own name is proposed instead. Settings from before the project was
    // stored with the file name none, and keep their file.
    const QString stored = ini->ReadString(kSection, EditOutputFile->objectName() + QStringLiteral("Data"), QString());
    const QString storedFor = ini->ReadString(kSection, EditOutputFile->objectName() + QStringLiteral("Project"), QString());
    // Matches a leading drive letter or a backslash anywhere: "C:/out.txt" and "sub\out.txt" are
    // both replaced by the default name, while "/home/u/out.txt" is kept.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:|\\\\"));
    const bool otherProject = !storedFor.isEmpty() && storedFor != OutputProjectKey();
    EditOutputFile->setText(stored.isEmpty() || otherProject || windowsPath.match(stored).hasMatch() ? DefaultOutputFile()
                                                                                                     : stored);
    // Read before UpdateControls, which then overrides it for every form key except 2. The stored
    // value therefore takes effect for that form alone.
    ChkBoxIncPrices->setChecked(ini->ReadBool(kSection, ChkBoxIncPrices->objectName() + QStringLiteral("Data"), true));
    m_printCommentChoice = ini->ReadBool(kSection, ChkBoxPrintComment->objectName() + QStringLiteral("Data"), true);
    ChkBoxPrintComment->setChecked(m_printCommentChoice);
    UpdateControls();
    // The form is chosen first: the keyboard starts on the chosen one, the arrows move on.
    for (auto& [button, key] : m_formKeys)
        if (button->isChecked())
            button->setFocus();
}

// The project an output file was chosen for: its file, or its caption while it has none. Never
// empty, so that settings without one are told apart.
QString TFrmPrint::OutputProjectKey() const
{
    // The prefix keeps a caption from being taken for a file of the same text. A project captioned
    // "Haus" has the key "caption:Haus"; once it has a file its key changes, and the file name
    // stored under the caption no longer applies.
    return m_currentProject->HasFileName() ? QStringLiteral("file:") + m_currentProject->GetFileName()
                                           : QStringLiteral("caption:") + m_currentProject->GetCaption().trimmed();
}

QString TFrmPrint::DefaultOutputFile() const
{
    // Named after the project, in the projects folder: a drive path would land in a hidden
    // stand-in folder that the user never finds.
    QString name = m_currentProject->HasFileName() ? QFileInfo(m_currentProject->GetFileName()).completeBaseName()
                                                   : m_currentProject->GetCaption().trimmed();
    // Characters that separate folders or that file systems refuse become underscores: the caption
    // "Haus 3/4" gives "Haus 3_4.txt".
    for (QChar bad : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        name.replace(bad, u'_');
    // An empty name would leave just the extension, and a leading dot makes a hidden file on Unix
    // systems.
    if (name.isEmpty() || name.startsWith(u'.'))
        name = QStringLiteral("export");
    // The name starts out as a text file; UpdateControls swaps the extension when Excel or export
    // is chosen.
    return QDir(platform::ToNativePath(m_programOptions->GetProjectPath())).filePath(name + QStringLiteral(".txt"));
}

// Brings the check boxes and the file extension into line with the current form and output. It
// reads everything afresh from the buttons, so it can be called after any change.
void TFrmPrint::UpdateControls()
{
    const int output = GetOutputIndex();
    const int form = GetFormIndex();
    ChkBoxFarbdruck->setEnabled(output < 2);
    cPrjStatistik statistics(m_currentProject);
    // The user decides about prices for form 2 alone, and there only while the count is zero. The
    // other forms get a fixed value in the switch below.
    ChkBoxIncPrices->setEnabled(form == 2 && statistics.GetDSPCount() == 0);
    // BuildPrintList reads the boxes themselves, so a fixed setting has to be put into the box
    // even where it is disabled: keys 0, 4 and 6 print prices, keys 1, 3 and 5 do not.
    switch (form) {
    case 0:
    case 4:
    case 6:
        ChkBoxPrintComment->setEnabled(true);
        ChkBoxIncPrices->setChecked(true);
        break;
    case 1:
        ChkBoxPrintComment->setEnabled(true);
        ChkBoxIncPrices->setChecked(false);
        break;
    case 2: ChkBoxPrintComment->setEnabled(true); break;
    case 3:
    case 5:
        // Disabled before the box is cleared further down: ChkBoxPrintCommentClick then sees a
        // disabled box and leaves the user's choice alone.
        ChkBoxPrintComment->setEnabled(false);
        ChkBoxIncPrices->setChecked(false);
        break;
    default: break;
    }
    // A form without a comment clears the box; the next form with one gets the user's choice back.
    ChkBoxPrintComment->setChecked(ChkBoxPrintComment->isEnabled() && m_printCommentChoice);

    // Follows the file output: "plan.txt" becomes "plan.xlsx" for output 4 and "plan.pdf" for
    // output 5. Screen, printer and mail leave the name as it is, and so does an extension other
    // than these three or one in capitals.
    QString name = EditOutputFile->text();
    if (output == 3)
        name = Replaced(Replaced(name, QStringLiteral(".xlsx"), QStringLiteral(".txt")), QStringLiteral(".pdf"),
                        QStringLiteral(".txt"));
    else if (output == 4)
        name = Replaced(Replaced(name, QStringLiteral(".txt"), QStringLiteral(".xlsx")), QStringLiteral(".pdf"),
                        QStringLiteral(".xlsx"));
    else if (output == 5)
        name = Replaced(Replaced(name, QStringLiteral(".txt"), QStringLiteral(".pdf")), QStringLiteral(".xlsx"),
                        QStringLiteral(".pdf"));
    // Written only when it differs, because setText moves the cursor and clears the undo history.
    if (name != EditOutputFile->text())
        EditOutputFile->setText(name);
}

// Mail is offered for form keys 0, 1 and 6. If it was chosen and the new form does not allow it,
// the output falls back to the screen, so a disabled output does not stay selected.
void TFrmPrint::RGFormClick()
{
    const int form = GetFormIndex();
    RGOutput3->setEnabled(form == 0 || form == 1 || form == 6);
    if (!RGOutput3->isEnabled() && RGOutput3->isChecked()) {
        RGOutput1->setChecked(true);
        RGOutputClick();
    }
    // A disabled RBForm5 means InitDialog found a count other than zero. UpdateControls locks the
    // prices box in that case, so it is cleared here first.
    if (form == 2 && !RBForm5->isEnabled())
        ChkBoxIncPrices->setChecked(false);
    // Comes last, so that it sees the output after a possible fallback to the screen.
    UpdateControls();
}

void TFrmPrint::RGOutputClick()
{
    // True for text file, Excel file and export, the indexes 3 to 5.
    const bool fileOutput = GetOutputIndex() > 2;
    // The constructor disabled the edit and the button individually, so enabling the group box
    // alone would not bring them back.
    EditOutputFile->setEnabled(fileOutput);
    ButGetFileName->setEnabled(fileOutput);
    GBExtFile->setEnabled(fileOutput);
    UpdateControls();
}

// Runs for the user's clicks and for changes made by the program. The comment field follows the
// box either way, but the choice is remembered only while the box is enabled, which leaves out the
// clearing done for forms without a comment.
void TFrmPrint::ChkBoxPrintCommentClick()
{
    MemoComment->setEnabled(ChkBoxPrintComment->isChecked());
    if (ChkBoxPrintComment->isEnabled())
        m_printCommentChoice = ChkBoxPrintComment->isChecked();
}

void TFrmPrint::ButGetFileNameClick()
{
    cFileDialogRequest request;
    request.owner = this;
    request.save = true;
    request.filter = GetTranslator()->GetText(QStringLiteral("FrmPrint"), QStringLiteral("SaveDialog1Filter"), true);
    const int output = GetOutputIndex();
    // Preselects the filter that fits the output: 1 for text, 2 for Excel, 3 for export, and 4
    // otherwise.
    request.filterIndex = output == 3 ? 1 : output == 4 ? 2 : output == 5 ? 3 : 4;
    request.proposal = EditOutputFile->text();
    const QString file = ChooseFile(request);
    // An empty answer means no file was chosen, and the previous name stays.
    if (!file.isEmpty())
        EditOutputFile->setText(file);
}

void TFrmPrint::SaveSettings()
{
    // Rejected is also a QDialog's result before it has been run, so a dialog that was never shown
    // writes nothing either.
    if (result() == QDialog::Rejected)
        return;
    cProgIniFileUAC settings;
    platform::IniFile* ini = settings.GetIniFile();
    // Lives until the end of the function and so spans all the writes below.
    platform::IniFile::WriteBatch batch(*ini);
    ini->WriteString(kSection, GBForm->objectName() + QStringLiteral("Selection"), cRadioButtonGroup(GBForm).GetChecked());
    ini->WriteString(kSection, GBOutput->objectName() + QStringLiteral("Selection"), cRadioButtonGroup(GBOutput).GetChecked());
    ini->WriteString(kSection, EditOutputFile->objectName() + QStringLiteral("Data"), EditOutputFile->text());
    // Stored together with the file name: InitDialog compares it to tell whether that name belongs
    // to the project now open.
    ini->WriteString(kSection, EditOutputFile->objectName() + QStringLiteral("Project"), OutputProjectKey());
    ini->WriteBool(kSection, ChkBoxIncPrices->objectName() + QStringLiteral("Data"), ChkBoxIncPrices->isChecked());
    // The user's choice rather than the state of the box, which is cleared for form keys 3 and 5.
    ini->WriteBool(kSection, ChkBoxPrintComment->objectName() + QStringLiteral("Data"), m_printCommentChoice);
}

// Returns the key of the checked form, or -1 when none is checked. A hidden button can still be
// checked, so callers also test that the key has a builder.
int TFrmPrint::GetFormIndex() const
{
    for (const auto& [button, key] : m_formKeys) {
        if (button->isChecked())
            return key;
    }
    return -1;
}

int TFrmPrint::GetOutputIndex() const
{
    for (int i = 0; i < 6; ++i) {
        if (OutputButton(i)->isChecked())
            return i;
    }
    return -1;
}

// The result has to end with a separator, because BuildPrintList appends the file name directly.
// The default is a Windows style path; BuildPrintList converts the complete path afterwards.
QString TFrmPrint::GetPrintingPath() const
{
    cIniFile* settings = m_programOptions->GetIniFile();
    return settings->GetIniFile()->ReadString(QStringLiteral("global"), QStringLiteral("printingpath"),
                                              platform::ProgramFolder() + QStringLiteral("printing\\"));
}

namespace {

// An error of the program's own kind while a form is prepared: its text in a plain box, and the
// dialog stays open.
void ShowFormError(const eHKProgError& e)
{
    e.MarkHandled();
    cKIVOErrorHandler::GetInstance()->ShowMessage(e.UserText(), e.Caption());
}

} // namespace

// Returns null when the form has no builder, when the offer details are declined, or when an error
// was shown; the dialog stays open in each case. Form key 4 is the one with a question before the
// build.
std::unique_ptr<cPrintList> TFrmPrint::CreatePrintForm()
{
    m_printForm.reset();
    const int form = GetFormIndex();
    if (form < 0 || !PrintDialogServices().forms[form])
        return nullptr;
    if (form == 4) {
        try {
            // Brought up to date before the offer details are asked for, so that they work on
            // current data.
            m_currentProject->UpdateChargeData();
            const auto& details = PrintDialogServices().offerDetails;
            // Declined details end here with m_offerConfirmed unchanged. Without a details service
            // the question is skipped and the list is built directly.
            if (details && !details(this, m_currentProject, getHTMLHelp()))
                return nullptr;
            if (details)
                m_offerConfirmed = true;
        } catch (const eHKProgError& e) {
            ShowFormError(e);
            return nullptr;
        }
    }
    return BuildPrintList();
}

// Builds from the present state of the buttons and the project, and asks nothing, so it can be
// repeated after the project changed. The new form stays in m_printForm until the next build or
// until the dialog closes.
std::unique_ptr<cPrintList> TFrmPrint::BuildPrintList()
{
    m_printForm.reset();
    // These settings and the context below end with this call, while the context refers to them by
    // reference. A form that needs them later must keep its own copy.
    const cPrntProps props(ChkBoxFarbdruck->isChecked(), ChkBoxIncPrices->isChecked(), ChkBoxPrintComment->isChecked());
    const int output = GetOutputIndex();
    const int form = GetFormIndex();
    // Mail, text file and Excel use a second set of definitions: form key 1 takes "offerr.ini" for
    // a text file but "offer.ini" for the printer.
    QString suffix = output == 2 || output == 3 || output == 4 ? QStringLiteral("r.ini") : QStringLiteral(".ini");
    if (form < 0 || !PrintDialogServices().forms[form])
        return nullptr;
    try {
        // Form key 6 is the exception: sent by mail it uses "quote.ini", the same definition as on
        // the printer.
        if (form == 6 && output == 2)
            suffix = QStringLiteral(".ini");
        const cPrintFormContext context{this, m_currentProject, m_programOptions, A4(), props, output == 0};
        m_printForm = PrintDialogServices().forms[form](context);
        if (!m_printForm)
            return nullptr;
        const QString definition = kWords[form] ? GetPrintingPath() + QString::fromLatin1(kWords[form]) + suffix : QString();
        return m_printForm->CreatePrintList(platform::ToNativePath(definition));
    } catch (const eHKProgError& e) {
        ShowFormError(e);
        // Dropped so that GetPrintForm does not hand out a form whose list could not be created.
        m_printForm.reset();
        return nullptr;
    }
}

void TFrmPrint::ActionCancelExecute()
{
    // Reaches done with Rejected, as Escape does, so the comment is restored there for both.
    reject();
}

// QDialog's accept and reject both end here, which makes it the one place for closing work. The
// project is put right before the base class closes the dialog and exec returns to Execute.
void TFrmPrint::done(int result)
{
    // No print form outlives the dialog.
    m_printForm.reset();
    // A comment taken over by an OK that went no further is the user's only once an output was
    // made: cancelled, the project keeps the comment it had.
    if (result != QDialog::Accepted && m_currentProject && m_currentProject->GetComment() != m_commentAtOpen) {
        m_currentProject->SetComment(m_commentAtOpen);
        m_projectChanged = false;
    }
    TUrForm::done(result);
}
