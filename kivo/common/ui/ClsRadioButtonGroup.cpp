/*
 * Collects the radio buttons that are direct children of a container, sorts them by the window's
 * focus chain, and reads or sets the choice through their object names.
 */
#include "kivo/common/ui/ClsRadioButtonGroup.h"

#include <QRadioButton>

#include <algorithm>

namespace {

// Tab order is the focus chain of the window, starting from its first widget.
int TabIndex(QWidget* w)
{
    int i = 0;
    QWidget* start = w->window();
    for (QWidget* cur = start->nextInFocusChain(); cur && cur != start; cur = cur->nextInFocusChain(), ++i)
        if (cur == w)
            return i;
    return i;
}

} // namespace

cRadioButtonGroup::cRadioButtonGroup(QWidget* parent) : m_parent(parent)
{
    if (!parent)
        return;
    for (QObject* o : parent->children())
        if (auto* b = qobject_cast<QRadioButton*>(o))
            m_buttons.append(b);
    // Positions count from the window along its focus chain: if the chain runs window, B, A, then
    // B gets 0 and A gets 1, whatever order they were created in.
    std::stable_sort(m_buttons.begin(), m_buttons.end(),
                     [](QRadioButton* a, QRadioButton* b) { return TabIndex(a) < TabIndex(b); });
}

void cRadioButtonGroup::SetChecked(const QString& name)
{
    for (QRadioButton* b : m_buttons)
        if (b->objectName() == name && b->isEnabled() && !b->isHidden())
            b->setChecked(true);
}

QString cRadioButtonGroup::GetChecked() const
{
    for (QRadioButton* b : m_buttons)
        if (b->isChecked())
            return b->objectName();
    return QString();
}
