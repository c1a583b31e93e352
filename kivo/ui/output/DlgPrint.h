#pragma once
// The print dialog: the user picks a print form and an output (screen, printer, mail, text file,
// Excel workbook, PDF file), whether prices and the comment are printed, the comment and the output
// file. The choices are kept per user. OK builds the chosen form's print list and hands it to the
// output (DlgPrint_outputs.cpp, DlgPrint_mail.cpp).
//
// The print forms, the offer details, the print preview, the mail dialog and the printer dialog
// are reached through cPrintDialogServices, which the program fills at start-up
// (InstallOutputDialogs); a form without a builder is not offered.

#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitors.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class cHKProgOptions;
class cHTMLHelp;
class cKIVOProject;
class cPrintForm;

// What a print form is built from.
struct cPrintFormContext {
    QWidget* owner;
    cKIVOProject* project;
    cHKProgOptions* options;
    const cPrintFormRanges& ranges;
    const cPrntProps& props;
    // Shown on screen only: a form that takes a number (the quote letter) must not take one.
    bool preview = false;
};

struct cPrintDialogServices {
    using FormBuilder = std::function<std::unique_ptr<cPrintForm>(const cPrintFormContext& context)>;
    // By form key 0 to 6.
    FormBuilder forms[7];
    std::function<bool(QWidget* owner, cKIVOProject* project, cHTMLHelp* help)> offerDetails;
    // `beforeOutput` runs when the preview prints or saves the list after all.
    std::function<void(QWidget* owner, cPrintList* list, const cPrintFormRanges& ranges, bool printingAllowed,
                       const QString& title, cHTMLHelp* help, const std::function<void()>& beforeOutput)>
        preview;
    std::function<bool(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help, const QString& recipient, const QString& subject,
                       const QString& body, const QString& attachment)>
        sendMail;
    // The printer dialog: the number of copies chosen, 0 when cancelled.
    std::function<int(QWidget* owner)> printerDialog;
    // Runs the update check before a mail.
    std::function<void()> updateCheck;
};
cPrintDialogServices& PrintDialogServices();

class TFrmPrint : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmPrint(QWidget* owner);
    ~TFrmPrint() override;

    // True when closed with OK and the dialog changed the project (comment, save before a mail).
    static bool Execute(QWidget* owner, cKIVOProject* project, cHKProgOptions* options, cHTMLHelp* help);

    void InitDialog(cKIVOProject* project, cHKProgOptions* options);
    void UpdateControls();
    void SaveSettings();
    int GetFormIndex() const;
    int GetOutputIndex() const;
    QString GetPrintingPath() const;
    // Asks what the chosen form needs to know before it is built (the offer terms), then builds
    // its print list.
    std::unique_ptr<cPrintList> CreatePrintForm();
    // The print list of the chosen form from the project as it stands now, without a question.
    std::unique_ptr<cPrintList> BuildPrintList();
    bool ProjectChanged() const { return m_projectChanged; }
    // The file output's name until the user names one: the project's name in the projects folder.
    QString DefaultOutputFile() const;
    QString OutputProjectKey() const;
    cPrintForm* GetPrintForm() const { return m_printForm.get(); }

    void RGFormClick();
    void RGOutputClick();
    void ChkBoxPrintCommentClick();
    void ButGetFileNameClick();
    void ActionOkExecute();
    void ActionCancelExecute();

    // Outputs and their checks.
    bool CheckHasData();
    bool CheckComment();
    // A drawn document that cannot hold a value is refused with a message naming it and what the
    // form holds of it; the text outputs take every value whole.
    bool CheckFits(cPrintList& list);
    // Asks for incomplete order or mail data. `changed` (when given) tells whether the user
    // entered data or the project was saved, so a list built before no longer shows the project.
    bool CheckProjectData(bool* changed = nullptr);
    bool CheckOutputFile();
    void OutputScreen(cPrintList* list);
    void OutputPrinter(cPrintList* list);
    // The text rendering for a text file or a workbook, or a mail body (columns set by blanks, as
    // a reader sees them); for a workbook also where each cell comes from.
    enum class TextFor { File, Workbook, Mail };
    QStringList& OutputTextFile(cPrintList* list, QStringList& lines, TextFor purpose = TextFor::File,
                                QList<QList<cRawTextPrintVisitor::sCell>>* cells = nullptr);
    void OutputExcel(const QStringList& lines, const QList<QList<cRawTextPrintVisitor::sCell>>& cells);
    // False when no file was written; a picture that could not be read is named in error.
    bool OutputPDF(cPrintList* list, const QString& target, QString* error = nullptr);
    void OutputMail(const QStringList& lines);
    void MailQuote(cPrintList* list);
    QByteArray GetMailSubject() const;
    QByteArray GetMailRecipient() const;

    QGroupBox* GBForm;
    QRadioButton* RBForm1;
    QRadioButton* RBForm2;
    QRadioButton* RBForm3;
    QRadioButton* RBForm4;
    QRadioButton* RBForm5;
    QRadioButton* RBForm6;
    QRadioButton* RBForm7;
    QGroupBox* GBOutput;
    QRadioButton* RGOutput1;
    QRadioButton* RGOutput2;
    QRadioButton* RGOutput3;
    QRadioButton* RGOutput4;
    QRadioButton* RGOutput5;
    QRadioButton* RGOutput6;
    QComboBox* CBExport;
    QCheckBox* ChkBoxPrintComment;
    QCheckBox* ChkBoxIncPrices;
    QCheckBox* ChkBoxFarbdruck;
    QGroupBox* GBPrintComment;
    QPlainTextEdit* MemoComment;
    QGroupBox* GBErweitert;
    QGroupBox* GBExtFile;
    QLineEdit* EditOutputFile;
    QPushButton* ButGetFileName;
    QAction* ActionOk;
    QAction* ActionCancel;

    static const cPrintFormRanges& A4();

public slots:
    void done(int result) override;

private:
    QRadioButton* OutputButton(int index) const;
    // The output file as the file system names it.
    QString OutputFilePath() const;
    int CommentLineLimit() const;
    QStringList MemoLines() const;

    std::unique_ptr<cPrintForm> m_printForm;
    cKIVOProject* m_currentProject = nullptr;
    cHKProgOptions* m_programOptions = nullptr;
    std::vector<std::pair<QRadioButton*, int>> m_formKeys;
    bool m_projectChanged = false;
    // The offer details were confirmed: their terms are the project's now.
    bool m_offerConfirmed = false;
    // The project's comment when the dialog opened: a cancelled dialog puts it back.
    QString m_commentAtOpen;
    // What the user chose for "Kommentar drucken": a form that prints no comment clears the box
    // but not this, so the next dialog starts from the user's own choice.
    bool m_printCommentChoice = true;
};
