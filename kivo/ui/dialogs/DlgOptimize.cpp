/*
 * Compares the project's radiators with recalculated ones, side by side, and writes the results
 * back on request. InitData clones the project's records in order into a working copy. FillLists
 * then puts a record and its clone at the same row index of the two lists, and later steps pair
 * them by that index. A recalculation reads the ticked source records, searches a model and
 * length, and changes just the working copy. Taking over copies the calculated data of the ticked
 * rows into the project, while leaving the dialog any other way drops the working copy. InitData
 * has to run before the first fill.
 */
#include "kivo/ui/dialogs/DlgOptimize.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/pricing/ClsHKSearcher.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "platform/CommaText.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace {

const QString kForm = QStringLiteral("FrmOptimize");
// Role in column 0 under which a row keeps its record's address as a number. FillLists writes it
// and RecordOf turns it back into a pointer; the row does not own the record.
constexpr int kRecordRole = Qt::UserRole;

// The columns of the radiator cells, from the model column on, in both lists.
enum Cell { CellModel, CellLength, CellFlow, CellReturn, CellRoom, CellOutput, CellPrice, CellHeight, CellCount };

// The record as a radiator, or null: the kind is told by a visit, not by a type test.
class cOptRadiatorOf : public cHKProgEleVisitor {
public:
    cHKProgPrjEleRad* Of(cHKProgProjectElement* record)
    {
        // Reset first, so that a visitor used twice does not answer with the previous radiator
        // when the next record is of another kind.
        m_radiator = nullptr;
        if (record)
            record->accept(*this);
        return m_radiator;
    }
    void visitRad(cHKProgPrjEleRad& record) override { m_radiator = &record; }
    void visitElement(cHKProgProjectElement&) override {}

private:
    cHKProgPrjEleRad* m_radiator = nullptr;
};

// The visitor is a temporary, but the pointer it returns refers to the record passed in and stays
// valid as long as that record does. Null in gives null out.
cHKProgPrjEleRad* RadiatorOf(cHKProgProjectElement* record)
{
    return cOptRadiatorOf().Of(record);
}

// The calculated record as held (heating, else cooling), without creating one.
const cHKDataRecord* HeldCalcData(const cHKProgPrjEleRad& record)
{
    const cHKProgRadData* data = record.PeekRadData();
    if (!data)
        return nullptr;
    // Heating wins when both parts exist. Data that holds neither part gives null, so callers have
    // to test the result even for a radiator that has data.
    return data->PeekHeatingData() ? data->PeekHeatingData() : data->PeekCoolingData();
}

// The shortest decimal form, in the program's number locale.
QString GeneralNumber(double value)
{
    const QLocale locale = NumberLocale();
    // Up to 15 significant digits without trailing zeros: 55.0 shows as 55, and the binary noise
    // in a sum such as 0.1 + 0.2 is rounded away to 0.3.
    return locale.toString(value, 'g', 15);
}

// Composition codes 1 and 3 add the link count, so Len 1000 with LinkCount 10 reads "1000 / 10".
// Other codes show the bare length between two spaces on either side.
QString LengthText(const cHKDataRecord& calc)
{
    const QString length = QString::number(calc.Len);
    if (calc.CompositionCode == 1 || calc.CompositionCode == 3)
        return length + QStringLiteral(" / ") + QString::number(calc.LinkCount);
    return QStringLiteral("  ") + length + QStringLiteral("  ");
}

// Takes the record as non-const because asking for the price can create missing parts in it. Just
// the "no calculation allowed" error becomes a cell text; other exceptions reach the caller and
// end the filling.
QString PriceText(cHKProgProjectElement& record)
{
    try {
        return FloatToText(record.GetPrice(), 2);
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        // The cell says so; a box for every row would say nothing more.
        error.MarkHandled();
        return cVCLTranslator::GetInstance()->GetText(QStringLiteral("global"), QStringLiteral("CaptionOnDemand"), true);
    }
}

// The radiator's cells from `firstColumn` (the model column) on. `radiator` is read freely: the
// source list passes a clone.
void FillRadiatorCells(QTreeWidgetItem& item, int firstColumn, cHKProgPrjEleRad& radiator)
{
    // This can create missing data in the radiator passed. The result list passes its record
    // directly, so there the new parts land in the working copy and not in the project.
    cHKProgRadData& data = radiator.GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();
    // The enum values are offsets from the model column. With firstColumn 2 in the original list
    // the price (offset 6) goes to column 8, and with firstColumn 1 in the result list to column
    // 7.
    item.setText(firstColumn + CellModel, RecordText(calc.ModelText));
    item.setText(firstColumn + CellLength, LengthText(calc));
    item.setText(firstColumn + CellFlow, GeneralNumber(calc.OutgoingTemperature));
    item.setText(firstColumn + CellReturn, GeneralNumber(calc.ReturnTemperature));
    item.setText(firstColumn + CellRoom, GeneralNumber(data.GetRoomTemperatureHeat()));
    item.setText(firstColumn + CellOutput, QString::number(calc.PowerReal));
    item.setText(firstColumn + CellPrice, PriceText(radiator));
    item.setText(firstColumn + CellHeight, QString::number(std::uint16_t(calc.Height)));
}

