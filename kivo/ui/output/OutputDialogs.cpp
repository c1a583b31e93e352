/*
 * Fills the function slots through which lower layers open these dialogs without knowing their
 * classes. InstallOutputDialogs() sets the static hooks first, then works on the object
 * PrintDialogServices() returns by reference; InstallPrintForms() is called on that same object
 * but takes any services object. The lambdas only build or open something when called later, and
 * each form factory picks from its context just the arguments its form takes.
 */
#include "kivo/ui/output/OutputDialogs.h"

#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/printforms/ClsPrintFormAllPrjList.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/printforms/ClsPrintFormAngebot.h"
#include "kivo/printforms/ClsPrintFormCommand.h"
#include "kivo/printforms/objectlist/ClsPrintFormBudget.h"
#include "kivo/printforms/objectlist/ClsPrintFormObjectList.h"
#include "kivo/printforms/objectlist/ClsPrintFormQuote.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/output/DlgAngebotDetails.h"
#include "kivo/ui/output/DlgMail.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgPrintPreview.h"
#include "kivo/ui/output/DlgREK.h"
#include "kivo/ui/output/DlgRabatte.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// Returns the number of copies, with 0 kept for a dismissed dialog. An accepted dialog therefore
// yields at least 1, even if the printer reports fewer. The dialog edits the application's printer
// itself, so the chosen settings stay on it after the call.
int ChoosePrinter(QWidget* owner)
{
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return std::max(1, printer.copyCount());
}

std::unique_ptr<cPrintForm> Command(const cPrintFormContext& c)
{
    return std::make_unique<cPrintFormCommand>(c.project, c.ranges, c.props);
}

} // namespace

void InstallPrintForms(cPrintDialogServices& services)
{
    // Keys 0 and 1 share one factory: both build the same class from the same three arguments.
    services.forms[0] = &Command;
    services.forms[1] = &Command;
    services.forms[2] = [](const cPrintFormContext& c) -> std::unique_ptr<cPrintForm> {
        return std::make_unique<cPrintFormObjectList>(c.project, c.ranges, c.props);
    };
    services.forms[3] = [](const cPrintFormContext& c) -> std::unique_ptr<cPrintForm> {
        return std::make_unique<cPrintFormAllPrjList>(c.owner, c.props, c.options);
    };
    services.forms[4] = [](const cPrintFormContext& c) -> std::unique_ptr<cPrintForm> {
        return std::make_unique<cPrintFormAngebot>(c.project, c.props);
    };
    services.forms[5] = [](const cPrintFormContext& c) -> std::unique_ptr<cPrintForm> {
        return std::make_unique<cPrintFormBudget>(c.project, c.ranges, c.props);
    };
    services.forms[6] = [](const cPrintFormContext& c) -> std::unique_ptr<cPrintForm> {
        // Held as the concrete type until the preview flag is set, since the return type is only
        // the base class.
        auto quote = std::make_unique<cPrintFormQuote>(c.project, c.ranges, c.props, c.options->GetUser());
        quote->SetPreview(c.preview);
        return quote;
    };
}

void InstallOutputDialogs()
{
    cREK::SetDialog(&TFrmREK::Execute);
    // One adapter serves both hooks below; they pass the project by reference while Execute()
    // takes a pointer.
    const auto conditions = [](QWidget* owner, cKIVOProject& project, cHTMLHelp* help) {
        return TFrmRabatte::Execute(owner, &project, help);
    };
    recorddialogs::SetConditionsDialog(conditions);
    TFrameObjRecList::SetConditionsDialog(conditions);
    // Has to stay a reference: a copy would take the assignments below and leave the shared
    // services as they were.
    cPrintDialogServices& services = PrintDialogServices();
    InstallPrintForms(services);
    services.printerDialog = &ChoosePrinter;
    services.offerDetails = [](QWidget* owner, cKIVOProject* project, cHTMLHelp* help) {
        return TFrmAngebotDetails::Execute(owner, project, help);
    };
    services.preview = [](QWidget* owner, cPrintList* list, const cPrintFormRanges& ranges, bool printingAllowed,
                          const QString& title, cHTMLHelp* help, const std::function<void()>& beforeOutput) {
        TFrmPrintPreview::Execute(owner, list, ranges, printingAllowed, title, help, beforeOutput);
    };
    services.sendMail = &TFrmSendMail::Execute;
}
