/*
 * Edits the program's settings in a dialog with four tabs and stores them through the options
 * object and the settings files. Execute creates the form, Init binds it to an options object and
 * fills the fields with ActionLoadExecute, and OK checks the input before ActionSaveExecute writes
 * it back. Init must run before the load, save and profile steps, because they work on m_options.
 * Loading a profile changes that object and refills the fields; saving one first stores the
 * fields, then writes the file from the object. The proxy data bypass the object and are written
 * only after an edit, which m_proxyChanged records.
 */
#include "kivo/ui/main/DlgOptions.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/PasswordScrambling.h"
#include "kivo/common/Rounding.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgSettings.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/ClsXMLFileSaver.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "platform/IniFile.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("FrmOptions");
const QString kUserSection = QStringLiteral("user");
const QString kHeatSuffix = QStringLiteral("_H");
const QString kCoolSuffix = QStringLiteral("_C");
const QString kProfileFilterOpen = QStringLiteral("Profildateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*");
const QString kProfileFilterSave = QStringLiteral("Profildateien (*.xml)|*.XML|Alle Dateien (*.*)|*.*");

// One function object for the whole program, created on the first call. While none is installed
// through SetFolderDialog, ChooseFolder opens Qt's own dialog.
TFrmOptions::cFolderDialog& InstalledFolderDialog()
{
    static TFrmOptions::cFolderDialog dialog;
    return dialog;
}

// An installed dialog gets the same owner, title and start folder as Qt's. ButPathClick takes an
// empty result as cancelled, which is what Qt returns then.
QString ChooseFolder(QWidget* owner, const QString& title, const QString& folder)
{
    if (InstalledFolderDialog())
        return InstalledFolderDialog()(owner, title, folder);
    return QFileDialog::getExistingDirectory(owner, title, folder, QFileDialog::ShowDirsOnly);
}

QString ProfilesFolder()
{
    return QDir(platform::ProgramFolder()).filePath(QStringLiteral("profiles"));
}

// The proxy keys have no default of their own here: the update check's port 8080 is the update
// check's.
const cSettingKey& ProxyKey(int index)
{
    // Built on the first call rather than at program start, so the keys of kivosettings, defined
    // elsewhere, need not be initialised before this file's globals. The order must match the enum
    // below, whose values are the indexes; an index beyond 3 is not checked.
    static const cSettingKey keys[] = {
        kivosettings::ProxyServer.WithDefault(QString()), kivosettings::ProxyPort.WithDefault(QString()),
        kivosettings::ProxyInfo1.WithDefault(QString()), kivosettings::ProxyInfo2.WithDefault(QString())};
    return keys[index];
}
enum { kProxyServer, kProxyPort, kProxyUser, kProxyPassword };

// Both temperature sets lie in the same section, and the suffix keeps heating and cooling apart.
// The numbers passed in stand for values that are not stored. ActionLoadExecute and
// ActionSaveExecute must pass the same ones, or saving would compare the fields with other
// defaults than those shown.
cTempInfo StoredTemperatures(const QString& suffix, double flow, double ret, double room)
{
    cTempInfo stored(flow, ret, room);
    stored.Read(kUserSection, suffix, flow, ret, room);
    return stored;
}

bool SameWholeDegrees(const cTempInfo& a, const cTempInfo& b)
{
    return std::trunc(a.GetTemperaturVL()) == std::trunc(b.GetTemperaturVL())
        && std::trunc(a.GetTemperaturRL()) == std::trunc(b.GetTemperaturRL())
        && std::trunc(a.GetTemperaturRoom()) == std::trunc(b.GetTemperaturRoom());
}

// The buddy gets the focus when a mnemonic in the label is used, so the field has to be created
// before its label.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
}

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The page is created without a parent; addTab hands it to the tab widget, which deletes it. It
// fills its own background because the palette's white would otherwise not be painted.
QWidget* NewPage(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    tabs->addTab(page, caption);
    return page;
}

} // namespace

