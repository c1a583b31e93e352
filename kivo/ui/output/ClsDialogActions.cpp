/*
 * Builds the actions and bottom buttons of the output dialogs, ends a conditions dialog by
 * restoring or dropping its snapshot, and ties the designer's hold on a form to a memo's focus.
 */
#include "kivo/ui/output/ClsDialogActions.h"

#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsConditionsSnapshot.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>

QAction* AddDialogAction(QWidget* form, const QString& name, const QString& text)
{
    auto* action = new QAction(text, form);
    action->setObjectName(name);
    form->addAction(action);
    return action;
}

vcl::Panel* MakeButtonPanel(QWidget* form, std::initializer_list<std::pair<QString, QAction*>> buttons)
{
    auto* panel = new vcl::Panel(form, QStringLiteral("PanelBottom"));
    panel->SetAlign(vcl::Align::Bottom);
    auto* layout = new QHBoxLayout(panel);
    // The stretch comes before the buttons and so pushes them to the right edge.
    layout->addStretch();
    for (const auto& [name, action] : buttons) {
        // Raised: on the white band a button shows its edge at rest, or it would read as a label.
        auto* button = new vcl::SpeedButton(panel, name);
        button->SetAction(action);
        layout->addWidget(button);
    }
    return panel;
}

void EndConditionsDialog(std::unique_ptr<cConditionsSnapshot>& snapshot, int result)
{
    // Moving the snapshot out empties the caller's pointer at once, so a second call restores
    // nothing. The snapshot is freed on return, also after OK.
    std::unique_ptr<cConditionsSnapshot> taken = std::move(snapshot);
    if (result != QDialog::Accepted && taken)
        GuardedCall([&] { taken->Restore(); });
}

void ReleaseDialogKeysIn(QWidget* memo, QWidget* form)
{
    // IsActive is asked at each focus change rather than once here, so the handlers follow the
    // state at that moment.
    OnFocusChange(memo, true, [form] {
        if (cHKProgDesigner::GetInstance()->IsActive())
            cHKProgDesigner::GetInstance()->RemoveControlsOf(form);
    });
    OnFocusChange(memo, false, [form] {
        if (cHKProgDesigner::GetInstance()->IsActive())
            cHKProgDesigner::GetInstance()->DesignForm(form, nullptr);
    });
}
