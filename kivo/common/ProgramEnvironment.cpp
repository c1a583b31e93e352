/*
 * Answers how the program was started, taking an override where one is set and the running process
 * otherwise. The overrides sit in function-local statics, created on first use, and are read anew
 * at each call, so a change takes effect at once.
 */
#include "kivo/common/ProgramEnvironment.h"

#include "platform/System.h"

#include <QCoreApplication>
#include <QFile>

namespace {

std::optional<QStringList>& ArgumentsOverride()
{
    static std::optional<QStringList> value;
    return value;
}

std::optional<bool>& AdministratorOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

QStringList ProgramArguments()
{
    if (ArgumentsOverride())
        return *ArgumentsOverride();
    QStringList all;
    if (QCoreApplication::instance()) {
        all = QCoreApplication::arguments();
    } else {
        // Before a QCoreApplication exists the arguments come from the kernel's NUL-separated
        // record: "prog", NUL, "-x", NUL splits into "prog", "-x" and an empty last part.
        QFile cmdline(QStringLiteral("/proc/self/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> parts = cmdline.readAll().split('\0');
            for (const QByteArray& p : parts)
                all << QString::fromLocal8Bit(p);
            if (!all.isEmpty() && all.last().isEmpty())
                all.removeLast(); // the list ends with a NUL
        }
    }
    // The list is empty when the record could not be opened, and removeFirst needs an element.
    if (!all.isEmpty())
        all.removeFirst();
    return all;
}

bool RunsAsAdministrator()
{
    if (AdministratorOverride())
        return *AdministratorOverride();
    return platform::IsAdministrator();
}

void OverrideProgramArguments(std::optional<QStringList> arguments)
{
    ArgumentsOverride() = std::move(arguments);
}

void OverrideAdministrator(std::optional<bool> administrator)
{
    AdministratorOverride() = administrator;
}
