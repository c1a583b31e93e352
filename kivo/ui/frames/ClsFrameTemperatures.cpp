/*
 * Keeps three temperatures in the order and with the gaps that heating or cooling demands. The
 * up-down positions hold the values; the edits are read only to test what was typed. Each user
 * event goes through userChange to check, which limits the changed value, shifts the other two,
 * writes all three back and refreshes ΔT before the owner is told. setTempInfo uses the same check
 * without telling the owner. The mode has no field of its own: it is the font colour of EditVLT,
 * so setCooling has to come before setTempInfo when the mode changes.
 */
#include "kivo/ui/frames/ClsFrameTemperatures.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/frames/ClsUpDown.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Flow, return and room limits of a mode without held ones.
struct Limits {
    int flow;
    int ret;
    int room;
};
// With these tables the gaps applied by check keep the other two values inside their own ranges.
// The lowest heating flow, 23, allows a return of 20 and a room of 17; the highest cooling flow,
// 17, asks for a return of at least 19 and a room of at least 22. Test both ends again when
// changing a number.
constexpr Limits kHeatMin{23, 20, 0};
constexpr Limits kHeatMax{140, 120, 35};
constexpr Limits kCoolMin{0, 3, 14};
constexpr Limits kCoolMax{17, 20, 35};

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(3);
    e->setFixedWidth(40);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TFrameTemperatures::TFrameTemperatures(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    LabelVLTemp = new QLabel(QStringLiteral("Vorlauftemperatur"), this);
    LabelVLTemp->setObjectName(QStringLiteral("LabelVLTemp"));
    LabelRLTemp = new QLabel(QStringLiteral("Rücklauftemperatur"), this);
    LabelRLTemp->setObjectName(QStringLiteral("LabelRLTemp"));
    LabelRoomTemp = new QLabel(QStringLiteral("Raumtemperatur"), this);
    LabelRoomTemp->setObjectName(QStringLiteral("LabelRoomTemp"));
    EditVLT = NewEdit(this, "EditVLT");
    EditRLT = NewEdit(this, "EditRLT");
    EditRT = NewEdit(this, "EditRT");
    // These ranges repeat kHeatMin and kHeatMax, because the frame starts in heating mode; change
    // them together.
    UpDownVLT = new cUpDown(this, QStringLiteral("UpDownVLT"), EditVLT, 23, 140, 75);
    UpDownRLT = new cUpDown(this, QStringLiteral("UpDownRLT"), EditRLT, 20, 120, 65);
    UpDownRoomT = new cUpDown(this, QStringLiteral("UpDownRoomT"), EditRT, 0, 35, 20);
    // More than decoration: isCooling reads this colour, so red here starts the frame in heating
    // mode.
    SetFontColor(EditVLT, vclcolor::clTextRed);
    SetFontColor(EditRLT, vclcolor::clBlue);
    GBDeltaT = new QGroupBox(QStringLiteral("ΔT"), this);
    GBDeltaT->setObjectName(QStringLiteral("GBDeltaT"));
    LabelDeltaT = new QLabel(QStringLiteral("00.00"), GBDeltaT);
    LabelDeltaT->setObjectName(QStringLiteral("LabelDeltaT"));
    LabelDeltaT->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(GBDeltaT))->addWidget(LabelDeltaT);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    const QList<std::tuple<QLabel*, QLineEdit*, cUpDown*>> rows{
        {LabelVLTemp, EditVLT, UpDownVLT}, {LabelRLTemp, EditRLT, UpDownRLT}, {LabelRoomTemp, EditRT, UpDownRoomT}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(std::get<0>(rows[r]), r, 0);
        grid->addWidget(std::get<1>(rows[r]), r, 1);
        grid->addWidget(std::get<2>(rows[r]), r, 2);
        // The label names its edit to a screen reader, in whatever language it was given.
        std::get<0>(rows[r])->setBuddy(std::get<1>(rows[r]));
    }
    grid->addWidget(GBDeltaT, 0, 3, 3, 1);
    grid->setColumnStretch(0, 1);

    OnFocusChange(EditVLT, false, [this] { EditVLTExit(); });
    OnFocusChange(EditRLT, false, [this] { EditRLTExit(); });
    OnFocusChange(EditRT, false, [this] { EditRTExit(); });
    connect(UpDownVLT, &cUpDown::Clicked, this, Guarded(this, &TFrameTemperatures::UpDownVLTClick));
    connect(UpDownRLT, &cUpDown::Clicked, this, Guarded(this, &TFrameTemperatures::UpDownRLTClick));
    connect(UpDownRoomT, &cUpDown::Clicked, this, Guarded(this, &TFrameTemperatures::UpDownRoomTClick));
}

