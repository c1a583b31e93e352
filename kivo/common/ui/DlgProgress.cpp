/*
 * Shows the progress of long work in a small window, in two ways. The cancellable display opens
 * its window on start and turns a click on the button into SetCancelled. The busy display waits
 * for a position reported after a delay, hides the button and holds user input back. Both keep the
 * window in a QPointer, because its owner is also its Qt parent and may delete it first. The two
 * holder classes at the end of the chain attach a display only with an owner widget and without
 * suppression.
 */
#include "kivo/common/ui/DlgProgress.h"

#include "shared/ClsProgIniFile.h"
#include "kivo/common/Kivoglobals.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>

#include <algorithm>

bool ProgressWindowSuppressed()
{
    cProgIniFileUAC ini;
    return ini.GetIniFile()->ReadBool(QStringLiteral("user"), QStringLiteral("noprogressshow"), false);
}

TFrmProgress::TFrmProgress(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Fortschrittsanzeige"));
    setFixedSize(370, 62);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    MainProgressBar = new QProgressBar(this);
    MainProgressBar->setObjectName(QStringLiteral("MainProgressBar"));
    MainProgressBar->setGeometry(8, 8, 353, 16);
    MainProgressBar->setTextVisible(false);

    Panel2 = new vcl::Panel(this, QStringLiteral("Panel2"));
    Panel2->SetAlign(vcl::Align::Bottom);
    Panel2->setGeometry(0, 27, 370, 35);
    Panel2->SetColor(Qt::white);

    PanelButCancel = new vcl::Panel(Panel2, QStringLiteral("PanelButCancel"));
    PanelButCancel->setGeometry(140, 5, 100, 23);
    PanelButCancel->SetFontColor(Qt::black);

    ActionCancel = new QAction(QStringLiteral("&Abbrechen"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    connect(ActionCancel, &QAction::triggered, this, &TFrmProgress::ActionCancelExecute);

    ButCancel = new vcl::SpeedButton(PanelButCancel, QStringLiteral("ButCancel"));
    ButCancel->setGeometry(0, 0, 100, 23);
    ButCancel->SetFlat(true);
    ButCancel->SetAction(ActionCancel);
}

void TFrmProgress::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    m_captionGiven = true;
}

QStringList* TFrmProgress::GetTranslationExclusions(QStringList& list)
{
    if (!m_captionGiven)
        return TUrForm::GetTranslationExclusions(list);
    // Excluding the form by its own name spares only its title and tool tip; the translator still
    // walks its children, so the Cancel action is translated.
    list << objectName();
    return &list;
}

void TFrmProgress::ActionCancelExecute()
{
    setResult(QDialog::Rejected);
}

cKIVOProgress::cKIVOProgress(QWidget* owner) : m_owner(owner) {}

cKIVOProgress::~cKIVOProgress()
{
    // Called here because the base destructor can no longer reach this class's override.
    DoEnd();
}

void cKIVOProgress::DoStart(const QString& title)
{
    if (ProgressWindowSuppressed())
        return;
    // A second start replaces the window; otherwise the first would stay on screen until its owner
    // is destroyed.
    DoEnd();
    m_window = new TFrmProgress(m_owner);
    // The button reports the cancel to the work; it does not run the form's own action.
    QObject::disconnect(m_window->ActionCancel, &QAction::triggered, m_window, &TFrmProgress::ActionCancelExecute);
    // With the window as context, the connection ends when the window is deleted, so the captured
    // pointer is not used after this display is gone.
    QObject::connect(m_window->ActionCancel, &QAction::triggered, m_window, [this] { SetCancelled(); });
    if (!title.isEmpty())
        m_window->SetCaption(title);
    m_window->show();
}

void cKIVOProgress::DoSetMax(int max)
{
    if (m_window)
        m_window->MainProgressBar->setMaximum(max);
}

void cKIVOProgress::DoSetPosition(int position)
{
    if (m_window)
        m_window->MainProgressBar->setValue(position);
    // Outside the check, so it also runs when no window was opened.
    ProcessEventsDue();
}

void cKIVOProgress::DoEnd()
{
    // Deleting null does nothing, so this may run repeatedly or after the owner has deleted the
    // window.
    delete m_window.data();
    m_window = nullptr;
}

cProgressKIVO::cProgressKIVO(QObject* owner, int textId) : cProgress(owner, textId)
{
    auto* window = qobject_cast<QWidget*>(owner);
    if (ProgressWindowSuppressed() || !window)
        return;
    auto display = std::make_unique<cKIVOProgress>(window);
    // Start comes before the hand-over, since the move leaves this pointer null.
    display->Start(GetTextById(textId));
    SetDisplay(std::move(display));
}

namespace {

int& BusyDelay()
{
    static int milliseconds = cBusyProgressKIVO::DefaultShowAfter;
    return milliseconds;
}

// The window of a cBusyProgressKIVO: made at the first position after the delay.
class cBusyDisplay : public cUrProgressHndl {
public:
    cBusyDisplay(QWidget* owner, QString title, int steps) : m_owner(owner), m_title(std::move(title)), m_steps(steps)
    {
        // The delay counts from construction, not from the first position.
        m_running.start();
    }
    ~cBusyDisplay() override { DoEnd(); }

protected:
    void DoSetPosition(int position) override
    {
        // With a delay of 500, positions at 200 and 499 ms show nothing and one at 500 ms opens
        // the window. The flag lets it open only once per display, even after DoEnd.
        if (!m_window && !m_shown && m_running.elapsed() >= BusyDelay()) {
            m_shown = true;
            m_window = new TFrmProgress(m_owner);
            m_window->SetCaption(m_title);
            m_window->PanelButCancel->hide();
            // A maximum of 0 would turn the bar into Qt's endless busy indicator.
            m_window->MainProgressBar->setMaximum(std::max(m_steps, 1));
            m_window->show();
        }
        if (!m_window)
            return;
        // QProgressBar ignores values beyond its range, so position 12 of 10 steps is shown as 10.
        m_window->MainProgressBar->setValue(std::min(position, m_window->MainProgressBar->maximum()));
        // The first position after opening paints at once, later ones only when EventInterval has
        // passed.
        if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= EventInterval) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            m_sincePaint.start();
        }
    }
    void DoEnd() override
    {
        delete m_window.data();
        m_window = nullptr;
    }

private:
    QWidget* m_owner;
    QString m_title;
    int m_steps;
    bool m_shown = false;
    QElapsedTimer m_running;
    QElapsedTimer m_sincePaint;
    QPointer<TFrmProgress> m_window;
};

} // namespace

cBusyProgressKIVO::cBusyProgressKIVO(QWidget* owner, int textId, int steps) : cProgress(owner, textId)
{
    if (!owner || ProgressWindowSuppressed())
        return;
    SetDisplay(std::make_unique<cBusyDisplay>(owner, GetTextById(textId), steps));
}

void cBusyProgressKIVO::SetShowAfter(int milliseconds)
{
    BusyDelay() = milliseconds;
}

std::unique_ptr<cProgressCreator> cProgressCreatorKIVO::Clone() const
{
    return std::make_unique<cProgressCreatorKIVO>();
}

std::unique_ptr<cProgress> cProgressCreatorKIVO::CreateProgress(QObject* owner, int textId) const
{
    return std::make_unique<cProgressKIVO>(owner, textId);
}