// Compares addresses, not contents, so two identical radiators still find their own rows. Null
// means that there is no list or that the record has no row, as when other records are filtered
// out.
QTreeWidgetItem* FindItemOf(QTreeWidget* list, const cHKProgProjectElement& record)
{
    if (!list)
        return nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (TFrmOptimize::RecordOf(list->topLevelItem(i)) == &record)
            return list->topLevelItem(i);
    return nullptr;
}

// Starts at column 1 because column 0 carries the check mark, the record's address and, in the
// result list, the caption of records that are not optimised.
void Clear(QTreeWidgetItem& item)
{
    for (int c = 1; c < item.columnCount(); ++c)
        item.setText(c, QString());
}

// The project's list: room number, caption and, for radiators, their cells. It reads a clone of
// each record, since reading a caption or price creates missing parts (default data, a default
// colour) that must not appear in the project.
class cOptListViewFillerSource : public cHKProgEleVisitor {
public:
    cOptListViewFillerSource(QTreeWidget* list, bool checkRadiators) : m_list(list), m_checkRadiators(checkRadiators) {}

    QTreeWidgetItem* FindItem(const cHKProgProjectElement& record) const { return FindItemOf(m_list, record); }

    void visitElement(cHKProgProjectElement& record) override
    {
        // The lookup uses the record itself, before cloning: the rows hold the address of the
        // project's record, and that of the clone would match none of them.
        QTreeWidgetItem* item = FindItem(record);
        if (!item)
            return;
        const std::unique_ptr<cHKProgProjectElement> copy = record.Clone();
        Clear(*item);
        item->setText(1, copy->GetRoomNo());
        item->setText(2, cHKProgEleVisitorCaption().GetCaption(*copy));
        // The user can still tick such a row. CheckedRadiators drops it later because its record
        // is not a radiator.
        if (m_checkRadiators)
            item->setCheckState(0, Qt::Unchecked);
    }
    void visitRad(cHKProgPrjEleRad& record) override
    {
        QTreeWidgetItem* item = FindItem(record);
        if (!item)
            return;
        const std::unique_ptr<cHKProgProjectElement> copy = record.Clone();
        // The clone of a radiator is relied on to be a radiator too, so the pointer is used
        // without a test.
        cHKProgPrjEleRad* radiator = RadiatorOf(copy.get());
        Clear(*item);
        item->setText(1, copy->GetRoomNo());
        FillRadiatorCells(*item, 2, *radiator);
        // Has to follow FillRadiatorCells, which puts the model text into this same column 2. The
        // caption replaces it; in the opposite order the caption would be lost.
        item->setText(2, cHKProgEleVisitorCaption().GetCaption(*copy));
        if (m_checkRadiators)
            item->setCheckState(0, Qt::Checked);
    }

private:
    QTreeWidget* m_list;
    // When false, rows get no check state, and CheckedRadiators then treats them as unticked.
    bool m_checkRadiators;
};

// The optimised list: the working copy's radiators with their cells; any other record shows only
// a caption across its row, without check box or cells.
class cOptListViewFillerComp : public cHKProgEleVisitor {
public:
    explicit cOptListViewFillerComp(QTreeWidget* list) : m_list(list) {}

    QTreeWidgetItem* FindItem(const cHKProgProjectElement& record) const { return FindItemOf(m_list, record); }

    void visitRad(cHKProgPrjEleRad& record) override
    {
        QTreeWidgetItem* item = FindItem(record);
        if (!item)
            return;
        Clear(*item);
        // Clear leaves column 0 alone, so its text is emptied separately here.
        item->setText(0, QString());
        FillRadiatorCells(*item, 1, record);
        item->setCheckState(0, Qt::Checked);
    }
    void visitAcc(cHKProgPrjEleAcc& record) override { Caption(record, textid::AccessoryNotOptimised); }
    void visitCustom(cHKProgPrjEleCustom& record) override { Caption(record, textid::CustomArticleNotOptimised); }
    void visitDSP(cHKProgPrjEleDSP& record) override { Caption(record, textid::PanelNotOptimised); }

private:
    void Caption(const cHKProgProjectElement& record, int textId)
    {
        QTreeWidgetItem* item = FindItem(record);
        if (!item)
            return;
        Clear(*item);
        item->setText(0, GetTextById(textId));
        // Qt applies the span just to an item that is already in a tree, which holds here because
        // FillLists creates the row with the list as its parent. Without the span the text would
        // sit in a column of zero width.
        item->setFirstColumnSpanned(true);
    }

    QTreeWidget* m_list;
};

QTreeWidget* NewList(QWidget* parent, const QString& name, const QStringList& captions)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(captions);
    // Needed for the columns that are set to width 0; with the style's default minimum they would
    // stay visible. Not stretching the last section, below, likewise lets the last column keep
    // width 0.
    list->header()->setMinimumSectionSize(0);
    list->header()->setStretchLastSection(false);
    return list;
}

// One side of the comparison: its header panel above its list.
QTreeWidget* NewListPane(QSplitter* splitter, QLabel*& head, const QString& headName, const QString& headText,
                         const QString& listName, const QStringList& captions)
{
    // A widget created with a splitter as parent is inserted into it at once, so the panes stand
    // in the order of the calls. The pane owns both the label handed out through `head` and the
    // list returned.
    auto* pane = new QWidget(splitter);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    head = new QLabel(headText, pane);
    head->setObjectName(headName);
    head->setFrameShape(QFrame::StyledPanel);
    head->setAlignment(Qt::AlignCenter);
    QTreeWidget* list = NewList(pane, listName, captions);
    layout->addWidget(head);
    layout->addWidget(list);
    return list;
}

