/*
 * Edits a cREK in place through two grids, one with a row per kind of article, the other with a
 * row per product group and five accessory rows below. Init() shows the factors of the conditions
 * as percents, StoreToREK() turns the percents back into factors, and Execute() holds a copy to
 * give back when the dialog is not accepted. m_filling tells the program's own cell writes from
 * the user's, and m_modified decides whether OK stores at all. StoreToREK() finds its rows by
 * counting, so it depends on the row layout that FillGroupGrid() and cREKGridFiller build.
 */
#include "kivo/ui/output/DlgREK.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/ClsPercentUpDown.h"
#include "platform/widgets/VclWidgets.h"
#include "kivo/common/ClsDialogSprache.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("FrmREK");
// FillGroupGrid() appends this many rows below the product groups, and StoreToREK() takes the same
// number off the row count to find where they start.
constexpr int kAccessoryRows = 5;
const QString kFilter = QStringLiteral("REK-Dateien (*.rek)|*.REK|Alle Dateien (*.*)|*.*");

// An empty text from the translator gives way to the fallback. The grid captions pass an empty
// fallback, so their cell then stays blank.
QString FormText(const QString& key, const QString& fallback)
{
    const QString text = GetTranslator()->GetText(kSection, key, false);
    return text.isEmpty() ? fallback : text;
}

// Both Qt headers are hidden and row 0 carries the column titles as ordinary cells, which is why
// data rows count from 1 throughout.
QTableWidget* MakeGrid(QWidget* parent, const QString& name, int rows)
{
    auto* grid = new QTableWidget(rows, 3, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    const int widths[] = {222, 58, 58};
    for (int c = 0; c < 3; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

QString PercentCell(double percent)
{
    return PercentText(percent, 5);
}

// Stands in for a row that cannot be read: factor 1.0 at both positions.
cREKDiscountPair Neutral()
{
    return cREKDiscountPair(cDiscount(1.0, 2, 0), cDiscount(1.0, 2, 0));
}

} // namespace

TFrmREK::TFrmREK(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Rahmeneinkaufskonditionen"));
    SetHelpContext(623);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Installateurgrundrabatt"), this);
    label->setObjectName(QStringLiteral("LabelInstRabatt"));
    EditInstRabatt = new QLineEdit(QStringLiteral("0"), this);
    EditInstRabatt->setObjectName(QStringLiteral("EditInstRabatt"));
    label->setBuddy(EditInstRabatt);
    UpDownInstRabatt = new cPercentUpDown(this, QStringLiteral("UpDownInstRabatt"), EditInstRabatt, true);
    auto* unit = new QLabel(QStringLiteral("%"), this);
    unit->setObjectName(QStringLiteral("LabelInstRabattUnit"));
    top->addWidget(label);
    top->addWidget(EditInstRabatt);
    top->addWidget(UpDownInstRabatt);
    top->addWidget(unit);
    top->addStretch();
    layout->addLayout(top);

    // Both radio buttons have the dialog as parent, so Qt makes them exclude each other without a
    // button group.
    RBDefineByType = new QRadioButton(QStringLiteral("Rabatte abhängig von Anwendung berechnen"), this);
    RBDefineByType->setObjectName(QStringLiteral("RBDefineByType"));
    RBDefineByType->setChecked(true);
    layout->addWidget(RBDefineByType);
    GridType = MakeGrid(this, QStringLiteral("GridType"), 4);
    layout->addWidget(GridType);
    RBDefineByGroup = new QRadioButton(QStringLiteral("Rabatte abhängig von Produktegruppe berechnen"), this);
    RBDefineByGroup->setObjectName(QStringLiteral("RBDefineByGroup"));
    layout->addWidget(RBDefineByGroup);
    GridGroup = MakeGrid(this, QStringLiteral("GridGroup"), 1 + kAccessoryRows);
    layout->addWidget(GridGroup, 1);

    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionLoad = AddDialogAction(this, QStringLiteral("ActionLoad"), QStringLiteral("laden..."));
    ActionSave = AddDialogAction(this, QStringLiteral("ActionSave"), QStringLiteral("speichern..."));
    layout->addWidget(MakeButtonPanel(this, {{QStringLiteral("ButLoad"), ActionLoad},
                                             {QStringLiteral("ButSave"), ActionSave},
                                             {QStringLiteral("ButOk"), ActionOk},
                                             {QStringLiteral("ButCancel"), ActionCancel}}));

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmREK::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmREK::ActionCancelExecute));
    connect(ActionLoad, &QAction::triggered, this, Guarded(this, &TFrmREK::ActionLoadExecute));
    connect(ActionSave, &QAction::triggered, this, Guarded(this, &TFrmREK::ActionSaveExecute));
    connect(EditInstRabatt, &QLineEdit::textChanged, this, Guarded(this, &TFrmREK::EditInstRabattChange));
    // Unlike toggled, clicked stays silent when Init() calls setChecked(), so filling the dialog
    // does not count as a choice by the user.
    connect(RBDefineByType, &QRadioButton::clicked, this, Guarded(this, &TFrmREK::RBDefineByTypeClick));
    connect(RBDefineByGroup, &QRadioButton::clicked, this, Guarded(this, &TFrmREK::RBDefineByGroupClick));
    // itemChanged also fires for cells the program writes; GridSetEditText() ignores those while
    // m_filling is set.
    for (QTableWidget* grid : {GridType, GridGroup})
        connect(grid, &QTableWidget::itemChanged, this, Guarded([this] { GridSetEditText(); }));
    setFixedSize(440, 520);
}

