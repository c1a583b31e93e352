#pragma once
// The radio buttons directly on one container as one choice, named by the checked button, so a
// choice can be stored as a name and restored. The buttons are collected once, at construction.

#include <QList>
#include <QString>

class QRadioButton;
class QWidget;

class cRadioButtonGroup {
public:
    explicit cRadioButtonGroup(QWidget* parent);

    // Checks the enabled, visible button of exactly that name; nothing changes without one.
    void SetChecked(const QString& name);
    // The name of the checked button, or empty.
    QString GetChecked() const;

private:
    QWidget* m_parent;
    QList<QRadioButton*> m_buttons; // in tab order
};