// The alignment of the cells from the model column on, and the fixed widths (0 fits the content).
constexpr Qt::Alignment kCellAlignment[CellCount] = {Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                                     Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,   Qt::AlignHCenter};
// Columns with 0 are fitted again after each fill in FillLists, while the others get their width
// once in the constructor. The order has to match the Cell enum.
constexpr int kCellWidth[CellCount] = {0, 0, 32, 33, 27, 0, 0, 50};

// Uses the same alignment table as the headers, so a cell and its heading line up. `firstColumn`
// has to be the one used for filling the cells.
void AlignCells(QTreeWidgetItem& item, int firstColumn)
{
    for (int c = 0; c < CellCount; ++c)
        item.setTextAlignment(firstColumn + c, kCellAlignment[c] | Qt::AlignVCenter);
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setFixedWidth(60);
    return edit;
}

// Percent has to stay the first entry, since ApplyChange recognises it by index 0 and treats the
// other entry as an absolute unit.
QComboBox* NewUnitList(QWidget* parent, const QString& name, const QString& unit, int chosen)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems({QStringLiteral("%"), unit});
    list->setCurrentIndex(chosen);
    return list;
}

} // namespace

TFrmOptimize::TFrmOptimize(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Optimieren"));
    SetHelpContext(640);
    resize(776, 466);
    setSizeGripEnabled(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The white palette colour shows just when the widget fills its own background.
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Everything the user can operate sits in this one widget, so SetBusy can switch it off during
    // a run without disabling the dialog window itself.
    Body = new QWidget(this);
    outer->addWidget(Body);
    auto* layout = new QVBoxLayout(Body);

    auto* options = new QHBoxLayout;
    GBChangeOptions = new QGroupBox(QStringLiteral("Vorzunehmende Änderungen"), Body);
    GBChangeOptions->setObjectName(QStringLiteral("GBChangeOptions"));
    auto* changeLayout = new QVBoxLayout(GBChangeOptions);
    CheckBoxTemperatures = new QCheckBox(QStringLiteral("Temperaturen"), GBChangeOptions);
    CheckBoxTemperatures->setObjectName(QStringLiteral("CheckBoxTemperatures"));
    FrameTemps = new TFrameTemperatures(GBChangeOptions, QStringLiteral("FrameTemps"));
    changeLayout->addWidget(CheckBoxTemperatures);
    changeLayout->addWidget(FrameTemps);
    options->addWidget(GBChangeOptions);

    GBDimensions = new QGroupBox(QStringLiteral("Dimensionen"), Body);
    GBDimensions->setObjectName(QStringLiteral("GBDimensions"));
    auto* grid = new QGridLayout(GBDimensions);
    CheckBoxQ = new QCheckBox(QStringLiteral("Soll-Leistung"), GBDimensions);
    CheckBoxQ->setObjectName(QStringLiteral("CheckBoxQ"));
    // "+20" with percent preselected asks for 120 % of the present output, so 1000 W becomes 1200
    // W. The length and height below start without a sign and with mm, so they are absolute
    // targets.
    EditQ = NewEdit(GBDimensions, QStringLiteral("EditQ"), QStringLiteral("+20"));
    CBQChangeType = NewUnitList(GBDimensions, QStringLiteral("CBQChangeType"), QStringLiteral("W"), 0);
    CheckBoxLen = new QCheckBox(QStringLiteral("Heizkörperlänge"), GBDimensions);
    CheckBoxLen->setObjectName(QStringLiteral("CheckBoxLen"));
    EditLen = NewEdit(GBDimensions, QStringLiteral("EditLen"), QStringLiteral("1000"));
    CBLenChangeType = NewUnitList(GBDimensions, QStringLiteral("CBLenChangeType"), QStringLiteral("mm"), 1);
    CheckBoxHeight = new QCheckBox(QStringLiteral("Heizkörperhöhe"), GBDimensions);
    CheckBoxHeight->setObjectName(QStringLiteral("CheckBoxHeight"));
    EditHeight = NewEdit(GBDimensions, QStringLiteral("EditHeight"), QStringLiteral("500"));
    CBHeightChangeType = NewUnitList(GBDimensions, QStringLiteral("CBHeightChangeType"), QStringLiteral("mm"), 1);
    const std::tuple<QCheckBox*, QLineEdit*, QComboBox*> rows[] = {{CheckBoxQ, EditQ, CBQChangeType},
                                                                   {CheckBoxLen, EditLen, CBLenChangeType},
                                                                   {CheckBoxHeight, EditHeight, CBHeightChangeType}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(std::get<0>(rows[r]), r, 0);
        grid->addWidget(std::get<1>(rows[r]), r, 1);
        grid->addWidget(std::get<2>(rows[r]), r, 2);
    }
    ChkBoxFixModelle = new QCheckBox(QStringLiteral("Modelle nicht verändern"), GBDimensions);
    ChkBoxFixModelle->setObjectName(QStringLiteral("ChkBoxFixModelle"));
    grid->addWidget(ChkBoxFixModelle, 3, 0, 1, 3);
    options->addWidget(GBDimensions);
    options->addStretch(1);
    layout->addLayout(options);

    ChkBoxAllRecords = new QCheckBox(QStringLiteral("Alle Elemente anzeigen"), Body);
    ChkBoxAllRecords->setObjectName(QStringLiteral("ChkBoxAllRecords"));
    ChkBoxAllRecords->setChecked(true);
    layout->addWidget(ChkBoxAllRecords);

    GBResults = new QGroupBox(QStringLiteral("Resultate im Vergleich"), Body);
    GBResults->setObjectName(QStringLiteral("GBResults"));
    auto* resultsLayout = new QVBoxLayout(GBResults);
    Splitter1 = new QSplitter(GBResults);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    LVOrigData = NewListPane(Splitter1, PanelOrigDataHead, QStringLiteral("PanelOrigDataHead"), QStringLiteral("Originaldaten"),
                             QStringLiteral("LVOrigData"),
                             {QString(), QStringLiteral("Raum"), QStringLiteral("Modell"), QStringLiteral("Länge"),
                              QStringLiteral("VLT"), QStringLiteral("RLT"), QStringLiteral("RT"), QStringLiteral("Q"),
                              QStringLiteral("Preis"), QStringLiteral("Höhe"), QString()});
    LVResults = NewListPane(Splitter1, PanelOptDataHead, QStringLiteral("PanelOptDataHead"), QStringLiteral("Optimierte Daten"),
                            QStringLiteral("LVResults"),
                            {QStringLiteral("Optimerauftrag"), QStringLiteral("Modell"), QStringLiteral("Länge"),
                             QStringLiteral("VLT"), QStringLiteral("RLT"), QStringLiteral("RT"), QStringLiteral("Q"),
                             QStringLiteral("Preis"), QStringLiteral("Höhe"), QString()});
    resultsLayout->addWidget(Splitter1);
    layout->addWidget(GBResults, 1);

    // `first` is the model column: 2 in the original list, which has the mark and room columns
    // before it, and 1 in the result list.
    for (auto [list, first] : {std::pair{LVOrigData, 2}, std::pair{LVResults, 1}}) {
        for (int c = 0; c < CellCount; ++c) {
            list->headerItem()->setTextAlignment(first + c, kCellAlignment[c] | Qt::AlignVCenter);
            if (kCellWidth[c] > 0)
                list->setColumnWidth(first + c, kCellWidth[c]);
        }
        // The empty last column starts hidden. FillLists gives it a width when a height target is
        // switched on.
        list->setColumnWidth(list->columnCount() - 1, 0);
    }
    LVOrigData->setColumnWidth(0, 20);
    // The result list hides its first column. Records that are not optimised still show their
    // caption there, because it spans the whole row.
    LVResults->setColumnWidth(0, 0);

    ActionRecalc = new QAction(QStringLiteral("Neu rechnen"), this);
    ActionRecalc->setObjectName(QStringLiteral("ActionRecalc"));
    ActionTakeOver = new QAction(QStringLiteral("Übernehmen"), this);
    ActionTakeOver->setObjectName(QStringLiteral("ActionTakeOver"));
    ActionCancel = new QAction(QStringLiteral("Verwerfen"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(recorddialogs::NewButton(Body, QStringLiteral("ButRecalc"), ActionRecalc));
    buttons->addWidget(recorddialogs::NewButton(Body, QStringLiteral("ButTakeIt"), ActionTakeOver));
    buttons->addWidget(recorddialogs::NewButton(Body, QStringLiteral("ButIgnore"), ActionCancel));
    layout->addLayout(buttons);

    // The signals are connected after the boxes got their starting states, so setting those up
    // does not run a handler and fill lists that have no project yet.
    connect(CheckBoxTemperatures, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::CheckBoxTemperaturesClick));
    connect(CheckBoxQ, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::CheckBoxQClick));
    connect(CheckBoxLen, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::CheckBoxLenClick));
    connect(CheckBoxHeight, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::CheckBoxHeightClick));
    connect(ChkBoxAllRecords, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::ChkBoxAllRecordsClick));
    // Shares the handler of the display filter because a refill is what is needed: FillLists
    // switches the three target boxes off and locks them while models are fixed.
    connect(ChkBoxFixModelle, &QCheckBox::toggled, this, Guarded(this, &TFrmOptimize::ChkBoxAllRecordsClick));
    connect(LVOrigData, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { LVOrigDataSelectItem(item); }));
    connect(LVResults, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { LVResultsSelectItem(item); }));
    connect(ActionRecalc, &QAction::triggered, this, Guarded(this, &TFrmOptimize::ActionRecalcExecute));
    connect(ActionTakeOver, &QAction::triggered, this, Guarded(this, &TFrmOptimize::ActionTakeOverExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmOptimize::ActionCancelExecute));

    // No box was toggled yet, so the handlers are called by hand to grey the edits of the unticked
    // boxes.
    CheckBoxQClick();
    CheckBoxLenClick();
    CheckBoxHeightClick();
    FormCreate();
}