TFrmREK::~TFrmREK() = default;

bool TFrmREK::Execute(QWidget* owner, cREK& conditions, cHTMLHelp* help)
{
    // The form changes the caller's object directly, through a loaded file as well as through
    // StoreToREK(), so going back needs this copy from before the form existed.
    const cREK opened(conditions);
    TFrmREK form(owner);
    form.setHTMLHelp(help);
    form.Init(conditions);
    if (form.exec() != QDialog::Accepted) {
        conditions = opened;
        return false;
    }
    // The user's own file is written once it exists; until then the default file is tried first.
    // OK leads here even when nothing was changed.
    const QString userFile = cREK::GetUserFileName();
    const QString target = QFileInfo::exists(userFile) ? userFile : cREK::GetDefaultFileName();
    try {
        return conditions.SaveToFile(target);
    } catch (const eHKProgError& e) {
        // The program folder is often not the user's to write: the user's own file takes the
        // conditions then, and its failure is the user's to see.
        e.MarkHandled();
    }
    // Reached when the first write threw. A plain false from it was already returned above and
    // does not lead to a second attempt.
    return conditions.SaveToFile(userFile);
}

// Serves for opening and again after a file was loaded. It ends with m_modified false, because
// screen and conditions agree at that point and OK then has nothing to store.
void TFrmREK::Init(cREK& conditions)
{
    m_rek = &conditions;
    m_filling = true;
    const double percent = FactorToPercent(conditions.GetPlumberReduction().GetValue());
    // The up-down takes a whole number, so the edit's text is written after it and the finer
    // percent is what remains on screen.
    UpDownInstRabatt->SetPosition(RoundToLong(percent));
    EditInstRabatt->setText(PercentCell(percent));
    // Type 2 means discounts per product group; every other value is shown as discounts per kind
    // of article.
    const bool byGroup = conditions.GetType() == 2;
    RBDefineByType->setChecked(!byGroup);
    RBDefineByGroup->setChecked(byGroup);
    SetGridActive(GridType, !byGroup);
    SetGridActive(GridGroup, byGroup);
    FillGroupGrid();
    FillTypeGrid();
    m_filling = false;
    m_modified = false;
}

int TFrmREK::GetDefineType() const
{
    return RBDefineByGroup->isChecked() ? 2 : 1;
}

// The inactive grid keeps its values and is merely disabled and greyed. StoreToREK() still reads
// both grids, so the values of the kind not chosen are stored too.
void TFrmREK::SetGridActive(QTableWidget* grid, bool active)
{
    grid->setEnabled(active);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, palette.color(active ? QPalette::Window : QPalette::Button));
    if (active)
        palette.setColor(QPalette::Base, Qt::white);
    grid->setPalette(palette);
    if (!active)
        grid->setCurrentCell(1, 1);
}

// Creates the item on first use. Both setText() and setFlags() raise itemChanged once the item
// sits in a grid, so callers must have m_filling set.
void TFrmREK::SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    // The header row and the caption column are fixed.
    if (row == 0 || column == 0)
        item->setFlags(Qt::ItemIsEnabled);
}

void TFrmREK::ShowPair(QTableWidget* grid, int row, const cREKDiscountPair& pair)
{
    SetCell(grid, row, 1, PercentCell(FactorToPercent(pair[0].GetValue())));
    SetCell(grid, row, 2, PercentCell(FactorToPercent(pair[1].GetValue())));
}