// Builds the controls in code with German captions. Each gets an object name, by which
// GetTranslationExclusions also refers to the currency box. No setting is read here; the fields
// stay empty until Init.
TFrmOptions::TFrmOptions(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    SetHelpContext(76);
    // Wider than the German layout needs: the French and Italian captions are longer.
    resize(660, 440);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheetUser = NewPage(PageControl1, "TabSheetUser", QStringLiteral("Benutzerdaten"));
    TabSheetProg = NewPage(PageControl1, "TabSheetProg", QStringLiteral("Programmvorgaben"));
    TabSheetObject = NewPage(PageControl1, "TabSheetObject", QStringLiteral("Objektvorgaben"));
    TabSheetInternationalisation = NewPage(PageControl1, "TabSheetInternationalisation", QStringLiteral("Region und Sprache"));

    // ---- user data
    auto* user = new QGridLayout(TabSheetUser);
    FrameAdresse1 = new TFrameAdresse(TabSheetUser, QStringLiteral("FrameAdresse1"));
    user->addWidget(FrameAdresse1, 0, 0, 1, 2);
    EditTel = NewEdit(TabSheetUser, "EditTel");
    EditFax = NewEdit(TabSheetUser, "EditFax");
    EditMail = NewEdit(TabSheetUser, "EditMail");
    user->addWidget(NewLabel(TabSheetUser, "LabelTel", QStringLiteral("Telefon:"), EditTel), 1, 0);
    user->addWidget(EditTel, 1, 1);
    user->addWidget(NewLabel(TabSheetUser, "LabelFax", QStringLiteral("Telefax:"), EditFax), 2, 0);
    user->addWidget(EditFax, 2, 1);
    user->addWidget(NewLabel(TabSheetUser, "LabelMail", QStringLiteral("Mailadresse:"), EditMail), 3, 0);
    user->addWidget(EditMail, 3, 1);
    GBProxy = new QGroupBox(QStringLiteral("Proxy-Server Einstellungen"), TabSheetUser);
    GBProxy->setObjectName(QStringLiteral("GBProxy"));
    auto* proxy = new QGridLayout(GBProxy);
    EditProxyServer = NewEdit(GBProxy, "EditProxyServer");
    EditProxyPort = NewEdit(GBProxy, "EditProxyPort");
    EditProxyUserName = NewEdit(GBProxy, "EditProxyUserName");
    EditProxyPwd = NewEdit(GBProxy, "EditProxyPwd");
    // Password mode also refuses to copy the text out of the field.
    EditProxyPwd->setEchoMode(QLineEdit::Password);
    EditProxyPwd->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    EditProxyPwd->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    proxy->addWidget(NewLabel(GBProxy, "LabelProxyServer", QStringLiteral("Proxy-Server"), EditProxyServer), 0, 0);
    proxy->addWidget(EditProxyServer, 0, 1);
    proxy->addWidget(NewLabel(GBProxy, "LabelProxyPort", QStringLiteral("Port"), EditProxyPort), 0, 2);
    proxy->addWidget(EditProxyPort, 0, 3);
    proxy->addWidget(NewLabel(GBProxy, "LabelProxyUserName", QStringLiteral("Benutzer"), EditProxyUserName), 1, 0);
    proxy->addWidget(EditProxyUserName, 1, 1);
    proxy->addWidget(NewLabel(GBProxy, "LabelProxyPwd", QStringLiteral("Passwort"), EditProxyPwd), 1, 2);
    proxy->addWidget(EditProxyPwd, 1, 3);
    user->addWidget(GBProxy, 4, 0, 1, 2);

    // ---- program defaults
    auto* prog = new QVBoxLayout(TabSheetProg);
    CheckBoxCheckProgUpdate = NewCheckBox(TabSheetProg, "CheckBoxCheckProgUpdate",
                                          QStringLiteral("Automatische Versionsprüfung"));
    CheckBoxPriceOptimize = NewCheckBox(TabSheetProg, "CheckBoxPriceOptimize",
                                        QStringLiteral("Heizkörpersuche mit Preisoptimierung"));
    CheckBoxSetREK = NewCheckBox(TabSheetProg, "CheckBoxSetREK", QStringLiteral("Automatisch Rabatt gemäss REK setzen"));
    CheckBoxNoIndyMail = NewCheckBox(TabSheetProg, "CheckBoxNoIndyMail", QStringLiteral("Mailversand über Standardmailprogramm"));
    for (QCheckBox* c : {CheckBoxCheckProgUpdate, CheckBoxPriceOptimize, CheckBoxSetREK, CheckBoxNoIndyMail})
        prog->addWidget(c);
    auto* temperatures = new QHBoxLayout;
    GBTempHeat = new QGroupBox(QStringLiteral("Temperaturvorgaben Heizung"), TabSheetProg);
    GBTempHeat->setObjectName(QStringLiteral("GBTempHeat"));
    FrameTempHeat = new TFrameTemperatures(GBTempHeat, QStringLiteral("FrameTempHeat"));
    (new QVBoxLayout(GBTempHeat))->addWidget(FrameTempHeat);
    GBTempCool = new QGroupBox(QStringLiteral("Temperaturvorgaben Kühlung"), TabSheetProg);
    GBTempCool->setObjectName(QStringLiteral("GBTempCool"));
    FrameTempCool = new TFrameTemperatures(GBTempCool, QStringLiteral("FrameTempCool"));
    (new QVBoxLayout(GBTempCool))->addWidget(FrameTempCool);
    temperatures->addWidget(GBTempHeat);
    temperatures->addWidget(GBTempCool);
    prog->addLayout(temperatures);
    prog->addStretch();

    // ---- project defaults
    auto* object = new QGridLayout(TabSheetObject);
    EditPath = NewEdit(TabSheetObject, "EditPath");
    ButPath = new QPushButton(QStringLiteral("..."), TabSheetObject);
    ButPath->setObjectName(QStringLiteral("ButPath"));
    ButPath->setFixedWidth(28);
    object->addWidget(NewLabel(TabSheetObject, "LabelPath", QStringLiteral("Verzeichnis:"), EditPath), 0, 0);
    object->addWidget(EditPath, 0, 1);
    object->addWidget(ButPath, 0, 2);
    CheckBoxReloadOnStart = NewCheckBox(TabSheetObject, "CheckBoxReloadOnStart",
                                        QStringLiteral("Das zuletzt benutzte Objekt automatisch öffnen"));
    object->addWidget(CheckBoxReloadOnStart, 1, 0, 1, 3);
    object->setRowStretch(2, 1);

    // ---- region and language
    auto* region = new QGridLayout(TabSheetInternationalisation);
    CBLanguage = new QComboBox(TabSheetInternationalisation);
    CBLanguage->setObjectName(QStringLiteral("CBLanguage"));
    // The position is the language number less one: Deutsch at 0 is language 1, Italienisch at 2
    // is language 3. Loading and saving both rely on this order, so a new entry belongs at the
    // end.
    CBLanguage->addItems({QStringLiteral("Deutsch"), QStringLiteral("Französisch"), QStringLiteral("Italienisch")});
    CBWaehrung = new QComboBox(TabSheetInternationalisation);
    CBWaehrung->setObjectName(QStringLiteral("CBWaehrung"));
    CBWaehrung->setEditable(true);
    // The currency may be typed freely; without this policy a typed one would be added to the list
    // on Enter.
    CBWaehrung->setInsertPolicy(QComboBox::NoInsert);
    CBWaehrung->addItems({QStringLiteral("CHF"), QStringLiteral("€"), QStringLiteral("£")});
    CBWaehrungsFormat = new QComboBox(TabSheetInternationalisation);
    CBWaehrungsFormat->setObjectName(QStringLiteral("CBWaehrungsFormat"));
    // Here the position itself is the format number, with no offset as for the language.
    // Reordering the entries would change the meaning of formats already stored.
    CBWaehrungsFormat->addItems({QStringLiteral("CHF 1000.00 / CHF -1000.00"), QStringLiteral("CHF 1000.00 / -CHF 1000.00"),
                                 QStringLiteral("1000.00 CHF / -1000.00 CHF"), QStringLiteral("CHF 1'000.00 / CHF -1'000.00"),
                                 QStringLiteral("CHF 1'000.00 / -CHF 1'000.00"), QStringLiteral("1'000.00 CHF / -1'000.00 CHF")});
    EditUmrechnung = NewEdit(TabSheetInternationalisation, "EditUmrechnung");
    region->addWidget(NewLabel(TabSheetInternationalisation, "LabelLanguage", QStringLiteral("Sprache:"), CBLanguage), 0, 0);
    region->addWidget(CBLanguage, 0, 1);
    region->addWidget(NewLabel(TabSheetInternationalisation, "LabelWaehrung", QStringLiteral("Währung:"), CBWaehrung), 1, 0);
    region->addWidget(CBWaehrung, 1, 1);
    region->addWidget(
        NewLabel(TabSheetInternationalisation, "LabelWaehrungsFormat", QStringLiteral("Format:"), CBWaehrungsFormat), 2, 0);
    region->addWidget(CBWaehrungsFormat, 2, 1);
    region->addWidget(NewLabel(TabSheetInternationalisation, "LabelUmrechnung", QStringLiteral("Kurs:"), EditUmrechnung), 3, 0);
    region->addWidget(EditUmrechnung, 3, 1);
    region->setRowStretch(4, 1);
    region->setColumnStretch(1, 1);

    // ---- actions and buttons
    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionLoadProfile = AddDialogAction(this, QStringLiteral("ActionLoadProfile"), QStringLiteral("Profil laden..."));
    ActionSaveProfile = AddDialogAction(this, QStringLiteral("ActionSaveProfile"), QStringLiteral("Profil speichern"));
    ActionLoad = AddDialogAction(this, QStringLiteral("ActionLoad"), QStringLiteral("ActionLoad"));
    ActionSave = AddDialogAction(this, QStringLiteral("ActionSave"), QStringLiteral("ActionSave"));
    auto* panel = MakeButtonPanel(this, {{QStringLiteral("ButLoad"), ActionLoadProfile},
                                         {QStringLiteral("ButSave"), ActionSaveProfile},
                                         {QStringLiteral("ButOk"), ActionOk},
                                         {QStringLiteral("ButCancel"), ActionCancel}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(panel);

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionCancelExecute));
    connect(ActionLoadProfile, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionLoadProfileExecute));
    connect(ActionSaveProfile, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionSaveProfileExecute));
    connect(ActionLoad, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionLoadExecute));
    connect(ActionSave, &QAction::triggered, this, Guarded(this, &TFrmOptions::ActionSaveExecute));
    connect(ButPath, &QPushButton::clicked, this, Guarded(this, &TFrmOptions::ButPathClick));
    // The four fields share one handler, as a change in any of them makes ActionSaveExecute write
    // the whole proxy group.
    for (QLineEdit* e : {EditProxyServer, EditProxyPort, EditProxyUserName, EditProxyPwd})
        connect(e, &QLineEdit::textChanged, this, Guarded(this, &TFrmOptions::AnyProxyChange));
}