// Members are destroyed before the base class deletes the child widgets. Without the clearing, the
// result rows would for a while hold addresses of records that went with m_working.
TFrmOptimize::~TFrmOptimize()
{
    // The rows point into the working copy.
    LVOrigData->clear();
    LVResults->clear();
}

// `ranges` may be null, in which case default ranges are used. If given, it is kept as a pointer
// and has to outlive the call. The answer is true just when the results were taken over, and a
// null project gives false without showing a dialog.
bool TFrmOptimize::Execute(QWidget* owner, cKIVOProject* project, cHKSearchRanges* ranges, cHTMLHelp* help)
{
    if (!project)
        return false;
    TFrmOptimize form(owner);
    form.setHTMLHelp(help);
    form.InitData(project, ranges);
    form.FillLists(true);
    // "Übernehmen" accepts the dialog once it has written the results into the project; every
    // other way out leaves the project as it was.
    const bool takenOver = form.exec() == QDialog::Accepted;
    form.FrameTemps->exitFrame();
    form.LVOrigData->clear();
    form.LVResults->clear();
    // Comes after both lists are empty, because the result rows refer to records inside the
    // working copy.
    form.m_working.reset();
    return takenOver;
}

void TFrmOptimize::InitData(cKIVOProject* project, const cHKSearchRanges* ranges)
{
    m_project = project;
    m_ranges = ranges;
    if (!m_ranges) {
        // The form owns the default ranges, so m_ranges can be used without a null test from here
        // on.
        m_ownRanges = std::make_unique<cHKSearchRanges>();
        m_ranges = m_ownRanges.get();
    }
    m_working = std::make_unique<cKIVOProject>();
    // The clones are added in project order. Index i thus means the same position in both
    // projects, which FillLists relies on.
    for (int i = 0; i < project->GetCount(); ++i)
        m_working->AddElement(project->GetElement(i)->Clone());
    FrameTemps->initFrame();
    // Matches the temperature box, which starts unticked and has sent no toggle signal that would
    // have disabled the frame.
    FrameTemps->setEnabled(false);
}