TFrameTemperatures::~TFrameTemperatures() = default;

void TFrameTemperatures::initFrame()
{
    // Replaces the placeholder text with the ΔT of the starting positions.
    updateDeltaT();
}

void TFrameTemperatures::exitFrame()
{
    m_heatMin.reset();
    m_heatMax.reset();
    m_coolMin.reset();
    m_coolMax.reset();
}

void TFrameTemperatures::setTempInfo(const cTempInfo& temperatures)
{
    setPositions(temperatures.GetTemperaturVL(), temperatures.GetTemperaturRL(), temperatures.GetTemperaturRoom());
    updateDeltaT();
    // Flow goes first and so has priority: in heating, 50/49/20 becomes 50/47/20, and the return
    // and room checks then find nothing to move.
    check(Flow);
    check(Return);
    check(Room);
}

cTempInfo TFrameTemperatures::getTempInfo() const
{
    cTempInfo t(UpDownVLT->Position(), UpDownRLT->Position(), UpDownRoomT->Position());
    t.SetCooling(isCooling());
    return t;
}

bool TFrameTemperatures::isCooling() const
{
    // Any other use of blue on this edit, for instance to mark a state, would switch limits and
    // gaps to cooling.
    return FontColor(EditVLT) == vclcolor::clBlue;
}

void TFrameTemperatures::setCooling(bool cooling)
{
    // The new mode is passed in because isCooling still gives the old one until the colours change
    // below. The gaps follow only at the next check; cooling values given to setTempInfo while
    // still in heating mode would have the room pushed below the return.
    applyLimits(cooling);
    SetFontColor(EditVLT, cooling ? vclcolor::clBlue : vclcolor::clTextRed);
    SetFontColor(EditRLT, cooling ? vclcolor::clTextRed : vclcolor::clBlue);
}

void TFrameTemperatures::setEnabled(bool enabled)
{
    // The children are switched one by one; the frame widget's own enabled state is not touched.
    for (QWidget* w : std::initializer_list<QWidget*>{UpDownRoomT, UpDownRLT, UpDownVLT, EditVLT, EditRLT, EditRT, LabelVLTemp,
                                                      LabelRLTemp, LabelRoomTemp, GBDeltaT, LabelDeltaT})
        w->setEnabled(enabled);
}

void TFrameTemperatures::setCoolingLimits(const cTempInfo& minimum, const cTempInfo& maximum)
{
    m_coolMin = std::make_unique<cTempInfo>(minimum);
    m_coolMax = std::make_unique<cTempInfo>(maximum);
    applyLimits(true);
}

void TFrameTemperatures::resetLimits()
{
    // With the held limits gone, applyLimits falls back to the tables.
    exitFrame();
    applyLimits(isCooling());
}

void TFrameTemperatures::applyLimits(bool cooling)
{
    // Minimum and maximum are chosen separately, and a held one replaces all three values of its
    // table. With nothing held, cooling gives flow 0 to 17, return 3 to 20 and room 14 to 35.
    const cTempInfo* heldMin = cooling ? m_coolMin.get() : m_heatMin.get();
    const cTempInfo* heldMax = cooling ? m_coolMax.get() : m_heatMax.get();
    const Limits& tableMin = cooling ? kCoolMin : kHeatMin;
    const Limits& tableMax = cooling ? kCoolMax : kHeatMax;
    if (heldMin) {
        UpDownRoomT->SetMin(int(heldMin->GetTemperaturRoom()));
        UpDownRLT->SetMin(int(heldMin->GetTemperaturRL()));
        UpDownVLT->SetMin(int(heldMin->GetTemperaturVL()));
    } else {
        UpDownRoomT->SetMin(tableMin.room);
        UpDownRLT->SetMin(tableMin.ret);
        UpDownVLT->SetMin(tableMin.flow);
    }
    if (heldMax) {
        UpDownRoomT->SetMax(int(heldMax->GetTemperaturRoom()));
        UpDownRLT->SetMax(int(heldMax->GetTemperaturRL()));
        UpDownVLT->SetMax(int(heldMax->GetTemperaturVL()));
    } else {
        UpDownRoomT->SetMax(tableMax.room);
        UpDownRLT->SetMax(tableMax.ret);
        UpDownVLT->SetMax(tableMax.flow);
    }
}

