// The print dialog's OK action: the checks before an output, and the outputs to the preview, the
// printer, a text file, an Excel workbook and a PDF file. A file output is written beside its
// target and put in place only when it is whole, so a failed output keeps the former file.

#include "kivo/ui/output/DlgPrint.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/print/ClsPrintFitCheck.h"
#include "kivo/printforms/ClsPrintForm.h"
#include "kivo/print/ClsPrintVisitors.h"
#include "kivo/print/bindings/ClsVEXOExportXLSDLL.h"
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/document/ClsKIVOProjectList.h"
#include "kivo/ui/output/ClsHourglass.h"
#include "kivo/ui/output/ClsPartFile.h"
#include "kivo/ui/output/ClsPdfFile.h"
#include "kivo/ui/output/DlgPrjData.h"
#include "kivo/ui/output/PdfProgress.h"
#include "platform/Ansi.h"
#include "platform/CommaText.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "shared/ClsProgIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr int kYes = 6;

QString VersionText()
{
    return QStringLiteral("KIVO ") + cKIVOVersion().GetVersionText();
}

// A cell text that is a plain decimal number as the forms print amounts and counts ("258.85",
// "-3", "2,5"); a number with a leading zero ("0041") or anything else stays text.
bool WorkbookNumber(const QString& text, double& value, int& decimals)
{
    static const QRegularExpression kNumber(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(?:[.,]([0-9]{1,15}))?$"));
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(QString(text).replace(u',', u'.'), &ok);
    decimals = int(match.capturedLength(2));
    return ok;
}

// A cell text that is a whole date as the forms print dates (the dialog language's short date),
// as the workbook's day number (days since 30 December 1899) and the number format that shows it
// the same way.
bool WorkbookDate(const QString& text, double& day, QString& format)
{
    const QString shortFormat = cDialogSprache::DateLocale().dateFormat(QLocale::ShortFormat);
    static const QRegularExpression kDateFormat(QStringLiteral("^(d{1,2}|M{1,2}|y{2}|y{4}|[./ -])+$"));
    if (text.isEmpty() || !kDateFormat.match(shortFormat).hasMatch())
        return false;
    QDate date = QDate::fromString(text, shortFormat);
    if (!date.isValid())
        return false;
    // A two-digit year is read in the century nearest to today.
    if (!shortFormat.contains(QStringLiteral("yyyy"))) {
        const int year = QDate::currentDate().year();
        while (date.year() < year - 50)
            date = date.addYears(100);
    }
    if (cDialogSprache::DateLocale().toString(date, QLocale::ShortFormat) != text)
        return false;
    day = double(QDate(1899, 12, 30).daysTo(date));
    format = QString(shortFormat).replace(u'M', u'm');
    return true;
}

// The cells of one line as the workbook takes them. A right-aligned field that reads as a plain
// number is a number, a whole date a date, everything else a text; a field the line holds twice
// side by side is split at its "/" (a radiator's length and its section count). Without the
// cells' origins (another separator than tabs parted the line) every number-like part is a number.
void WriteWorkbookRow(cVEXOExportXLSDLL& excel, int row, const QStringList& parts,
                      const QList<cRawTextPrintVisitor::sCell>* origins)
{
    for (int column = 0; column < parts.size(); ++column) {
        QString cell = parts[column];
        bool numeric = true;
        if (origins) {
            const cRawTextPrintVisitor::sCell& origin = (*origins)[column];
            numeric = origin.alignment == 1;
            if (origin.field != 0 && column > 0 && (*origins)[column - 1].field == origin.field)
                cell = cell.contains(u'/') ? cell.section(u'/', 1) : QString();
            else if (origin.field != 0 && column + 1 < parts.size() && (*origins)[column + 1].field == origin.field)
                cell = cell.section(u'/', 0, 0);
        }
        double value = 0;
        int decimals = 0;
        QString format;
        if (WorkbookDate(cell, value, format)) {
            excel.setFieldValueDbl(row, column + 1, value, 0);
            excel.setFieldNumberFormat(row, column + 1, format);
        } else if (numeric && WorkbookNumber(cell, value, decimals)) {
            excel.setFieldValueDbl(row, column + 1, value, decimals);
        } else {
            excel.setFieldValueText(row, column + 1, cell);
        }
    }
}

} // namespace

