#pragma once
// The program's own way of writing and reading numbers on screen, in print and in its files: a
// point before the decimals, no grouping, whatever the system's region or the dialog language
// (whose locale is Qt's default, for dates, month names and Qt's own dialogs).

#include <QLocale>

QLocale NumberLocale();
