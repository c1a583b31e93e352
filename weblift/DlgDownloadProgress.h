#pragma once
// The download progress window and the handler that drives it: a non-modal window with a file
// counter, a byte bar and a Cancel button. Its texts are German only. The window lives on the
// host program's QApplication; the library never makes one of its own.

#include "weblift/ClsUrProgressHndl.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

class TFrmDownloadProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDownloadProgress(QWidget* owner);

    QFrame* PanelFile;
    QLabel* LabelFileCaption;
    QLabel* LabelStatus;
    QFrame* Bevel1;
    QLabel* LabelFileText;
    QProgressBar* ProgressBar1;
    QFrame* PanelClient;
    QLabel* LabelProgress;
    QProgressBar* ProgressBar2;
    QPushButton* ButCancel;

signals:
    // Escape or the close box: the download is to stop; the window stays until it has.
    void cancelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

// The file label shows the text, or "..." and its end when it is wider than the frame; a text of
// 12 characters or fewer is always shown whole.
void FitFileText(TFrmDownloadProgress* window, const QString& text);

class cDownloadProgress : public cUrProgressHndl {
public:
    // The window is made hidden on the owner (none: a top-level window).
    explicit cDownloadProgress(QWidget* owner);
    ~cDownloadProgress() override;
    cDownloadProgress(const cDownloadProgress&) = delete;
    cDownloadProgress& operator=(const cDownloadProgress&) = delete;

    cUrProgressHndl* HandleException() override;
    void Start(const QString& text) override;
    void SetMax(int max) override;
    void SetPosition(int position) override;
    void End() override;
    virtual void Cancel();
    // `index` counts from 0. One file or none hides the file panel.
    void SetFileCount(int index, int count);

    // None once the owner took the window with it.
    TFrmDownloadProgress* GetWindow() const { return m_window.data(); }

private:
    QPointer<QWidget> m_owner;
    // The owner's child: a host that closes its widget deletes the window with it.
    QPointer<TFrmDownloadProgress> m_window;
};
