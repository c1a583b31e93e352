/*
 * Edits an offer's margin, discounts, work and surcharge and shows the resulting amounts at each
 * change. InitDialog fills the edits from the project's offer data while m_loading holds
 * calculations back; afterwards a changed number runs CalcTotals, which collects the edits through
 * OfferFromEdits and lets cOfferCalc work out the figures. The offer data holds factors where the
 * edits show percents: EditValue converts on the way out, InitDialog on the way in. OK stores the
 * offer in the project, while the standard action writes the values to the user's settings and
 * leaves the dialog open.
 */
#include "kivo/ui/output/DlgAngebotDetails.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsAngebotData.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/ClsHKProgProject.h"
#include "kivo/project/evaluation/ClsOfferCalc.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsConditionsPercent.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Serves both as the form's object name and as the section of its translated message, so a change
// here affects both.
const QString kSection = QStringLiteral("FrmAngebotDetails");
const QString kUser = QStringLiteral("user");
constexpr int kEditLength = 6;

// Amounts as the labels show them: two decimals, the user's decimal separator, no grouping. A
// rounding remainder never shows as "-0.00".
QString Amount(double value)
{
    // RoundTo serves only the test for zero: -0.004 becomes plain 0.0, while other values go to
    // FloatToText unrounded, which is told to show two decimals.
    return FloatToText(RoundTo(value, 2) == 0.0 ? 0.0 : value, 2);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLabel* MakeAmount(QWidget* parent, const QString& name)
{
    QLabel* label = MakeLabel(parent, name, QStringLiteral("0.00"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

// A maxLength above 0 makes a narrow, right-aligned number edit; 0 makes a plain text edit without
// these limits, as for the surcharge description. Each edit starts disabled, and the check box
// handler of its group enables it.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        edit->setMaximumWidth(60);
        edit->setAlignment(Qt::AlignRight);
    }
    edit->setEnabled(false);
    return edit;
}

QFrame* MakeRule(QWidget* parent, int lineWidth)
{
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(lineWidth);
    return rule;
}

// A value shown in an edit: rounded to three decimals, as few digits as it needs.
QString EditText(double value)
{
    return PercentText(value, 3);
}

} // namespace

// Builds the controls first and connects the signals last, so nothing set during construction
// reaches a handler. The controls have the form or the group box as parent, and Qt deletes them
// with it; the members are plain pointers that own nothing.
TFrmAngebotDetails::TFrmAngebotDetails(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kSection);
    setWindowTitle(QStringLiteral("Angebot"));
    SetHelpContext(31);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at its layout's size hint, so the user cannot resize it and it adapts when
    // amounts get longer or labels are hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* group = new QGroupBox(QStringLiteral("Angebotsdetails"), this);
    group->setObjectName(QStringLiteral("GroupBoxDetails"));
    layout->addWidget(group);
    auto* grid = new QGridLayout(group);
    // Columns: caption, edit, unit, second caption, second edit, its unit, sign, amount.
    constexpr int kSign = 6, kAmount = 7;
    grid->addWidget(MakeLabel(group, QStringLiteral("LabelTotalbetrag"), QStringLiteral("Totalbetrag")), 0, kAmount,
                    Qt::AlignRight);

    grid->addWidget(MakeLabel(group, QStringLiteral("LabelBruttopreis"), QStringLiteral("Bruttopreis Material")), 1, 0);
    LabelTotalBruttopreis = MakeAmount(group, QStringLiteral("LabelTotalBruttopreis"));
    grid->addWidget(LabelTotalBruttopreis, 1, kAmount);

    CheckBoxMarge = new QCheckBox(QStringLiteral("Bruttomarge Material"), group);
    CheckBoxMarge->setObjectName(QStringLiteral("CheckBoxMarge"));
    EditMarge = MakeEdit(group, QStringLiteral("EditMarge"), kEditLength);
    LabelMargeEinheit = MakeLabel(group, QStringLiteral("LabelMargeEinheit"), QStringLiteral("%"));
    LabelSignBruttoMargeMaterial = MakeLabel(group, QStringLiteral("LabelSignBruttoMargeMaterial"), QStringLiteral("+"));
    LabelTotalMarge = MakeAmount(group, QStringLiteral("LabelTotalMarge"));
    grid->addWidget(CheckBoxMarge, 2, 0);
    grid->addWidget(EditMarge, 2, 1);
    grid->addWidget(LabelMargeEinheit, 2, 2);
    grid->addWidget(LabelSignBruttoMargeMaterial, 2, kSign);
    grid->addWidget(LabelTotalMarge, 2, kAmount);

    LabelRabattMaterial = MakeLabel(group, QStringLiteral("LabelRabattMaterial"), QStringLiteral("Kundenrabatt Material"));
    EditMaterialRabatt = MakeEdit(group, QStringLiteral("EditMaterialRabatt"), kEditLength);
    LabelMaterialRabattEinheit = MakeLabel(group, QStringLiteral("LabelMaterialRabattEinheit"), QStringLiteral("%"));
    LabelTotalRabattMaterial = MakeAmount(group, QStringLiteral("LabelTotalRabattMaterial"));
    grid->addWidget(LabelRabattMaterial, 3, 0);
    grid->addWidget(EditMaterialRabatt, 3, 1);
    grid->addWidget(LabelMaterialRabattEinheit, 3, 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("LabelSignRabattMaterial"), QStringLiteral("-")), 3, kSign);
    grid->addWidget(LabelTotalRabattMaterial, 3, kAmount);

    CheckBoxArbeit = new QCheckBox(QStringLiteral("Arbeitsstunden"), group);
    CheckBoxArbeit->setObjectName(QStringLiteral("CheckBoxArbeit"));
    EditStunden = MakeEdit(group, QStringLiteral("EditStunden"), kEditLength);
    LabelArbeitEinheit = MakeLabel(group, QStringLiteral("LabelArbeitEinheit"), QStringLiteral("h"));
    LabelStundenansatz = MakeLabel(group, QStringLiteral("LabelStundenansatz"), QStringLiteral("Stundenansatz:"));
    EditStundenAnsatz = MakeEdit(group, QStringLiteral("EditStundenAnsatz"), kEditLength);
    LabelHAnsatzEinheit = MakeLabel(group, QStringLiteral("LabelHAnsatzEinheit"), QStringLiteral("CHF"));
    LabelArbeitsstunden = MakeLabel(group, QStringLiteral("LabelArbeitsstunden"), QStringLiteral("+"));
    LabelTotalArbeit = MakeAmount(group, QStringLiteral("LabelTotalArbeit"));
    grid->addWidget(CheckBoxArbeit, 4, 0);
    grid->addWidget(EditStunden, 4, 1);
    grid->addWidget(LabelArbeitEinheit, 4, 2);
    grid->addWidget(LabelStundenansatz, 4, 3);
    grid->addWidget(EditStundenAnsatz, 4, 4);
    grid->addWidget(LabelHAnsatzEinheit, 4, 5);
    grid->addWidget(LabelArbeitsstunden, 4, kSign);
    grid->addWidget(LabelTotalArbeit, 4, kAmount);

    LabelRabattArbeit = MakeLabel(group, QStringLiteral("LabelRabattArbeit"), QStringLiteral("Rabatt auf Arbeit"));
    EditArbeitRabatt = MakeEdit(group, QStringLiteral("EditArbeitRabatt"), kEditLength);
    LabelRabattArbeitEinheit = MakeLabel(group, QStringLiteral("LabelRabattArbeitEinheit"), QStringLiteral("%"));
    LabelTotalRabattArbeit = MakeAmount(group, QStringLiteral("LabelTotalRabattArbeit"));
    grid->addWidget(LabelRabattArbeit, 5, 0);
    grid->addWidget(EditArbeitRabatt, 5, 1);
    grid->addWidget(LabelRabattArbeitEinheit, 5, 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("LabelSignRabattArbeit"), QStringLiteral("-")), 5, kSign);
    grid->addWidget(LabelTotalRabattArbeit, 5, kAmount);

    grid->addWidget(MakeRule(group, 1), 6, kAmount);
    grid->addWidget(MakeLabel(group, QStringLiteral("LabelZwischentotalText"), QStringLiteral("Zwischentotal:")), 7, 0);
    LabelZwischentotal = MakeAmount(group, QStringLiteral("LabelZwischentotal"));
    grid->addWidget(LabelZwischentotal, 7, kAmount);
    grid->addWidget(MakeRule(group, 1), 8, kAmount);

    CheckBoxZuschlag = new QCheckBox(QStringLiteral("Zuschlag/Rabatt:"), group);
    CheckBoxZuschlag->setObjectName(QStringLiteral("CheckBoxZuschlag"));
    EditZuschlag = MakeEdit(group, QStringLiteral("EditZuschlag"), kEditLength);
    LabelZuschlagEinheit = MakeLabel(group, QStringLiteral("LabelZuschlagEinheit"), QStringLiteral("%"));
    LabelBezeichnung = MakeLabel(group, QStringLiteral("LabelBezeichnung"), QStringLiteral("Bezeichnung:"));
    EditZuschlagBez = MakeEdit(group, QStringLiteral("EditZuschlagBez"), 0);
    LabelSignZuschlag = MakeLabel(group, QStringLiteral("LabelSignZuschlag"), QStringLiteral("+"));
    LabelTotalZuschlag = MakeAmount(group, QStringLiteral("LabelTotalZuschlag"));
    grid->addWidget(CheckBoxZuschlag, 9, 0);
    grid->addWidget(EditZuschlag, 9, 1);
    grid->addWidget(LabelZuschlagEinheit, 9, 2);
    grid->addWidget(LabelBezeichnung, 9, 3);
    grid->addWidget(EditZuschlagBez, 9, 4, 1, 2);
    grid->addWidget(LabelSignZuschlag, 9, kSign);
    grid->addWidget(LabelTotalZuschlag, 9, kAmount);

    grid->addWidget(MakeRule(group, 1), 10, kAmount);
    grid->addWidget(MakeLabel(group, QStringLiteral("LabelTotal"), QStringLiteral("Total")), 11, 0);
    LabelTotalOverall = MakeAmount(group, QStringLiteral("LabelTotalOverall"));
    grid->addWidget(LabelTotalOverall, 11, kAmount);
    grid->addWidget(MakeRule(group, 3), 12, kAmount);

    // The boxes start unchecked, so these units and captions start disabled like the edits from
    // MakeEdit.
    for (QLabel* label : {LabelMargeEinheit, LabelMaterialRabattEinheit, LabelArbeitEinheit, LabelStundenansatz,
                          LabelHAnsatzEinheit, LabelRabattArbeitEinheit, LabelZuschlagEinheit, LabelBezeichnung})
        label->setEnabled(false);

    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionAsStandard = AddDialogAction(this, QStringLiteral("ActionAsStandard"), QStringLiteral("&Als Standard"));
    layout->addWidget(MakeButtonPanel(this, {{QStringLiteral("ButAsStandard"), ActionAsStandard},
                                             {QStringLiteral("ButOk"), ActionOk},
                                             {QStringLiteral("ButCancel"), ActionCancel}}));

    // Guarded wraps the handlers connected here; a new handler should be connected the same way.
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmAngebotDetails::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmAngebotDetails::ActionCancelExecute));
    connect(ActionAsStandard, &QAction::triggered, this, Guarded(this, &TFrmAngebotDetails::ActionAsStandardExecute));
    // The handlers run for the user's clicks and for checks set by code alike, as the groups'
    // states must always follow their boxes.
    connect(CheckBoxArbeit, &QCheckBox::toggled, this, Guarded(this, &TFrmAngebotDetails::CheckBoxArbeitClick));
    connect(CheckBoxMarge, &QCheckBox::toggled, this, Guarded(this, &TFrmAngebotDetails::CheckBoxMargeClick));
    connect(CheckBoxZuschlag, &QCheckBox::toggled, this, Guarded(this, &TFrmAngebotDetails::CheckBoxZuschlagClick));
    // EditZuschlagBez is not among them: typing a description starts no recalculation, and its
    // text is read when the offer is next collected.
    for (QLineEdit* edit : {EditMarge, EditMaterialRabatt, EditStunden, EditStundenAnsatz, EditArbeitRabatt, EditZuschlag})
        connect(edit, &QLineEdit::textChanged, this, Guarded(this, &TFrmAngebotDetails::AnyChange));
}