void TFrmREK::FillTypeGrid()
{
    // The earlier value is put back instead of false: called from Init(), the guard has to stay up
    // until Init() itself is done.
    const bool was = m_filling;
    m_filling = true;
    for (int c = 0; c < 3; ++c)
        SetCell(GridType, 0, c, FormText(QStringLiteral("TypeHeader%1").arg(c + 1), QString()));
    // StoreToREK() hands rows 1, 2 and 3 to cREK::Set() in this same order, so a change here needs
    // the same change there.
    const cREKDiscountPair pairs[] = {m_rek->GetMassDiscounts(), m_rek->GetDesignDiscounts(), m_rek->GetAccDiscounts()};
    for (int r = 1; r <= 3; ++r) {
        SetCell(GridType, r, 0, FormText(QStringLiteral("Type%1").arg(r), QString()));
        ShowPair(GridType, r, pairs[r - 1]);
    }
    m_filling = was;
}

// Builds the grid as header, mass groups, design groups, accessories. Without a database there are
// no group rows and the accessories start at row 1.
void TFrmREK::FillGroupGrid()
{
    const bool was = m_filling;
    m_filling = true;
    // Cutting back to the header drops the rows of an earlier filling; the filler then grows the
    // grid as groups arrive.
    GridGroup->setRowCount(1);
    for (int c = 0; c < 3; ++c)
        SetCell(GridGroup, 0, c, FormText(QStringLiteral("GroupHeader%1").arg(c + 1), QString()));
    int groupRows = 0;
    if (cHKDatabase* database = cHKDatabase::GetInstance()) {
        cStrukturListCreator creator(*database);
        std::unique_ptr<cProdukteGruppenListe> list = creator.Create(nullptr, true);
        cREKGridFiller filler(GridGroup, *m_rek);
        // One filler serves both passes, so its row counter runs on and design groups land below
        // the mass groups. Each filter lives for one pass, and the filler holds just a pointer to
        // it, so it must not parse after the loop.
        for (int kind : {int(cProdukteGruppeFilterKIVOTyp::Mass), int(cProdukteGruppeFilterKIVOTyp::Design)}) {
            cProdukteGruppeFilterKIVOTyp filter(kind);
            filler.SetFilter(&filter);
            list->VisitAll(filler);
        }
        groupRows = filler.RowsWritten();
    }
    // With 3 groups the grid gets 1 + 3 + 5 = 9 rows: groups in rows 1 to 3, accessories in rows 4
    // to 8.
    GridGroup->setRowCount(1 + groupRows + kAccessoryRows);
    for (int i = 1; i <= kAccessoryRows; ++i) {
        const int row = groupRows + i;
        SetCell(GridGroup, row, 0, FormText(QStringLiteral("Type3_%1").arg(i), QString()));
        ShowPair(GridGroup, row, m_rek->GetAccValues(cBefMatGruppe(1, i, false)));
    }
    m_filling = was;
}

void TFrmREK::UpdateCaption()
{
    if (!m_rek)
        return;
    setWindowTitle(FormText(kSection, QStringLiteral("Rahmeneinkaufskonditionen")) + QStringLiteral(" (")
                   + cDialogSprache::DateLocale().toString(m_rek->GetCreateDate(), QLocale::ShortFormat) + u')');
}

// The title with the date of the conditions is written whenever the window becomes active.
// UpdateCaption() returns early while Init() has not yet set m_rek.
void TFrmREK::changeEvent(QEvent* event)
{
    TUrForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        GuardedCall([this] { UpdateCaption(); });
}

// Throws instead of returning a substitute, with the focus already on the faulty edit, so that
// nothing is stored from a text that is no number.
double TFrmREK::InstallerPercent() const
{
    double percent = 0.0;
    if (!ReadFloat(EditInstRabatt->text(), percent)) {
        EditInstRabatt->setFocus();
        throw eHKProgError(textid::EnterANumber, QStringLiteral("no number: ") + EditInstRabatt->text(), QString(), QString());
    }
    return percent;
}

// A row counts as a whole: with "12" in one cell and "abc" in the other, both positions become
// factor 1.0.
cREKDiscountPair TFrmREK::ReadPair(QTableWidget* grid, int row) const
{
    double first = 0.0;
    double second = 0.0;
    const QTableWidgetItem* a = grid->item(row, 1);
    const QTableWidgetItem* b = grid->item(row, 2);
    if (!a || !b || !ReadFloat(a->text(), first) || !ReadFloat(b->text(), second))
        return Neutral();
    return cREKDiscountPair(cDiscount(PercentToFactor(first), 2, 0), cDiscount(PercentToFactor(second), 2, 0));
}

