/*
 * Runs the project overview as a modal dialog and turns its outcome into a number for the caller.
 * Execute builds the form, lets LoadProjects fill the list from the cKIVOProjectList the form
 * owns, shows it, and reads the selected row after the loop has ended. Row i of the list stands
 * for project i of that object, so the rows must not be sorted or filtered on their own. The load
 * action follows the selection, and a small delegate paints the cells.
 */
#include "kivo/ui/main/DlgObjList.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/document/ClsKIVOProjectList.h"
#include "kivo/ui/main/DlgCommon.h"
#include "platform/widgets/VclWidgets.h"
#include "kivo/common/ClsDialogSprache.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// The rows of the overview: red behind the selected row, white behind the others, the text one
// pixel below the row's top.
class cObjListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell without calling the base class, so a focus frame, an icon or another
    // alignment set on an item would not show. The text colour is the same for selected and
    // unselected rows.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? Qt::red : Qt::white);
        // The clip keeps a long caption from running into the next column; save and restore
        // confine clip and pen to this cell.
        painter->setClipRect(option.rect);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        painter->restore();
    }
};

// While the projects are read, the program-wide handler passes every message to a swallowing
// target; the handler's own target comes back also when the read fails.
class cSwallowMessages {
public:
    // The old target is fetched before the body installs the new one; the other way round the
    // destructor would put the swallowing target back.
    cSwallowMessages() : m_previous(cKIVOErrorHandler::GetInstance()->Target())
    {
        cKIVOErrorHandler::GetInstance()->SetTarget(&m_target);
    }
    ~cSwallowMessages() { cKIVOErrorHandler::GetInstance()->SetTarget(m_previous); }
    // Not copyable: a copy's destructor would also set the handler's target, at a time of its own.
    cSwallowMessages(const cSwallowMessages&) = delete;
    cSwallowMessages& operator=(const cSwallowMessages&) = delete;

private:
    // The handler holds a plain pointer to this member, which stays valid because the destructor
    // body resets the target before the members are destroyed.
    cKIVOErrorHandlerNoMsg m_target;
    cKIVOErrorHandler* m_previous;
};

} // namespace

TFrmObjList::TFrmObjList(QWidget* owner) : TUrForm(owner), m_projects(std::make_unique<cKIVOProjectList>())
{
    setObjectName(QStringLiteral("FrmObjList"));
    setWindowTitle(QStringLiteral("Objektübersicht"));
    setMinimumSize(350, 120);
    // On a form not yet shown Qt holds the resize event back until show, so resizeEvent finds
    // PanelBottom and the list already created.
    resize(774, 437);

    ListViewObjects = new QTreeWidget(this);
    ListViewObjects->setObjectName(QStringLiteral("ListViewObjects"));
    ListViewObjects->setRootIsDecorated(false);
    ListViewObjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewObjects->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewObjects->setHeaderLabels({QStringLiteral("Objektname"), QStringLiteral("Bestelltermin"), QStringLiteral("Baubeginn"),
                                      QStringLiteral("Bauende"), QStringLiteral("Dateiname")});
    // The view does not take ownership of a delegate; the list as parent deletes it.
    ListViewObjects->setItemDelegate(new cObjListRowDelegate(ListViewObjects));
    ListViewObjects->setColumnWidth(0, 200);
    ListViewObjects->setColumnWidth(1, 75);
    ListViewObjects->setColumnWidth(2, 75);
    ListViewObjects->setColumnWidth(3, 75);

    PanelBottom = BottomPanel(this, QStringLiteral("PanelBottom"), 39);
    ActionObjLoad = FormAction(this, "ActionObjLoad", QStringLiteral("&Objekt laden"));
    ActionObjCreate = FormAction(this, "ActionObjCreate", QStringLiteral("&Neues Objekt"));
    ActionCancel = FormAction(this, "ActionCancel", QStringLiteral("&Abbrechen"));
    // The buttons are 150 wide with gaps of 8: 8 + 150 + 8 = 166 for the second, 166 + 150 + 8 =
    // 324 for the third.
    PanelButLoad = CommandButton(PanelBottom, QStringLiteral("PanelButLoad"), QStringLiteral("ButLoad"), ActionObjLoad, 8, 8, 150,
                                 23, ButLoad);
    PanelButCreate = CommandButton(PanelBottom, QStringLiteral("PanelButCreate"), QStringLiteral("ButCreate"), ActionObjCreate,
                                   166, 8, 150, 23, ButCreate);
    PanelButCancel = CommandButton(PanelBottom, QStringLiteral("PanelButCancel"), QStringLiteral("ButCancel"), ActionCancel, 324,
                                   8, 150, 23, ButCancel);

    connect(ActionObjLoad, &QAction::triggered, this, Guarded(this, &TFrmObjList::ActionObjLoadExecute));
    connect(ActionObjCreate, &QAction::triggered, this, Guarded(this, &TFrmObjList::ActionObjCreateExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmObjList::ActionCancelExecute));
    connect(ListViewObjects, &QTreeWidget::itemDoubleClicked, this, Guarded(this, &TFrmObjList::ActionObjLoadExecute));
    connect(ListViewObjects, &QTreeWidget::itemSelectionChanged, this, Guarded(this, &TFrmObjList::ListViewObjectsChange));
    connect(ListViewObjects->model(), &QAbstractItemModel::rowsRemoved, this, Guarded(this, &TFrmObjList::ListViewObjectsChange));
    // Comes last because it reads the list's selection and sets ActionObjLoad.
    FormCreate();
}