// The frame is still alive here: Qt deletes the child widgets in the base class destructor, after
// this body has run.
TFrmOptions::~TFrmOptions()
{
    FormDestroy();
}

void TFrmOptions::FormDestroy()
{
    FrameAdresse1->exitFrame();
}

void TFrmOptions::SetFolderDialog(cFolderDialog dialog)
{
    InstalledFolderDialog() = std::move(dialog);
}

QStringList* TFrmOptions::GetTranslationExclusions(QStringList& list)
{
    // The currency box is an editable list: a translation would put its item list over the
    // currency shown.
    list << QStringLiteral("CBWaehrung");
    return &list;
}

// The form lives on the stack, so the temperature frames are left here, after the modal loop and
// before the form is destroyed; the address frame is left by the destructor. The result is true
// only when the dialog was accepted. A profile loaded or saved in between has had its effect even
// if the answer is false.
bool TFrmOptions::Execute(QWidget* owner, cHKProgOptions* options, cHTMLHelp* help)
{
    TFrmOptions form(owner);
    form.setHTMLHelp(help);
    form.Init(options);
    const bool confirmed = form.exec() == QDialog::Accepted;
    form.FrameTempHeat->exitFrame();
    form.FrameTempCool->exitFrame();
    return confirmed;
}

// Without an options object the form creates one and owns it, so the other methods can use
// m_options unchecked. An object passed in stays the caller's and must outlive the form.
void TFrmOptions::Init(cHKProgOptions* options)
{
    m_options = options;
    if (!m_options) {
        m_ownOptions = std::make_unique<cHKProgOptions>();
        m_options = m_ownOptions.get();
    }
    FrameAdresse1->initFrame();
    FrameAdresse1->showKundenNo();
    FrameAdresse1->showContact();
    FrameTempHeat->initFrame();
    // Cooling mode is set before the frame is initialised; FrameTempHeat is initialised without
    // this call.
    FrameTempCool->setCooling(true);
    FrameTempCool->initFrame();

    ActionLoadExecute();

    // Evaluated after loading, since it looks at the filled fields. One empty field among name,
    // contact, postcode, town and telephone is enough to open the user page; an address complete
    // but for the telephone number still leads there.
    const bool incomplete = FrameAdresse1->EditName->text().isEmpty() || FrameAdresse1->EditKontakt->text().isEmpty()
                         || FrameAdresse1->EditPLZ->text().isEmpty() || FrameAdresse1->EditOrt->text().isEmpty()
                         || EditTel->text().isEmpty();
    PageControl1->setCurrentWidget(incomplete ? TabSheetUser : TabSheetProg);
}

