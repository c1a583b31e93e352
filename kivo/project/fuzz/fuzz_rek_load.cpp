// A purchase-conditions file's bytes through cREK::LoadFromFile, as a project reads the user's
// or the program's file, with the shipped sample catalogue registered: it either answers false,
// raises one of the program's errors or gives conditions that, saved and loaded again, save to
// the same file.

#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/models/fuzz/FuzzInstallation.h"

#include <cstdint>
#include <cstdlib>

using fuzzinstallation::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinstallation::cInstallation installation(true);
    const QString path = installation.Folder() + QStringLiteral("/fuzz.REK");
    const QString first = installation.Folder() + QStringLiteral("/first.REK");
    const QString second = installation.Folder() + QStringLiteral("/second.REK");
    fuzzinstallation::Write(path, data, size);
    QFile::remove(first);
    QFile::remove(second);

    cREK conditions;
    if (!fuzzinstallation::Loaded([&] { return conditions.LoadFromFile(path, true); }))
        return 0;
    Require(conditions.SaveToFile(first));
    cREK again;
    Require(again.LoadFromFile(first, false));
    Require(again.SaveToFile(second));
    Require(fuzzinstallation::Read(first) == fuzzinstallation::Read(second));
    return 0;
}
