// A project file's bytes opened as the program opens them, with the shipped sample catalogue
// registered (so outdated files are recalculated and executions found): a file that loads keeps
// its texts through a save and a second load, and the second save writes what the first wrote
// (quantities, prices and every other field survive).

#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/models/fuzz/FuzzInstallation.h"
#include "kivo/project/tests/ProjectFileSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using fuzzinstallation::Require;

namespace {

struct cRecordTexts {
    QString room, comment;
    double quantity;
};

std::vector<cRecordTexts> TextsOf(const cKIVOProject& project)
{
    std::vector<cRecordTexts> texts;
    for (int i = 0; i < project.GetCount(); ++i) {
        const cHKProgProjectElement* record = project.GetElements().GetAt(i);
        texts.push_back({record->GetRoomNo(), record->GetComment(), record->GetQuantity()});
    }
    return texts;
}

bool Load(cKIVOProject& project, const QString& path)
{
    return fuzzinstallation::Loaded([&] { return project.Load(path); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinstallation::cInstallation installation(true);
    const QString path = installation.Folder() + QStringLiteral("/fuzz.KIVO");
    const QString first = installation.Folder() + QStringLiteral("/first.KIVO");
    const QString second = installation.Folder() + QStringLiteral("/second.KIVO");
    fuzzinstallation::Write(path, data, size);

    cKIVOProject project;
    if (!Load(project, path))
        return 0;
    const std::vector<cRecordTexts> texts = TextsOf(project);
    const QString caption = project.GetCaption();
    project.SetFileName(first);
    project.Save();

    cKIVOProject again;
    Require(Load(again, first));
    Require(again.GetCaption() == caption);
    const std::vector<cRecordTexts> back = TextsOf(again);
    Require(back.size() == texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Require(back[i].room == texts[i].room && back[i].comment == texts[i].comment);
        // Five decimals are written.
        Require(std::fabs(back[i].quantity - texts[i].quantity) <= 0.5e-5 + 1e-12 * std::fabs(texts[i].quantity));
    }
    again.SetFileName(second);
    again.Save();
    Require(projectfiletest::MaskedRunLines(fuzzinstallation::Read(first))
            == projectfiletest::MaskedRunLines(fuzzinstallation::Read(second)));
    return 0;
}