TFrmAngebotDetails::~TFrmAngebotDetails() = default;

// Runs the dialog modally and returns true only when it was accepted. Cancelling needs no undo,
// because ActionOkExecute is the one place in this form that stores offer data in the project. The
// project is not owned and has to outlive the call.
bool TFrmAngebotDetails::Execute(QWidget* owner, cHKProgProject* project, cHTMLHelp* help)
{
    TFrmAngebotDetails form(owner);
    form.setHTMLHelp(help);
    form.SetProject(project);
    const bool confirmed = form.exec() == QDialog::Accepted;
    form.m_options.reset();
    return confirmed;
}

// Turns an edit's text into the number the offer data holds. Plain returns the number itself; the
// other kinds return the factor (100 - value) / 100, so 15 gives 0.85 and -10 gives 1.1. Text that
// is no finite number counts as neutral: 0.0 for Plain, 1.0 for a factor.
double TFrmAngebotDetails::EditValue(const QString& text, eValue kind)
{
    double value = 0.0;
    // "inf" and "nan" read as numbers but are none a user means.
    if (!ReadFloat(text, value) || !std::isfinite(value))
        return kind == eValue::Plain ? 0.0 : 1.0;
    if (kind == eValue::Plain)
        return value;
    double rest = 100.0 - value;
    double whole = 0.0;
    // Only a margin may reach 100 % or more. For 150, rest is -50 and hundreds is 1, so rest
    // becomes 50 and whole -1, which gives -0.5. For exactly 100, rest becomes 100 and the result
    // is 0. After this step rest lies above 0 and at most at 100, so the range check below leaves
    // a margin of this size alone.
    if (kind == eValue::Margin && rest <= 0.0) {
        // Every full hundred past 100 % is one more price on top; counted at once, as a margin
        // read from an edit may be any size.
        const double hundreds = std::floor(-rest / 100.0) + 1.0;
        rest += hundreds * 100.0;
        whole = -hundreds;
    }
    // A discount of the whole amount leaves nothing of it.
    if (kind == eValue::Discount && rest == 0.0)
        return 0.0;
    // Whatever is still out of range falls back to the neutral 1.0: a discount of 120, a Factor of
    // 100, or a value below -900. -900 itself is still taken and gives 10.
    if (rest <= 0.0 || rest > 1000.0)
        rest = 100.0;
    return whole + rest * 0.01;
}

