/*
 * Shows the discounts of a project with the gross and net price of its positions and recalculates
 * them while the user types. The installer and object discounts stay on screen until OK writes
 * them to the project, while a cell edited in the table goes into its record at once. That is why
 * SetProject() takes a snapshot first and done() hands it on together with the result. Prices are
 * worked out from ReadDiscountData(), which reads the screen, not from what the project has
 * stored. m_filling must be set around the program's own cell writes, or they would come back as
 * edits.
 */
#include "kivo/ui/output/DlgRabatte.h"

#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/ClsGridStateReminder.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/project/evaluation/ClsNettoPreisCalcer.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsKIVOChargeData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsRecordQuantity.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsConditionsSnapshot.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsPercentUpDown.h"
#include "kivo/ui/records/ClsRecordText.h"
#include "platform/widgets/VclWidgets.h"
#include "platform/CommaText.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Columns are position, quantity, caption, two discounts, gross and net; the code addresses them
// by the numbers 0 to 6.
constexpr int kColumns = 7;
const QString kSection = QStringLiteral("FrmRabatte");
const QString kHeaderFallback = QStringLiteral("Pos,Anzahl,Bezeichnung,\"Rabatt 1\",\"Rabatt 2\",Brutto,Netto");

} // namespace

TFrmRabatte::TFrmRabatte(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Konditionen"));
    SetHelpContext(67);
    setMinimumSize(570, 300);
    resize(600, 420);

    auto* layout = new QVBoxLayout(this);
    auto* top = new vcl::Panel(this, QStringLiteral("PanelTop"));
    top->SetAlign(vcl::Align::Top);
    auto* grid = new QGridLayout(top);
    // Hands the new edit and up-down back through the reference parameters, so each call fills the
    // two members it names.
    auto addPercentRow = [&](int row, QWidget* caption, const QString& editName, const QString& upDownName, QLineEdit*& edit,
                             cPercentUpDown*& upDown) {
        edit = new QLineEdit(QStringLiteral("0"), top);
        edit->setObjectName(editName);
        upDown = new cPercentUpDown(top, upDownName, edit, false);
        auto* unit = new QLabel(QStringLiteral("%"), top);
        unit->setObjectName(editName + QStringLiteral("Unit"));
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(upDown, row, 2);
        grid->addWidget(unit, row, 3);
    };
    auto* label = new QLabel(QStringLiteral("&Installateurgrundrabatt"), top);
    label->setObjectName(QStringLiteral("LabelInstRabatt"));
    addPercentRow(0, label, QStringLiteral("EditInstRabatt"), QStringLiteral("UpDownInstRabatt"), EditInstRabatt,
                  UpDownInstRabatt);
    label->setBuddy(EditInstRabatt);
    CheckBoxObjRabatt1 = new QCheckBox(QStringLiteral("Objektrabatt &1 für alle Positionen"), top);
    CheckBoxObjRabatt1->setObjectName(QStringLiteral("CheckBoxObjRabatt1"));
    // Set before the signals are connected further down, so no handler runs on the unfinished
    // dialog.
    CheckBoxObjRabatt1->setChecked(true);
    addPercentRow(1, CheckBoxObjRabatt1, QStringLiteral("EditObjRabatt1"), QStringLiteral("UpDownObjRabatt1"), EditObjRabatt1,
                  UpDownObjRabatt1);
    CheckBoxObjRabatt2 = new QCheckBox(QStringLiteral("Objektrabatt &2 für alle Positionen"), top);
    CheckBoxObjRabatt2->setObjectName(QStringLiteral("CheckBoxObjRabatt2"));
    CheckBoxObjRabatt2->setChecked(true);
    addPercentRow(2, CheckBoxObjRabatt2, QStringLiteral("EditObjRabatt2"), QStringLiteral("UpDownObjRabatt2"), EditObjRabatt2,
                  UpDownObjRabatt2);
    grid->setColumnStretch(4, 1);
    layout->addWidget(top);

    StringGridPosRabatte = new QTableWidget(2, kColumns, this);
    StringGridPosRabatte->setObjectName(QStringLiteral("StringGridPosRabatte"));
    StringGridPosRabatte->horizontalHeader()->hide();
    StringGridPosRabatte->verticalHeader()->hide();
    StringGridPosRabatte->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridPosRabatte->setTabKeyNavigation(true);
    StringGridPosRabatte->setEnabled(false);
    const int widths[kColumns] = {20, 39, 111, 65, 68, 60, 57};
    for (int c = 0; c < kColumns; ++c)
        StringGridPosRabatte->setColumnWidth(c, widths[c]);
    layout->addWidget(StringGridPosRabatte, 1);

    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("Abbrechen"));
    ActionSetREK = AddDialogAction(this, QStringLiteral("ActionSetREK"), QStringLiteral("REK se&tzen"));
    ActionDefineREK = AddDialogAction(this, QStringLiteral("ActionDefineREK"), QStringLiteral("REK &definieren"));
    ActionAsStandard = AddDialogAction(this, QStringLiteral("ActionAsStandard"), QStringLiteral("Als &Standard"));
    layout->addWidget(MakeButtonPanel(this, {{QStringLiteral("ButSetREK"), ActionSetREK},
                                             {QStringLiteral("ButDefineREK"), ActionDefineREK},
                                             {QStringLiteral("ButAsStandard"), ActionAsStandard},
                                             {QStringLiteral("ButOk"), ActionOk},
                                             {QStringLiteral("ButCancel"), ActionCancel}}));

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmRabatte::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmRabatte::ActionCancelExecute));
    connect(ActionSetREK, &QAction::triggered, this, Guarded(this, &TFrmRabatte::ActionSetREKExecute));
    connect(ActionDefineREK, &QAction::triggered, this, Guarded(this, &TFrmRabatte::ActionDefineREKExecute));
    connect(ActionAsStandard, &QAction::triggered, this, Guarded(this, &TFrmRabatte::ActionAsStandardExecute));
    // Each change of text recalculates the whole table, also when setText() causes it. Only a text
    // that reads as a number is remembered; DiscountEditsHoldNumbers() puts it back if the field
    // later holds something else.
    for (QLineEdit* edit : {EditInstRabatt, EditObjRabatt1, EditObjRabatt2})
        connect(edit, &QLineEdit::textChanged, this, Guarded([this, edit](const QString& text) {
                    double number = 0.0;
                    if (ReadFloat(text, number))
                        m_lastNumbers[edit] = text;
                    recalcAllRabatte();
                }));
    for (QCheckBox* box : {CheckBoxObjRabatt1, CheckBoxObjRabatt2})
        connect(box, &QCheckBox::toggled, this, Guarded([this, box] { AnyCheckBoxClick(box); }));
    // Cells written by the program raise this signal too. Without the test, filling the table
    // would write the shown texts back into the records.
    connect(StringGridPosRabatte, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* item) {
                if (!m_filling)
                    GridSetEditText(item->row(), item->column(), item->text());
            }));

    // Fetched once here because WritePrices() and WriteTotals() need it in every pass over the
    // table.
    m_onDemand = GetTranslator()->GetText(QStringLiteral("global"), QStringLiteral("CaptionOnDemand"), false);
    FormCreate();
}