// Fills the fields from m_options and the stored proxy and temperature values. It runs at the
// start and again after a profile load, when it replaces unsaved input in the other fields with
// the values as they now stand.
void TFrmOptions::ActionLoadExecute()
{
    // Filling the fields is no edit of the user's. An edit made before a profile load stays one:
    // fields that the stored keys do not refill keep what the user typed, and OK stores it.
    const bool edited = m_proxyChanged;
    // Language 2 selects index 1, Französisch. Language 4 would need index 3, which a box of three
    // entries lacks, so it becomes -1, and saving then keeps language 4 unless the user picks
    // another.
    const int language = m_options->GetDialogSprache()->GetValue();
    // A language without an entry of its own (4 and 5) shows none.
    CBLanguage->setCurrentIndex(language - 1 < CBLanguage->count() ? language - 1 : -1);

    const cWaehrung* currency = m_options->GetWaehrung();
    EditUmrechnung->setText(FloatToText(RoundTo(currency->GetExchangeRate(), 5), 5));
    CBWaehrung->setCurrentText(currency->GetCurrency());
    const int format = currency->GetFormatType();
    // A format number outside the list selects nothing instead of a wrong entry; ActionSaveExecute
    // then keeps the stored number.
    CBWaehrungsFormat->setCurrentIndex(format >= 0 && format < CBWaehrungsFormat->count() ? format : -1);

    const cAdresse* address = m_options->GetUser()->GetAddress();
    FrameAdresse1->setAdresse(address);
    // The user may have no address yet; telephone, fax and mail are then emptied. They are fields
    // of this dialog, not of the address frame, so they are set separately.
    EditTel->setText(address ? address->GetTel() : QString());
    EditFax->setText(address ? address->GetFax() : QString());
    EditMail->setText(address ? address->GetMail() : QString());

    EditPath->setText(m_options->GetProjectPath());

    const int flags = m_options->GetFlags();
    CheckBoxReloadOnStart->setChecked(flags & cHKProgOptions::FlagLoadProjectOnStart);
    CheckBoxCheckProgUpdate->setChecked(flags & cHKProgOptions::FlagUpdateCheck);
    // The box asks the opposite of the flag: it is ticked when FlagIndyMail is not set.
    // ActionSaveExecute negates it again, and both places must stay in step.
    CheckBoxNoIndyMail->setChecked(!(flags & cHKProgOptions::FlagIndyMail));
    CheckBoxSetREK->setChecked(flags & cHKProgOptions::FlagSetREK);
    CheckBoxPriceOptimize->setChecked(flags & cHKProgOptions::FlagPriceOptimization);

    const QString server = kivosettings::ReadText(ProxyKey(kProxyServer));
    const QString port = kivosettings::ReadText(ProxyKey(kProxyPort));
    // Server and port are refilled as a pair. If a port is stored without a server, the server
    // field is emptied; if neither is stored, both fields keep their text.
    if (!server.isEmpty() || !port.isEmpty()) {
        EditProxyServer->setText(server);
        EditProxyPort->setText(port);
    }
    const QString proxyUser = kivosettings::ReadText(ProxyKey(kProxyUser));
    const QString scrambled = kivosettings::ReadText(ProxyKey(kProxyPassword));
    // The password is kept scrambled in the settings and is decoded for the field only if there is
    // one. A stored user name without a password leaves the password field as it was.
    if (!proxyUser.isEmpty() || !scrambled.isEmpty()) {
        EditProxyUserName->setText(proxyUser);
        if (!scrambled.isEmpty())
            EditProxyPwd->setText(DecryptPassword(scrambled));
    }

    // The defaults are flow, return and room: 50, 40 and 21 for heating, 16, 20 and 26 for
    // cooling, where the return is warmer than the flow.
    FrameTempHeat->setTempInfo(StoredTemperatures(kHeatSuffix, 50, 40, 21));
    FrameTempCool->setTempInfo(StoredTemperatures(kCoolSuffix, 16, 20, 26));

    // The setText calls above have raised the flag through AnyProxyChange whenever they changed a
    // text, so the state from before is put back last.
    m_proxyChanged = edited;
}

