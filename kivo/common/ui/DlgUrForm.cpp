#include "kivo/common/ui/DlgUrForm.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/Kivoglobals.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString FieldText(QWidget* field)
{
    if (auto* e = qobject_cast<QLineEdit*>(field))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(field))
        return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(field))
        return t->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(field))
        return s->text();
    return field->property("text").toString();
}

} // namespace

TUrForm::TUrForm(QWidget* owner) : QDialog(owner)
{
    resize(680, 444);
    QFont f = font();
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSize(8);
    setFont(f);
    setBackgroundRole(QPalette::Button);
}

TUrForm::~TUrForm() = default;

QStringList* TUrForm::GetTranslationExclusions(QStringList&)
{
    return nullptr;
}

void TUrForm::FormActivate()
{
    QStringList list;
    try {
        QStringList* exclusions = GetTranslationExclusions(list);
        GetTranslator()->TranslateComponent(objectName(), this, exclusions);
        m_translationFailed = false;
    } catch (...) {
        // Whatever went wrong, the dialog stays usable in its designed texts. The message box
        // activates the dialog again when it closes; a translation that keeps failing is reported
        // once, not in an endless row of boxes. Text 1005 is the one report: a program error
        // raised by the translation must not add a box of its own.
        MarkCurrentErrorHandled();
        if (!m_translationFailed) {
            m_translationFailed = true;
            ShowErrorById(textid::FormNotTranslated);
        }
    }
    ApplyProgramLook(true);
}

void TUrForm::FormDeactivate()
{
    ApplyProgramLook(false);
}

void TUrForm::ApplyProgramLook(bool activate)
{
    cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
    if (!designer->IsActive())
        return;
    if (activate)
        designer->DesignForm(this);
    else
        designer->RemoveControlsOf(this);
}

void TUrForm::AddRequiredLabel(QLabel* label, bool bold)
{
    if (!label)
        return;
    cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
    if (designer->IsActive()) {
        designer->DesignLabel(label);
    } else if (bold) {
        cHKProgDesigner::SetBoldOnly(label);
    }
    m_requiredLabels.append(label);
}

bool TUrForm::CheckRequiredFields(bool showMessage)
{
    for (const QPointer<QLabel>& label : m_requiredLabels) {
        if (!label || !label->font().bold() || !label->buddy())
            continue;
        QWidget* field = label->buddy();
        if (!FieldText(field).isEmpty())
            continue;
        if (showMessage) {
            field->setFocus();
            ShowErrorById(textid::FillRequiredFields);
        }
        return false;
    }
    return true;
}

void TUrForm::ActionHelpExecute()
{
    // The F1 action of a dialog shows nothing by itself; the help index action opens the help.
}

void TUrForm::ActionHelpIdxExecute()
{
    if (m_help)
        m_help->ShowHelp(this);
}

void TUrForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            FormActivate();
        } else {
            FormDeactivate();
            // Qt tells the window that becomes active before the one that loses the activation, so
            // this removal has just emptied the Enter and Escape buttons of the dialog now active:
            // its look is laid on afresh, as if its activation had come second.
            auto* active = qobject_cast<TUrForm*>(QApplication::activeWindow());
            if (active && active != this) {
                active->ApplyProgramLook(false);
                active->ApplyProgramLook(true);
            }
        }
    }
}

void TUrForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Without a window manager that hands it on, the activation leaves with a closing dialog and
    // goes to no window: keys and shortcuts of the window that opened it (Ctrl+S) would go
    // nowhere. That window takes it back unless another one took it meanwhile.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    QTimer::singleShot(0, owner, [owner] {
        if (owner->isVisible() && !QApplication::activeWindow())
            owner->activateWindow();
    });
}

void TUrForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
