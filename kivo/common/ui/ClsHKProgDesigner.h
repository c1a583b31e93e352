#pragma once
// The program look: grey button panels with white text and flat speed buttons, a hover effect on
// them, white bottom panels, Enter and Escape bound to the active dialog's OK and Cancel buttons,
// owner-drawn list boxes and the look of required-field labels. One designer per process.
//
// Forms follow a layout convention: a command button is a speed button alone on a small panel
// (ButOk on PanelButOk, ButCancel on PanelButCancel), and the row of such panels lies on a panel
// aligned to the bottom of the form.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QLabel;
class QListWidget;

namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class cHKProgDesigner : public QObject {
    Q_OBJECT
public:
    struct HoverEntry {
        QPointer<QWidget> owner;
        QPointer<vcl::SpeedButton> button;
        QPointer<vcl::Panel> panel;
        QMetaObject::Connection enter;
        QMetaObject::Connection leave;
        bool IsEmpty() const { return button.isNull(); }
    };

    static cHKProgDesigner* GetInstance();
    // A command button's panel at rest and under the mouse. Darker than the window library's grey
    // and red: white labels keep a contrast above 4.5:1 on both, and a disabled one on the first.
    static QColor ButtonPanelColor() { return QColor(0x50, 0x50, 0x50); }
    static QColor HoverPanelColor() { return QColor(0xB0, 0x00, 0x00); }
    ~cHKProgDesigner() override;

    void Activate() { m_active = true; }
    // Back to a new program's look: inactive, default labels, no designed controls.
    void Reset();
    bool IsActive() const { return m_active; }
    void EnableFlatButtonUpdate() { m_flatButtonsFollowEnabled = true; }
    void SetLabelLook(bool bold, bool mark, const QColor& colour);
    // Never on this platform: the hover effect of the newer Windows look colours the text, ours the
    // panel.
    bool IsWindows11() const { return m_windows11; }

    void DesignForm(QWidget* form, const QStringList* exclusions = nullptr);
    void DesignControls(QWidget* container, const QStringList* exclusions, QWidget* owner);
    void RemoveControlsOf(QWidget* form);
    void RemoveAllControls();

    void DesignComponents(QObject* component, QWidget* owner);
    // The application's main window (the first top-level QMainWindow) unless one is given.
    void DesignMainForm(QWidget* mainForm = nullptr);
    void RegisterButton(vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner);

    void UpdateSpeedButtons(QWidget* container);
    void DesignLabel(QLabel* label);
    // The label's font style becomes exactly bold.
    static void SetBoldOnly(QLabel* label);

    void AddListBox(QListWidget* listBox);
    void RemoveListBox(QListWidget* listBox);

    const HoverEntry& OkEntry() const { return m_ok; }
    const HoverEntry& CancelEntry() const { return m_cancel; }
    int FormHoverCount() const { return int(m_formHover.size()); }
    int PermanentHoverCount() const { return int(m_permanentHover.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cHKProgDesigner();
    void RegisterHoverControl(QList<HoverEntry>& list, vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner);
    void ApplyPanelLook(vcl::Panel* panel, QWidget* owner);
    // Notes an OK or Cancel button (by its name) as the one Enter or Escape presses.
    void NoteKeyButton(vcl::Panel* panel, vcl::SpeedButton* button, QWidget* owner);
    const HoverEntry* FindHover(QWidget* control) const;
    void OnMouseEnter(QWidget* control);
    void OnMouseLeave(QWidget* control);
    static void Unhook(HoverEntry& entry);
    void ForgetForm(QObject* form);

    bool m_active = false;
    bool m_flatButtonsFollowEnabled = false;
    bool m_boldLabels = false;
    bool m_markLabels = false;
    bool m_windows11 = false;
    QColor m_labelColour; // invalid: no change
    QSet<QListWidget*> m_listBoxes;
    QList<HoverEntry> m_permanentHover;
    QList<HoverEntry> m_formHover;
    HoverEntry m_ok;
    HoverEntry m_cancel;
    QSet<QWidget*> m_keyForms; // forms whose keys the designer sees first
};