double TFrmAngebotDetails::GetEditValue(const QLineEdit* edit, eValue kind) const
{
    return EditValue(edit->text(), kind);
}

// Keeps the pointer without owning it. With null, InitDialog sets only the currency and CalcTotals
// returns at once, so the amounts keep their starting text.
void TFrmAngebotDetails::SetProject(cHKProgProject* project)
{
    m_project = project;
    InitDialog();
}

// Loads the offer into the form in a fixed order: boxes and edits first, then the three box
// handlers, and one calculation at the end when everything is in place.
void TFrmAngebotDetails::InitDialog()
{
    {
        cHKProgOptions options;
        LabelHAnsatzEinheit->setText(options.GetWaehrung()->GetCurrency());
    }
    if (!m_project)
        return;
    const cAngebotData offer = m_project->GetOfferData();
    // Each setText below fires textChanged and so reaches CalcTotals, which would otherwise
    // calculate with half-filled edits.
    m_loading = true;
    {
        // Blocks the boxes' signals only, so their handlers run once after loading and not in the
        // middle of it. The edits still send theirs, and m_loading stops those in CalcTotals.
        const QSignalBlocker work(CheckBoxArbeit), margin(CheckBoxMarge), surcharge(CheckBoxZuschlag);
        // Hours or an hourly rate alone is enough to switch the group on; values up to 0.001 count
        // as none.
        CheckBoxArbeit->setChecked(offer.GetWorkTime() > 0.001 || offer.GetWorkPrice() > 0.001);
        if (CheckBoxArbeit->isChecked()) {
            EditStunden->setText(EditText(offer.GetWorkTime()));
            EditStundenAnsatz->setText(EditText(offer.GetWorkPrice()));
            // Turns the factor back into a percent: 0.9 shows as 10, and the neutral 1.0 as 0.
            EditArbeitRabatt->setText(EditText((1.0 - offer.GetWorkTimeReduction()) * 100.0));
        }
        // A margin above 100 % is held as a negative factor, so both sides of zero are tested. 150
        // % is held as -0.5, and the line below turns it back: (1.0 + 0.5) * 100 = 150.
        CheckBoxMarge->setChecked(offer.GetMargin() > 0.001 || offer.GetMargin() < -0.001);
        if (CheckBoxMarge->isChecked()) {
            EditMarge->setText(EditText((1.0 - offer.GetMargin()) * 100.0));
            EditMaterialRabatt->setText(EditText((1.0 - offer.GetMaterialReduction()) * 100.0));
        }
        // EditValue returns only factors above 0 for a surcharge, so one side is tested here,
        // unlike the margin.
        CheckBoxZuschlag->setChecked(offer.GetSurcharge() > 0.001);
        if (CheckBoxZuschlag->isChecked()) {
            EditZuschlag->setText(EditText((1.0 - offer.GetSurcharge()) * 100.0));
            EditZuschlagBez->setText(offer.GetSurchargeDescr());
        }
    }
    // Called by hand because the blocked boxes sent nothing. The handlers enable or disable each
    // group and clear the edits of an unchecked one, also those that still hold text from an
    // earlier load.
    CheckBoxArbeitClick();
    CheckBoxMargeClick();
    CheckBoxZuschlagClick();
    // Has to be reset before the call below, which would otherwise return without calculating.
    m_loading = false;
    CalcTotals();
}

