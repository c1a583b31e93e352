#pragma once
// The base form of every dialog: it translates itself each time it becomes the active window,
// wears the program look while active, holds the help object for its help actions and checks the
// input fields of its required-field labels.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class cHTMLHelp;

class TUrForm : public QDialog {
    Q_OBJECT
public:
    explicit TUrForm(QWidget* owner = nullptr);
    ~TUrForm() override;

    void setHTMLHelp(cHTMLHelp* help) { m_help = help; }
    cHTMLHelp* getHTMLHelp() const { return m_help; }
    void SetHelpContext(int context) { m_helpContext = context; }

    // Registers a label that marks a required field (the label's buddy).
    void AddRequiredLabel(QLabel* label, bool bold);
    // True when every required field is filled. When asked to show the message, the first empty
    // field gets the focus and text 1026 is shown.
    bool CheckRequiredFields(bool showMessage);

    // Components whose texts come from the program rather than the language file: add their names
    // to `list` and return it. None by default.
    virtual QStringList* GetTranslationExclusions(QStringList& list);
    virtual int GetHelpContext() const { return m_helpContext; }
    virtual void ApplyProgramLook(bool activate);

public slots:
    void FormActivate();
    void FormDeactivate();
    void ActionHelpExecute();
    void ActionHelpIdxExecute();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape belongs to the program look (the Cancel button), not to the dialog itself.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QPointer<QLabel>> m_requiredLabels;
    cHTMLHelp* m_help = nullptr;
    int m_helpContext = 0;
    bool m_translationFailed = false;
};