// Stores the whole form, on OK and before a profile is written. It checks the exchange rate itself
// although OK has done so, because saving a profile gets here without that check. A rate that is
// no number leaves by an exception, so a caller's next steps, closing the dialog or writing the
// file, do not happen.
void TFrmOptions::ActionSaveExecute()
{
    // Everything that can refuse is checked before the first write: a refused store leaves the
    // settings as they were, the language included.
    double rate = 0;
    if (!ReadFloat(EditUmrechnung->text(), rate)) {
        EditUmrechnung->setFocus();
        throw eHKProgError(textid::EnterANumber, QStringLiteral("TFrmOptions::ActionSaveExecute: exchange rate is no number"),
                           QString(), QString());
    }
    // With nothing selected the current language stays; otherwise the number is the index plus
    // one, so index 0 gives language 1. The value is read before any change, because the
    // comparison further down decides whether the language texts are loaded anew.
    const int current = m_options->GetDialogSprache()->GetValue();
    const int chosen = CBLanguage->currentIndex() < 0 ? current : CBLanguage->currentIndex() + 1;
    if (chosen < cDialogSprache::MinLanguage || chosen > cDialogSprache::MaxLanguage)
        m_options->SetDialogSprache(chosen); // raises the language error, writes nothing

    // One replacement of each settings file for the whole store.
    cProgIniFileUAC perUserFile(false);
    // Each batch refers to a file object and must end before it. Being declared after perUserFile,
    // this one is destroyed first. Both batches last to the end of the method, so the writes below
    // fall within them.
    platform::IniFile::WriteBatch perUser(*perUserFile.GetIniFile());
    platform::IniFile::WriteBatch optionsFile(*m_options->GetIniFile()->GetIniFile());

    if (chosen != current) {
        // The new language is set first, as the translator loads the file for the language the
        // options object then returns.
        m_options->SetDialogSprache(chosen);
        GetTranslator()->LoadLanguageFile(*m_options->GetDialogSprache());
    }

    // Copied before the currency is replaced, as the stored format number is needed when the box
    // has no selection. A format the list does not offer thus survives a save.
    const cWaehrung stored = *m_options->GetWaehrung();
    const int format = CBWaehrungsFormat->currentIndex() < 0 ? stored.GetFormatType() : CBWaehrungsFormat->currentIndex();
    m_options->SetWaehrung(cWaehrung(CBWaehrung->currentText(), format, 2, rate));

    // The frame supplies the address without telephone, fax and mail from this dialog, so these
    // are added before the address goes to the user object.
    const std::unique_ptr<cAdresse> address = FrameAdresse1->getAdresse();
    address->SetTel(EditTel->text());
    address->SetFax(EditFax->text());
    address->SetMail(EditMail->text());
    m_options->GetUser()->SetAddress(*address);

    // Stored as typed, not expanded: a path that starts with "$progpath\" keeps that form and is
    // resolved when it is read.
    m_options->SetProjectPath(EditPath->text());

    m_options->SetFlag(cHKProgOptions::FlagLoadProjectOnStart, CheckBoxReloadOnStart->isChecked());
    m_options->SetFlag(cHKProgOptions::FlagUpdateCheck, CheckBoxCheckProgUpdate->isChecked());
    m_options->SetFlag(cHKProgOptions::FlagPriceOptimization, CheckBoxPriceOptimize->isChecked());
    m_options->SetFlag(cHKProgOptions::FlagSetREK, CheckBoxSetREK->isChecked());
    m_options->SetFlag(cHKProgOptions::FlagIndyMail, !CheckBoxNoIndyMail->isChecked());

    // Through the options object, so that a profile written next from it holds the new values.
    const cTempInfo heating = FrameTempHeat->getTempInfo();
    // Compared with the stored values, not with those shown when the dialog opened. Where nothing
    // is stored, the defaults 50, 40 and 21 take their place, so untouched fields do not write
    // them. A change below a whole degree, such as 50 to 50.5, counts as none.
    if (!SameWholeDegrees(heating, StoredTemperatures(kHeatSuffix, 50, 40, 21)))
        m_options->SetTempInfoHeating(heating);
    const cTempInfo cooling = FrameTempCool->getTempInfo();
    if (!SameWholeDegrees(cooling, StoredTemperatures(kCoolSuffix, 16, 20, 26)))
        m_options->SetTempInfoCooling(cooling);

    // Without an edit the stored proxy values stay untouched. After one the four are written
    // together, emptied fields included, which is how a user removes a proxy.
    if (m_proxyChanged) {
        kivosettings::WriteText(ProxyKey(kProxyServer), EditProxyServer->text());
        kivosettings::WriteText(ProxyKey(kProxyPort), EditProxyPort->text());
        kivosettings::WriteText(ProxyKey(kProxyUser), EditProxyUserName->text());
        const QString password = EditProxyPwd->text();
        // An empty password is stored as an empty text and not encrypted, because loading
        // recognises a missing password by the empty text.
        kivosettings::WriteText(ProxyKey(kProxyPassword), password.isEmpty() ? QString() : EncryptPassword(password));
        // Saving a profile leaves the dialog open; without the reset a later OK would write the
        // same proxy values again.
        m_proxyChanged = false;
    }
}