// Unchecking clears the edits because OfferFromEdits reads the edits and not the boxes. This
// handler calls CalcTotals itself: the visibility of LabelArbeitsstunden depends on the box, and
// switching the box while the edits are empty sends no text change.
void TFrmAngebotDetails::CheckBoxArbeitClick()
{
    const bool on = CheckBoxArbeit->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{EditStunden, EditStundenAnsatz, LabelStundenansatz, LabelHAnsatzEinheit,
                                         LabelArbeitEinheit, LabelRabattArbeit, EditArbeitRabatt, LabelRabattArbeitEinheit})
        control->setEnabled(on);
    if (!on) {
        EditStunden->clear();
        EditStundenAnsatz->clear();
        EditArbeitRabatt->clear();
    }
    CalcTotals();
}

// Needs no call to CalcTotals: clearing a filled edit sends textChanged, which recalculates
// through AnyChange, and clearing an empty one changes no amount.
void TFrmAngebotDetails::CheckBoxMargeClick()
{
    const bool on = CheckBoxMarge->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{EditMarge, LabelMargeEinheit, LabelRabattMaterial, EditMaterialRabatt,
                                                            LabelMaterialRabattEinheit})
        control->setEnabled(on);
    if (!on) {
        EditMarge->clear();
        EditMaterialRabatt->clear();
    }
}