// A null item, or one without a stored address, gives null. The pointer is valid as long as the
// project or the working copy still holds the record, so rows must be cleared before either lets
// go of it.
cHKProgProjectElement* TFrmOptimize::RecordOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<cHKProgProjectElement*>(item->data(0, kRecordRole).value<quintptr>()) : nullptr;
}

void TFrmOptimize::FormCreate()
{
    for (auto [list, id] :
         {std::pair{LVOrigData, textid::OptimiseOriginalColumns}, std::pair{LVResults, textid::OptimiseResultColumns}}) {
        const QStringList captions = platform::SplitCommaText(GetTextById(id));
        // Stops at the shorter of the two. If the text holds eight captions for the ten result
        // columns, the last two keep the captions from the constructor.
        for (int k = 0; k < list->columnCount() && k < captions.size(); ++k)
            list->headerItem()->setText(k, captions[k]);
    }
}

// Rebuilds both lists from the project and the working copy. The rows are new, so marks and
// selection start afresh: with `checkRadiators` the radiators come back ticked, whatever was
// ticked before.
void TFrmOptimize::FillLists(bool checkRadiators)
{
    LVOrigData->setUpdatesEnabled(false);
    LVResults->setUpdatesEnabled(false);
    {
        // Keeps the selection handlers quiet while rows are removed; otherwise one list could try
        // to select a row in the other halfway through.
        const QSignalBlocker blockOrig(LVOrigData);
        const QSignalBlocker blockResults(LVResults);
        LVOrigData->clear();
        LVResults->clear();
    }

    const bool fixModels = ChkBoxFixModelle->isChecked();
    for (QCheckBox* box : {CheckBoxQ, CheckBoxLen, CheckBoxHeight}) {
        box->setEnabled(!fixModels);
        if (fixModels) {
            // The blocked signal means the click handlers do not run on their own, so they are
            // called below to grey the edits and unit lists.
            const QSignalBlocker block(box);
            box->setChecked(false);
        }
    }
    if (fixModels) {
        CheckBoxQClick();
        CheckBoxLenClick();
        CheckBoxHeightClick();
    }

    cOptListViewFillerSource source(LVOrigData, checkRadiators);
    cOptListViewFillerComp comp(LVResults);
    bool others = false;
    if (m_project && m_working) {
        const QSignalBlocker blockOrig(LVOrigData);
        const QSignalBlocker blockResults(LVResults);
        for (int i = 0; i < m_project->GetCount() && i < m_working->GetCount(); ++i) {
            cHKProgProjectElement* record = m_project->GetElement(i);
            cHKProgProjectElement* working = m_working->GetElement(i);
            const bool radiator = RadiatorOf(record) != nullptr;
            // Noted before the filter below. If it counted just the rows shown, hiding the other
            // records would also hide the check box that brings them back.
            others = others || !radiator;
            // A skipped record is missing from both lists, so the row indexes of the two still
            // agree.
            if (!radiator && !ChkBoxAllRecords->isChecked())
                continue;
            auto* row = new QTreeWidgetItem(LVOrigData);
            row->setData(0, kRecordRole, QVariant::fromValue(quintptr(record)));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            AlignCells(*row, 2);
            // The row has to exist and carry the record's address by now, because the filler finds
            // it through that address. The same order holds for the result row below.
            record->accept(source);
            auto* result = new QTreeWidgetItem(LVResults);
            result->setData(0, kRecordRole, QVariant::fromValue(quintptr(working)));
            // The marks in this list cannot be clicked. Which positions are calculated or taken
            // over is read from the original list alone.
            result->setFlags(result->flags() & ~Qt::ItemIsUserCheckable);
            AlignCells(*result, 1);
            working->accept(comp);
        }
    }
    ChkBoxAllRecords->setVisible(others);

    for (auto [list, first] : {std::pair{LVOrigData, 2}, std::pair{LVResults, 1}}) {
        for (int c = 0; c < CellCount; ++c)
            if (kCellWidth[c] == 0)
                list->resizeColumnToContents(first + c);
        // The original list's room column lies before the cell range, so the loop above does not
        // reach it.
        if (first == 2)
            list->resizeColumnToContents(1);
        if (CheckBoxHeight->isChecked())
            list->setColumnWidth(list->columnCount() - 1, list->header()->sectionSizeHint(list->columnCount() - 1));
    }
    LVOrigData->setUpdatesEnabled(true);
    LVResults->setUpdatesEnabled(true);
}

