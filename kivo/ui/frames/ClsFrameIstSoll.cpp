/*
 * Builds a grid of three criteria and keeps its check boxes, target edits and deviation labels in
 * step through Qt signals. Toggling a box enables or switches off the target edits, and a changed
 * target text recomputes the deviations. Targets and actual values are stored nowhere but in the
 * texts of the edits, so the criteria are read back by parsing them. initFrame replaces the
 * default tolerances of 5 and 5 and puts every row into its off state.
 */
#include "kivo/ui/frames/ClsFrameIstSoll.h"

#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/ui/frames/ClsFrameText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Stands in a target edit whose criterion is off. It is not a number, so the edit reads as -1, and
// setTargetEnabled recognises a row that was off by it.
const QString kOff = QStringLiteral("-");

// Edits start disabled; setTargetEnabled later enables target edits only, so the actual values
// stay read-only. A maxLength of 0 leaves Qt's own limit in place.
QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, int maxLength)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(false);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setFixedWidth(52);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The fraction is lost for good: a target of 1250.4 is shown as "1250", and getCompInfo then reads
// 1250 from the text.
QString Rounded(double value)
{
    return QString::number(RoundToInt(value));
}

} // namespace

TFrameIstSoll::TFrameIstSoll(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    GBVergleich = new QGroupBox(QStringLiteral("Vergleich"), this);
    GBVergleich->setObjectName(QStringLiteral("GBVergleich"));
    // Takes the member pointers by reference, so one call sets both the panel and its label.
    auto headPanel = [this](vcl::Panel*& panel, QLabel*& label, const char* panelName, const char* labelName,
                            const QString& text) {
        panel = new vcl::Panel(GBVergleich, QString::fromLatin1(panelName));
        label = NewLabel(panel, labelName, text, false);
        auto* l = new QHBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(label);
    };
    headPanel(PanelSoll, LabelSoll, "PanelSoll", "LabelSoll", QStringLiteral(" Soll "));
    headPanel(PanelIst, LabelIst, "PanelIst", "LabelIst", QStringLiteral(" Ist "));
    headPanel(PanelAbw, LabelAbweichung, "PanelAbw", "LabelAbweichung", QStringLiteral(" Abw."));
    CheckBoxLen = new QCheckBox(QStringLiteral("Länge [mm]"), GBVergleich);
    CheckBoxLen->setObjectName(QStringLiteral("CheckBoxLen"));
    CheckBoxHeight = new QCheckBox(QStringLiteral("Höhe [mm]"), GBVergleich);
    CheckBoxHeight->setObjectName(QStringLiteral("CheckBoxHeight"));
    CheckBoxQ = new QCheckBox(QStringLiteral("Leistung [W]"), GBVergleich);
    CheckBoxQ->setObjectName(QStringLiteral("CheckBoxQ"));
    // Targets take the whole text typed: a cut one ("1250,5" kept as "1250,") would be judged as
    // another number or none.
    EditLenSoll = NewEdit(GBVergleich, "EditLenSoll", kOff, 0);
    EditHeightSoll = NewEdit(GBVergleich, "EditHeightSoll", kOff, 0);
    EditQSoll = NewEdit(GBVergleich, "EditQSoll", kOff, 0);
    EditLenIst = NewEdit(GBVergleich, "EditLenIst", QStringLiteral("100"), 0);
    EditHeightIst = NewEdit(GBVergleich, "EditHeightIst", QStringLiteral("100"), 0);
    EditQIst = NewEdit(GBVergleich, "EditQIst", QStringLiteral("100"), 0);
    LabelLenComp = NewLabel(GBVergleich, "LabelLenComp", QStringLiteral("± 0"), true);
    LabelHeightComp = NewLabel(GBVergleich, "LabelHeightComp", QStringLiteral("± 0"), true);
    LabelQComp = NewLabel(GBVergleich, "LabelQComp", QStringLiteral("± 0"), true);

    auto* grid = new QGridLayout(GBVergleich);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(PanelSoll, 0, 1);
    grid->addWidget(PanelIst, 0, 2);
    grid->addWidget(PanelAbw, 0, 3);
    // The order here is the order on screen. Grid row 0 holds the headings, so entry r goes to row
    // r + 1: length in 1, height in 2, output in 3.
    const QList<std::tuple<QCheckBox*, QLineEdit*, QLineEdit*, QLabel*>> rows{
        {CheckBoxLen, EditLenSoll, EditLenIst, LabelLenComp},
        {CheckBoxHeight, EditHeightSoll, EditHeightIst, LabelHeightComp},
        {CheckBoxQ, EditQSoll, EditQIst, LabelQComp}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(std::get<0>(rows[r]), r + 1, 0);
        grid->addWidget(std::get<1>(rows[r]), r + 1, 1);
        grid->addWidget(std::get<2>(rows[r]), r + 1, 2);
        grid->addWidget(std::get<3>(rows[r]), r + 1, 3);
    }
    grid->setColumnStretch(0, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(GBVergleich);

    // A state changed by code counts as a click, as the owner's resets rely on.
    for (QCheckBox* box : {CheckBoxLen, CheckBoxHeight, CheckBoxQ})
        connect(box, &QCheckBox::toggled, this, Guarded([this](bool) { AnyRangeCheckBoxClick(); }));
    // Connected after the initial texts are set, so construction computes no deviation. The actual
    // value edits are not connected; whoever writes to them must call updateDeviations.
    for (QLineEdit* edit : {EditLenSoll, EditHeightSoll, EditQSoll})
        connect(edit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { updateDeviations(); }));
}

