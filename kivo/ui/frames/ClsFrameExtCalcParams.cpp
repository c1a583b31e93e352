/*
 * Builds a pane with one set of controls for heating and one for cooling, laid over the same grid
 * cells, and keeps its values consistent. Temperature events end in checkTemperature, which moves
 * the other two temperatures as far as needed, writes all three back and calls the owner's
 * handler. The check boxes switch the targets through setTargetEnabled, whose text changes in turn
 * refresh the deviation labels. The combo box is the one place that holds the current type, and
 * visibility has to follow it before targets are switched. The owner calls initFrame to load the
 * tolerances, passes results in through setActualValues and reads the input through getTempInfo
 * and getCompInfo.
 */
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"

#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/pricing/ClsHKCompInfo.h"
#include "kivo/common/values/ClsHKSearchRanges.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The text of a target that is switched off. setTargetEnabled compares with it to tell a target
// just switched on from one that already has a number.
const QString kOff = QStringLiteral("-");

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, bool enabled, int maxLength = 0)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(enabled);
    // A maxLength of 0 leaves the line edit at Qt's own limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setFixedWidth(48);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    return l;
}

} // namespace

cShape::cShape(QWidget* parent, const QString& name) : QWidget(parent), m_color(vclcolor::clRed)
{
    setObjectName(name);
}

void cShape::SetBrushColor(int bgr)
{
    m_color = bgr;
    update();
}

void cShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The pattern brush paints just its hatch lines, so the white fill has to come first to give
    // the gaps their colour.
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), QBrush(vclcolor::FromBGR(m_color), Qt::BDiagPattern));
}

void cShape::mouseReleaseEvent(QMouseEvent* event)
{
    // The event is not examined, so the release of any mouse button is reported.
    QWidget::mouseReleaseEvent(event);
    emit MouseUp();
}