TFrmObjList::~TFrmObjList() = default;

void TFrmObjList::resizeEvent(QResizeEvent* event)
{
    TUrForm::resizeEvent(event);
    PanelBottom->setGeometry(0, height() - PanelBottom->height(), width(), PanelBottom->height());
    ListViewObjects->setGeometry(0, 0, width(), height() - PanelBottom->height());
}

void TFrmObjList::FormCreate()
{
    ListViewObjectsChange();
}

void TFrmObjList::ListViewObjectsChange()
{
    ActionObjLoad->setEnabled(!ListViewObjects->selectedItems().isEmpty());
}

// An invalid date and 30 December 1899 both give "00:00:00".
QString TFrmObjList::DateText(const QDate& date)
{
    // A date of 0, which the files hold for none, is the day the date count starts.
    if (!date.isValid() || date == QDate(1899, 12, 30))
        return QLocale().toString(QTime(0, 0), QStringLiteral("hh:mm:ss"));
    return cDialogSprache::DateLocale().toString(date, QLocale::ShortFormat);
}

void TFrmObjList::LoadProjects()
{
    // The guard lives inside the try block, so the handler has its own target back before the
    // catch block runs.
    try {
        cSwallowMessages swallow;
        m_projects->Load(parentWidget());
    } catch (...) {
        // The list goes on with what was read; its failures are not the user's business here.
        MarkCurrentErrorHandled();
    }
    // Emptied first, so that a second call does not list the projects twice.
    ListViewObjects->clear();
    for (int i = 0; i < m_projects->GetCount(); ++i) {
        const cKIVOProject* project = m_projects->GetProject(i);
        auto* row = new QTreeWidgetItem(ListViewObjects);
        row->setText(0, project->GetCaption());
        row->setText(1, DateText(project->GetPurchaseOrderDate()));
        row->setText(2, DateText(project->GetStartOfConstruction()));
        row->setText(3, DateText(project->GetEndOfConstruction()));
        row->setText(4, m_projects->GetRelativeFileName(i));
    }
    ListViewObjects->resizeColumnToContents(4);
    // New rows start unselected, so this leaves the load action disabled until the user picks one.
    ListViewObjectsChange();
}

void TFrmObjList::ActionObjLoadExecute()
{
    // A double click arrives here too, without passing the action's enabled state, so the
    // selection is checked again.
    if (!ListViewObjects->selectedItems().isEmpty())
        accept();
}

void TFrmObjList::ActionObjCreateExecute()
{
    // A result apart from Accepted and Rejected, which Execute reports as -1.
    done(ModalResultYes);
}

void TFrmObjList::ActionCancelExecute()
{
    reject();
}

int TFrmObjList::Execute(QWidget* owner, QString& fileName, cHTMLHelp* help)
{
    TFrmObjList form(owner);
    form.setHTMLHelp(help);
    form.LoadProjects();
    // An empty list says where it looked, so that a project saved elsewhere can be found.
    if (form.ListViewObjects->topLevelItemCount() == 0)
        ShowInfoByIdParam(textid::NoProjectsInFolder, QDir::toNativeSeparators(cHKProgOptions().GetProjectPath()));
    // The dialog opens with an empty list as well, since a new project can still be asked for.
    const int result = form.exec();
    if (result == QDialog::Accepted) {
        const QList<QTreeWidgetItem*> selected = form.ListViewObjects->selectedItems();
        if (selected.isEmpty())
            return 0;
        // The row's position is the project's index; the list shows the relative name, the caller
        // gets the full one.
        fileName = form.m_projects->GetFullFileName(form.ListViewObjects->indexOfTopLevelItem(selected.first()));
        return 1;
    }
    if (result == ModalResultYes)
        return -1;
    return 0;
}
