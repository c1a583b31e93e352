// The main program's command line, its arguments separated by zero bytes: the project it names is
// empty or one of the arguments without its quotes, never a role switch, and the first such.

#include "kivo/ui/main/CommandLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList arguments;
    if (!input.isEmpty())
        for (const QByteArray& part : input.split('\0'))
            arguments << QString::fromUtf8(part);
    const QString project = ProjectFromCommandLine(arguments);
    const auto isSwitch = [](const QString& name) {
        return name.compare(QLatin1String("/admin"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("/fieldstaff"), Qt::CaseInsensitive) == 0;
    };
    for (QString argument : arguments) {
        argument.remove(u'"');
        if (isSwitch(argument))
            continue;
        if (argument != project)
            std::abort();
        return 0;
    }
    if (!project.isEmpty())
        std::abort();
    return 0;
}