// Writes the cells into the existing rows instead of rebuilding them, so the user's marks and the
// selection survive, unlike after FillLists.
void TFrmOptimize::RefreshResultRows()
{
    cOptListViewFillerComp comp(LVResults);
    for (int i = 0; i < LVResults->topLevelItemCount(); ++i)
        if (cHKProgProjectElement* record = RecordOf(LVResults->topLevelItem(i)))
            record->accept(comp);
}

// Turns an edit into a target value. With base 1000 and percent, "80" gives 800, "+20" gives 1200
// and "-20" gives 800. With the absolute unit, "900" gives 900 and "+100" gives 1100. Empty or
// unreadable text leaves the base unchanged.
double TFrmOptimize::ApplyChange(QLineEdit* edit, QComboBox* unit, double base)
{
    const QString text = edit->text().trimmed();
    edit->setText(text);
    if (text.isEmpty())
        return base;
    bool ok = false;
    double value = NumberLocale().toDouble(text, &ok);
    // Text that the program's number locale refuses gets a second try in the C locale, which
    // expects a decimal point.
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    // "nan" and "inf" read as numbers, but no target can be made of them.
    if (!ok || !std::isfinite(value))
        return base;
    // The leading sign alone decides between a change and an absolute value, which is why it is
    // read from the text: the number 20 would no longer tell "+20" from "20". A negative absolute
    // value therefore cannot be entered.
    const bool relative = text.startsWith(u'+') || text.startsWith(u'-');
    // The sign is still part of `value`, so "-20" percent becomes -0.2 + 1 = 0.8 times the base,
    // and one formula covers both directions.
    if (unit->currentIndex() == 0)
        return (relative ? value * 0.01 + 1 : value * 0.01) * base;
    return relative ? base + value : value;
}

// With the temperature box off, a radiator is calculated at its own flow and return temperatures.
// The frame's values serve when the box is on, and also when the record is null or has no
// calculated data to take them from.
cTempInfo TFrmOptimize::MakeTempInfo(const cHKProgPrjEleRad* record) const
{
    if (!CheckBoxTemperatures->isChecked() && record) {
        const cHKDataRecord* calc = HeldCalcData(*record);
        // PeekRadData cannot be null here, since HeldCalcData found a calculated record in it.
        if (calc)
            return cTempInfo(calc->OutgoingTemperature, calc->ReturnTemperature, record->PeekRadData()->GetRoomTemperatureHeat());
    }
    return FrameTemps->getTempInfo();
}

// Builds the search targets from the present values and replaces those whose box is ticked. For a
// radiator of 1000 W, 1200 mm and 600 mm with just the output set to "+20" percent, the targets
// are 1200 W, 1200 mm and 600 mm.
cHKCompInfo TFrmOptimize::MakeCompInfo(const cHKProgPrjEleRad* record) const
{
    // Stands in when no calculated record is held: the targets are then 0, a percentage of them
    // stays 0, and just absolute entries or signed amounts give a value.
    cHKDataRecord none{};
    const cHKDataRecord* held = record ? HeldCalcData(*record) : nullptr;
    const cHKDataRecord& calc = held ? *held : none;
    double q = calc.PowerReal;
    double length = calc.Len;
    double height = calc.Height;
    if (CheckBoxQ->isChecked())
        q = ApplyChange(EditQ, CBQChangeType, calc.PowerReal);
    if (CheckBoxLen->isChecked())
        length = ApplyChange(EditLen, CBLenChangeType, calc.Len);
    if (CheckBoxHeight->isChecked())
        height = ApplyChange(EditHeight, CBHeightChangeType, calc.Height);
    return cHKCompInfo(q, -1, length, height, -1);
}

