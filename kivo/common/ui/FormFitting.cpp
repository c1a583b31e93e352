#include "FormFitting.h"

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
    form->setGeometry(screen->availableGeometry());
    return true;
}
