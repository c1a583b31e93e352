#pragma once
// The updater's log: one sink that hands every line to several others (the monthly log file and the
// window's list view), and the updater's language code for the setup programs it starts.

#include "shared/ClsLogFile.h"

#include <QLocale>
#include <QString>

#include <vector>

// Passes each line on to its sinks, each of which applies its own threshold. The list accepts
// every level itself; its state is its own, not a sink's. It does not own the sinks.
class cLogObjList : public cLogObject {
public:
    cLogObjList();
    ~cLogObjList() override;

    void Add(cLogObject* sink);
    void Remove(cLogObject* sink);
    // Sets the threshold of every sink present; the list's own stays 1.
    void SetLevel(int threshold) override;
    void Write(int level, const QString& text) override;

private:
    std::vector<cLogObject*> m_sinks;
};

// "de", "fr", "it", "en" for the locales the maker's setups know (Windows locale ids), else "??".
QString GetLanguageCode();
QString LanguageCodeForLocaleId(int localeId);
// The Windows locale id of a locale, 0 when it is none of those the updater tells apart.
int LocaleIdOf(const QLocale& locale);