QString TFrmPrint::OutputFilePath() const
{
    return platform::ToNativePath(EditOutputFile->text());
}

QStringList TFrmPrint::MemoLines() const
{
    const QString text = MemoComment->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

int TFrmPrint::CommentLineLimit() const
{
    switch (GetFormIndex()) {
    case 0:
    case 1: return 6;
    case 2:
    case 4:
    case 6: return 3;
    default: return 0;
    }
}

void TFrmPrint::ActionOkExecute()
{
    if (!CheckHasData() || !CheckComment())
        return;
    std::unique_ptr<cPrintList> list = CreatePrintForm();
    if (!list || !CheckFits(*list))
        return;
    bool dataEntered = false;
    const bool goAhead = CheckProjectData(&dataEntered);
    if (goAhead && dataEntered) {
        // The list shows the project from before the question: what the user has just typed
        // or saved must be what is printed.
        list = BuildPrintList();
        if (!list || !CheckFits(*list))
            return;
    }
    if (goAhead) {
        QStringList lines;
        switch (GetOutputIndex()) {
        case 0: {
            cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
            if (designer->IsActive())
                designer->RemoveControlsOf(this);
            OutputScreen(list.get());
            if (designer->IsActive())
                designer->DesignForm(this, nullptr);
            break;
        }
        case 1: OutputPrinter(list.get()); break;
        case 2:
            if (GetFormIndex() == 6) {
                MailQuote(list.get());
            } else if (AskQuestionById(textid::AskMailOrder, false) == kYes) {
                OutputMail(OutputTextFile(list.get(), lines, TextFor::Mail));
            } else {
                ShowErrorById(textid::NothingSent);
            }
            break;
        case 3:
            if (CheckOutputFile()) {
                OutputTextFile(list.get(), lines);
                QString error;
                if (SaveRawTextFile(lines, OutputFilePath(), &error))
                    ShowInfoByIdParam(textid::FileWritten, OutputFilePath());
                else
                    ShowErrorById(textid::OutputNotWritten);
            }
            break;
        case 4:
            if (CheckOutputFile()) {
                QList<QList<cRawTextPrintVisitor::sCell>> cells;
                OutputExcel(OutputTextFile(list.get(), lines, TextFor::Workbook, &cells), cells);
            }
            break;
        case 5:
            if (CheckOutputFile()) {
                QString error;
                if (OutputPDF(list.get(), OutputFilePath(), &error))
                    ShowInfoByIdParam(textid::FileWritten, OutputFilePath());
                else if (!error.isEmpty())
                    ShowErrorText(error);
                else
                    ShowErrorById(textid::OutputNotWritten);
            }
            break;
        default:
            cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("function not yet implemented"),
                                                          QStringLiteral("Fehler"));
            break;
        }
    }
    list.reset();
    accept();
}

bool TFrmPrint::CheckHasData()
{
    bool hasData = false;
    if (GetFormIndex() == 3) {
        cKIVOProjectList projects;
        projects.Load(this);
        hasData = projects.GetCount() > 0;
    } else {
        hasData = m_currentProject->GetCount() >= 1;
    }
    if (!hasData)
        ShowErrorById(textid::NothingToPrint);
    return hasData;
}

bool TFrmPrint::CheckComment()
{
    const QString comment = platform::JoinCommaText(MemoLines());
    if (comment != m_currentProject->GetComment()) {
        m_currentProject->SetComment(comment);
        m_projectChanged = true;
    }
    if (ChkBoxPrintComment->isChecked() && MemoLines().size() > CommentLineLimit()) {
        // Said before anything is printed, with the number of lines the form takes.
        ShowErrorByIdParam(textid::CommentTooLong, QString::number(CommentLineLimit()));
        return false;
    }
    m_currentProject->UpdateChargeData();
    return true;
}