// Checks the rate and the project folder while the dialog can still stay open; each early return
// leaves it open with the input kept. Here a bad rate gives a message, so the exception in
// ActionSaveExecute is not reached on this path.
void TFrmOptions::ActionOkExecute()
{
    double rate = 0;
    if (!ReadFloat(EditUmrechnung->text(), rate)) {
        EditUmrechnung->setFocus();
        ShowErrorById(textid::EnterANumber);
        return;
    }
    // The folder as the program will look for it: "$progpath\", backslashes and drive letters
    // resolved as every later read of the setting resolves them.
    const QString path = ExpandProgPath(EditPath->text());
    // The folder is settled before anything is stored. Answer 6 creates it, 7 goes on without it,
    // and any other answer returns to the dialog with nothing saved.
    if (!QFileInfo(path).isDir()) {
        switch (AskQuestionById(textid::AskCreateProjectFolder, true)) {
        case 6:
            // Creates just the last folder of the path. If its parent is missing too, this fails,
            // the message appears and the settings remain unwritten.
            if (!QDir().mkdir(path)) {
                ShowErrorById(textid::ProjectFolderNotCreated);
                return;
            }
            break;
        case 7: break;
        default: return;
        }
    }
    // If storing throws, accept is not reached and the dialog remains open.
    ActionSaveExecute();
    accept();
}

