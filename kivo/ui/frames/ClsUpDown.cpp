/*
 * Couples an edit with two arrow buttons into one integer control. The value is kept in m_position
 * and refreshed from the edit whenever Position is called. A step therefore starts from what the
 * user typed, is limited and written back by SetPosition, and is then reported through Clicked.
 */
#include "kivo/ui/frames/ClsUpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

bool ReadWholeNumber(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

void LayOutUpDownArrows(QWidget* control, QToolButton* up, QToolButton* down)
{
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
}

// The arrows are children of this control; the edit belongs to the caller and must not be null.
cUpDown::cUpDown(QWidget* parent, const QString& name, QLineEdit* associate, int min, int max, int position)
    : QWidget(parent), m_edit(associate), m_up(new QToolButton(this)), m_down(new QToolButton(this)), m_min(min), m_max(max),
      m_position(std::clamp(position, min, max))
{
    setObjectName(name);
    LayOutUpDownArrows(this, m_up, m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    m_edit->setText(QString::number(m_position));
}

int cUpDown::Position() const
{
    int typed = 0;
    // With limits 0 to 10 and position 4, a typed "25" leaves the position at 4.
    if (ReadWholeNumber(m_edit->text(), typed) && typed >= m_min && typed <= m_max)
        m_position = typed;
    return m_position;
}

void cUpDown::SetPosition(int position)
{
    // Setting 4 again replaces a typed "25" by "4" but leaves "abc" standing.
    const int p = std::clamp(position, m_min, m_max);
    int shown = 0;
    const bool number = ReadWholeNumber(m_edit->text(), shown);
    // A text that is no number stays until the position really changes.
    const bool rewrite = p != m_position || (number && shown != p);
    m_position = p;
    if (rewrite)
        m_edit->setText(QString::number(p));
}

void cUpDown::Step(int delta)
{
    // At the upper limit 10, a step up asks for 11 and ends at 10.
    SetPosition(Position() + delta);
    emit Clicked();
}
