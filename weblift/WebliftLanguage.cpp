/*
 * Supplies the library's texts in German, French and Italian, chosen by a language number that
 * each thread keeps for itself. A thread starts with the language of the locale, and
 * SetDialogLanguage changes it to a given choice or to the one in the user's settings.
 * LoadLibraryText then picks the column of the table by that number, with German for every number
 * that has no column of its own. ResultCodeText puts one step in front of this and turns a result
 * code of the exports into a text number. The tables are constant once built, so threads can read
 * them side by side.
 */
#include "weblift/WebliftLanguage.h"

#include "shared/ClsTXInitFile.h"

#include <QLocale>

#include <map>

namespace {

// These three values link the parts of this file: InitialLanguage and DialogLanguageToLcid produce
// them, and LoadLibraryText selects the column by them. A further language needs a constant, a
// case in all three functions and a new member in Texts.
constexpr int kGerman = 2055;
constexpr int kFrench = 4108;
constexpr int kItalian = 2064;

// The thread's language starts as the one the user's locale names.
int InitialLanguage()
{
    // Only the language of the locale counts, not its country. QLocale() is the default locale of
    // the program, so a host that calls QLocale::setDefault before a thread first needs its
    // language decides the result.
    switch (QLocale().language()) {
    case QLocale::French: return kFrench;
    case QLocale::Italian: return kItalian;
    case QLocale::German: return kGerman;
    // This number has no column in the table, so such a thread reads German texts.
    // GetThreadLanguage still reports 1033, and SetDialogLanguage(1, false) therefore sees a
    // difference and sets 2055.
    default: return 1033;
    }
}

// Each thread has its own copy, set from the locale when that thread first uses it. A choice made
// in the window's thread does not reach a worker thread, which must set its language itself if its
// texts are to match.
thread_local int t_language = InitialLanguage();

// The members point to string literals, which live as long as the library, so nothing has to be
// freed. The bytes are read as UTF-8 later, so this source must stay stored in that encoding.
struct Texts {
    const char* german;
    const char* french;
    const char* italian;
};

// Built at the first call and never changed afterwards. C++ guarantees that only one thread builds
// a static of this kind while others wait, so reading needs no lock.
const std::map<int, Texts>& Table()
{
    // Several texts are fragments, and their blanks are part of them: 10016 starts with a space to
    // follow a number, while 10021 and 10039 end with one before a file name. The @ in 10024 marks
    // the place of the directory, and & in the button texts sets the shortcut key. A translation
    // must keep these marks. Each number may appear only once, because a map keeps just one of two
    // entries with the same key and the compiler does not complain.
    static const std::map<int, Texts> table{
        {2, {"&Abbruch", "&Annuler", "&Annulla"}},
        {7, {"< &Zurück", "< &Précédent", "< &Indietro"}},
        {8, {"&Weiter >", "&Suivant >", "&Avanti >"}},
        {9, {"&Fertig stellen", "&Terminer", "&Fine"}},
        {10002,
         {"Damit die Aktualisierung durchgeführt werden kann, wird das Programm geschlossen.\nNach erfolgreicher "
          "Aktualisierung wird es automatisch neu gestartet.",
          "Le programme va être fermé pour que la mise à jour puisse être effectuée.\nIl sera redémarré "
          "automatiquement une fois la mise à jour réussie.",
          "Il programma verrà chiuso affinché l'aggiornamento possa essere eseguito.\nDopo l'aggiornamento "
          "verrà riavviato automaticamente."}},
        {10003,
         {"Achtung: Programm wird beendet", "Attention : le programme va être fermé", "Attenzione: il programma verrà chiuso"}},
        {10005, {"Update-Fehler", "Erreur de mise à jour", "Errore di aggiornamento"}},
        {10006,
         {"Beim Versuch, die Daten fürs Update abzurufen, ist folgender Fehler aufgetreten:\n",
          "L'erreur suivante s'est produite lors de la récupération des données de mise à jour :\n",
          "Durante il tentativo di recuperare i dati per l'aggiornamento si è verificato il seguente errore:\n"}},
        {10007,
         {"Die Aktualisierung wurde vor der Fertigstellung abgebrochen.",
          "La mise à jour a été interrompue avant d'être terminée.",
          "L'aggiornamento è stato interrotto prima del completamento."}},
        {10008,
         {"Unbekannter Fehler. Bitte verständigen Sie die VEXO Hotline.", "Erreur inconnue. Veuillez contacter la hotline VEXO.",
          "Errore sconosciuto. Si prega di contattare la hotline VEXO."}},
        {10009, {"Keine Updates verfügbar", "Aucune mise à jour disponible", "Nessun aggiornamento disponibile"}},
        {10010,
         {"Es sind keine neuen Updates verfügbar.", "Aucune nouvelle mise à jour n'est disponible.",
          "Non sono disponibili nuovi aggiornamenti."}},
        {10011,
         {"Die benötigten Dateien werden heruntergeladen...", "Les fichiers nécessaires sont téléchargés...",
          "I file necessari vengono scaricati..."}},
        {10012, {"Download wird durchgeführt", "Téléchargement en cours", "Download in corso"}},
        {10013,
         {"Ein Update ist vorhanden und kann nun heruntergeladen werden.",
          "Une mise à jour est disponible et peut maintenant être téléchargée.",
          "È disponibile un aggiornamento che può ora essere scaricato."}},
        {10014, {"Update vorhanden", "Mise à jour disponible", "Aggiornamento disponibile"}},
        {10015, {"Erwartete Downloadzeit:", "Durée de téléchargement prévue :", "Tempo di download previsto:"}},
        {10016, {" Sekunden", " secondes", " secondi"}},
        {10017, {" Minuten", " minutes", " minuti"}},
        {10018, {" Weniger als 10 Sekunden", " Moins de 10 secondes", " Meno di 10 secondi"}},
        {10019,
         {"Es besteht keine Verbindung mit dem Internet", "Il n'y a pas de connexion à Internet",
          "Non esiste alcuna connessione a Internet"}},
        {10020,
         {"Es konnte keine Verbindung mit dem Internet hergestellt werden.", "Impossible d'établir une connexion à Internet.",
          "Non è stato possibile stabilire una connessione a Internet."}},
        {10021, {"Dateizugriff verweigert. Datei: ", "Accès au fichier refusé. Fichier : ", "Accesso al file negato. File: "}},
        {10022, {"Buffer-Überschreitung", "Dépassement de la mémoire tampon", "Superamento del buffer"}},
        {10023,
         {"Aufrufendes Programm unbekannt oder keine Daten für Programm vorhanden.",
          "Programme appelant inconnu ou aucune donnée disponible pour ce programme.",
          "Programma chiamante sconosciuto o nessun dato disponibile per il programma."}},
        {10024,
         {"Das Verzeichnis @ konnte nicht erstellt werden.", "Le répertoire @ n'a pas pu être créé.",
          "Non è stato possibile creare la directory @."}},
        {10025, {"Indexfehler", "Erreur d'index", "Errore di indice"}},
        {10026,
         {"Der Server liefert ungültige Daten. Bitte verständigen Sie die VEXO Hotline.",
          "Le serveur fournit des données non valables. Veuillez contacter la hotline VEXO.",
          "Il server fornisce dati non validi. Si prega di contattare la hotline VEXO."}},
        {10027,
         {"Eine Datei existiert bereits oder kann nicht erstellt werden.", "Un fichier existe déjà ou ne peut pas être créé.",
          "Un file esiste già o non può essere creato."}},
        {10028,
         {"Für das Programm ist eine automatische Aktualisierung nicht erlaubt.",
          "La mise à jour automatique n'est pas autorisée pour ce programme.",
          "L'aggiornamento automatico non è consentito per questo programma."}},
        {10029,
         {"Dem Updateprogramm wurde kein exklusiver Zugriff auf die VEXO Datenbank erlaubt. Eventuell laufen "
          "noch andere VEXO Programme.",
          "Le programme de mise à jour n'a pas obtenu d'accès exclusif à la base de données VEXO. D'autres "
          "programmes VEXO sont peut-être encore en cours d'exécution.",
          "Al programma di aggiornamento non è stato concesso l'accesso esclusivo alla banca dati VEXO. "
          "Forse sono ancora in esecuzione altri programmi VEXO."}},
        {10030, {"Ungültiger Task", "Tâche non valable", "Task non valido"}},
        {10031, {"Zu viele Tasks", "Trop de tâches", "Troppi task"}},
        {10032, {"Ungültiges Passwort", "Mot de passe non valable", "Password non valida"}},
        {10033, {"Ungültige Prozess-ID", "ID de processus non valable", "ID di processo non valido"}},
        {10034,
         {"Es wird nun geprüft, ob Updates für das Programm zur Verfügung stehen...",
          "Vérification de la disponibilité de mises à jour pour le programme...",
          "Si verifica ora se sono disponibili aggiornamenti per il programma..."}},
        {10035,
         {"Überprüfe auf zur Verfügung stehende Updates", "Recherche de mises à jour disponibles",
          "Ricerca di aggiornamenti disponibili"}},
        {10036,
         {"Bei der Aktualisierung des Updateprogramms ist ein Fehler aufgetreten. Soll trotzdem versucht werden, "
          "das Hauptprogramm zu aktualisieren?",
          "Une erreur s'est produite lors de la mise à jour du programme de mise à jour. Faut-il tout de même "
          "essayer de mettre à jour le programme principal ?",
          "Si è verificato un errore durante l'aggiornamento del programma di aggiornamento. Si desidera "
          "comunque tentare di aggiornare il programma principale?"}},
        {10037,
         {"vexoweblift.dll ist aktuell, muss nicht aktualisiert werden",
          "vexoweblift.dll est à jour, aucune mise à jour nécessaire",
          "vexoweblift.dll è aggiornata, non deve essere aggiornata"}},
        {10038, {"vexoweblift.dll aktualisiert", "vexoweblift.dll mise à jour", "vexoweblift.dll aggiornata"}},
        {10039, {"Fehler beim Kopieren der Datei ", "Erreur lors de la copie du fichier ", "Errore durante la copia del file "}},
        {10040,
         {"Das Programmupdate konnte erfolgreich abgeschlossen werden. Sie können jetzt mit der neuesten "
          "Programmversion weiterarbeiten.",
          "La mise à jour du programme a été effectuée avec succès. Vous pouvez maintenant continuer à "
          "travailler avec la dernière version du programme.",
          "L'aggiornamento del programma è stato completato con successo. Ora è possibile continuare a "
          "lavorare con la versione più recente del programma."}},
        {10041, {"Update abgeschlossen", "Mise à jour terminée", "Aggiornamento completato"}},
        {10042,
         {"Fehler beim aktualisieren von vexoweblift.dll", "Erreur lors de la mise à jour de vexoweblift.dll",
          "Errore durante l'aggiornamento di vexoweblift.dll"}},
        {10043,
         {"Fehler beim Bezug der Update-Daten: ", "Erreur lors de la réception des données de mise à jour : ",
          "Errore durante la ricezione dei dati di aggiornamento: "}},
        {10044, {"Datei hat falsche Dateigrösse.", "Le fichier n'a pas la bonne taille.", "Il file ha una dimensione errata."}},
        {10046, {" Mehr als eine Stunde", " Plus d'une heure", " Più di un'ora"}},
        {10047,
         {" Datei(en) zum Vergleich markiert.", " fichier(s) marqué(s) pour comparaison.",
          " file contrassegnati per il confronto."}},
        {10048,
         {" Setup(s) zum Vergleich markiert.", " setup(s) marqué(s) pour comparaison.",
          " setup contrassegnati per il confronto."}},
        {10049, {"&Details", "&Détails", "&Dettagli"}},
        {10050,
         {"Die Prüfsumme der Datei stimmt nicht mit der Liste des Servers überein.",
          "La somme de contrôle du fichier ne correspond pas à la liste du serveur.",
          "Il checksum del file non corrisponde all'elenco del server."}},
        {10051,
         {"Die Liste des Servers nennt für dieses Programm keine Prüfsumme; es wird nicht installiert.",
          "La liste du serveur n'indique aucune somme de contrôle pour ce programme ; il ne sera pas installé.",
          "L'elenco del server non indica alcun checksum per questo programma; non verrà installato."}},
        {10052,
         {"Eine heruntergeladene Datei entspricht nicht der Liste des Servers (Grösse oder Prüfsumme).",
          "Un fichier téléchargé ne correspond pas à la liste du serveur (taille ou somme de contrôle).",
          "Un file scaricato non corrisponde all'elenco del server (dimensione o checksum)."}},
        {10053,
         {"Der Server nennt eine Liste mit einem Datum in der Zukunft: ", "Le serveur indique une liste datée dans le futur : ",
          "Il server indica un elenco con una data futura: "}},
        {10054,
         {"Das Zertifikat des Servers ist nicht vertrauenswürdig; die Verbindung wurde nicht aufgebaut.",
          "Le certificat du serveur n'est pas digne de confiance ; la connexion n'a pas été établie.",
          "Il certificato del server non è affidabile; la connessione non è stata stabilita."}},
        {10055,
         {"Der Server hat nicht rechtzeitig geantwortet.", "Le serveur n'a pas répondu à temps.",
          "Il server non ha risposto in tempo."}},
        {10056,
         {"Die Übertragung ist vor ihrem Ende abgebrochen; die Datei ist unvollständig.",
          "Le transfert s'est interrompu avant la fin ; le fichier est incomplet.",
          "Il trasferimento si è interrotto prima della fine; il file è incompleto."}},
        {10057, {"Der Server ist nicht erreichbar.", "Le serveur n'est pas joignable.", "Il server non è raggiungibile."}},
        {10058,
         {"Der Update-Server wird nur über HTTPS angenommen; eine http://-Adresse wird nicht verwendet.",
          "Le serveur de mise à jour n'est accepté qu'en HTTPS ; une adresse http:// n'est pas utilisée.",
          "Il server di aggiornamento è accettato solo tramite HTTPS; un indirizzo http:// non viene utilizzato."}},
        {10059,
         {"Neuere Dateien werden heruntergeladen:", "Les fichiers plus récents sont téléchargés :",
          "I file più recenti vengono scaricati:"}},
        {10060,
         {"Setups werden heruntergeladen für : ", "Les programmes d'installation sont téléchargés pour : ",
          "I programmi di installazione vengono scaricati per: "}},
    };
    return table;
}

} // namespace

