// The main program: the application object, the main window and its message loop. A failure
// that reaches this far is shown here; the exit code stays 0.
//
// KIVO_STARTUP_REPORT names a file for a start-up check run without a user: messages go into the
// file instead of boxes, and once the window has started the program writes the window's state
// there and ends.
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/ui/main/DlgMain.h"
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/ui/main/ProgramStart.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_terminate[2] = {-1, -1};

// The updater asks the program to close (SIGTERM) before it replaces its files: the window then
// closes as when the user closes it, and asks to save an unsaved project first.
void CloseOnTerminate(QWidget& window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_terminate) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = [](int) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_terminate[0], &c, 1);
    };
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    auto* notifier = new QSocketNotifier(g_terminate[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_terminate[1], &c, 1);
        window.close();
    });
}

void ShowFailure(const std::function<void()>& work)
{
    try {
        work();
    } catch (eHKProgError& error) {
        if (!error.Shown())
            error.Show();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("KIVO"), QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("KIVO"), QString());
    }
}

class cReportDisplay : public iMessageDisplay {
public:
    explicit cReportDisplay(QFile& file) : m_file(file) {}
    void Show(Kind, const QString& text, const QString&) override { Write(QStringLiteral("message: ") + text); }
    Answer Ask(const QString& text, bool withCancel) override
    {
        Write(QStringLiteral("question: ") + text);
        return withCancel ? Cancel : No;
    }
    void Write(const QString& line)
    {
        m_file.write(line.toUtf8() + '\n');
        m_file.flush();
    }

private:
    QFile& m_file;
};

void ReportWindow(cReportDisplay& report, const TFrmMain& window)
{
    report.Write(QStringLiteral("reduced: %1").arg(window.IsReduced() ? 1 : 0));
    report.Write(QStringLiteral("caption: ") + window.windowTitle());
    QStringList visible;
    for (QAction* action : window.MainActionList)
        if (action->isVisible() && !action->text().isEmpty())
            visible << action->objectName();
    report.Write(QStringLiteral("actions: ") + visible.join(QLatin1Char(' ')));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KIVO"));
    QApplication::setApplicationDisplayName(QStringLiteral("KIVO"));
    const QString reportName = qEnvironmentVariable("KIVO_STARTUP_REPORT");
    QFile reportFile(reportName);
    std::unique_ptr<cReportDisplay> report;
    ShowFailure([&] {
        InstallProgramServices();
        InstallDesktopOpener();
        FinishPendingUpdate();
        if (!reportName.isEmpty() && reportFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            report = std::make_unique<cReportDisplay>(reportFile);
            SetMessageDisplay(report.get());
        }
        // The catalogue's key is the longest step of the start: derived while the window is built.
        StartCatalogueKeyDerivation();
        TFrmMain window;
        CloseOnTerminate(window);
        // A failure other than the database's ends start-up where it happens; the window opens
        // with what was done.
        ShowFailure([&] { window.FormCreate(); });
        window.show();
        if (report)
            QTimer::singleShot(0, &window, [&] {
                ReportWindow(*report, window);
                QApplication::quit();
            });
        QApplication::exec();
    });
    SetMessageDisplay(nullptr);
    return 0;
}