TFrameExtCalcParams::TFrameExtCalcParams(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    GBProperties = new QGroupBox(QStringLiteral("Voreinstellungen"), this);
    GBProperties->setObjectName(QStringLiteral("GBProperties"));
    QPalette white = GBProperties->palette();
    white.setColor(QPalette::Window, Qt::white);
    GBProperties->setPalette(white);
    // Without this flag Qt would not fill the box with the white set in its palette.
    GBProperties->setAutoFillBackground(true);
    QWidget* gb = GBProperties;

    CBCalcType = new QComboBox(gb);
    CBCalcType->setObjectName(QStringLiteral("CBCalcType"));
    CBCalcType->addItems({QStringLiteral("Heizen"), QStringLiteral("Kühlen")});
    // Index 0 means heating, and isHeating relies on this order of the items. The shape starts in
    // red to match.
    CBCalcType->setCurrentIndex(0);
    // Created before the edits, because Qt stacks later siblings above earlier ones and the shape
    // must stay behind the values.
    ShapeHeatOrCool = new cShape(gb, QStringLiteral("ShapeHeatOrCool"));
    LabelVLTemp = NewLabel(gb, "LabelVLTemp", QStringLiteral("Vorlauftemperatur"));
    LabelRLTemp = NewLabel(gb, "LabelRLTemp", QStringLiteral("Rücklauftemperatur"));
    LabelRoomTemp = NewLabel(gb, "LabelRoomTemp", QStringLiteral("Raumtemperatur"));
    EditVLTHeat = NewEdit(gb, "EditVLTHeat", QString(), true);
    EditRLTHeat = NewEdit(gb, "EditRLTHeat", QString(), true);
    EditRTHeat = NewEdit(gb, "EditRTHeat", QString(), true);
    EditVLTCool = NewEdit(gb, "EditVLTCool", QString(), true);
    EditRLTCool = NewEdit(gb, "EditRLTCool", QString(), true);
    EditRTCool = NewEdit(gb, "EditRTCool", QString(), true);
    // Red marks the warmer side of the circuit and blue the colder one, so the colours of flow and
    // return swap between heating and cooling.
    SetFontColor(EditVLTHeat, vclcolor::clTextRed);
    SetFontColor(EditRLTHeat, vclcolor::clBlue);
    SetFontColor(EditVLTCool, vclcolor::clBlue);
    SetFontColor(EditRLTCool, vclcolor::clTextRed);
    // The start values keep the 3 K gaps: 75, 65 and 20 for heating, 16, 20 and 26 for cooling.
    // The bounds fit together as well: a heating flow at its minimum of 23 pushes the return down
    // to 20, which is the return's own minimum. Changing one bound means checking its neighbours,
    // and checkTemperature also compares the maxima of flow and return to find the order.
    UpDownVLTHeat = new cUpDown(gb, QStringLiteral("UpDownVLTHeat"), EditVLTHeat, 23, 140, 75);
    UpDownRLTHeat = new cUpDown(gb, QStringLiteral("UpDownRLTHeat"), EditRLTHeat, 20, 120, 65);
    UpDownRoomTHeat = new cUpDown(gb, QStringLiteral("UpDownRoomTHeat"), EditRTHeat, 0, 35, 20);
    UpDownVLTCool = new cUpDown(gb, QStringLiteral("UpDownVLTCool"), EditVLTCool, 0, 22, 16);
    UpDownRLTCool = new cUpDown(gb, QStringLiteral("UpDownRLTCool"), EditRLTCool, 3, 25, 20);
    UpDownRoomTCool = new cUpDown(gb, QStringLiteral("UpDownRoomTCool"), EditRTCool, 14, 35, 26);
    LabelSoll1 = NewLabel(gb, "LabelSoll1", QStringLiteral("Soll"), true);
    LabelIst1 = NewLabel(gb, "LabelIst1", QStringLiteral("Ist"), true);
    LabelAbw1 = NewLabel(gb, "LabelAbw1", QStringLiteral("Abw."), true);
    CheckBoxLen = new QCheckBox(QStringLiteral("Länge [mm]"), gb);
    CheckBoxLen->setObjectName(QStringLiteral("CheckBoxLen"));
    CheckBoxHeight = new QCheckBox(QStringLiteral("Breite [mm]"), gb);
    CheckBoxHeight->setObjectName(QStringLiteral("CheckBoxHeight"));
    CheckBoxQ = new QCheckBox(QStringLiteral("Leistung [W]"), gb);
    CheckBoxQ->setObjectName(QStringLiteral("CheckBoxQ"));
    EditLenSoll = NewEdit(gb, "EditLenSoll", kOff, false, 5);
    EditHeightSoll = NewEdit(gb, "EditHeightSoll", kOff, false, 5);
    EditQSollHeat = NewEdit(gb, "EditQSollHeat", kOff, false, 5);
    EditQSollCool = NewEdit(gb, "EditQSollCool", kOff, false, 5);
    EditLenIst = NewEdit(gb, "EditLenIst", QStringLiteral("100"), false);
    EditHeightIst = NewEdit(gb, "EditHeightIst", QStringLiteral("100"), false);
    EditQIstHeat = NewEdit(gb, "EditQIstHeat", QStringLiteral("100"), false);
    EditQIstCool = NewEdit(gb, "EditQIstCool", QStringLiteral("100"), false);
    LabelLenComp = NewLabel(gb, "LabelLenComp", QStringLiteral("± 0"), true);
    LabelHeightComp = NewLabel(gb, "LabelHeightComp", QStringLiteral("± 0"), true);
    LabelQComp = NewLabel(gb, "LabelQComp", QStringLiteral("± 0"), true);
    // Heating is the initial type, so the cooling set starts hidden. The explicit hide also sets
    // the state that setTargetEnabled asks for with isHidden.
    for (QWidget* w : std::initializer_list<QWidget*>{EditVLTCool, UpDownVLTCool, EditRLTCool, UpDownRLTCool, EditRTCool,
                                                      UpDownRoomTCool, EditQSollCool, EditQIstCool})
        w->hide();

    // Heating and cooling controls of a row share their cells; the shape lies behind the values.
    auto* grid = new QGridLayout(gb);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->addWidget(CBCalcType, 0, 0);
    grid->addWidget(ShapeHeatOrCool, 0, 1, 4, 3);
    // Puts both controls side by side in one cell. A hidden widget takes no room in a box layout,
    // so the visible one always starts at the left edge.
    const auto cell = [grid](QWidget* a, QWidget* b, int row, int col) {
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(a);
        if (b)
            box->addWidget(b);
        box->addStretch();
        grid->addLayout(box, row, col);
    };
    grid->addWidget(LabelVLTemp, 1, 0);
    grid->addWidget(LabelRLTemp, 2, 0);
    grid->addWidget(LabelRoomTemp, 3, 0);
    const QList<std::tuple<QLineEdit*, cUpDown*, QLineEdit*, cUpDown*>> temps{
        {EditVLTHeat, UpDownVLTHeat, EditVLTCool, UpDownVLTCool},
        {EditRLTHeat, UpDownRLTHeat, EditRLTCool, UpDownRLTCool},
        {EditRTHeat, UpDownRoomTHeat, EditRTCool, UpDownRoomTCool}};
    for (int r = 0; r < temps.size(); ++r) {
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->setContentsMargins(4, 2, 0, 2);
        box->addWidget(std::get<0>(temps[r]));
        box->addWidget(std::get<1>(temps[r]));
        box->addWidget(std::get<2>(temps[r]));
        box->addWidget(std::get<3>(temps[r]));
        box->addStretch();
        // Entry r goes to grid row r + 1, as row 0 holds the combo box, and spans the three value
        // columns in front of the shape.
        grid->addLayout(box, r + 1, 1, 1, 3);
    }
    grid->addWidget(LabelSoll1, 4, 1);
    grid->addWidget(LabelIst1, 4, 2);
    grid->addWidget(LabelAbw1, 4, 3);
    grid->addWidget(CheckBoxLen, 5, 0);
    grid->addWidget(CheckBoxHeight, 6, 0);
    grid->addWidget(CheckBoxQ, 7, 0);
    grid->addWidget(EditLenSoll, 5, 1);
    grid->addWidget(EditHeightSoll, 6, 1);
    cell(EditQSollHeat, EditQSollCool, 7, 1);
    grid->addWidget(EditLenIst, 5, 2);
    grid->addWidget(EditHeightIst, 6, 2);
    cell(EditQIstHeat, EditQIstCool, 7, 2);
    grid->addWidget(LabelLenComp, 5, 3);
    grid->addWidget(LabelHeightComp, 6, 3);
    grid->addWidget(LabelQComp, 7, 3);
    grid->setColumnStretch(0, 1);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(GBProperties);

    // A type chosen by the user only; the owner's sets never run the handler.
    connect(CBCalcType, &QComboBox::activated, this, Guarded([this](int) { CBCalcTypeChange(); }));
    connect(ShapeHeatOrCool, &cShape::MouseUp, this, Guarded(this, &TFrameExtCalcParams::ShapeHeatOrCoolMouseUp));
    const QList<std::tuple<QLineEdit*, cUpDown*, bool, Leading>> checks{
        {EditVLTHeat, UpDownVLTHeat, false, Flow},  {EditRLTHeat, UpDownRLTHeat, false, Return},
        {EditRTHeat, UpDownRoomTHeat, false, Room}, {EditVLTCool, UpDownVLTCool, true, Flow},
        {EditRLTCool, UpDownRLTCool, true, Return}, {EditRTCool, UpDownRoomTCool, true, Room}};
    for (const auto& [edit, upDown, cooling, leading] : checks) {
        // Plain copies, because a lambda cannot capture structured bindings in C++17.
        const bool c = cooling;
        const Leading l = leading;
        OnFocusChange(edit, false, [this, c, l] { checkTemperature(c, l); });
        connect(upDown, &cUpDown::Clicked, this, Guarded([this, c, l] { checkTemperature(c, l); }));
    }
    for (QCheckBox* box : {CheckBoxLen, CheckBoxHeight, CheckBoxQ})
        connect(box, &QCheckBox::toggled, this, Guarded([this](bool) { AnyRangeCheckBoxClick(); }));
    // textChanged is also raised by setText, so a target set by setTargetEnabled refreshes the
    // deviations without a further call.
    for (QLineEdit* edit : {EditLenSoll, EditHeightSoll, EditQSollHeat, EditQSollCool})
        connect(edit, &QLineEdit::textChanged, this, Guarded([this](const QString&) { updateDeviations(); }));
}