void TFrameIstSoll::initFrame()
{
    cHKProgOptions options;
    const cHKSearchRanges* ranges = options.GetSearchRanges();
    // The tolerances are copied before the reset, because resetComparison already judges the
    // deviations by them.
    m_tolBelow = ranges->GetMaxDivNeg();
    m_tolAbove = ranges->GetMaxDivPos();
    resetComparison();
}

void TFrameIstSoll::setCompInfo(const cHKCompInfo& info)
{
    // Switching a box on would otherwise move the focus into its edit. The guard sets the flag
    // back to true on every way out, an exception included.
    m_focus = false;
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{m_focus};
    // The box goes first: its toggled signal turns "-" into "0", and the value then replaces that,
    // as in "-", "0", "1250". A box already in the wanted state sends no signal, but the text is
    // still renewed.
    const auto row = [](QCheckBox* box, bool on, QLineEdit* edit, double value) {
        box->setChecked(on);
        edit->setText(box->isChecked() ? Rounded(value) : kOff);
    };
    row(CheckBoxQ, info.IsQChecked(), EditQSoll, info.GetQSollHeat());
    row(CheckBoxLen, info.IsLenChecked(), EditLenSoll, info.GetLenSoll());
    row(CheckBoxHeight, info.IsHeightChecked(), EditHeightSoll, info.GetHeightSoll());
    updateDeviations();
}

cHKCompInfo TFrameIstSoll::getCompInfo() const
{
    // No check box is asked here: a criterion that is off counts as -1 only because its edit shows
    // "-".
    return cHKCompInfo(TargetValue(EditQSoll), 0, TargetValue(EditLenSoll), TargetValue(EditHeightSoll), -1);
}

QLineEdit* TFrameIstSoll::invalidTarget() const
{
    // Searched in screen order, so the topmost bad target is returned. A box just switched on
    // holds "0" and is reported until a number is typed. The negated comparison would also catch a
    // NaN.
    for (const auto& [box, edit] :
         {std::pair{CheckBoxLen, EditLenSoll}, std::pair{CheckBoxHeight, EditHeightSoll}, std::pair{CheckBoxQ, EditQSoll}})
        if (box->isChecked() && !(TargetValue(edit) > 0))
            return edit;
    return nullptr;
}

// Here `info` carries a result: its target fields hold the actual values. The edits send no signal
// to this frame, hence the explicit update at the end.
void TFrameIstSoll::setActualValues(const cHKCompInfo& info)
{
    EditQIst->setText(Rounded(info.GetQSollHeat()));
    EditLenIst->setText(Rounded(info.GetLenSoll()));
    EditHeightIst->setText(Rounded(info.GetHeightSoll()));
    updateDeviations();
}

void TFrameIstSoll::resetComparison()
{
    // Unchecking puts "-" into the target through the toggled signal. A box that is already off
    // sends none, but its edit shows "-" already.
    CheckBoxQ->setChecked(false);
    CheckBoxLen->setChecked(false);
    CheckBoxHeight->setChecked(false);
    for (QLineEdit* e : {EditQIst, EditLenIst, EditHeightIst})
        e->setText(QStringLiteral("0"));
    updateDeviations();
}

void TFrameIstSoll::updateDeviations()
{
    // The output is compared without the search tolerances; they apply to length and height only.
    ShowOutputDeviation(LabelQComp, EditQSoll, EditQIst);
    ShowDimensionDeviation(LabelLenComp, EditLenSoll, EditLenIst, m_tolBelow, m_tolAbove, false);
    ShowDimensionDeviation(LabelHeightComp, EditHeightSoll, EditHeightIst, m_tolBelow, m_tolAbove, false);
}

// Runs for any of the boxes and goes over all three rows. That does no harm to the others: with
// length on at "1200", toggling height leaves "1200" as it is.
void TFrameIstSoll::AnyRangeCheckBoxClick()
{
    setTargetEnabled(EditQSoll, CheckBoxQ->isChecked());
    setTargetEnabled(EditLenSoll, CheckBoxLen->isChecked());
    setTargetEnabled(EditHeightSoll, CheckBoxHeight->isChecked());
}

void TFrameIstSoll::setTargetEnabled(QLineEdit* edit, bool enabled)
{
    // Must come before setFocus, as Qt gives no focus to a disabled widget.
    edit->setEnabled(enabled);
    if (!enabled) {
        edit->setText(kOff);
        return;
    }
    // Only a row coming from off gets "0" and the focus; a number already there is kept. The new
    // text also triggers updateDeviations.
    if (edit->text() == kOff) {
        edit->setText(QStringLiteral("0"));
        if (m_focus)
            edit->setFocus();
    }
}