void TFrameTemperatures::setPositions(double flow, double ret, double room)
{
    // The conversion cuts towards zero and does not round: 54.7 becomes 54.
    UpDownVLT->SetPosition(int(flow));
    UpDownRLT->SetPosition(int(ret));
    UpDownRoomT->SetPosition(int(room));
}

void TFrameTemperatures::check(Leading leading)
{
    if (!m_checkEnabled)
        return;
    m_checkEnabled = false;
    // Lifts the block on every way out, an exception included; otherwise no later input would be
    // checked.
    struct Restore {
        bool& flag;
        ~Restore() { flag = true; }
    } restore{m_checkEnabled};

    int flow = UpDownVLT->Position();
    int ret = UpDownRLT->Position();
    int room = UpDownRoomT->Position();
    // Points at the changed value, so that reading, limiting and the gap rules below work on the
    // same local.
    int* value = leading == Flow ? &flow : leading == Return ? &ret : &room;
    cUpDown* upDown = leading == Flow ? UpDownVLT : leading == Return ? UpDownRLT : UpDownRoomT;
    int typed = *value;
    const QString text = upDown->Associate()->text().trimmed();
    // Text that is no number goes back to the value the calculation uses, and the user hears so.
    const bool number = ReadWholeNumber(text, typed);
    // The position wins over the text: with the position at 140, a text of 150 is rewritten as
    // 140.
    if (!number || typed != *value)
        upDown->Associate()->setText(QString::number(*value));
    *value = std::clamp(*value, upDown->Min(), upDown->Max());

    // The gaps follow the mode: a heating set whose flow the user lowers below its return keeps
    // the heating order (return and room move down) instead of turning into a cooling set that no
    // heating calculation accepts.
    if (!isCooling()) {
        // The changed value stands and the others give way, the nearer one first, because the
        // farther one is measured against its new value. From 75/65/20, a flow of 60 gives
        // 60/57/20. From 38/34/20, a room of 33 lifts the return to 36 and then the flow to 39.
        switch (leading) {
        case Flow:
            if (ret > flow - 3)
                ret = flow - 3;
            if (room > ret - 3)
                room = ret - 3;
            break;
        case Return:
            if (flow < ret + 3)
                flow = ret + 3;
            if (room > ret - 3)
                room = ret - 3;
            break;
        case Room:
            if (ret < room + 3)
                ret = room + 3;
            if (flow < ret + 3)
                flow = ret + 3;
            break;
        }
    } else {
        // Here the order is reversed, with flow lowest and room highest. From 16/18/27, a flow of
        // 17 gives 17/19/27, while a room of 20 pulls the return down to 17 and then the flow to
        // 15.
        switch (leading) {
        case Flow:
            if (ret < flow + 2)
                ret = flow + 2;
            if (room < ret + 3)
                room = ret + 3;
            break;
        case Return:
            if (flow > ret - 2)
                flow = ret - 2;
            if (room < ret + 3)
                room = ret + 3;
            break;
        case Room:
            if (ret > room - 3)
                ret = room - 3;
            if (flow > ret - 2)
                flow = ret - 2;
            break;
        }
    }
    setPositions(flow, ret, room);
    updateDeltaT();
    // Still inside the check: leaving the edit for the message box must not check again.
    if (!number)
        ShowErrorByIdParam(textid::NotANumberShownAgain, text);
}

void TFrameTemperatures::updateDeltaT()
{
    // Taken from the positions, not from the edits' text, so it has to run after setPositions.
    LabelDeltaT->setText(FloatToText(getTempInfo().GetLMTD(), 2));
}

void TFrameTemperatures::userChange(Leading leading, QObject* sender)
{
    // The check comes first so that an owner calling getTempInfo from the callback gets the
    // corrected values. The callback runs even when nothing changed, for instance on leaving an
    // untouched edit.
    check(leading);
    if (m_onChange)
        m_onChange(sender);
}

void TFrameTemperatures::EditVLTExit()
{
    // The edit and the arrows of one temperature lead to the same check; they differ only in the
    // sender the owner receives.
    userChange(Flow, EditVLT);
}
void TFrameTemperatures::EditRLTExit()
{
    userChange(Return, EditRLT);
}
void TFrameTemperatures::EditRTExit()
{
    userChange(Room, EditRT);
}
void TFrameTemperatures::UpDownVLTClick()
{
    userChange(Flow, UpDownVLT);
}
void TFrameTemperatures::UpDownRLTClick()
{
    userChange(Return, UpDownRLT);
}
void TFrameTemperatures::UpDownRoomTClick()
{
    userChange(Room, UpDownRoomT);
}