void TFrameExtCalcParams::initFrame()
{
    {
        // The tolerances are copied out while the options object exists; the ranges pointer is not
        // used after this block. They must be read before resetComparison, which already compares
        // with them.
        cHKProgOptions options;
        const cHKSearchRanges* ranges = options.GetSearchRanges();
        m_tolBelow = ranges->GetMaxDivNeg();
        m_tolAbove = ranges->GetMaxDivPos();
    }
    resetComparison();
    showHeatOrCoolControls();
}

void TFrameExtCalcParams::setTemperatures(bool cooling, double flow, double ret, double room)
{
    (cooling ? UpDownVLTCool : UpDownVLTHeat)->SetPosition(int(flow));
    (cooling ? UpDownRLTCool : UpDownRLTHeat)->SetPosition(int(ret));
    (cooling ? UpDownRoomTCool : UpDownRoomTHeat)->SetPosition(int(room));
}

cTempInfo TFrameExtCalcParams::getTempInfo(bool cooling) const
{
    return cTempInfo((cooling ? UpDownVLTCool : UpDownVLTHeat)->Position(), (cooling ? UpDownRLTCool : UpDownRLTHeat)->Position(),
                     (cooling ? UpDownRoomTCool : UpDownRoomTHeat)->Position());
}

bool TFrameExtCalcParams::isHeating() const
{
    return CBCalcType->currentIndex() == 0;
}

