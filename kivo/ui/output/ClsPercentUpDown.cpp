/*
 * Steps a percent edit by two arrows. Both arrows go through Click, which works out the new
 * position and hands it to SetPosition, the place that clamps it and writes a tied edit.
 */
#include "kivo/ui/output/ClsPercentUpDown.h"

#include "kivo/ui/output/ClsConditionsPercent.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/frames/ClsUpDown.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMin = 0;
constexpr int kMax = 99;
constexpr int kStep = 5;
} // namespace

cPercentUpDown::cPercentUpDown(QWidget* parent, const QString& name, QLineEdit* edit, bool tied)
    : QWidget(parent), m_edit(edit), m_up(new QToolButton(this)), m_down(new QToolButton(this)), m_tied(tied)
{
    setObjectName(name);
    m_up->setObjectName(name + QStringLiteral("Up"));
    m_down->setObjectName(name + QStringLiteral("Down"));
    LayOutUpDownArrows(this, m_up, m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Click(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Click(-1); });
}

void cPercentUpDown::SetPosition(int position)
{
    m_position = std::clamp(position, kMin, kMax);
    if (m_tied)
        m_edit->setText(QString::number(m_position));
}

void cPercentUpDown::Click(int direction)
{
    double typed = 0.0;
    const bool number = ReadFloat(m_edit->text(), typed);
    if (!m_tied) {
        m_tied = true;
        // Tied is set first, so SetPosition writes the edit. Either arrow turns 12.5 into 12;
        // without a number, up from 0 gives 5.
        SetPosition(number ? int(std::trunc(typed)) : std::clamp(m_position + direction * kStep, kMin, kMax));
    } else {
        // A tied edit's number is the position the user sees.
        const int from = number ? std::clamp(int(std::trunc(typed)), kMin, kMax) : m_position;
        // Clamped before and after the step: a typed 150 counts as 99 and goes down to 94, while
        // 97 goes up to 99.
        SetPosition(from + direction * kStep);
    }
    // Sent after each click, also one that stays at a limit; SetPosition alone sends nothing.
    emit Changed(m_position);
}
