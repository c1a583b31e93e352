#pragma once
// The program's settings dialog: the user's address and proxy, program defaults, design
// temperatures, folders, language, currency and user profiles.
//
// Settings are written at three moments only: OK (after its checks), saving a profile (just
// before the file is written) and loading a profile (what the profile holds). Closing the dialog
// any other way writes nothing, and undoes none of the three. A store checks what it can before
// it writes anything, so a refused store leaves every setting as it was.
#include "kivo/common/ui/DlgUrForm.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TFrameAdresse;
class TFrameTemperatures;
class cHKProgOptions;

class TFrmOptions : public TUrForm {
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget* owner = nullptr);
    ~TFrmOptions() override;

    // True when the user confirmed with OK and every setting was stored.
    static bool Execute(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help);

    // The folder browser of ButPathClick: (owner, title, start folder) -> the chosen folder, empty
    // when cancelled. An empty function puts the desktop's browser back.
    using cFolderDialog = std::function<QString(QWidget* owner, const QString& title, const QString& folder)>;
    static void SetFolderDialog(cFolderDialog dialog);

    // Prepares the frames, fills the dialog from the settings and chooses the first page (the
    // steps of Execute before the dialog shows). Null options: an options object of the dialog's.
    void Init(cHKProgOptions* options);

    void ActionLoadExecute();
    // Raises when the exchange rate is no number or the chosen language is not one of the
    // program's; nothing is written then.
    void ActionSaveExecute();
    void ActionOkExecute();
    void ActionCancelExecute();
    void ActionLoadProfileExecute();
    void ActionSaveProfileExecute();
    void ButPathClick();
    void AnyProxyChange();
    void FormDestroy();

    bool IsProxyChanged() const { return m_proxyChanged; }

    QStringList* GetTranslationExclusions(QStringList& list) override;

    QTabWidget* PageControl1;
    QWidget* TabSheetUser;
    QWidget* TabSheetProg;
    QWidget* TabSheetObject;
    QWidget* TabSheetInternationalisation;

    TFrameAdresse* FrameAdresse1;
    QLineEdit* EditTel;
    QLineEdit* EditFax;
    QLineEdit* EditMail;
    QGroupBox* GBProxy;
    QLineEdit* EditProxyServer;
    QLineEdit* EditProxyPort;
    QLineEdit* EditProxyUserName;
    QLineEdit* EditProxyPwd;

    QCheckBox* CheckBoxCheckProgUpdate;
    QCheckBox* CheckBoxPriceOptimize;
    QCheckBox* CheckBoxSetREK;
    QCheckBox* CheckBoxNoIndyMail;
    QGroupBox* GBTempHeat;
    TFrameTemperatures* FrameTempHeat;
    QGroupBox* GBTempCool;
    TFrameTemperatures* FrameTempCool;

    QLineEdit* EditPath;
    QPushButton* ButPath;
    QCheckBox* CheckBoxReloadOnStart;

    QComboBox* CBLanguage;
    QComboBox* CBWaehrung;
    QComboBox* CBWaehrungsFormat;
    QLineEdit* EditUmrechnung;

    QAction* ActionOk;
    QAction* ActionCancel;
    QAction* ActionLoadProfile;
    QAction* ActionSaveProfile;
    QAction* ActionLoad;
    QAction* ActionSave;

private:
    cHKProgOptions* m_options = nullptr;
    std::unique_ptr<cHKProgOptions> m_ownOptions;
    bool m_proxyChanged = false;
    // The save dialog's file name: proposed again at the next profile save of this dialog.
    QString m_profileFileName;
};