// Clearing EditZuschlag recalculates through its textChanged signal. The description that stays
// behind is still passed on by OfferFromEdits, also while the box is unchecked.
void TFrmAngebotDetails::CheckBoxZuschlagClick()
{
    const bool on = CheckBoxZuschlag->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{EditZuschlag, LabelZuschlagEinheit, LabelBezeichnung, EditZuschlagBez})
        control->setEnabled(on);
    // The description stays: the user may check the box again.
    if (!on)
        EditZuschlag->clear();
}

void TFrmAngebotDetails::AnyChange()
{
    CalcTotals();
}

// The values go by position: hours, hourly rate, surcharge, margin, description, material
// discount, work discount. Most are doubles, so two exchanged ones would compile unnoticed. The
// kind matters as well: at 100, Factor gives 1.0, while Margin and Discount give 0.
cAngebotData TFrmAngebotDetails::OfferFromEdits() const
{
    // Taken from the edits whatever the boxes show: an unchecked group has empty edits and so
    // stores no hours and the neutral factor, on which the offer print form relies.
    return cAngebotData(GetEditValue(EditStunden, eValue::Plain), GetEditValue(EditStundenAnsatz, eValue::Plain),
                        GetEditValue(EditZuschlag, eValue::Factor), GetEditValue(EditMarge, eValue::Margin),
                        EditZuschlagBez->text(), GetEditValue(EditMaterialRabatt, eValue::Discount),
                        GetEditValue(EditArbeitRabatt, eValue::Discount));
}

