#pragma once
// Texts and messages by number.

#include <QString>

QString GetTextById(int id);
void ShowErrorById(int id);
void ShowErrorText(const QString& text);