bool TFrmPrint::CheckFits(cPrintList& list)
{
    const int output = GetOutputIndex();
    const bool drawn = output == 0 || output == 1 || output == 5 || (output == 2 && GetFormIndex() == 6);
    if (!drawn)
        return true;
    const std::vector<cPrintFitCheck::sOverfull> found = cPrintFitCheck::Check(list);
    if (found.empty())
        return true;
    QStringList messages;
    for (const cPrintFitCheck::sOverfull& o : found) {
        const QString key = o.lines ? QStringLiteral("Err_FieldLines") : QStringLiteral("Err_FieldLength");
        messages << GetTranslator()
                        ->GetText(QStringLiteral("printforms"), key, true)
                        .replace(QStringLiteral("@1"), o.field)
                        .replace(QStringLiteral("@2"), QString::number(o.most));
    }
    ShowErrorText(messages.join(u'\n'));
    return false;
}

bool TFrmPrint::CheckProjectData(bool* changed)
{
    bool entered = false;
    const auto reportChange = qScopeGuard([&] {
        if (changed)
            *changed = entered;
    });
    bool ok = true;
    const int output = GetOutputIndex();
    if (output == 2) {
        if (!m_currentProject->IsMailReady()) {
            ok = AskQuestionById(textid::AskCompleteProjectData, false) == kYes
              && TFrmPrjData::Execute(this, m_currentProject, m_programOptions, getHTMLHelp(), true, true);
            entered = ok;
        }
        if (ok && IsUpdateCheckDue(10)) {
            if (PrintDialogServices().updateCheck)
                PrintDialogServices().updateCheck();
            else
                CheckForUpdate(true, false);
        }
        if (ok) {
            if (AskQuestionById(textid::AskSaveBeforeMail, false) == kYes) {
                if (m_currentProject->HasFileName())
                    m_currentProject->Save();
                else
                    m_currentProject->SaveAs(this);
                m_projectChanged = true;
                entered = true;
                ok = m_currentProject->HasFileName();
            } else {
                ok = false;
            }
        }
        return ok;
    }
    if (m_currentProject->IsOrderDataComplete() || GetFormIndex() == 3)
        return true;
    if (AskQuestionById(textid::AskCompleteProjectData, false) == kYes) {
        entered = TFrmPrjData::Execute(this, m_currentProject, m_programOptions, getHTMLHelp(), true, false);
        return entered;
    }
    if (output == 0)
        return true;
    // Without a word the dialog would close as if the output had been made.
    ShowInfoById(textid::NothingOutput);
    return false;
}

bool TFrmPrint::CheckOutputFile()
{
    if (EditOutputFile->text().isEmpty()) {
        ShowErrorById(textid::OutputNotWritten);
        return false;
    }
    if (!EditOutputFile->text().contains(u'.')) {
        const int output = GetOutputIndex();
        EditOutputFile->setText(EditOutputFile->text()
                                + (output == 3   ? QStringLiteral(".txt")
                                   : output == 4 ? QStringLiteral(".xlsx")
                                                 : QStringLiteral(".pdf")));
    }
    const QString path = OutputFilePath();
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        // One level is created, as the user may name a new folder for the output; a drive's
        // stand-in folder counts as there.
        QDir parent = folder;
        const bool driveRoot = parent.cdUp() && QFileInfo(folder.absolutePath()).fileName().startsWith(QStringLiteral("drive_"));
        if (driveRoot)
            QDir().mkpath(folder.absolutePath());
        else if (!parent.exists() || !parent.mkdir(QFileInfo(folder.absolutePath()).fileName())) {
            ShowErrorById(textid::OutputNotWritten);
            return false;
        }
    }
    if (info.exists() && AskQuestionById(textid::AskOverwriteFile, false) != kYes)
        return false;
    return true;
}