// Returns the net material price for the values now in the edits. It needs a project, and unlike
// CalcTotals it lets a calculation error out to the caller.
double TFrmAngebotDetails::GetMaterialPrice()
{
    const cWaehrung::Run prices;
    return cOfferCalc::Material(*m_project, OfferFromEdits(), m_options.get()).net;
}

// Recalculates the amounts from the edits; it runs at each change of a number, so it has to cope
// with half-typed input, which EditValue turns into neutral values. Without a project, or while
// InitDialog is loading, it does nothing.
void TFrmAngebotDetails::CalcTotals()
{
    if (m_loading || !m_project)
        return;
    try {
        // Created at the first calculation that needs it and then reused, so the options are not
        // built anew at each keystroke. Without charge data the pointer stays empty and is passed
        // on as null.
        if (m_project->GetChargeData() && !m_options)
            m_options = std::make_unique<cHKProgOptions>();
        const cAngebotData offer = OfferFromEdits();

        // The work first: it keeps its amounts when the material cannot be priced.
        const cOfferCalc::sTotals work = cOfferCalc::Totals(0.0, offer);
        // The material was passed as 0.0 above, so only the work figures of this result are used.
        // They are on screen before the material calculation below can throw.
        LabelTotalArbeit->setText(Amount(work.workGross));
        LabelTotalRabattArbeit->setText(Amount(work.workDiscount));
        LabelArbeitsstunden->setVisible(!CheckBoxArbeit->isChecked() || work.workGross >= 0.0);

        // The figures the offer prints: the material with the margin is the sum of the position
        // prices, so the margin shown is what those prices add to the net prices.
        const cOfferCalc::sMaterial material = cOfferCalc::Material(*m_project, offer, m_options.get());
        // A second run with the real material price; the subtotal, surcharge and total are taken
        // from this one.
        const cOfferCalc::sTotals totals = cOfferCalc::Totals(material.gross, offer);
        LabelTotalBruttopreis->setText(Amount(material.net));
        LabelTotalMarge->setText(Amount(totals.materialGross - Cents(material.net)));
        LabelTotalRabattMaterial->setText(Amount(totals.materialDiscount));
        LabelZwischentotal->setText(Amount(totals.subtotal));
        LabelTotalZuschlag->setText(Amount(totals.surcharge));

        // A negative amount carries its own minus sign.
        LabelSignBruttoMargeMaterial->setVisible(GetEditValue(EditMarge, eValue::Plain) >= 0.0);
        // Plain reads the percent as typed, with its sign: -10 hides the plus, while an empty edit
        // reads as 0 and keeps it.
        LabelSignZuschlag->setVisible(GetEditValue(EditZuschlag, eValue::Plain) >= 0.0);

        LabelTotalOverall->setText(Amount(totals.total));
    } catch (const eHKProgCalcErrorNoCalcAllowed& e) {
        // Only this error is dealt with here; any other leaves the method for its caller.
        e.MarkHandled();
        CalculationFailed();
    }
}