void TFrmOptions::ActionCancelExecute()
{
    reject();
}

// Cannot tell typing from setText, which is why ActionLoadExecute saves and restores the flag
// around its own filling.
void TFrmOptions::AnyProxyChange()
{
    m_proxyChanged = true;
}

void TFrmOptions::ButPathClick()
{
    // The title comes from the language file; the German text stands in where the file has none.
    QString title = GetTranslator()->GetText(kSection, QStringLiteral("CaptionGetObjPath"), false);
    if (title.isEmpty())
        title = QStringLiteral("Projektverzeichnis");
    // A cancelled choice leaves the path as it was. Qt returns folders with forward slashes, so
    // the result is turned into the platform's form before it is shown.
    const QString folder = ChooseFolder(this, title, EditPath->text());
    if (!folder.isEmpty())
        EditPath->setText(QDir::toNativeSeparators(folder));
}

// Reads a profile straight into the options object, so its values apply there before OK is
// pressed, and Cancel does not take them back.
void TFrmOptions::ActionLoadProfileExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.folder = ProfilesFolder();
    request.filter = kProfileFilterOpen;
    const QString file = ChooseFile(request);
    if (file.isEmpty())
        return;
    // Kept as a number, because the loader changes the very object the language is read from.
    const int before = m_options->GetDialogSprache()->GetValue();
    {
        // A file that is no profile is reported; the dialog then shows the settings as they stand,
        // with whatever the file set before it failed.
        cXMLFileLoader loader(nullptr);
        GuardedCall([&] { loader.LoadProfile(m_options, file); });
    }
    // A profile that brought another language gets its texts at once, as OK would.
    if (m_options->GetDialogSprache()->GetValue() != before)
        GetTranslator()->LoadLanguageFile(*m_options->GetDialogSprache());
    // Runs after a failed load as well, so the fields match whatever the options object holds by
    // then.
    ActionLoadExecute();
}

// Writes the settings to a profile file. The saver works from the options object, not from the
// fields, so the form is stored first; the settings therefore change even if the dialog is
// cancelled later.
void TFrmOptions::ActionSaveProfileExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.save = true;
    request.folder = ProfilesFolder();
    request.filter = kProfileFilterSave;
    // The first proposal is the contact name from the address frame, so "Muster" proposes
    // "Muster.xml"; without a contact the proposal is empty. Later calls propose the file chosen
    // last.
    if (m_profileFileName.isEmpty()) {
        const QString contact = FrameAdresse1->getAdresse()->GetKontakt();
        if (!contact.isEmpty())
            m_profileFileName = contact + QStringLiteral(".xml");
    }
    request.proposal = m_profileFileName;
    QString file = ChooseFile(request);
    if (file.isEmpty())
        return;
    // Remembered as chosen, before an extension is added, and also when the following store fails.
    m_profileFileName = file;
    ActionSaveExecute();
    // A name without an extension gets one: "Muster" becomes "Muster.XML". Anything after a last
    // dot counts as an extension, so "Muster.alt" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".XML");
    cXMLFileSaver saver(nullptr);
    saver.SaveProfile(m_options, file);
}
