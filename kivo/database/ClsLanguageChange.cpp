/*
 * Keeps one list of the living listeners and runs a language change in a fixed order: store the
 * language, load its texts, read the cache again, then tell the listeners.
 */
#include "kivo/database/ClsLanguageChange.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/database/ClsQK97Cache.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<cLanguageListener*>& Listeners()
{
    // Built at first use, so a listener in static storage can register before main; the vector is
    // then complete before that listener and outlives it at exit.
    static std::vector<cLanguageListener*> listeners;
    return listeners;
}

} // namespace

cLanguageListener::cLanguageListener(std::function<void(int language)> changed) : m_changed(std::move(changed))
{
    Listeners().push_back(this);
}

cLanguageListener::~cLanguageListener()
{
    std::vector<cLanguageListener*>& all = Listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ChangeDialogLanguage(int language, QObject* owner, cUrProgressHndl* display)
{
    cDialogSprache dialogLanguage;
    dialogLanguage.SetNewLanguage(language);
    cVCLTranslator::GetInstance()->LoadLanguageFile(dialogLanguage);
    const auto notify = [language] {
        // A copy: a listener may end itself or others while being told.
        const std::vector<cLanguageListener*> snapshot = Listeners();
        for (cLanguageListener* listener : snapshot) {
            const std::vector<cLanguageListener*>& live = Listeners();
            // The pointer is compared with the live list before it is followed, as its listener
            // may be gone. One made during the round is not in the snapshot and is not told.
            if (std::find(live.begin(), live.end(), listener) != live.end())
                listener->m_changed(language);
        }
    };
    cQK97Cache& cache = GetQK97Cache();
    try {
        cache.clear();
        cache.loadAll(owner, display);
    } catch (...) {
        notify();
        throw;
    }
    notify();
}
