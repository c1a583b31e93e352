/*
 * Searches a small table for a message number and converts the text found from UTF-8. The form
 * without a language code asks GetLanguageCode at each call and passes the result on.
 */
#include "patchrun/ClsPatchrunTexts.h"

#include "patchrun/Clslogobjlist.h"

namespace {

struct Text {
    int id;
    const char* de;
    const char* fr;
    const char* it;
};

const Text kTexts[] = {
    {10001,
     "Damit die Aktualisierung durchgeführt werden kann, darf kein VEXO Programm geöffnet sein.\r\n"
     "Bitte schliessen Sie alle Programme und versuchen Sie es danach erneut.",
     "Pour que la mise à jour puisse être effectuée, aucun programme VEXO ne doit être ouvert.\r\n"
     "Veuillez fermer tous les programmes et réessayer ensuite.",
     "Per poter eseguire l'aggiornamento nessun programma VEXO deve essere aperto.\r\n"
     "Chiudete tutti i programmi e riprovate in seguito."},
    {10002, "Fehler beim File-Locking", "Erreur lors du verrouillage des fichiers", "Errore durante il blocco dei file"},
};

} // namespace

QString PatchrunText(int id, const QString& languageCode)
{
    for (const Text& t : kTexts) {
        if (t.id != id)
            continue;
        // German comes last and so also serves an empty or unknown language code; fr and it have
        // to match exactly, in lower case.
        const char* text = languageCode == QLatin1String("fr") ? t.fr : languageCode == QLatin1String("it") ? t.it : t.de;
        return QString::fromUtf8(text);
    }
    return {};
}

QString PatchrunText(int id)
{
    return PatchrunText(id, GetLanguageCode());
}
