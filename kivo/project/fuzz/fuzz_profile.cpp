// A profile file's bytes read into the settings as the options dialog reads one: it either
// raises one of the program's errors or the settings it gave, saved as a profile and read
// again, are saved the same way a second time.

#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/models/fuzz/FuzzInstallation.h"
#include "kivo/project/tests/ProjectFileSupport.h"

#include <cstdint>
#include <cstdlib>

using fuzzinstallation::Require;

namespace {

bool LoadProfile(cHKProgOptions& options, const QString& path)
{
    return fuzzinstallation::Loaded([&] { return cXMLFileLoader(nullptr).LoadProfile(&options, path); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinstallation::cInstallation installation(false);
    const QString path = installation.Folder() + QStringLiteral("/fuzz.profile");
    const QString first = installation.Folder() + QStringLiteral("/first.profile");
    const QString second = installation.Folder() + QStringLiteral("/second.profile");
    fuzzinstallation::Write(path, data, size);

    cHKProgOptions options;
    if (!LoadProfile(options, path))
        return 0;
    Require(cXMLFileSaver(nullptr).SaveProfile(&options, first));
    cHKProgOptions again;
    Require(LoadProfile(again, first));
    Require(cXMLFileSaver(nullptr).SaveProfile(&again, second));
    Require(projectfiletest::MaskedRunLines(fuzzinstallation::Read(first))
            == projectfiletest::MaskedRunLines(fuzzinstallation::Read(second)));
    return 0;
}
