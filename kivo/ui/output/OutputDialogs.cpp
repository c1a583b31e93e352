#include "kivo/ui/output/OutputDialogs.h"

#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/print/ClsOutputPrinter.h"
#include "kivo/ui/output/DlgPrint.h"
#include "kivo/ui/output/DlgREK.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

int ChoosePrinter(QWidget* owner)
{
    QPrinter& printer = cOutputPrinter::ApplicationPrinter();
    QPrintDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return std::max(1, printer.copyCount());
}

} // namespace

void InstallOutputDialogs()
{
    cREK::SetDialog(&TFrmREK::Execute);
    cPrintDialogServices& services = PrintDialogServices();
    services.printerDialog = &ChoosePrinter;
}
