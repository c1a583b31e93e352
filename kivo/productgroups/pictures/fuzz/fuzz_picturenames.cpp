// The catalogue's picture names and captions (kivo/models/fuzz/HostileCatalogue.h) through the
// picture dealer as the dimension sketch and the accessory pictures ask for them: a file series
// and its caption series list the same rows, and every file lies in the picture folder.

#include "kivo/models/fuzz/HostileCatalogue.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"

#include <cstdint>

using fuzzinstallation::Require;

namespace {

void RequireInFolder(const QString& file)
{
    const QString folder = cPictureDealer::GetImagePath();
    Require(file.isEmpty() || (file.startsWith(folder) && cPictureDealer::StaysInFolder(file.mid(folder.size()))));
}

void RequireSeries(const QStringList& files, const QStringList& captions)
{
    Require(files.size() == captions.size());
    for (const QString& file : files)
        RequireInFolder(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Kept to the end of the process: the database registry it registers with goes first.
    static auto* catalogue = new hostilecatalogue::cHostileCatalogue;
    catalogue->Prepare(data, size);
    GetQK97Cache().clear();
    fuzzinstallation::Loaded([&] {
        // As the sketch window sets up its dealers: the sketch types, and every type.
        for (const bool all : {false, true}) {
            cPictureDealer dealer(122, all);
            dealer.AddPictureType(121);
            for (const int group : {100, 120, 210}) {
                RequireSeries(dealer.GetPGPictureFile(1, group), dealer.GetPGPictureText(1, group));
                for (const int model : {6, 9, 11})
                    for (const int length : {-1, 1200})
                        RequireSeries(dealer.GetModelPictureFile(1, group, model, length),
                                      dealer.GetModelPictureText(1, group, model, length));
                RequireInFolder(dealer.GetPGPicture(1, group));
            }
        }
        cPictureDealer mounting(101, true);
        for (const int article : {101, 103, 201}) {
            RequireInFolder(mounting.GetBefMatPicture(1, article));
            mounting.GetBefMatPictureText(1, article);
        }
        return true;
    });
    GetQK97Cache().clear();
    return 0;
}
