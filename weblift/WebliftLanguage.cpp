#include "weblift/WebliftLanguage.h"

#include "shared/ClsTXInitFile.h"

#include <QLocale>

#include <map>

namespace {

constexpr int kGerman = 2055;
constexpr int kFrench = 4108;
constexpr int kItalian = 2064;

// The thread's language starts as the one the user's locale names.
int InitialLanguage()
{
    switch (QLocale().language()) {
    case QLocale::French:
        return kFrench;
    case QLocale::Italian:
        return kItalian;
    case QLocale::German:
        return kGerman;
    default:
        return 1033;
    }
}

thread_local int t_language = InitialLanguage();

struct Texts {
    const char* german;
    const char* french;
    const char* italian;
};

const std::map<int, Texts>& Table()
{
    static const std::map<int, Texts> table{
        {10007, {"Die Aktualisierung wurde vor der Fertigstellung abgebrochen.",
                 "La mise à jour a été interrompue avant d'être terminée.",
                 "L'aggiornamento è stato interrotto prima del completamento."}},
        {10008, {"Unbekannter Fehler. Bitte verständigen Sie die VEXO Hotline.",
                 "Erreur inconnue. Veuillez contacter la hotline VEXO.",
                 "Errore sconosciuto. Si prega di contattare la hotline VEXO."}},
        {10019, {"Es besteht keine Verbindung mit dem Internet",
                 "Il n'y a pas de connexion à Internet",
                 "Non esiste alcuna connessione a Internet"}},
        {10020, {"Es konnte keine Verbindung mit dem Internet hergestellt werden.",
                 "Impossible d'établir une connexion à Internet.",
                 "Non è stato possibile stabilire una connessione a Internet."}},
        {10021, {"Dateizugriff verweigert. Datei: ", "Accès au fichier refusé. Fichier : ",
                 "Accesso al file negato. File: "}},
        {10022, {"Buffer-Überschreitung", "Dépassement de la mémoire tampon", "Superamento del buffer"}},
        {10023, {"Aufrufendes Programm unbekannt oder keine Daten für Programm vorhanden.",
                 "Programme appelant inconnu ou aucune donnée disponible pour ce programme.",
                 "Programma chiamante sconosciuto o nessun dato disponibile per il programma."}},
        {10024, {"Das Verzeichnis @ konnte nicht erstellt werden.", "Le répertoire @ n'a pas pu être créé.",
                 "Non è stato possibile creare la directory @."}},
        {10025, {"Indexfehler", "Erreur d'index", "Errore di indice"}},
        {10026, {"Der Server liefert ungültige Daten. Bitte verständigen Sie die VEXO Hotline.",
                 "Le serveur fournit des données non valables. Veuillez contacter la hotline VEXO.",
                 "Il server fornisce dati non validi. Si prega di contattare la hotline VEXO."}},
        {10027, {"Eine Datei existiert bereits oder kann nicht erstellt werden.",
                 "Un fichier existe déjà ou ne peut pas être créé.",
                 "Un file esiste già o non può essere creato."}},
        {10028, {"Für das Programm ist eine automatische Aktualisierung nicht erlaubt.",
                 "La mise à jour automatique n'est pas autorisée pour ce programme.",
                 "L'aggiornamento automatico non è consentito per questo programma."}},
        {10029, {"Dem Updateprogramm wurde kein exklusiver Zugriff auf die VEXO Datenbank erlaubt. Eventuell laufen "
                 "noch andere VEXO Programme.",
                 "Le programme de mise à jour n'a pas obtenu d'accès exclusif à la base de données VEXO. D'autres "
                 "programmes VEXO sont peut-être encore en cours d'exécution.",
                 "Al programma di aggiornamento non è stato concesso l'accesso esclusivo alla banca dati VEXO. "
                 "Forse sono ancora in esecuzione altri programmi VEXO."}},
        {10030, {"Ungültiger Task", "Tâche non valable", "Task non valido"}},
        {10031, {"Zu viele Tasks", "Trop de tâches", "Troppi task"}},
        {10032, {"Ungültiges Passwort", "Mot de passe non valable", "Password non valida"}},
        {10033, {"Ungültige Prozess-ID", "ID de processus non valable", "ID di processo non valido"}},
    };
    return table;
}

} // namespace

int DialogLanguageToLcid(int language)
{
    switch (language) {
    case 2:
        return kFrench;
    case 3:
        return kItalian;
    default:
        return kGerman;
    }
}

int SetDialogLanguage(int language, bool force)
{
    const int before = GetThreadLanguage();
    if (language < 1 || language > 3) {
        language = 1;
        try {
            cUserTXInitFile user;
            language = user.GetIniFile()->ReadInteger(QStringLiteral("Login"), QStringLiteral("DialogSprache"), 1);
        } catch (...) {
            language = 1;
        }
        if (language < 1 || language > 3)
            language = 1;
    }
    const int lcid = DialogLanguageToLcid(language);
    if (force || before != lcid)
        SetThreadLanguage(lcid);
    return before;
}

bool SetThreadLanguage(int lcid)
{
    if (lcid <= 0)
        return false;
    if (!IsWindowsVersionAtLeast(6, 0, 0))
        return false;
    t_language = lcid;
    return true;
}

int GetThreadLanguage()
{
    return t_language;
}

bool IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor)
{
    return major < 6 || (major == 6 && minor <= 0 && servicePackMajor <= 0);
}

QString LoadLibraryText(int id)
{
    const auto it = Table().find(id);
    if (it == Table().end())
        return QString();
    switch (t_language) {
    case kFrench:
        return QString::fromUtf8(it->second.french);
    case kItalian:
        return QString::fromUtf8(it->second.italian);
    default:
        return QString::fromUtf8(it->second.german);
    }
}

QString ResultCodeText(int code)
{
    static const std::map<int, int> ids{
        {-1, 10008},   {-2, 10019},   {-3, 10020},   {-4, 10021},   {-5, 10022},   {-6, 10023},
        {-7, 10024},   {-8, 10025},   {-9, 10026},   {-10, 10027},  {-11, 10028},  {-12, 10029},
        {-101, 10030}, {-102, 10031}, {-103, 10032}, {-104, 10033}, {-201, 10007},
    };
    const auto it = ids.find(code);
    return LoadLibraryText(it == ids.end() ? 10008 : it->second);
}