TFrmRabatte::~TFrmRabatte()
{
    // An exception leaving a destructor would end the program, so whatever goes wrong while saving
    // stays in here.
    try {
        cGridStateReminder(StringGridPosRabatte).SaveState(GridStateSection(), QString());
    } catch (...) {
        // Column widths are a convenience; a settings file that cannot be written loses them.
        MarkCurrentErrorHandled();
    }
}

void TFrmRabatte::FormCreate()
{
    QString headerText = GetTranslator()->GetText(kSection, QStringLiteral("GridHeader"), false);
    if (headerText.isEmpty())
        headerText = kHeaderFallback;
    const QStringList headers = platform::SplitCommaText(headerText);
    m_filling = true;
    // Bounded by both counts: a translated header with fewer than seven parts leaves the remaining
    // cells without a title, and surplus parts are dropped.
    for (int c = 0; c < std::min<int>(kColumns, int(headers.size())); ++c)
        SetCell(0, c, headers[c]);
    m_filling = false;
    StringGridPosRabatte->setCurrentCell(1, 0);
    m_options = std::make_unique<cHKProgOptions>();
}

bool TFrmRabatte::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help)
{
    TFrmRabatte form(owner);
    form.setHTMLHelp(help);
    form.SetProject(project);
    return form.exec() == QDialog::Accepted;
}

// Call it once after construction and before the dialog is shown. Without a project the table has
// just the header and the totals row, and there is no snapshot.
void TFrmRabatte::SetProject(cKIVOProject* project)
{
    m_project = project;
    if (m_project) {
        // Taken before UpdateChargeData() and before any edit, so that it holds the project as it
        // was at opening.
        m_snapshot = std::make_unique<cConditionsSnapshot>(*m_project);
        m_project->UpdateChargeData();
    }
    cGridStateReminder(StringGridPosRabatte).RestoreState(GridStateSection(), QString());
    ShowDiscountData();
}

