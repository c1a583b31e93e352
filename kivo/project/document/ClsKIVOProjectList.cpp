/*
 * Walks the projects folder and its sub folders, tries to load the files it finds and keeps those
 * that load, sorted by date. Load sets up the state of one walk (the resolved root, the folders
 * already searched, the names that could not be read), runs ScanProjectFolder with the message
 * boxes held back, then sorts and shows one warning. The vector owns the projects, while their sub
 * folders sit in a map keyed by the project's address; the two file name getters join them again.
 */
#include "kivo/project/document/ClsKIVOProjectList.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsProgress.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Holds back the reader's box for each file while the folder is searched.
class cCollectMessages : public cKIVOErrorHandler {
public:
    cCollectMessages() : m_former(cKIVOErrorHandler::GetInstance()->Target())
    {
        cKIVOErrorHandler::GetInstance()->SetTarget(this);
    }
    ~cCollectMessages() override { cKIVOErrorHandler::GetInstance()->SetTarget(m_former); }
    cCollectMessages(const cCollectMessages&) = delete;
    cCollectMessages& operator=(const cCollectMessages&) = delete;

    void ShowInfo(const QString&) override {}
    void ShowWarning(const QString&) override {}
    void ShowError(const QString&) override {}
    void ShowMessage(const QString&, const QString&) override {}
    // A question needs an answer, so unlike the messages it is passed on to the former target, or
    // to the base class if there was none.
    iMessageDisplay::Answer Ask(const QString& text, bool withCancel) override
    {
        return m_former ? m_former->Ask(text, withCancel) : cKIVOErrorHandler::Ask(text, withCancel);
    }

private:
    cKIVOErrorHandler* m_former;
};

bool IsProjectFileName(const QString& name)
{
    // The part after the last dot decides, in upper or lower case: "Haus.alt.kivo" passes,
    // "Haus.KIVO.bak" does not.
    return QFileInfo(name).suffix().compare(QStringLiteral("KIVO"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString AddPathDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

cKIVOProjectList::cKIVOProjectList() = default;

cKIVOProjectList::~cKIVOProjectList()
{
    Clear();
}

void cKIVOProjectList::Clear()
{
    // The keys are addresses of the projects, so the map is emptied before the projects are
    // destroyed.
    m_subFolders.clear();
    m_projects.clear();
}

void cKIVOProjectList::Load(QObject* owner, const cProgressCreator* creator)
{
    const cProgressCreator none;
    const std::unique_ptr<cProgress> progress = (creator ? creator : &none)->CreateProgress(owner, textid::ReadingSavedProjects);
    const QString folder = cHKProgOptions().GetProjectPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QStringList unreadable;
    // Points at a local of this call, so it is set back to null on both ways out, by return and by
    // exception.
    m_unreadable = &unreadable;
    m_root = QFileInfo(folder).canonicalFilePath();
    m_searched.clear();
    try {
        // Lives for the try block alone: the former target must be back before the warning below,
        // or that would be swallowed too. An exception also restores it on its way out.
        const cCollectMessages quiet;
        ScanProjectFolder(folder, *progress, QString());
    } catch (...) {
        m_unreadable = nullptr;
        m_root.clear();
        throw;
    }
    m_unreadable = nullptr;
    m_root.clear();
    m_searched.clear();
    SortByDate();
    if (!unreadable.isEmpty())
        cKIVOErrorHandler::GetInstance()->ShowWarning(GetTextById(textid::ProjectFilesUnreadable) + u'\n'
                                                      + unreadable.join(u'\n'));
}

void cKIVOProjectList::ScanProjectFolder(const QString& folder, cProgress& progress, const QString& relative)
{
    const QString path = AddPathDelimiter(folder);
    // A link may lead back to a folder already searched, or out of the projects folder: each
    // folder is searched once, and only what lies inside the projects folder is listed.
    const QString root = m_root.isEmpty() ? QFileInfo(folder).canonicalFilePath() : m_root;
    if (!m_searched.insert(QFileInfo(folder).canonicalFilePath()).second)
        return;
    const auto inside = [&root](const QFileInfo& entry) {
        const QString target = entry.canonicalFilePath();
        // The delimiter keeps out neighbours that share the beginning: with the root "/p/objects",
        // "/p/objects-alt" is outside. A link whose target is missing resolves to an empty path
        // and is skipped.
        return !target.isEmpty() && (target == root || target.startsWith(AddPathDelimiter(root)));
    };
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                           QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink() && !inside(entry))
            continue;
        if (entry.isDir()) {
            if (!name.startsWith(u'.'))
                ScanProjectFolder(path + name, progress, relative + name + u'/');
            continue;
        }
        auto project = std::make_unique<cKIVOProject>();
        bool loaded = false;
        try {
            loaded = project->Load(path + name);
        } catch (const eHKProgError& error) {
            // A file of another kind or a damaged project: left out, the search goes on.
            error.MarkHandled();
            if (m_unreadable && IsProjectFileName(name))
                m_unreadable->append(relative + name);
            continue;
        }
        if (loaded) {
            // For "2025/Haus.KIVO" the entry is "2025/". A project directly in the projects folder
            // gets no entry, which GetRelativeFileName reads as an empty prefix.
            if (!relative.isEmpty())
                m_subFolders[project.get()] = relative;
            m_projects.push_back(std::move(project));
        } else if (m_unreadable && IsProjectFileName(name)) {
            m_unreadable->append(relative + name);
        }
        progress.Step();
    }
}

void cKIVOProjectList::SortByDate()
{
    // Projects of the same date stay in the order they were found. Only the owning pointers move,
    // so the addresses used as keys in m_subFolders remain valid.
    std::stable_sort(m_projects.begin(), m_projects.end(),
                     [](const std::unique_ptr<cKIVOProject>& a, const std::unique_ptr<cKIVOProject>& b) {
                         return a->GetPurchaseOrderDate() < b->GetPurchaseOrderDate();
                     });
}

QString cKIVOProjectList::GetRelativeFileName(int index) const
{
    // The index is not checked: it must lie between 0 and GetCount() - 1.
    const cKIVOProject* project = GetProject(index);
    const auto found = m_subFolders.find(project);
    return (found == m_subFolders.end() ? QString() : found->second) + project->GetShortFileName();
}

QString cKIVOProjectList::GetFullFileName(int index) const
{
    return AddPathDelimiter(cHKProgOptions().GetProjectPath()) + GetRelativeFileName(index);
}