// A hidden output target holds "-", since setTargetEnabled resets it. With the output box ticked,
// just the shown type therefore contributes a value, and the other one is handed out as -1.
cHKCompInfo TFrameExtCalcParams::getCompInfo() const
{
    return cHKCompInfo(TargetValue(EditQSollHeat), TargetValue(EditQSollCool), TargetValue(EditLenSoll),
                       TargetValue(EditHeightSoll), -1);
}

void TFrameExtCalcParams::setActualValues(const cHKCompInfo& values)
{
    const double v[] = {values.GetQSollHeat(), values.GetQSollCool(), values.GetLenSoll(), values.GetHeightSoll()};
    // The values arrive in the target fields of the cHKCompInfo. If all four are negative there is
    // no result, and the edits show 0; as soon as one is 0 or more, all four are shown rounded.
    const bool any = std::any_of(std::begin(v), std::end(v), [](double x) { return x >= 0; });
    QLineEdit* const edits[] = {EditQIstHeat, EditQIstCool, EditLenIst, EditHeightIst};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(any ? QString::number(RoundToInt(v[i])) : QStringLiteral("0"));
    // The edits for actual values have no textChanged connection, so the comparison has to be
    // started here.
    updateDeviations();
}

void TFrameExtCalcParams::resetComparison()
{
    CheckBoxQ->setChecked(false);
    CheckBoxLen->setChecked(false);
    CheckBoxHeight->setChecked(false);
    for (QLineEdit* e : {EditQIstHeat, EditQIstCool, EditLenIst, EditHeightIst})
        e->setText(QStringLiteral("0"));
    // Needed even though unticking a box can change texts: a box that was already off raises no
    // toggled signal, and the actual values have just been set to 0.
    updateDeviations();
}