// Turns the dialog language of the user settings, 1 to 3, into the thread's number. 1 has no case
// of its own and falls under default with every unknown value, so the result is one of the three
// constants in all cases.
int DialogLanguageToLcid(int language)
{
    switch (language) {
    case 2: return kFrench;
    case 3: return kItalian;
    default: return kGerman;
    }
}

// Returns the thread's former number, so that a caller can restore it with SetThreadLanguage.
// Example: a thread at 4108 calls this with 3, is set to 2064 and gets 4108 back. That value must
// not be passed to this function again, since it lies outside 1 to 3 and would be taken as a
// request for the user's setting.
int SetDialogLanguage(int language, bool force)
{
    const int before = GetThreadLanguage();
    // Any value outside 1 to 3, such as 0, means "use the language the user has chosen".
    if (language < 1 || language > 3) {
        language = 1;
        // Trouble with the user's settings file must not keep a dialog from opening, so an
        // exception ends in German, just as a missing entry does through the default 1.
        try {
            cUserTXInitFile user;
            language = user.GetIniFile()->ReadInteger(QStringLiteral("Login"), QStringLiteral("DialogSprache"), 1);
        } catch (...) {
            language = 1;
        }
        // The stored number can be anything, so it is tested as well: an entry of 9 becomes 1.
        if (language < 1 || language > 3)
            language = 1;
    }
    const int lcid = DialogLanguageToLcid(language);
    // Without force, the language is written only when it differs. The result needs no check,
    // because lcid is one of the three positive constants and SetThreadLanguage accepts those.
    if (force || before != lcid)
        SetThreadLanguage(lcid);
    return before;
}

