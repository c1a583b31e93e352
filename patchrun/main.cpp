// The updater Patchrun: one window that runs the update the update library handed over.
//
// "/recover" alone finishes or rolls back what a killed earlier run left behind, and removes the
// downloads of one killed before it took them over, without a window: the main program asks for it
// at its start, so that it never runs on a mix of old and new files.
#include "patchrun/ClsExeUpdater.h"
#include "patchrun/Clslogobjlist.h"
#include "patchrun/Dlgexeupdater.h"
#include "shared/ClsLogFile.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <cstring>
#include <memory>
#include <strings.h>

namespace {

int Recover(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        std::unique_ptr<cLogFile> log;
        try {
            log = std::make_unique<cLogFile>();
        } catch (...) {
            // Without its log the recovery still runs.
        }
        cExeUpdater::RecoverEarlierRun(log.get());
        cExeUpdater::RemoveStaleDownloads(log.get());
        return 0;
    } catch (...) {
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && ::strcasecmp(argv[1], "/recover") == 0)
        return Recover(argc, argv);
    QApplication app(argc, argv);
    // The buttons of the updater's questions speak the language of its texts.
    const QString code = GetLanguageCode();
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_")
                         + (code == QLatin1String("fr") || code == QLatin1String("it") ? code : QStringLiteral("de")),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    try {
        TFrmExeUpdateMain window(QApplication::arguments().mid(1));
        window.show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString(), QString::fromUtf8(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QString(), QString());
    }
    return 0;
}