// Blocks OK and the standard action and hides the net price, subtotal and total. Nothing in this
// form enables or shows them again, so after a failure the dialog can only be cancelled, even if a
// later calculation succeeds.
void TFrmAngebotDetails::CalculationFailed()
{
    // Told once: later recalculations find OK disabled already.
    if (ActionOk->isEnabled())
        ShowErrorById(textid::OfferPriceMissing);
    // Disabled only after the test above, which uses this state to remember that the message was
    // shown.
    ActionOk->setEnabled(false);
    ActionAsStandard->setEnabled(false);
    LabelTotalBruttopreis->hide();
    LabelZwischentotal->hide();
    LabelTotalOverall->hide();
}

void TFrmAngebotDetails::ActionOkExecute()
{
    // A disabled QAction does not trigger, but a direct call of this method would get past that,
    // so the state is tested here too.
    if (!ActionOk->isEnabled())
        return;
    // The offer is stored before accept, so the project already holds it when Execute returns
    // true.
    const cAngebotData offer = OfferFromEdits();
    if (m_project)
        m_project->SetOfferData(offer);
    accept();
}

void TFrmAngebotDetails::ActionCancelExecute()
{
    reject();
}

// Stores the current values as the user's defaults, in the same form as the offer data: a material
// discount of 10 is written as 0.9. The project is not changed and the dialog stays open.
void TFrmAngebotDetails::ActionAsStandardExecute()
{
    if (!ActionAsStandard->isEnabled())
        return;
    {
        cProgIniFileUAC settings;
        platform::IniFile* ini = settings.GetIniFile();
        // Groups the writes below. It is declared after settings and so ends first, while the ini
        // file still exists; the block closes both before the message appears.
        platform::IniFile::WriteBatch batch(*ini);
        if (CheckBoxMarge->isChecked()) {
            ini->WriteFloat(kUser, QStringLiteral("OfferMargin"), GetEditValue(EditMarge, eValue::Margin));
            ini->WriteFloat(kUser, QStringLiteral("OfferMaterialReduction"), GetEditValue(EditMaterialRabatt, eValue::Discount));
        } else {
            // An unchecked group has its keys deleted instead of neutral values written, so no
            // earlier default stays behind.
            ini->DeleteKey(kUser, QStringLiteral("OfferMargin"));
            ini->DeleteKey(kUser, QStringLiteral("OfferMaterialReduction"));
        }
        if (CheckBoxArbeit->isChecked()) {
            ini->WriteFloat(kUser, QStringLiteral("OfferWorkTime"), GetEditValue(EditStunden, eValue::Plain));
            ini->WriteFloat(kUser, QStringLiteral("OfferWorkPrice"), GetEditValue(EditStundenAnsatz, eValue::Plain));
            ini->WriteFloat(kUser, QStringLiteral("OfferWorkTimeReduction"), GetEditValue(EditArbeitRabatt, eValue::Discount));
        } else {
            ini->DeleteKey(kUser, QStringLiteral("OfferWorkTime"));
            ini->DeleteKey(kUser, QStringLiteral("OfferWorkPrice"));
            ini->DeleteKey(kUser, QStringLiteral("OfferWorkTimeReduction"));
        }
        // The description follows the box here: it is stored only with a checked surcharge,
        // although the edit keeps its text after unchecking.
        if (CheckBoxZuschlag->isChecked()) {
            ini->WriteFloat(kUser, QStringLiteral("OfferSurcharge"), GetEditValue(EditZuschlag, eValue::Factor));
            ini->WriteString(kUser, QStringLiteral("OfferSurchargeDescr"), EditZuschlagBez->text());
        } else {
            ini->DeleteKey(kUser, QStringLiteral("OfferSurcharge"));
            ini->DeleteKey(kUser, QStringLiteral("OfferSurchargeDescr"));
        }
    }
    cKIVOErrorHandler::GetInstance()->ShowInfo(GetTranslator()->GetText(kSection, QStringLiteral("AsStandardStored"), true));
}
