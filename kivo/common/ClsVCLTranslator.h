#pragma once
// The language texts. The translator is the one access point to the language file of the dialog
// language: it holds the open file in a text store and looks texts up by section and key, falling
// back to section "global". Nothing is cached: every lookup reads the file as it is now, and
// the look-ups of one text or one window's texts read it as it was at the first of them.
//
// A missing text is reported in a box with the key as caption and answered with the key itself;
// optional texts are read silently and come back empty.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class IniFile;
}
namespace vcl {
class RadioGroup;
}
class cDialogSprache;
class QAction;
class QComboBox;
class QObject;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QWidget;

class cTranslateDB {
public:
    cTranslateDB();
    virtual ~cTranslateDB();
    cTranslateDB(const cTranslateDB&) = delete;
    cTranslateDB& operator=(const cTranslateDB&) = delete;

    // Finds the file of the language: the per-user setting "language"/<n>, then the program
    // settings file's, then language/german.ini, then language/de_ch.ini in the program folder.
    // A file that is there but cannot serve (larger than the ini reader reads, not readable, no
    // texts) is passed over like a missing one, and Refused() names the first such file and why.
    // False when none serves; the store then stays as it was. An invalid language number raises
    // eLanguageError.
    virtual bool Load(const cDialogSprache& language);
    struct cRefusal {
        QString file;
        // The text number of the reason, 0 for none.
        int reason = 0;
    };
    const cRefusal& Refused() const { return m_refused; }
    virtual QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // The path of the open file, "?" when none is open.
    QString GetFileName() const;
    // The open file, null when none is open. A platform::IniFile::ReadScope on it makes a run of
    // look-ups that belong together (a window's texts) look at the file once.
    const platform::IniFile* File() const { return m_file.get(); }

private:
    std::unique_ptr<platform::IniFile> m_file;
    cRefusal m_refused;
};

class cVCLTranslator {
public:
    // The program uses the one translator of GetInstance; a separate one starts without a store.
    cVCLTranslator();
    virtual ~cVCLTranslator();
    cVCLTranslator(const cVCLTranslator&) = delete;
    cVCLTranslator& operator=(const cVCLTranslator&) = delete;

    // Created on first use, without a store; lives until the program ends.
    static cVCLTranslator* GetInstance();

    // Loads the language file into a new store, and Qt's own texts (standard buttons, file
    // dialogs) in the same language. On failure the previous store (or none) stays, and so do
    // Qt's texts.
    bool LoadLanguageFile(const cDialogSprache& language);
    // Qt's own texts in the language: Debian's translation of qtbase, in place of the one before.
    // Without a translation file (or an application object) they stay English.
    static void InstallQtTranslation(const cDialogSprache& language);
    static void RemoveQtTranslation();
    bool HasStore() const { return m_store != nullptr; }
    // Back to a new program's translator: no language file loaded.
    void Reset() { m_store.reset(); }
    const cTranslateDB* GetStore() const { return m_store.get(); }

    // `text` and `hint` hold the current values on entry and the found ones on a true result.
    // A text counts as found only when the file holds something different from the current
    // values: in the section, or in section "global" when the section has no entry for the key.
    // So translating a second time changes nothing.
    bool FindText(const QString& section, const QString& key, QString& text, QString& hint) const;
    QString GetText(const QString& section, const QString& key, bool report) const;

    // Form translation. These operations need the widgets and are defined in kivo_common_ui;
    // only window code calls them.
    //
    // Translates `root` and every component it holds: each component's text and hint under its
    // name in `section`, frames in their own section. Nothing happens without a loaded store.
    void TranslateComponent(const QString& section, QObject* root, const QStringList* exclusions);
    // "FrameAdresse" for every frame whose name begins with "FrameAdr", else the name.
    static QString GetSectionName(const QString& frameName);
    bool TranslateControl(const QString& section, QWidget* control);
    bool TranslateFrame(QObject* component, const QStringList* exclusions);
    // Menu items are actions on this platform; both take caption and hint.
    bool TranslateAction(const QString& section, QAction* action);
    bool TranslateTabControl(const QString& section, QTabBar* tabs);
    bool TranslateComboBox(const QString& section, QComboBox* combo);
    bool TranslateListView(const QString& section, QTreeWidget* view);
    // Nothing to do on this platform: the rule is for tool bars that carry a menu.
    bool TranslateToolBar(const QString& section, QToolBar* bar);
    bool TranslateItems(const QString& section, vcl::RadioGroup* group);

private:
    void TranslateOwned(const QString& section, QObject* owner, const QStringList* exclusions);
    void TranslateStrings(const QString& section, QWidget* control, QStringList& entries,
                          const std::function<void(const QStringList&)>& apply);

    std::unique_ptr<cTranslateDB> m_store;
};

cVCLTranslator* GetTranslator();