// Zero and negative numbers are refused and leave the language as it was. Any positive number is
// accepted, even one without a column, which lets a caller restore a former value such as 1033.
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

// Compares with a fixed version 6.0 without service pack and does not ask the system. (5, 9, 9)
// and (6, 0, 0) give true, (6, 1, 0) and (10, 0, 0) give false. SetThreadLanguage asks for exactly
// 6.0.0 and so passes.
bool IsWindowsVersionAtLeast(int major, int minor, int servicePackMajor)
{
    return major < 6 || (major == 6 && minor <= 0 && servicePackMajor <= 0);
}

// An unknown number gives an empty string, not an error, so a mistyped one shows up only as a
// missing text. 10045, for example, has no entry.
QString LoadLibraryText(int id)
{
    const auto it = Table().find(id);
    if (it == Table().end())
        return QString();
    // The language is read at each call, so a change applies to the next text loaded, while
    // strings already shown in a window stay as they are. The default branch serves 2055 and also
    // numbers without a column, such as 1033.
    switch (t_language) {
    case kFrench: return QString::fromUtf8(it->second.french);
    case kItalian: return QString::fromUtf8(it->second.italian);
    default: return QString::fromUtf8(it->second.german);
    }
}

// Meant for failures only: 0, positive results and unlisted codes such as -14 all give text 10008,
// the unknown error. For -101 the lookup finds 10030, which reads "Ungültiger Task" in a German
// thread. The text for -4 ends after "Datei: " and expects the caller to add the name.
QString ResultCodeText(int code)
{
    // The numbers follow no single formula: -12 leads to 10029, but -13 to 10052. A new result
    // code therefore needs its own pair here and, if no existing text fits, an entry in Table with
    // all three languages.
    static const std::map<int, int> ids{
        {-1, 10008},  {-2, 10019},  {-3, 10020},   {-4, 10021},   {-5, 10022},   {-6, 10023},   {-7, 10024},
        {-8, 10025},  {-9, 10026},  {-10, 10027},  {-11, 10028},  {-12, 10029},  {-13, 10052},  {-15, 10054},
        {-16, 10058}, {-17, 10056}, {-101, 10030}, {-102, 10031}, {-103, 10032}, {-104, 10033}, {-201, 10007},
    };
    const auto it = ids.find(code);
    return LoadLibraryText(it == ids.end() ? 10008 : it->second);
}
