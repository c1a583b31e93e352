// The updater Patchrun: one window that runs the update the update library handed over.
#include "patchrun/Dlgexeupdater.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
