/*
 * Shows the progress of a download in a small window and turns each attempt to dismiss it into a
 * cancel mark. The handler creates the window hidden, shows it at the start, moves the bars and
 * hides it at the end. Button, Escape and close box all lead to the same cancel method, and none
 * of them closes the window. Because the owner may delete the window at any time, the handler
 * tests its guarded pointer before each use.
 */
#include "weblift/DlgDownloadProgress.h"

#include "weblift/WebliftBase.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

} // namespace

TFrmDownloadProgress::TFrmDownloadProgress(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("FrmDownloadProgress"));
    setWindowTitle(QStringLiteral("Internet-Download"));
    setModal(false);
    QFont f = font();
    // Set before the labels are made: they inherit this font, and their size is fitted to it on
    // creation.
    f.setPixelSize(11);
    setFont(f);
    setFixedWidth(443);

    PanelFile = new QFrame(this);
    PanelFile->setObjectName(QStringLiteral("PanelFile"));
    PanelFile->setGeometry(0, 0, 443, 49);
    LabelFileCaption = MakeLabel(PanelFile, "LabelFileCaption", QStringLiteral("Datei"), 8, 9);
    LabelStatus = MakeLabel(PanelFile, "LabelStatus", QStringLiteral("Status"), 8, 34);
    Bevel1 = new QFrame(PanelFile);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(96, 6, 336, 21);
    LabelFileText = MakeLabel(PanelFile, "LabelFileText", QStringLiteral("Datei"), 104, 9);
    ProgressBar1 = new QProgressBar(PanelFile);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(96, 32, 336, 16);
    ProgressBar1->setTextVisible(false);

    PanelClient = new QFrame(this);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    PanelClient->setGeometry(0, 49, 433, 62);
    LabelProgress = MakeLabel(PanelClient, "LabelProgress", QStringLiteral("Fortschritt"), 8, 16);
    ProgressBar2 = new QProgressBar(PanelClient);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setGeometry(96, 13, 336, 16);
    ProgressBar2->setTextVisible(false);
    ButCancel = new QPushButton(QStringLiteral("Abbrechen"), PanelClient);
    ButCancel->setObjectName(QStringLiteral("ButCancel"));
    ButCancel->setGeometry(167, 36, 113, 25);
    ButCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    ButCancel->setAutoDefault(false);

    setFixedHeight(123);
}

void TFrmDownloadProgress::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Anchored left, top and right: the bars and the frame follow the window's width.
    const int right = width() - 443;
    // At the design width of 443 nothing changes; a width of 500 gives right = 57 and makes each
    // of the three 393 wide.
    Bevel1->resize(336 + right, Bevel1->height());
    ProgressBar1->resize(336 + right, ProgressBar1->height());
    ProgressBar2->resize(336 + right, ProgressBar2->height());
}

void TFrmDownloadProgress::reject()
{
    // The base method is left out on purpose, since it would hide the window while the download is
    // still running.
    emit cancelRequested();
}

void TFrmDownloadProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit cancelRequested();
}

void FitFileText(TFrmDownloadProgress* window, const QString& text)
{
    const QFontMetrics metrics(window->font());
    const int limit = window->Bevel1->width() - 20;
    const qsizetype length = text.size();
    QString shown = text;
    qsizetype counter = 0;
    // Each pass takes two more characters off the front: the first leaves out 1 character, the
    // second 3, the third 5. With 40 characters the loop ends at counter 28 at the latest.
    while (counter < length - 12 && metrics.horizontalAdvance(shown) > limit) {
        counter += 2;
        shown = QStringLiteral("...") + text.mid(counter - 1);
    }
    // Reaching the limit means that no shortened form was accepted, so the whole text is shown and
    // may be cut off by the frame. Texts of up to 12 characters get here without a pass through
    // the loop.
    if (counter >= length - 12)
        shown = text;
    window->LabelFileText->setText(shown);
    window->LabelFileText->adjustSize();
}

cDownloadProgress::cDownloadProgress(QWidget* owner) : m_owner(owner), m_window(new TFrmDownloadProgress(owner))
{
    m_window->hide();
    // The window is the context object of both connections, so they end with it and `this` is not
    // called through a deleted window.
    QObject::connect(m_window->ButCancel, &QPushButton::clicked, m_window, [this] { Cancel(); });
    QObject::connect(m_window, &TFrmDownloadProgress::cancelRequested, m_window, [this] { Cancel(); });
}

cDownloadProgress::~cDownloadProgress()
{
    // The pointer is null when the owner has already deleted the window, and deleting null does
    // nothing. Otherwise the window goes first, and its connections to this object with it.
    delete m_window.data();
}

cUrProgressHndl* cDownloadProgress::HandleException()
{
    // The new handler has its own hidden window and does not take over the file counter. If the
    // owner is gone, that window is top-level.
    return new cDownloadProgress(m_owner);
}

void cDownloadProgress::Start(const QString& text)
{
    if (m_window) {
        FitFileText(m_window, text);
        m_window->show();
    }
    // Lets the window paint and receive a click on Cancel while the caller is busy. The owner may
    // delete the window meanwhile, which is why every method tests the pointer afresh.
    weblift::ProcessMessages();
}

void cDownloadProgress::SetMax(int max)
{
    if (m_window)
        m_window->ProgressBar2->setMaximum(max);
}

void cDownloadProgress::SetPosition(int position)
{
    if (m_window)
        m_window->ProgressBar2->setValue(position);
    weblift::ProcessMessages();
}

void cDownloadProgress::End()
{
    if (m_window)
        m_window->hide();
}

void cDownloadProgress::Cancel()
{
    MarkCancelled();
}

void cDownloadProgress::SetFileCount(int index, int count)
{
    if (!m_window)
        return;
    m_window->ProgressBar1->setMaximum(count);
    // The index counts from 0 but the bar from 1: index 0 of 3 files shows 1 of 3.
    m_window->ProgressBar1->setValue(index + 1);
    if (count > 1) {
        // With the panels at 62 and 49 pixels the window becomes 116 high; without the file panel
        // it is 67, and the client panel moves up to the top.
        m_window->setFixedHeight(m_window->PanelClient->height() + m_window->PanelFile->height() + 5);
        m_window->PanelFile->setVisible(true);
        m_window->PanelClient->move(0, m_window->PanelFile->y() + m_window->PanelFile->height());
    } else {
        m_window->setFixedHeight(m_window->PanelClient->height() + 5);
        m_window->PanelFile->setVisible(false);
        m_window->PanelClient->move(0, 0);
    }
}
