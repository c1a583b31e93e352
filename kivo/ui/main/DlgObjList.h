#pragma once
// The object overview: every project saved in the projects folder with its caption, its dates
// and its file name. The user opens one, asks for a new project or cancels. While the projects
// are read, messages of the files that do not load are swallowed.
#include "kivo/common/ui/DlgUrForm.h"

#include <QDate>

class QAction;
class QTreeWidget;
class cKIVOProjectList;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmObjList : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmObjList(QWidget* owner = nullptr);
    ~TFrmObjList() override;
    // 1: a project was chosen, `fileName` is its full path; -1: a new project is asked for;
    // 0: cancelled. `fileName` changes only with 1.
    static int Execute(QWidget* owner, QString& fileName, cHTMLHelp* help);

    // Reads the projects folder into the list (messages swallowed) and fills the rows.
    void LoadProjects();
    // A date as the list shows it: no date gives the time of midnight.
    static QString DateText(const QDate& date);

    void FormCreate();
    void ListViewObjectsChange();
    void ActionObjLoadExecute();
    void ActionObjCreateExecute();
    void ActionCancelExecute();

    QTreeWidget* ListViewObjects;
    vcl::Panel* PanelBottom;
    vcl::Panel* PanelButLoad;
    vcl::SpeedButton* ButLoad;
    vcl::Panel* PanelButCreate;
    vcl::SpeedButton* ButCreate;
    vcl::Panel* PanelButCancel;
    vcl::SpeedButton* ButCancel;
    QAction* ActionObjLoad;
    QAction* ActionObjCreate;
    QAction* ActionCancel;

    cKIVOProjectList* Projects() const { return m_projects.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<cKIVOProjectList> m_projects;
};