int TFrmRabatte::RecordCount() const
{
    return m_project ? m_project->GetCount() : 0;
}

// Builds the discount data from what is on screen and leaves the project alone. The edits give
// percents, the result holds factors.
std::unique_ptr<cPrjDiscountData> TFrmRabatte::ReadDiscountData() const
{
    double factors[3];
    const QLineEdit* edits[3] = {EditInstRabatt, EditObjRabatt1, EditObjRabatt2};
    const cPercentUpDown* upDowns[3] = {UpDownInstRabatt, UpDownObjRabatt1, UpDownObjRabatt2};
    bool numbers = true;
    for (int i = 0; i < 3; ++i) {
        double percent = 0.0;
        // Once one text fails, the rest are not read any more and the flag stays false.
        numbers = numbers && ReadFloat(edits[i]->text(), percent);
        factors[i] = PercentToFactor(percent);
    }
    // One unreadable text makes all three values come from the up-downs, also for the edits that
    // hold a number. This keeps the table calculable while the user is still typing; OK and the
    // standard button call DiscountEditsHoldNumbers() first.
    if (!numbers) {
        for (int i = 0; i < 3; ++i)
            factors[i] = PercentToFactor(upDowns[i]->Position());
    }
    return std::make_unique<cPrjDiscountData>(factors[0], factors[1], factors[2], CheckBoxObjRabatt1->isChecked(),
                                              CheckBoxObjRabatt2->isChecked());
}

void TFrmRabatte::ShowDiscountData()
{
    std::unique_ptr<cPrjDiscountData> own;
    const cPrjDiscountData* data = nullptr;
    if (m_project) {
        data = &m_project->GetDiscountData();
    } else {
        own = ReadDiscountData();
        data = own.get();
    }
    // Taken apart first: the handlers below read the screen, and the project's object may be the
    // one they would change.
    const cPrjDiscountData shown(*data);
    // Each change below runs its handler, which recalculates from fields that are partly new and
    // partly old. These intermediate tables are replaced by the last call.
    EditInstRabatt->setText(PercentText(FactorToPercent(shown.GetReductionGlobal()), 5));
    CheckBoxObjRabatt1->setChecked(shown.IsActivated(0));
    CheckBoxObjRabatt2->setChecked(shown.IsActivated(1));
    EditObjRabatt1->setText(PercentText(FactorToPercent(shown.GetReduction(0)), 5));
    EditObjRabatt2->setText(PercentText(FactorToPercent(shown.GetReduction(1)), 5));
    // Needed although the handlers recalculate: an edit that already showed the same text sends no
    // signal, and with nothing changed the table would stay unfilled.
    recalcAllRabatte();
}

// Works from the screen alone, so it can be called at any moment; neither the project's discounts
// nor the records are changed by it.
void TFrmRabatte::recalcAllRabatte()
{
    FillGrid(*ReadDiscountData());
}

// Text and flags both raise itemChanged for an item in the table, so m_filling has to be set by
// the caller.
void TFrmRabatte::SetCell(int row, int column, const QString& text, bool editable)
{
    QTableWidgetItem* item = StringGridPosRabatte->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        StringGridPosRabatte->setItem(row, column, item);
    }
    item->setText(text);
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
}

// Quantity and the two discounts can be edited, in record rows alone: with 3 records these are
// rows 1 to 3, while row 0 is the header and row 4 the totals.
bool TFrmRabatte::StringGridPosRabatteSelectCell(int column, int row) const
{
    return (column == 1 || column == 3 || column == 4) && row >= 1 && row <= RecordCount();
}

void TFrmRabatte::WriteRecordRow(int row, const cPrjDiscountData& discounts)
{
    // Table rows count from 1 and project elements from 0, hence the shift by one.
    cHKProgProjectElement* record = m_project->GetElement(row - 1);
    SetCell(row, 0, QString::number(row));
    SetCell(row, 1, PercentText(record->GetQuantity(), 15), true);
    cHKProgEleVisitorCaption captions;
    SetCell(row, 2, captions.GetCaption(*record));
    for (int position = 0; position < 2; ++position) {
        // An object discount that is switched on is shown in every row in place of the record's
        // own, which stays in the record and appears again when the box is cleared.
        const double factor = discounts.IsActivated(position) ? discounts.GetReduction(position)
                                                              : record->GetDiscounts().get(position).GetValue();
        SetCell(row, 3 + position, PercentText(FactorToPercent(factor), 3), true);
    }
}

