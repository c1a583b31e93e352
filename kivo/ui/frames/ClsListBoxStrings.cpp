/*
 * Presents a QListWidget as a string list with an integer object per item, and finds or selects
 * items by that object. Filling, clearing and selecting block the list's signals, so its handlers
 * do not run for changes made here. Indexes passed to String and Object must be below Count.
 */
#include "kivo/ui/frames/ClsListBoxStrings.h"

#include <QListWidget>
#include <QSignalBlocker>

void cListBoxStrings::BeginUpdate()
{
    // Updates nest: only the outermost pair switches repainting.
    if (m_updates++ == 0)
        m_list.setUpdatesEnabled(false);
}

void cListBoxStrings::EndUpdate()
{
    // A surplus EndUpdate is ignored, so the counter cannot go negative.
    if (m_updates > 0 && --m_updates == 0)
        m_list.setUpdatesEnabled(true);
}

void cListBoxStrings::Clear()
{
    const QSignalBlocker block(m_list);
    m_list.clear();
}

void cListBoxStrings::AddObject(const QString& text, qintptr object)
{
    const QSignalBlocker block(m_list);
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, QVariant::fromValue<qintptr>(object));
    m_list.addItem(item);
}

int cListBoxStrings::Count() const
{
    return m_list.count();
}

QString cListBoxStrings::String(int index) const
{
    return m_list.item(index)->text();
}

qintptr cListBoxStrings::Object(int index) const
{
    return m_list.item(index)->data(Qt::UserRole).value<qintptr>();
}

int cListBoxStrings::IndexOfObject(const QListWidget& list, qintptr object)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->data(Qt::UserRole).value<qintptr>() == object)
            return i;
    }
    return -1;
}

qintptr cListBoxStrings::SelectedObject(const QListWidget& list, qintptr none)
{
    const QListWidgetItem* item = list.currentItem();
    // Keyboard focus can make a row current without selecting it; that is no choice.
    if (!item || !item->isSelected())
        return none;
    return item->data(Qt::UserRole).value<qintptr>();
}

void cListBoxStrings::Select(QListWidget& list, int index)
{
    const QSignalBlocker block(list);
    if (index >= 0 && index < list.count()) {
        list.setCurrentRow(index);
        // SelectedObject wants the item both current and selected.
        list.item(index)->setSelected(true);
    } else {
        list.setCurrentRow(-1);
        list.clearSelection();
    }
}
