/*
 * Passes a file request to the installed function or, when that is empty, to a Qt dialog set up
 * from the same request. For the Qt dialog the filter string is turned into Qt's form, and a proxy
 * over the file list rewrites sizes and dates.
 */
#include "kivo/ui/output/ClsFileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>

namespace {

// The one function object shared by ChooseFile and SetFileDialog, built at first use.
cFileDialog& Installed()
{
    static cFileDialog dialog;
    return dialog;
}

// "Text|*.txt|All|*.*" -> {"Text (*.txt)", ...}: the patterns go in brackets, unless the text
// ends with them already ("Text (*.txt)|*.txt").
QStringList QtFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Text and patterns come in pairs, and a last text without patterns is dropped.
    // "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
        result << (parts[i].endsWith(patterns, Qt::CaseInsensitive) ? parts[i] : parts[i] + patterns);
    }
    return result;
}

// Qt's file list writes sizes and dates in the system's locale; the user reads them in the
// dialog language, Qt's default locale.
class DialogLanguageFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // In QFileSystemModel column 1 is the size and column 3 the time of the last change;
        // everything else passes through unchanged.
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            // The file system model understands only its own indexes, so the proxy's index is
            // mapped first.
            const QModelIndex source = mapToSource(index);
            if (index.column() == 1)
                return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString DesktopDialog(const cFileDialogRequest& request)
{
    QFileDialog dialog(request.owner, QString(), request.folder);
    // The proxy model works only in Qt's own dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new DialogLanguageFileList(&dialog));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtFilters(request.filter);
    dialog.setNameFilters(filters);
    // 2 selects filters[1]; an index outside the list leaves the dialog's own choice.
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