// Writes gross and net of one row and adds them to the caller's sums. False means the price is on
// demand; errors other than eHKProgCalcError go on to the caller.
bool TFrmRabatte::WritePrices(int row, const cPrjDiscountData& discounts, double& gross, double& net)
{
    cHKProgProjectElement* record = m_project->GetElement(row - 1);
    try {
        // The net price comes from the visitor, which is given the discounts on screen; gross is
        // simply quantity times price, before any discount.
        cNettoPreisCalcer calcer(discounts);
        record->accept(calcer);
        const double rowGross = record->GetQuantity() * record->GetPrice();
        SetCell(row, 5, FloatToText(rowGross, 2));
        SetCell(row, 6, FloatToText(calcer.getNettoPreis(), 2));
        // Added after both cells are written, so a row whose calculation throws leaves the sums as
        // they were.
        gross += rowGross;
        net += calcer.getNettoPreis();
        return true;
    } catch (const eHKProgCalcError& e) {
        // A price on demand is no failure of the dialog: the row says so.
        e.MarkHandled();
        SetCell(row, 5, m_onDemand);
        SetCell(row, 6, m_onDemand);
        return false;
    }
}

void TFrmRabatte::WriteTotals(bool onDemand, double gross, double net)
{
    const int row = RecordCount() + 1;
    // The charge goes undiscounted into both sums: gross 100 and net 80 with a charge of 10 give
    // 110 and 90. It is left out when the totals show the on-demand text anyway.
    if (!onDemand && m_project) {
        if (const cPrjChargeData* charges = m_project->GetChargeData()) {
            const double charge = charges->GetCharge(m_project, m_options.get());
            gross += charge;
            net += charge;
        }
    }
    SetCell(row, 0, QStringLiteral("T"));
    for (int c = 1; c <= 4; ++c)
        SetCell(row, c, QString());
    // A single row on demand turns both totals into that text, since a sum without its price would
    // be too low.
    SetCell(row, 5, onDemand ? m_onDemand : FloatToText(gross, 2));
    SetCell(row, 6, onDemand ? m_onDemand : FloatToText(net, 2));
}

// Rewrites the whole table, including the editable cells, and through UpdateControlStates() also
// moves the current cell. After an edit in a cell RefreshRow() and RefreshTotals() are used
// instead.
void TFrmRabatte::FillGrid(const cPrjDiscountData& discounts)
{
    m_filling = true;
    const cWaehrung::Run prices;
    const int count = RecordCount();
    // Header, one row per record and the totals: 3 records make 5 rows, with the totals in row 4.
    StringGridPosRabatte->setRowCount(count + 2);
    double gross = 0.0;
    double net = 0.0;
    bool onDemand = false;
    for (int row = 1; row <= count; ++row) {
        WriteRecordRow(row, discounts);
        // The loop goes on after a row on demand, so that the other rows still get their prices.
        if (!WritePrices(row, discounts, gross, net))
            onDemand = true;
    }
    UpdateControlStates();
    WriteTotals(onDemand, gross, net);
    m_filling = false;
}

// Renews just the two price cells of one row; the sums are needed for the call and then dropped.
void TFrmRabatte::RefreshRow(int row)
{
    m_filling = true;
    double gross = 0.0;
    double net = 0.0;
    WritePrices(row, *ReadDiscountData(), gross, net);
    m_filling = false;
}

// Goes over all records again, because the totals are not kept anywhere they could be corrected by
// a difference. Quantity and discount cells are not touched, so the user's cell stays as it is.
void TFrmRabatte::RefreshTotals()
{
    m_filling = true;
    const cWaehrung::Run prices;
    const std::unique_ptr<cPrjDiscountData> discounts = ReadDiscountData();
    double gross = 0.0;
    double net = 0.0;
    bool onDemand = false;
    for (int row = 1; row <= RecordCount(); ++row) {
        if (!WritePrices(row, *discounts, gross, net))
            onDemand = true;
    }
    WriteTotals(onDemand, gross, net);
    m_filling = false;
}