void TFrmREK::StoreToREK()
{
    // Read before anything is written: if the installer text is no number, the exception leaves
    // the conditions untouched.
    const cDiscount installer(PercentToFactor(InstallerPercent()), 2, 0);
    m_rek->Set(GetDefineType(), installer, ReadPair(GridType, 1), ReadPair(GridType, 2), ReadPair(GridType, 3));
    // Has to run before the loops below, which set the values per product group and per accessory
    // group anew from the grid.
    m_rek->Clear();
    // The reverse of the layout in FillGroupGrid(): 9 rows - 5 = 4, so rows 1 to 3 are product
    // groups and accessory i = 1 is read from row 4.
    const int firstAccessoryRow = GridGroup->rowCount() - kAccessoryRows;
    for (int row = 1; row < firstAccessoryRow; ++row) {
        // The group number was put under UserRole by cREKGridFiller::parse(); the caption text
        // plays no part in finding the group.
        const int group = GridGroup->item(row, 0)->data(Qt::UserRole).toInt();
        m_rek->SetGroupValues(cProdukteGruppeKey(1, group), ReadPair(GridGroup, row));
    }
    for (int i = 1; i <= kAccessoryRows; ++i)
        m_rek->SetAccGroupValues(cBefMatGruppe(1, i, false), ReadPair(GridGroup, firstAccessoryRow + i - 1));
    m_rek->SetCreateDate(QDate::currentDate());
}

void TFrmREK::EditInstRabattChange()
{
    if (m_filling || !m_rek)
        return;
    // Compared as cDiscount against the stored value, so a text that amounts to the same discount
    // marks nothing. A mark once set stays, even if the old number is typed again.
    double percent = 0.0;
    // A text that is no number is reported when it is stored, not at every keystroke.
    if (!ReadFloat(EditInstRabatt->text(), percent) || cDiscount(PercentToFactor(percent), 2, 0) != m_rek->GetPlumberReduction())
        m_modified = true;
}

void TFrmREK::RBDefineByTypeClick()
{
    SetGridActive(GridType, true);
    SetGridActive(GridGroup, false);
    m_modified = true;
}

void TFrmREK::RBDefineByGroupClick()
{
    SetGridActive(GridType, false);
    SetGridActive(GridGroup, true);
    m_modified = true;
}

void TFrmREK::GridSetEditText()
{
    if (!m_filling)
        m_modified = true;
}

void TFrmREK::ActionOkExecute()
{
    // If StoreToREK() throws, accept() is not reached and the dialog stays open.
    if (m_modified)
        StoreToREK();
    accept();
}

void TFrmREK::ActionCancelExecute()
{
    reject();
}

void TFrmREK::ActionLoadExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("REK");
    const QString file = ChooseFile(request);
    if (file.isEmpty())
        return;
    // Goes straight into the caller's conditions. Init() then refreshes the screen and clears
    // m_modified, so a following OK keeps the loaded values without storing them again.
    m_rek->LoadFromFile(file, true);
    Init(*m_rek);
    UpdateCaption();
}

void TFrmREK::ActionSaveExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.save = true;
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("REK");
    const QString file = ChooseFile(request);
    if (file.isEmpty())
        return;
    // Stores regardless of m_modified, so the conditions and the file carry today's date and the
    // title is renewed afterwards.
    StoreToREK();
    m_rek->SaveToFile(file);
    UpdateCaption();
}

// ---- cREKGridFiller -----------------------------------------------------------------------

cREKGridFiller::cREKGridFiller(QTableWidget* grid, cREK& conditions)
    : m_grid(grid), m_rek(conditions),
      m_electricCaption(GetTranslator()->GetText(QStringLiteral("FrameProductGroup"), QStringLiteral("ChkBoxElektro"), false))
{
}

cREKGridFiller::~cREKGridFiller() = default;

// Called once per group visited. Refused groups return before the counter moves, so the rows stay
// free of gaps. FillGroupGrid() has m_filling set meanwhile, which keeps these items from counting
// as edits.
void cREKGridFiller::parse(const cProdukteGruppe& group)
{
    if (group.IsInVorbereitung())
        return;
    if (m_filter && !m_filter->IsValidProduktegruppe(group))
        return;
    // The first accepted group gets row 1, right below the header; m_rows then equals the number
    // of rows written.
    const int row = 1 + m_rows++;
    if (m_grid->rowCount() <= row)
        m_grid->setRowCount(row + 1);
    const QString name = group.GetProduktName();
    auto* caption = new QTableWidgetItem(name);
    caption->setFlags(Qt::ItemIsEnabled);
    caption->setData(Qt::UserRole, group.getKey().getProdukteGruppeNr());
    m_grid->setItem(row, 0, caption);
    // The empty check matters because contains() is true for an empty text and would make every
    // group count as electric.
    const bool electric = !m_electricCaption.isEmpty() && name.contains(m_electricCaption, Qt::CaseSensitive);
    const cREKDiscountPair pair = m_rek.GetGroupValues(group.getKey(), electric);
    for (int c = 1; c <= 2; ++c)
        m_grid->setItem(row, c, new QTableWidgetItem(PercentText(FactorToPercent(pair[c - 1].GetValue()), 5)));
}