// Recalculates one position from `source` into `working` and tells whether a model and length were
// chosen. Targets start from the source each time, so a second run with "+20" percent on 1000 W
// asks for 1200 W again, not 1440 W. When the search finds nothing, the position is still
// recalculated, with its own model and length at the requested temperatures.
bool TFrmOptimize::OptimizeRecord(cHKSearcher& searcher, cHKProgPrjEleRad* source, cHKProgPrjEleRad* working)
{
    if (!source || !working)
        return false;
    // A radiator without a calculated record names no model to start from.
    const cHKDataRecord* held = HeldCalcData(*source);
    if (!held)
        return false;
    const cHKDataRecord own = *held;
    const cTempInfo temperatures = MakeTempInfo(source);
    const cHKCompInfo targets = MakeCompInfo(source);
    const cModellKey ownKey(own.Producer, own.ProductGroup, own.Model);
    const bool fixModels = ChkBoxFixModelle->isChecked();

    // The changes gather in a clone and reach the working record in one step at the end. An
    // exception from the search or the calculation thus leaves that position with its former
    // values, not half changed.
    std::unique_ptr<cHKProgRadData> data = working->GetRadData().Clone();
    bool found = false;
    if (fixModels) {
        found = searcher.SearchModell(temperatures, targets, ownKey);
    } else {
        cKIVOProgress display(this);
        const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(this, nullptr);
        // The search stays inside the radiator's own product group. If that group is not in the
        // list, nothing counts as found and the position keeps its model.
        const cProdukteGruppe* group = groups ? groups->find(cProdukteGruppeKey(own.Producer, own.ProductGroup)) : nullptr;
        found = group && searcher.Search(temperatures, targets, *group, &display);
        display.End();
    }

    std::optional<cLaengenKey> chosen;
    // With fixed models the search just confirms the model. The length stays the radiator's own
    // and is not taken from the searcher's best result.
    if (found)
        chosen = fixModels ? cLaengenKey(ownKey, own.LenNo) : searcher.GetBestResult();
    // A length number below 1 counts as no choice. Model and length then both fall back to the
    // radiator's own, so the two are not mixed from different sources.
    const bool chose = chosen && chosen->GetLaenge() >= 1;
    const cModellKey key = chose ? chosen->GetModellKey() : ownKey;
    const int length = chose ? chosen->GetLaenge() : own.LenNo;

    // The output the position asks for is the user's requirement, not the output its old model
    // happened to give: it changes only when the user set a new target output in this run, so
    // repeated runs do not drift. The fan step stays as well.
    const double target = targets.GetQSollHeat();
    // With the box off the old requirement is kept. Otherwise the target is rounded to a whole
    // number, so 1200.5 becomes 1201, and a target of zero or less becomes 0: "-150" W on a
    // radiator of 100 W gives -50 and is stored as 0.
    const std::uint32_t needed =
        !CheckBoxQ->isChecked() ? own.PowerNeeded
        : target > 0            ? std::uint32_t(std::lround(std::min(target, double(std::numeric_limits<std::uint32_t>::max()))))
                                : 0;
    // A position that only cools gains no heating record: one calculated at its cooling
    // temperatures would be a heating part of 0 W, and the position would be saved as heating too.
    if (data->HasHeatingData() || !data->HasCoolingData()) {
        cHKDataRecord record = data->GetCalcData();
        CalcRadDataForModel(temperatures, record, key, length, needed, own.VentilatorStep);
        // Stored together with the heating record, since the output was calculated for this room
        // temperature and the room column reads it from here.
        data->SetRoomTemperatureHeat(temperatures.GetTemperaturRoom());
        data->SetHeatingData(record);
    }

    // The cooling record belongs to the same model and length: a position that changed model
    // must not keep the old model's cooling output. It stays at its own cooling temperatures.
    if (const cHKDataRecord* cooling = data->PeekCoolingData(); cooling && cooling->Model != 0) {
        cHKDataRecord coolingRecord = *cooling;
        cTempInfo coolingTemperatures(cooling->OutgoingTemperature, cooling->ReturnTemperature, data->GetRoomTemperatureCool());
        // Has to be set before the calculation, which receives the operating mode through the
        // temperatures.
        coolingTemperatures.SetCooling(true);
        // Required output and fan step come from the cooling record itself. A new target output
        // from the dialog applies to heating and does not reach this call.
        CalcRadDataForModel(coolingTemperatures, coolingRecord, key, length, cooling->PowerNeeded, cooling->VentilatorStep);
        data->SetCoolingData(coolingRecord);
    }
    working->SetRadData(*data);
    return chose;
}

// Pairs the ticked radiators with their working counterparts by row index, so it needs lists that
// FillLists built in one pass. The pointers refer to the records, not the rows, and remain usable
// after the lists are refilled.
std::vector<std::pair<cHKProgPrjEleRad*, cHKProgPrjEleRad*>> TFrmOptimize::CheckedRadiators() const
{
    std::vector<std::pair<cHKProgPrjEleRad*, cHKProgPrjEleRad*>> positions;
    for (int i = 0; i < LVOrigData->topLevelItemCount() && i < LVResults->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = LVOrigData->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        cHKProgPrjEleRad* source = RadiatorOf(RecordOf(row));
        cHKProgPrjEleRad* working = RadiatorOf(RecordOf(LVResults->topLevelItem(i)));
        // Drops ticked rows of other kinds, for which RadiatorOf gives null.
        if (source && working)
            positions.emplace_back(source, working);
    }
    return positions;
}

