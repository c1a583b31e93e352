#include "kivo/ui/output/ClsFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace {

cFileDialog& Installed()
{
    static cFileDialog dialog;
    return dialog;
}

// "Text (*.txt)|*.txt|All|*.*" -> {"Text (*.txt) (*.txt)", ...}: the patterns go in brackets.
QStringList QtFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return result;
}

QString DesktopDialog(const cFileDialogRequest& request)
{
    QFileDialog dialog(request.owner, QString(), request.folder);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposal.isEmpty())
        dialog.selectFile(request.proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString ChooseFile(const cFileDialogRequest& request)
{
    return Installed() ? Installed()(request) : DesktopDialog(request);
}

void SetFileDialog(cFileDialog dialog)
{
    Installed() = std::move(dialog);
}
