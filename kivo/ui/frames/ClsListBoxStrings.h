#pragma once
// A list box's items as the catalogue fillers see them: text and object per item, the object
// under Qt::UserRole. The list repaints once when the outermost update ends.

#include "platform/Strings.h"

class QListWidget;

class cListBoxStrings : public platform::Strings {
public:
    explicit cListBoxStrings(QListWidget& list) : m_list(list) {}

    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void AddObject(const QString& text, qintptr object) override;
    int Count() const override;
    QString String(int index) const override;
    qintptr Object(int index) const override;

    // The index of the first item with that object, else -1.
    static int IndexOfObject(const QListWidget& list, qintptr object);
    // The object of the selected item, or `none` without one.
    static qintptr SelectedObject(const QListWidget& list, qintptr none);
    // Selects the item (none for -1) without a signal of the list.
    static void Select(QListWidget& list, int index);

private:
    QListWidget& m_list;
    int m_updates = 0;
};