void TFrameExtCalcParams::updateDeviations()
{
    // Both types share LabelQComp, so the pair of edits compared must be that of the shown type.
    if (isHeating())
        ShowOutputDeviation(LabelQComp, EditQSollHeat, EditQIstHeat);
    else
        ShowOutputDeviation(LabelQComp, EditQSollCool, EditQIstCool);
    ShowDimensionDeviation(LabelLenComp, EditLenSoll, EditLenIst, m_tolBelow, m_tolAbove, true);
    ShowDimensionDeviation(LabelHeightComp, EditHeightSoll, EditHeightIst, m_tolBelow, m_tolAbove, true);
}

void TFrameExtCalcParams::CBCalcTypeChange()
{
    ShapeHeatOrCool->SetBrushColor(isHeating() ? vclcolor::clRed : vclcolor::clNavy);
    if (m_onChange)
        m_onChange(this);
    // Visibility must change before the targets, because setTargetEnabled looks at isHidden. With
    // the output box ticked and a heating target of 1200, a change to cooling turns the cooling
    // target from "-" to "0" and resets the heating target to "-".
    showHeatOrCoolControls();
    // The output target that comes into view takes over the state of the output box: a ticked
    // box would otherwise show "-" there and hand out the other type's target as the criterion.
    setTargetEnabled(EditQSollCool, CheckBoxQ->isChecked());
    setTargetEnabled(EditQSollHeat, CheckBoxQ->isChecked());
}

void TFrameExtCalcParams::ShapeHeatOrCoolMouseUp()
{
    CBCalcType->setCurrentIndex(CBCalcType->currentIndex() == 0 ? 1 : 0);
    // setCurrentIndex does not raise activated, so the handler is called directly to give the
    // click the same effect as a choice in the combo box.
    CBCalcTypeChange();
}

void TFrameExtCalcParams::showHeatOrCoolControls()
{
    const bool heating = isHeating();
    for (QWidget* w : std::initializer_list<QWidget*>{EditVLTHeat, UpDownVLTHeat, EditRLTHeat, UpDownRLTHeat, EditRTHeat,
                                                      UpDownRoomTHeat, EditQSollHeat, EditQIstHeat})
        w->setVisible(heating);
    for (QWidget* w : std::initializer_list<QWidget*>{EditVLTCool, UpDownVLTCool, EditRLTCool, UpDownRLTCool, EditRTCool,
                                                      UpDownRoomTCool, EditQSollCool, EditQIstCool})
        w->setVisible(!heating);
}

// Runs for whichever box was toggled and goes over all targets. That does no harm to the others: a
// visible target that is on and holds a number keeps it.
void TFrameExtCalcParams::AnyRangeCheckBoxClick()
{
    showHeatOrCoolControls();
    setTargetEnabled(EditQSollCool, CheckBoxQ->isChecked());
    setTargetEnabled(EditQSollHeat, CheckBoxQ->isChecked());
    setTargetEnabled(EditLenSoll, CheckBoxLen->isChecked());
    setTargetEnabled(EditHeightSoll, CheckBoxHeight->isChecked());
}

void TFrameExtCalcParams::setTargetEnabled(QLineEdit* edit, bool enabled)
{
    edit->setEnabled(enabled);
    // isHidden reports an explicit hide of the edit itself. isVisible would also be false while
    // the whole pane is not yet on screen, and a target switched on then would be lost.
    if (!enabled || edit->isHidden()) {
        edit->setText(kOff);
        return;
    }
    // Only a target coming from "-" gets a starting value and the focus; a number already entered
    // stays, and the cursor is not moved away from another field.
    if (edit->text() == kOff) {
        edit->setText(QStringLiteral("0"));
        edit->setFocus();
    }
}

// This method and the two after it give outside callers the same check as the controls' own
// events, with the named temperature leading.
void TFrameExtCalcParams::checkFlowTemperature(bool cooling)
{
    checkTemperature(cooling, Flow);
}
void TFrameExtCalcParams::checkReturnTemperature(bool cooling)
{
    checkTemperature(cooling, Return);
}
void TFrameExtCalcParams::checkRoomTemperature(bool cooling)
{
    checkTemperature(cooling, Room);
}