void TFrmPrint::OutputScreen(cPrintList* list)
{
    if (!m_printForm || !PrintDialogServices().preview)
        return;
    cPrintForm* form = m_printForm.get();
    PrintDialogServices().preview(this, list, m_printForm->GetRanges(), m_currentProject->IsOrderDataComplete(), VersionText(),
                                  getHTMLHelp(), [form, list] { form->LeavePreview(list); });
}

void TFrmPrint::OutputPrinter(cPrintList* list)
{
    if (!m_printForm || !m_currentProject || !PrintDialogServices().printerDialog)
        return;
    const int copies = PrintDialogServices().printerDialog(this);
    if (copies <= 0)
        return;
    cOutputPrinter printer(copies, -1, -1);
    const std::unique_ptr<cProgress> progress = PrintingProgress(this, printer.PageCount(*list));
    printer.Print(list, QStringLiteral("KIVO - ") + m_currentProject->GetCaption(), m_printForm->GetRanges().getHeight(),
                  m_printForm->GetRanges().getWidth(), progress.get());
}

QStringList& TFrmPrint::OutputTextFile(cPrintList* list, QStringList& lines, TextFor purpose,
                                       QList<QList<cRawTextPrintVisitor::sCell>>* cells)
{
    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    const int maxWidth = ini->ReadInteger(QStringLiteral("user"), QStringLiteral("RawTextMaxWidth"), 160);
    int separator = ini->ReadInteger(QStringLiteral("user"), QStringLiteral("RawTextSeparator"), 1);
    // A mail is read, not imported: its columns are set by blanks.
    if (purpose == TextFor::Mail)
        separator = cRawTextPrintVisitor::Blanks;
    const double pageWidth = m_printForm ? m_printForm->GetRanges().getWidth() : A4().getWidth();
    cRawTextPrintVisitor visitor(lines, pageWidth, maxWidth, short(separator), GetFormIndex() != 5);
    // A workbook's cells hold one line each: a block's lines follow each other in its cell.
    if (purpose == TextFor::Workbook && separator == cRawTextPrintVisitor::Tab)
        visitor.SetCellSink(cells);
    for (int page = 1; page <= list->getPageCount(); ++page)
        list->print(page, visitor);
    return lines;
}

void TFrmPrint::OutputExcel(const QStringList& lines, const QList<QList<cRawTextPrintVisitor::sCell>>& cells)
{
    cHourglass hourglass;
    const QString target = OutputFilePath();
    const QString part = PartFile(target);
    cVEXOExportXLSDLL excel;
    if (!excel.IsValid())
        ShowErrorById(textid::NoExcel);
    excel.createDocument();
    for (int row = 0; row < lines.size(); ++row) {
        // Tabs part the cells.
        const QStringList parts = lines[row].split(u'\t');
        const bool known = row < cells.size() && cells[row].size() == parts.size();
        WriteWorkbookRow(excel, row + 1, parts, known ? &cells[row] : nullptr);
    }
    QFile::remove(part);
    if (!excel.save(part) || !PutInPlace(part, target)) {
        QFile::remove(part);
        ShowErrorById(textid::ExcelNotSaved);
        return;
    }
    ShowInfoByIdParam(textid::FileWritten, target);
}

bool TFrmPrint::OutputPDF(cPrintList* list, const QString& target, QString* error)
{
    cHourglass hourglass;
    try {
        // The offer of a long project takes seconds: the writing shows its progress.
        WritePDFFile(list, target, VersionText(), m_printForm->GetRanges().getHeight(), m_printForm->GetRanges().getWidth(),
                     this);
    } catch (const eHKProgError& e) {
        // Reported as the output's failure by the caller; the former file stays.
        e.MarkHandled();
        return false;
    } catch (const ePdfImageLost& e) {
        // The one failure the user can mend himself: the caller names the picture.
        if (error)
            *error = e.Message();
        return false;
    } catch (const platform::Exception&) {
        return false;
    }
    return true;
}
