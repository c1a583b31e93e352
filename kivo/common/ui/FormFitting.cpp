#include "kivo/common/ui/FormFitting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool FitFormToWorkArea(QWidget* form)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!form || !screen)
        return false;
    const QRect full = screen->geometry();
    if (full.width() < 800 || full.height() < 600)
        return false;
    // The work area is for the whole window: its frame (title bar, border) lies inside it, and
    // setGeometry places the client area.
    const QRect client = form->geometry();
    const QRect frame = form->frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    form->setGeometry(screen->availableGeometry().marginsRemoved(margins));
    return true;
}
