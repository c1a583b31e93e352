#pragma once
// Driving the dialogs of the output folder as a user does: actions while a dialog is shown
// modally, answers of the file dialogs, the catalogue and records the dialogs work on.

#include "kivo/common/ui/DlgProgress.h"
#include "kivo/database/testing/CacheFixture.h"
#include "kivo/common/testing/RecordingDisplay.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/ui/output/ClsFileDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QDialog>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace outputtest {

// Runs `act` on the modal dialog once the event loop shows it; a dialog `act` leaves open is
// cancelled, so a failing test never hangs.
inline void WhenShown(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog)
            dialog->reject();
    });
}

// The shipped access texts of the outside libraries beside the catalogue fixture's program
// settings, and the built libraries of those file names linked into the program folder.
inline void InstallOutsideLibraries(const QString& prog, const QString& programIni, std::initializer_list<const char*> libraries)
{
    const QByteArray shipped = kivotest::ReadFile(QStringLiteral(KIVO_DIST_DIR "/KIVO.INI"));
    kivotest::WriteFile(programIni, kivotest::ReadFile(programIni) + "\n" + shipped.mid(shipped.indexOf("[libraries]")));
    for (const char* library : libraries)
        QFile::link(QStringLiteral(KIVO_DIST_DIR "/") + QString::fromLatin1(library), prog + QString::fromLatin1(library));
}

// The shipped print-form definition files in the program folder.
inline void InstallPrintDefinitions(const QString& prog)
{
    QDir().mkpath(prog + QStringLiteral("printing"));
    for (const QFileInfo& file : QDir(QStringLiteral(KIVO_DIST_DIR "/printing")).entryInfoList(QDir::Files))
        QFile::copy(file.absoluteFilePath(), prog + QStringLiteral("printing/") + file.fileName());
}

inline QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Types `text` into a cell as an edit the user finished.
inline void TypeCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// Values of section "user" of a settings file as Python's ini reader sees them, "-" for a missing
// key.
inline QStringList UserValues(const QString& file, const QStringList& keys)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\n"
                                            "c.read(sys.argv[1],encoding='utf-8')\n"
                                            "for k in sys.argv[2:]: print(c.get('user',k,fallback='-'))"),
                             file}
                     + keys);
    python.waitForFinished(20000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'\n');
}

// A catalogue fixture with the language files, the product-group loaders, recorded messages and
// file dialogs that answer from `chosenFiles` (an empty answer cancels).
class DialogTest : public CacheTest {
protected:
    void SetUp() override
    {
        CacheTest::SetUp();
        SetFileDialog([this](const cFileDialogRequest& request) {
            requests.append(request);
            return chosenFiles.isEmpty() ? QString() : chosenFiles.takeFirst();
        });
    }
    QStringList ShownTexts() const
    {
        QStringList texts;
        for (const auto& s : display.shown)
            texts << s.text;
        return texts;
    }
    RecordingDisplay display;
    QStringList chosenFiles;
    QList<cFileDialogRequest> requests;
};

// The progress windows shown while it is installed on the application: their titles and the steps
// each was given.
struct ProgressWindowsShown : QObject {
    ProgressWindowsShown() { qApp->installEventFilter(this); }
    ~ProgressWindowsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* window = qobject_cast<TFrmProgress*>(watched); window && event->type() == QEvent::Show) {
            titles << window->windowTitle();
            steps << window->MainProgressBar->maximum();
        }
        return false;
    }
    QStringList titles;
    QList<int> steps;
};

} // namespace outputtest
