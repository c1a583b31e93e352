/*
 * Puts up a splash window during the start and keeps its message line and bar current. The first
 * start call the user setting does not suppress builds the window, writes the version, loads the
 * picture and shows it; later calls just change the message. Maximum and position calls go through
 * to the bar and do nothing without a window. The window is held through a QPointer, so one
 * already deleted with its owner reads as null, and the progress object deletes it at its own end.
 */
#include "kivo/ui/main/DlgInit.h"

#include "kivo/common/Clskivoversion.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "platform/IniFile.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

TFrmInit::TFrmInit(QWidget* owner) : TFrmProgress(owner)
{
    setObjectName(QStringLiteral("FrmInit"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("KIVO"));
    setFixedSize(364, 171);
    Panel2->hide();

    Bevel1 = new vcl::Panel(this, QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 0, 364, 171);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The bevel fills the whole window and is created after the base form's children; without this
    // it would cover the progress bar.
    Bevel1->lower();

    Image1 = new cPictureImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 8, 305, 105);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(269, 103, 100, 75);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 152, 250, 16);

    PanelInfo = new vcl::Panel(this, QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(24, 104, 305, 25);
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LabelInfo = new QLabel(QStringLiteral("Initialisierung..."), PanelInfo);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setGeometry(4, 2, 297, 21);

    MainProgressBar->setGeometry(24, 128, 305, 16);
}

bool TFrmInit::LoadSplash(const QString& fileName)
{
    try {
        Image1->load(fileName);
        m_splashLoaded = !Image1->isEmpty();
    } catch (...) {
        MarkCurrentErrorHandled(); // start-up goes on with the product name in its place
        m_splashLoaded = false;
    }
    if (m_splashLoaded)
        return true;
    // A picture that throws and one that loads empty both end here: the note takes the picture's
    // size, 305 by 105.
    QImage note(Image1->size(), QImage::Format_ARGB32_Premultiplied);
    note.fill(Qt::transparent);
    QPainter painter(&note);
    painter.setPen(Qt::red);
    // drawText wants the baseline, not the top: with an ascent of 10 it lies at 11, and the text
    // starts 1 pixel below the edge.
    painter.drawText(QPoint(1, 1 + painter.fontMetrics().ascent()), QStringLiteral("KIVO"));
    painter.end();
    Image1->showNote(note);
    return false;
}

cKIVOInitProgress::cKIVOInitProgress(QWidget* owner) : m_owner(owner) {}

cKIVOInitProgress::~cKIVOInitProgress()
{
    delete m_window.data();
}

void cKIVOInitProgress::DoStart(const QString& text)
{
    {
        // Read at each start call; when the setting is on, no window is made and the later calls
        // find null.
        cHKProgOptions options;
        if (options.GetIniFile()->GetIniFile()->ReadBool(QStringLiteral("user"), QStringLiteral("noprogressshow"), false))
            return;
    }
    if (!m_window) {
        m_window = new TFrmInit(m_owner);
        m_window->Label1->setText(QStringLiteral("Version: ") + cKIVOVersion().GetVersionText());
        m_window->LoadSplash(QDir(cPictureDealer::GetImagePath()).filePath(QStringLiteral("kivosplash.wmf")));
        m_window->show();
    }
    if (!text.isEmpty())
        m_window->LabelInfo->setText(text);
    // The load holds up the event loop, so the message is painted at once and waiting events are
    // handled here.
    m_window->PanelInfo->repaint();
    QApplication::processEvents();
}

void cKIVOInitProgress::DoSetMax(int max)
{
    if (m_window)
        m_window->MainProgressBar->setMaximum(max);
}

void cKIVOInitProgress::DoSetPosition(int position)
{
    if (!m_window)
        return;
    // The bar paints with the next messages, at most every EventInterval, instead of at once
    // for every step it grows: painted per step, the bar alone took a twentieth of the start.
    QProgressBar* bar = m_window->MainProgressBar;
    // QProgressBar repaints inside setValue; with updates off that is skipped, and turning them on
    // again queues one repaint.
    bar->setUpdatesEnabled(false);
    bar->setValue(position);
    bar->setUpdatesEnabled(true);
    ProcessEventsDue();
}
