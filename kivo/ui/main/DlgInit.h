#pragma once
// The start-up window: splash picture, program version, a message line and a progress bar, shown
// while the main window prepares the program. cKIVOInitProgress drives it as the progress display
// of the start-up load; the window comes up at the first Start (unless the user setting
// "noprogressshow" is on) and stays until the display is destroyed. The user cannot cancel.
#include "kivo/common/ui/DlgProgress.h"

#include <QPointer>

class QLabel;
class cPictureImage;

class TFrmInit : public TFrmProgress {
    Q_OBJECT
public:
    explicit TFrmInit(QWidget* owner = nullptr);
    // Loads the splash picture; false (and the red product name in its place) when it cannot.
    bool LoadSplash(const QString& fileName);
    bool SplashLoaded() const { return m_splashLoaded; }

    vcl::Panel* Bevel1;
    cPictureImage* Image1;
    QLabel* Image2;
    QLabel* Label1;
    vcl::Panel* PanelInfo;
    QLabel* LabelInfo;

private:
    bool m_splashLoaded = false;
};

class cKIVOInitProgress : public cUrProgressHndl {
public:
    explicit cKIVOInitProgress(QWidget* owner);
    ~cKIVOInitProgress() override;
    cKIVOInitProgress(const cKIVOInitProgress&) = delete;
    cKIVOInitProgress& operator=(const cKIVOInitProgress&) = delete;
    // Null until the first Start that shows it.
    TFrmInit* Window() const { return m_window; }

protected:
    void DoStart(const QString& text) override;
    void DoSetMax(int max) override;
    void DoSetPosition(int position) override;
    // The window stays up between the load steps.
    void DoEnd() override {}

private:
    QWidget* m_owner;
    QPointer<TFrmInit> m_window;
};
