#include "kivo/common/ui/FormFitting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool FitFormToWorkArea(QWidget* form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    return FitFormToWorkArea(form, screen->geometry(), screen->availableGeometry());
}

bool FitFormToWorkArea(QWidget* form, const QRect& screen, const QRect& workArea)
{
    if (!form || screen.width() < 800 || screen.height() < 600)
        return false;
    // The work area is for the whole window: its frame (title bar, border) lies inside it, and
    // setGeometry places the client area.
    const QRect client = form->geometry();
    const QRect frame = form->frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    form->setGeometry(workArea.marginsRemoved(margins));
    return true;
}
