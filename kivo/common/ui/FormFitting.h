#pragma once

class QRect;
class QWidget;

// Makes the form fill the primary screen's work area (the screen without task bars). False, and
// the form unchanged, when the screen is smaller than 800 x 600.
bool FitFormToWorkArea(QWidget* form);
// The same for a screen of the given size and its work area.
bool FitFormToWorkArea(QWidget* form, const QRect& screen, const QRect& workArea);
