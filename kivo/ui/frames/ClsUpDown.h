#pragma once
// The window library's up-down control with its associated edit, as the frames rely on it: the
// position is the control's value; reading it first takes over the edit's text when that text is
// a whole number within the limits, and leaves the position as it was otherwise. Setting it ends
// at the nearer limit and writes it into the edit. Changing the limits leaves the position alone.
// A click on an arrow steps the position by one and is reported, at the limits too.

#include <QWidget>

class QLineEdit;
class QToolButton;

class cUpDown : public QWidget {
    Q_OBJECT
public:
    cUpDown(QWidget* parent, const QString& name, QLineEdit* associate, int min, int max, int position);

    QLineEdit* Associate() const { return m_edit; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetMin(int min) { m_min = min; }
    void SetMax(int max) { m_max = max; }

    int Position() const;
    void SetPosition(int position);

    // What a click on an arrow does, for tests and keyboard steps alike.
    void Step(int delta);

signals:
    void Clicked();

private:
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min;
    int m_max;
    mutable int m_position;
};

// Stacks the two arrow buttons of an up-down in `control`, the look every up-down of the program
// shares; they take no focus, so the edit keeps it.
void LayOutUpDownArrows(QWidget* control, QToolButton* up, QToolButton* down);

// The edit's text as a whole number; false for anything else (blanks around it are allowed).
bool ReadWholeNumber(const QString& text, int& value);
