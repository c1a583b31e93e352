#pragma once

class QWidget;

// Makes the form fill the primary screen's work area (the screen without task bars). False, and
// the form unchanged, when the screen is smaller than 800 x 600.
bool FitFormToWorkArea(QWidget* form);
