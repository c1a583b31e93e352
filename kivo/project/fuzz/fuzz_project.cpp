// A project file's bytes through the loader and the reading of records: it either raises one of
// the program's errors or gives records that, saved and read again, come back as many and of the
// same kinds.

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/models/ModelLoaders.h"
#include "kivo/productgroups/ClsZubehoer.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/tests/ProjectFileSupport.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

namespace {

const QString& Folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kivo-fuzz-project-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// Loads into `list`; false when the file was refused (by the parser or one of the program's errors).
bool Load(const QString& path, cHKPrgPrjEleLst& list)
{
    projectfiletest::ListLoadCmd command(&list, false);
    cXMLFileLoader loader(&command);
    try {
        return loader.LoadObject(nullptr, path);
    } catch (const eHKProgError& error) {
        error.MarkHandled();
    } catch (const platform::Exception&) {
        // the catalogue asked for executions is not there
    }
    return false;
}

// The open project's load of the same bytes: a failure leaves the project as it was, a success
// holds the records the bare reading gave and saves and loads again whole.
void LoadProject(const QString& path, const QString& copyPath, const cHKPrgPrjEleLst* records)
{
    cKIVOProject project;
    project.SetCaption(QStringLiteral("vorher"));
    bool loaded = false;
    try {
        loaded = project.Load(path);
    } catch (const eHKProgError& error) {
        error.MarkHandled();
    } catch (const platform::Exception&) {
    }
    if (!loaded) {
        if (project.GetCaption() != QStringLiteral("vorher") || project.GetCount() != 0 || project.HasFileName())
            std::abort();
        return;
    }
    if (records && project.GetCount() != records->GetCount())
        std::abort();
    project.SetFileName(copyPath);
    project.Save();
    cKIVOProject again;
    if (!again.Load(copyPath) || again.GetCount() != project.GetCount() || again.GetCaption() != project.GetCaption())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static cKIVOErrorHandlerNoMsg silent;
    cKIVOErrorHandler::GetInstance()->SetTarget(&silent);
    // The catalogue's readers, as the program installs them at its start; no catalogue is
    // registered, so every model a file names is one the catalogue does not hold.
    static const bool installed = [] {
        GetQK97Cache().setLoaders(CatalogueLoaders());
        return true;
    }();
    (void)installed;
    const QString path = Folder() + QStringLiteral("/fuzz.KIVO");
    const QString copyPath = Folder() + QStringLiteral("/copy.KIVO");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    cHKPrgPrjEleLst list;
    const bool read = Load(path, list);
    LoadProject(path, copyPath, read ? &list : nullptr);
    if (!read)
        return 0;
    projectfiletest::ListSaveCmd saveCommand(&list);
    cXMLFileSaver saver(&saveCommand);
    saver.SaveObject(nullptr, copyPath);
    cHKPrgPrjEleLst again;
    if (!Load(copyPath, again) || again.GetCount() != list.GetCount())
        std::abort();
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto& first = *list.GetAt(i);
        const auto& second = *again.GetAt(i);
        if (typeid(first) != typeid(second))
            std::abort();
    }
    return 0;
}