// Runs the search for the ticked positions and answers false, after a message, when no change is
// switched on. Fixing the models switches the three size boxes off, so in that mode the
// temperature box has to be ticked.
bool TFrmOptimize::Recalculate()
{
    if (!CheckBoxTemperatures->isChecked() && !CheckBoxQ->isChecked() && !CheckBoxLen->isChecked()
        && !CheckBoxHeight->isChecked()) {
        ShowErrorById(textid::SwitchOnAComparison);
        return false;
    }
    // The rows are read before the first search: the lists stay as they are until the refill.
    const std::vector<std::pair<cHKProgPrjEleRad*, cHKProgPrjEleRad*>> positions = CheckedRadiators();

    SetBusy(true);
    try {
        cHKSearcher searcher(this, *m_ranges, true);
        // The answer is not needed here: a position without a match does not stop the run, and its
        // row shows what was calculated for it.
        for (const auto& [source, working] : positions)
            OptimizeRecord(searcher, source, working);
    } catch (...) {
        // The positions recalculated before the failure keep their new data; the list shows
        // them as they now are, so that what is taken over is what was shown.
        SetBusy(false);
        try {
            RefreshResultRows();
        } catch (...) {
            // The failure of the run is the one to report.
            MarkCurrentErrorHandled();
        }
        // The inner handler has ended by now, so this passes on the original failure and not one
        // from refreshing the rows.
        throw;
    }
    SetBusy(false);
    FillLists(true);
    return true;
}

// The actions belong to the dialog and not to Body, so they are disabled separately. Enabling Body
// again leaves widgets disabled on their own account, such as the edit of an unticked box, as they
// were.
void TFrmOptimize::SetBusy(bool busy)
{
    Body->setEnabled(!busy);
    for (QAction* action : {ActionRecalc, ActionTakeOver, ActionCancel})
        action->setEnabled(!busy);
}

void TFrmOptimize::CheckBoxTemperaturesClick()
{
    FrameTemps->setEnabled(CheckBoxTemperatures->isChecked());
}

// Besides the signal, the constructor and FillLists call this directly, wherever the box's state
// was set without a signal arriving.
void TFrmOptimize::CheckBoxQClick()
{
    EditQ->setEnabled(CheckBoxQ->isChecked());
    CBQChangeType->setEnabled(CheckBoxQ->isChecked());
}

void TFrmOptimize::CheckBoxLenClick()
{
    EditLen->setEnabled(CheckBoxLen->isChecked());
    CBLenChangeType->setEnabled(CheckBoxLen->isChecked());
}

void TFrmOptimize::CheckBoxHeightClick()
{
    EditHeight->setEnabled(CheckBoxHeight->isChecked());
    CBHeightChangeType->setEnabled(CheckBoxHeight->isChecked());
}

void TFrmOptimize::ChkBoxAllRecordsClick()
{
    FillLists(true);
}

void TFrmOptimize::MirrorSelection(QTreeWidget* to, QTreeWidgetItem* item)
{
    // Selecting the row in the other list fires that list's own signal, which would lead back
    // here; the flag ends the circle after one step. A null item arrives when a list loses its
    // current row.
    if (m_coupling || !item)
        return;
    QTreeWidget* from = item->treeWidget();
    const int index = from ? from->indexOfTopLevelItem(item) : -1;
    QTreeWidgetItem* other = index >= 0 ? to->topLevelItem(index) : nullptr;
    if (!other)
        return;
    // Resets the flag on leaving the function, even through an exception; if it stayed set, the
    // lists would no longer follow each other.
    const QScopedValueRollback<bool> coupling(m_coupling, true);
    to->setCurrentItem(other);
}

void TFrmOptimize::LVOrigDataSelectItem(QTreeWidgetItem* item)
{
    MirrorSelection(LVResults, item);
}

void TFrmOptimize::LVResultsSelectItem(QTreeWidgetItem* item)
{
    MirrorSelection(LVOrigData, item);
}

void TFrmOptimize::ActionRecalcExecute()
{
    Recalculate();
}

// Copies the results of the ticked positions into the project and closes the dialog. A ticked
// position that was not recalculated passes on the values its clone was made with.
void TFrmOptimize::ActionTakeOverExecute()
{
    for (const auto& [source, working] : CheckedRadiators()) {
        // A project radiator without data is left alone, so taking over does not create data for
        // it.
        if (!source->PeekRadData())
            continue;
        // Starts from the project's own data, so whatever lies outside the heating and cooling
        // records and the two room temperatures stays as the project has it.
        std::unique_ptr<cHKProgRadData> data = source->PeekRadData()->Clone();
        const cHKProgRadData& result = working->GetRadData();
        // Only the data records the working position holds: a missing one stays missing rather
        // than arriving as a zero-filled record the position never had.
        if (const cHKDataRecord* heating = result.PeekHeatingData())
            data->SetHeatingData(*heating);
        if (const cHKDataRecord* cooling = result.PeekCoolingData())
            data->SetCoolingData(*cooling);
        data->SetRoomTemperatureHeat(result.GetRoomTemperatureHeat());
        data->SetRoomTemperatureCool(result.GetRoomTemperatureCool());
        source->SetRadData(*data);
    }
    // This result is what makes Execute answer true, so it comes after the last record has been
    // written.
    done(QDialog::Accepted);
}

void TFrmOptimize::ActionCancelExecute()
{
    // Nothing has to be undone, since the recalculations went into the working copy.
    done(QDialog::Rejected);
}
