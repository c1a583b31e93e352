#include "Kivoglobals.h"

#include "ClsKIVOErrorHandler.h"

QString GetTextById(int id)
{
    return QString::number(id);
}

void ShowErrorById(int id)
{
    ShowErrorText(GetTextById(id));
}

void ShowErrorText(const QString& text)
{
    cKIVOErrorHandler::GetInstance()->ShowError(text);
}