// The leading temperature is kept, apart from being limited to its range, and the others give way
// to it.
void TFrameExtCalcParams::checkTemperature(bool cooling, Leading leading)
{
    // Calls that arrive while a check is running are dropped. This includes calls from the owner's
    // handler, because the flag stays set until the method returns.
    if (m_checking)
        return;
    m_checking = true;
    // The destructor resets the flag on any way out, also when an exception leaves the method;
    // otherwise later checks would all be skipped.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_checking};

    cUpDown* const upDowns[] = {cooling ? UpDownVLTCool : UpDownVLTHeat, cooling ? UpDownRLTCool : UpDownRLTHeat,
                                cooling ? UpDownRoomTCool : UpDownRoomTHeat};
    double t[] = {double(upDowns[0]->Position()), double(upDowns[1]->Position()), double(upDowns[2]->Position())};
    cUpDown* edited = upDowns[leading];
    // The position counts, not the text. If the edit reads 150 while the position is 140, the text
    // is set back to 140. Starting from the position means that a text which yields no number
    // causes no difference.
    int typed = int(std::trunc(t[leading]));
    ReadWholeNumber(edited->Associate()->text(), typed);
    if (typed != int(std::trunc(t[leading])))
        edited->Associate()->setText(QString::number(int(std::trunc(t[leading]))));
    t[leading] = std::clamp(t[leading], double(edited->Min()), double(edited->Max()));

    // References into t, so the assignments below change the values that are written back at the
    // end.
    double& flow = t[Flow];
    double& ret = t[Return];
    double& room = t[Room];
    // The order is taken from the bounds, not from the cooling flag: 140 > 120 gives the heating
    // order, 22 > 25 fails and gives the cooling order.
    const bool heatingOrder = upDowns[Flow]->Max() > upDowns[Return]->Max();
    if (heatingOrder) {
        switch (leading) {
        case Flow:
            // Heating needs flow >= return + 3 and return >= room + 3. The nearer neighbour is
            // settled first, since the next test uses its new value. A flow of 60 with return 65
            // and room 20 gives 60, 57 and 20.
            if (ret + 3 > flow)
                ret = flow - 3;
            if (room + 3 > ret)
                room = ret - 3;
            break;
        case Return:
            if (ret + 3 > flow)
                flow = ret + 3;
            if (room + 3 > ret)
                room = ret - 3;
            break;
        case Room:
            // The push runs upwards here: room 35 with return 36 and flow 38 gives return 38 and
            // then flow 41.
            if (room + 3 > ret)
                ret = room + 3;
            if (ret + 3 > flow)
                flow = ret + 3;
            break;
        }
    } else {
        switch (leading) {
        case Flow:
            // Cooling turns the order round: return >= flow + 3 and room >= return + 3. A flow of
            // 20 with return 20 and room 24 gives return 23 and room 26.
            if (flow + 3 > ret)
                ret = flow + 3;
            if (ret + 3 > room)
                room = ret + 3;
            break;
        case Return:
            // The return lies between the other two, so each side is tested on its own. A return
            // of 18 with flow 16 and room 26 lowers the flow to 15 and leaves the room as it is.
            if (flow + 3 > ret)
                flow = ret - 3;
            if (ret + 3 > room)
                room = ret + 3;
            break;
        case Room:
            // Room 14 with return 20 and flow 16 gives return 11 and then flow 8.
            if (ret + 3 > room)
                ret = room - 3;
            if (flow + 3 > ret)
                flow = ret - 3;
            break;
        }
    }
    // Written back before the owner is told, so that a handler calling getTempInfo reads the
    // adjusted values. The handler is also called when nothing had to move.
    setTemperatures(cooling, flow, ret, room);
    if (m_onChange)
        m_onChange(this);
}
