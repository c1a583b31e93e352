#pragma once
// A list box of one choice, as the window library's: once an entry is chosen, a click with Ctrl or
// Ctrl+Space on it keeps it chosen instead of leaving nothing chosen.

class QAbstractItemView;

namespace vcl {

void KeepOneChosen(QAbstractItemView* view);

} // namespace vcl
