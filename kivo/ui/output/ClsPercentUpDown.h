#pragma once
// The arrows beside a percent edit of the conditions dialogs: steps of 5 between 0 and 99. An
// up-down that is not yet tied takes over the edit's number (cut to a whole number) at its first
// click instead of stepping, so a typed 12.5 is not thrown away by a stray click; once tied, each
// click writes the stepped position into the edit.

#include <QWidget>

class QLineEdit;
class QToolButton;

class cPercentUpDown : public QWidget {
    Q_OBJECT
public:
    cPercentUpDown(QWidget* parent, const QString& name, QLineEdit* edit, bool tied);

    int Position() const { return m_position; }
    // Clamped to the limits; a tied up-down writes it into its edit.
    void SetPosition(int position);
    bool IsTied() const { return m_tied; }
    // What a click on an arrow does (+1 up, -1 down).
    void Click(int direction);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

signals:
    // After the position changed by a click.
    void Changed(int position);

private:
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_position = 0;
    bool m_tied;
};
