#pragma once
// The dialog language: one number for the whole process (1 German, 2 French, 3 Italian; 4 and 5
// are valid numbers without a language of their own). It chooses the language file and is the
// value of the column "Sprache" in the catalogue's text tables.
//
// Instances hold nothing and cost nothing: each reads and writes the one shared number, which is
// read from the per-user settings at its first use (without a range check, so a bad value is only
// refused when it is used); converting refuses a number outside 1..5 with eLanguageError 3000.

#include <QLocale>

#include <atomic>

class cDialogSprache {
public:
    static constexpr int MinLanguage = 1;
    static constexpr int MaxLanguage = 5;
    // Languages that have language files, help and catalogue text slots of their own.
    static constexpr int LanguageCount = 3;

    cDialogSprache();
    virtual ~cDialogSprache() = default;

    operator int() const;
    int GetValue() const;
    // The same without an object, inline: the output calculation asks it for every candidate of a
    // search.
    static int Current()
    {
        const int language = s_value.load(std::memory_order_relaxed);
        return language >= MinLanguage && language <= MaxLanguage ? language : Checked();
    }

    // Stores n for the process and in the per-user settings; a number outside 1..5 raises before
    // anything changes.
    void SetNewLanguage(int n);

    // Dates, month and day names in the dialog language as written in Switzerland; 4 and 5, which
    // have no language of their own, read German, as their texts do. Numbers do not follow it: the
    // forms and files keep their separators whatever the language.
    static QLocale DateLocale();
    static QLocale LocaleOf(int language);

    // Takes the stored number again, for when the per-user settings changed under the process (a
    // new installation in the tests).
    static void ReadStored();

private:
    // The number once read, else reads it; raises for a number outside 1..5.
    static int Checked();

    // 0 until the stored number was read.
    static inline std::atomic<int> s_value = 0;
};
