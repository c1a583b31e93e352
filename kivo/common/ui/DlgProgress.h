#pragma once
// The progress window of long work: modeless, with a bar and a Cancel button, while the program
// keeps processing window messages on every position it reports. The user setting
// "noprogressshow" suppresses the window.

#include "kivo/common/ClsProgress.h"
#include "kivo/common/ui/DlgUrForm.h"

#include <QPointer>

class QAction;
class QProgressBar;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmProgress : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmProgress(QWidget* owner = nullptr);

    // A caption the work gives (its text by number) stays: the translation at each activation
    // would put the form's own caption from the language file back.
    void SetCaption(const QString& caption);
    QStringList* GetTranslationExclusions(QStringList& list) override;

    QProgressBar* MainProgressBar;
    vcl::Panel* Panel2;
    vcl::Panel* PanelButCancel;
    vcl::SpeedButton* ButCancel;
    QAction* ActionCancel;

public slots:
    void ActionCancelExecute();

private:
    bool m_captionGiven = false;
};

// A display that shows a TFrmProgress above its owner.
class cKIVOProgress : public cUrProgressHndl {
public:
    explicit cKIVOProgress(QWidget* owner);
    ~cKIVOProgress() override;

    TFrmProgress* Window() const { return m_window; }

protected:
    void DoStart(const QString& title) override;
    void DoSetMax(int max) override;
    void DoSetPosition(int position) override;
    void DoEnd() override;

private:
    QWidget* m_owner;
    QPointer<TFrmProgress> m_window;
};

// A holder that builds its window display itself (unless suppressed or without owner).
class cProgressKIVO : public cProgress {
public:
    cProgressKIVO(QObject* owner, int textId);
};

class cProgressCreatorKIVO : public cProgressCreator {
public:
    std::unique_ptr<cProgressCreator> Clone() const override;
    std::unique_ptr<cProgress> CreateProgress(QObject* owner, int textId) const override;
};

// Progress of work that takes no input and cannot be cancelled (writing a document of many pages):
// the window opens only once the work has run for ShowAfter, so that quick work shows none, and
// while it stands it is painted without letting the user's input through, which would reach the
// program in the middle of the work. Without its Cancel button. One step a unit of the work.
class cBusyProgressKIVO : public cProgress {
public:
    cBusyProgressKIVO(QWidget* owner, int textId, int steps);

    static constexpr int DefaultShowAfter = 500; // ms
    // Tests set another delay (0: at the first step).
    static void SetShowAfter(int milliseconds);
};

// The per-user setting that suppresses progress windows.
bool ProgressWindowSuppressed();
