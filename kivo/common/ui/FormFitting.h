#pragma once

class QRect;
class QWidget;

// Makes the form fill the primary screen's work area (the screen without task bars). False, and
// the form unchanged, when the screen is smaller than 800 x 600.
bool FitFormToWorkArea(QWidget* form);
// The same for a screen of the given size and its work area.
bool FitFormToWorkArea(QWidget* form, const QRect& screen, const QRect& workArea);

class QLineEdit;
class QListView;
class QTableView;
class QTreeView;

// Gives every text below `root` the room it needs in the current language: group box titles,
// labels and buttons at least their size hint (grown in place where no layout places them), tab
// captions never elided, column titles of tables at least their width. Run after every
// translation; what fits already keeps its size.
void FitToTexts(QWidget* root);
// Gives a list at least the width of its widest entry as its items draw it, beside its frame and
// its scroll bar, so that nothing needs scrolling sideways. Run after every refill.
void FitListToItems(QListView* list);
// Gives an edit the room of its whole text, up to the width of the screen: for a text the
// program fills in, such as a path. Run after every change of the text.
void FitEditToText(QLineEdit* edit);
// Widens the columns of a table whose title or shown cells do not fit.
void FitColumnsToTexts(QTableView* table);
void FitColumnsToTexts(QTreeView* tree);
