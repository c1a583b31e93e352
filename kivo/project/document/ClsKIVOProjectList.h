#pragma once
// The archive of saved projects: every file under the projects folder and its sub folders that
// loads as a project, ordered by purchase-order date, with its file name relative to the folder.
// Each user builds a list, loads it once and destroys it with its projects.
//
// Files that do not load are left out and the listing goes on. A file of another kind is passed
// over in silence; project files (".KIVO") that cannot be read are named together in one message
// at the end, in place of one box per file.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <vector>

class QObject;
class cKIVOProject;
class cProgress;
class cProgressCreator;

class cKIVOProjectList {
public:
    cKIVOProjectList();
    virtual ~cKIVOProjectList();
    cKIVOProjectList(const cKIVOProjectList&) = delete;
    cKIVOProjectList& operator=(const cKIVOProjectList&) = delete;

    // Adds the projects of the projects folder; a missing folder adds nothing and says nothing.
    // `creator` makes the progress display (none by default).
    void Load(QObject* owner, const cProgressCreator* creator = nullptr);
    void ScanProjectFolder(const QString& folder, cProgress& progress, const QString& relative);
    void SortByDate();
    void Clear();

    int GetCount() const { return int(m_projects.size()); }
    cKIVOProject* GetProject(int index) const { return m_projects[size_t(index)].get(); }
    // The sub folder below the projects folder (ending in the path delimiter) and the file name.
    QString GetRelativeFileName(int index) const;
    // The projects folder, as the settings name it now, and the relative file name.
    QString GetFullFileName(int index) const;

private:
    std::vector<std::unique_ptr<cKIVOProject>> m_projects;
    std::map<const cKIVOProject*, QString> m_subFolders;
    QStringList* m_unreadable = nullptr;
    // While a load walks the folders: the projects folder and the folders searched, as resolved.
    QString m_root;
    std::set<QString> m_searched;
};

// The path with the path delimiter at its end ("/" for an empty one).
QString AddPathDelimiter(const QString& path);