void TFrmRabatte::UpdateControlStates()
{
    // With both object discounts on, no record's own discount has any effect, so the table is
    // locked. It is also locked without positions.
    const bool both = CheckBoxObjRabatt1->isChecked() && CheckBoxObjRabatt2->isChecked();
    const bool gridEnabled = RecordCount() > 0 && !both;
    StringGridPosRabatte->setEnabled(gridEnabled);
    const struct {
        QCheckBox* box;
        QLineEdit* edit;
        cPercentUpDown* upDown;
    } objects[] = {{CheckBoxObjRabatt1, EditObjRabatt1, UpDownObjRabatt1},
                   {CheckBoxObjRabatt2, EditObjRabatt2, UpDownObjRabatt2}};
    for (const auto& o : objects) {
        const bool on = o.box->isChecked();
        // The edit and up-down of an object discount follow its box; the value in a locked edit is
        // kept and still read by ReadDiscountData().
        o.edit->setEnabled(on);
        o.upDown->setEnabled(on);
        QPalette palette = o.edit->palette();
        palette.setColor(QPalette::Base, on ? QColor(Qt::white) : palette.color(QPalette::Button));
        o.edit->setPalette(palette);
    }
    QPalette palette = StringGridPosRabatte->palette();
    palette.setColor(QPalette::Base, gridEnabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    // Locked, the table still holds the prices the user checks: the grey background says it
    // cannot be edited, the text keeps the colour of text.
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    StringGridPosRabatte->setPalette(palette);
    // Row 1 is the first record or, without records, the totals. An unlocked table starts at the
    // first discount column.
    StringGridPosRabatte->setCurrentCell(1, gridEnabled ? 3 : 0);
}

// Runs for clicks and for setChecked() from the program alike. Switching on leads the user to the
// percent, switching off to the table, where the discount is now set per position.
void TFrmRabatte::AnyCheckBoxClick(QCheckBox* box)
{
    UpdateControlStates();
    recalcAllRabatte();
    if (box->isChecked()) {
        (box == CheckBoxObjRabatt1 ? EditObjRabatt1 : EditObjRabatt2)->setFocus();
    } else if (RecordCount() > 0) {
        StringGridPosRabatte->setFocus();
    } else {
        // Without positions there is no table to go to, so the box is set again. That raises
        // toggled once more, and the nested call takes the first branch and puts the focus on the
        // percent.
        ShowErrorById(textid::ObjectDiscountNeedsPositions);
        box->setChecked(true);
    }
}

// Checks an edited cell and writes it to the record at once, then renews the prices. A refused
// text is reported and the record stays unchanged.
void TFrmRabatte::GridSetEditText(int row, int column, const QString& text)
{
    // The count is 0 without a project too, so this test also protects the access to m_project
    // below.
    if (RecordCount() == 0 || row < 1 || row > RecordCount())
        return;
    cHKProgProjectElement* record = m_project->GetElement(row - 1);
    double value = 0.0;
    const bool empty = text.trimmed().isEmpty();
    // A quantity is held to what the article list takes (none below zero, whole pieces where the
    // record counts pieces): the project reader refuses a negative one, so the file saved next
    // could not be opened again.
    int refused = 0;
    QString outside;
    // A negative quantity is a number: it is refused naming the range the file holds.
    if (!empty && !ReadFloat(text, value))
        refused = textid::EnterANumber;
    else if (column == 1 && !empty && !QuantityInFileRange(value))
        outside = OutsideFileRangeText(text.trimmed(), 0, kLargestStoredNumber);
    else if (column == 1 && !empty && !QuantityFits(*record, value))
        refused = textid::WholePiecesOnly;
    else if ((column == 3 || column == 4) && !empty && !PriceInFileRange(PercentToFactor(value)))
        outside = OutsideFileRangeText(text.trimmed(), kSmallestStoredPercent, kLargestStoredPercent);
    // At most one of the two is set: an id for a fixed message, or a finished text that names the
    // permitted range.
    if (refused || !outside.isEmpty()) {
        if (refused)
            ShowErrorById(refused);
        else
            ShowErrorText(outside);
        // The cell shows the record again.
        m_filling = true;
        WriteRecordRow(row, *ReadDiscountData());
        m_filling = false;
        return;
    }
    if (column == 1) {
        // An emptied cell is accepted: the quantity becomes 1, and a discount becomes 0 percent.
        record->SetQuantity(empty ? 1.0 : value);
    } else if (column == 3 || column == 4) {
        cDiscounts discounts = record->GetDiscounts();
        // Column 3 is discount 0 and column 4 is discount 1. The set is copied, changed at one
        // position and put back, so the record's other discount survives.
        discounts.set(column - 3, cDiscount(PercentToFactor(empty ? 0.0 : value), 2, 0));
        record->SetDiscounts(discounts);
    } else {
        return;
    }
    RefreshRow(row);
    RefreshTotals();
}

// Checks the three edits in order and stops at the first that fails, with the focus there and a
// message shown. A number out of range is left for the user to correct; a text that is no number
// is replaced.
bool TFrmRabatte::DiscountEditsHoldNumbers()
{
    for (QLineEdit* edit : {EditInstRabatt, EditObjRabatt1, EditObjRabatt2}) {
        double number = 0.0;
        if (ReadFloat(edit->text(), number) && !PriceInFileRange(PercentToFactor(number))) {
            // Saved, a factor beyond single precision would keep the project file from opening.
            edit->setFocus();
            ShowErrorText(OutsideFileRangeText(edit->text().trimmed(), kSmallestStoredPercent, kLargestStoredPercent));
            return false;
        }
        if (ReadFloat(edit->text(), number))
            continue;
        // Read as it stands the text would count as the up-downs' whole percents, which may well
        // be no discount at all: the field takes back the last number it held.
        const QString typed = edit->text();
        edit->setText(m_lastNumbers.value(edit, QStringLiteral("0")));
        edit->setFocus();
        ShowErrorByIdParam(textid::NotANumberShownAgain, typed);
        return false;
    }
    return true;
}

void TFrmRabatte::ActionOkExecute()
{
    // On failure the dialog stays open and the project keeps its discounts.
    if (!DiscountEditsHoldNumbers())
        return;
    // Only the discounts above the table are left to write; edits in the table already reached the
    // records through GridSetEditText().
    if (m_project)
        m_project->SetDiscountData(*ReadDiscountData());
    accept();
}

void TFrmRabatte::ActionCancelExecute()
{
    reject();
}

// Qt brings OK, Cancel and closing the window through here, so this one place settles the
// snapshot. It does so before the base class finishes the dialog.
void TFrmRabatte::done(int result)
{
    EndConditionsDialog(m_snapshot, result);
    TUrForm::done(result);
}

// Applies the purchase conditions of the project to its positions and shows the result.
void TFrmRabatte::ActionSetREKExecute()
{
    // Has to come before the boxes are cleared: without positions AnyCheckBoxClick() would show an
    // error and set them again.
    if (RecordCount() == 0)
        return;
    EditInstRabatt->setFocus();
    // With both boxes off the rows show the records' own discounts and the table is unlocked.
    CheckBoxObjRabatt1->setChecked(false);
    CheckBoxObjRabatt2->setChecked(false);
    m_project->GetREK().ApplyToProject(*m_project);
    // The installer discount is taken over from the project, since ReadDiscountData() reads the
    // edit and would otherwise calculate with the old number.
    EditInstRabatt->setText(PercentText(FactorToPercent(m_project->GetDiscountData().GetReductionGlobal()), 5));
    // setText() sends no signal if the text is the same, so the table is recalculated explicitly
    // after the conditions were applied.
    recalcAllRabatte();
}

void TFrmRabatte::ActionDefineREKExecute()
{
    if (!m_project)
        return;
    // The conditions reach the positions only if the dialog reports success; otherwise the table
    // stays as it is.
    if (m_project->GetREK().ShowDialog(this, getHTMLHelp()))
        ActionSetREKExecute();
}

void TFrmRabatte::ActionAsStandardExecute()
{
    // Without this check an unreadable text would make whole percents of the up-downs the new
    // standard.
    if (!DiscountEditsHoldNumbers())
        return;
    const std::unique_ptr<cPrjDiscountData> discounts = ReadDiscountData();
    {
        // The block ends the batch and releases the settings before the message below appears and
        // waits for the user.
        cProgIniFileUAC settings;
        platform::IniFile* ini = settings.GetIniFile();
        platform::IniFile::WriteBatch batch(*ini);
        const QString user = QStringLiteral("user");
        // Stored are factors, not percents, and not whether the boxes are set. The key numbers run
        // ahead of the index: object discount 0 goes under 2 and object discount 1 under 3.
        ini->WriteFloat(user, QStringLiteral("ReductionGlobal"), discounts->GetReductionGlobal());
        ini->WriteFloat(user, QStringLiteral("ReductionGlobal2"), discounts->GetReduction(0));
        ini->WriteFloat(user, QStringLiteral("ReductionGlobal3"), discounts->GetReduction(1));
    }
    cKIVOErrorHandler::GetInstance()->ShowInfo(GetTranslator()->GetText(kSection, QStringLiteral("AsStandardStored"), true));
}
