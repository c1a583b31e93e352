#pragma once
// A change of the dialog language for the whole program, in one call: the language is stored
// (for the process and in the per-user settings, as cDialogSprache stores it), its language file
// is loaded, the product-data cache is cleared and its start-up part read again in the new
// language, and the listeners (the open windows, which translate themselves) are told. It stands
// here, above the cache and the language object, so that neither has to know the other; it knows
// no window.

#include <functional>

class QObject;
class cUrProgressHndl;

// Tells its function of every language change while it lives. Listeners are told in the order
// they were made; one that is destroyed while others are told is skipped.
class cLanguageListener {
public:
    explicit cLanguageListener(std::function<void(int language)> changed);
    ~cLanguageListener();
    cLanguageListener(const cLanguageListener&) = delete;
    cLanguageListener& operator=(const cLanguageListener&) = delete;

private:
    friend void ChangeDialogLanguage(int, QObject*, cUrProgressHndl*);
    std::function<void(int)> m_changed;
};

// A language outside 1..5 raises eLanguageError before anything changes. A language file that
// cannot be loaded leaves the texts of the one before (the translator's rule); the cache is read
// again all the same. When the start-up load fails, the listeners are still told (the language
// did change) and the load's error passes to the caller; the cache reads the rest at first use.
// `owner` and `display` are handed to the start-up load.
void ChangeDialogLanguage(int language, QObject* owner = nullptr, cUrProgressHndl* display = nullptr);
