// The reference of the start-up benchmark: a bare Qt main window with a menu, a tool bar, a status
// bar and a label, shown and ended as the program ends under KIVO_STARTUP_REPORT.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Neu"));
    window.addToolBar(QStringLiteral("Werkzeuge"))->addAction(QStringLiteral("Neu"));
    window.setCentralWidget(new QLabel(QStringLiteral("KIVO")));
    window.statusBar()->showMessage(QStringLiteral("Bereit"));
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, [] { QApplication::quit(); });
    return QApplication::exec();
}
