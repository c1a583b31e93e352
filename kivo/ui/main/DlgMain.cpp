// The main window's composition, its start-up sequence with the failure path, and the deferred
// start-up step.
#include "kivo/ui/main/DlgMain.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ProgramEnvironment.h"
#include "kivo/common/Clskivoversion.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/DlgProgress.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsDataBaseSQLite.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/print/bindings/Clsupdatecheck.h"
#include "kivo/common/help/ClsHTMLHelp.h"
#include "kivo/productgroups/ClsKIVOElectroModelHintServer.h"
#include "kivo/ui/frames/ClsFrameAirConsole.h"
#include "kivo/ui/frames/ClsFrameExtCalcParams.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsFrameIstSoll.h"
#include "kivo/ui/frames/ClsFrameLenGlieder.h"
#include "kivo/ui/frames/ClsFrameNavigation.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"
#include "kivo/ui/frames/ClsFrameTemperatures.h"
#include "kivo/ui/main/DlgInit.h"
#include "kivo/ui/records/ClsFrameProjectRecListe.h"
#include "platform/IniFile.h"
#include "platform/widgets/KeepOneChosen.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QDir>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The private message of the deferred start-up step.
const QEvent::Type DeferredStartupEvent = QEvent::Type(QEvent::User + 0x800);

// Key of the dynamic property in which NewAction stores an action's category. ReduceWindow reads
// it back to tell the Help actions from those it hides.
const char* const kCategory = "kivoActionCategory";

// Giving the widget to the layout's constructor installs the layout and makes the widget its
// owner, so nothing has to be deleted by hand. Call it once per widget: Qt refuses a second layout
// on a widget that already has one.
QVBoxLayout* VBox(QWidget* w, int margin = 2)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margin, margin, margin, margin);
    l->setSpacing(2);
    return l;
}

QWidget* NamedWidget(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QGroupBox* NamedGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// A user settings file beyond any real one reads as empty and is never written over: without a
// word the user would only find his settings gone. Said once at start, in the dialog language.
void WarnOfOversizedSettings()
{
    cProgIniFileUAC settings;
    const platform::IniFile* ini = settings.GetIniFile();
    if (!ini || !ini->IsTooLarge())
        return;
    // The shift by 20 turns bytes into whole mebibytes, rounded down: a limit of 4194304 bytes
    // would be shown as 4. The path is put into the separators of the platform, since the user may
    // have to look for the file.
    cKIVOErrorHandler::GetInstance()->ShowWarning(
        GetTextById(textid::SettingsTooLarge)
            .replace(QStringLiteral("@1"), QDir::toNativeSeparators(ini->FileName()))
            .replace(QStringLiteral("@2"), QString::number(platform::IniFile::LargestFileBytes() >> 20)));
}

} // namespace

// Only builds the widgets; language, database and data follow in FormCreate. The order of the four
// calls matters: tool bars and buttons take the action pointers, the menus are hung on tool
// buttons made in BuildComponents, and ConnectActions reaches for the model list and the search
// button as well as the actions.
TFrmMain::TFrmMain(QWidget* owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("KIVO - Morvell AG -"));
    resize(807, 668);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(11);
    setFont(f);
    BuildActions();
    BuildComponents();
    BuildMenus();
    ConnectActions();
}

// The child widgets still exist while FormDestroy runs: Qt deletes them in the base class
// destructor, which comes after this body and after the members have gone.
TFrmMain::~TFrmMain()
{
    FormDestroy();
}

// Makes an action that belongs to the window and enters it in MainActionList. BuildActions goes
// through that list to register the short cuts and ReduceWindow to hide what cannot work without a
// database, so an action made another way would miss both.
QAction* TFrmMain::NewAction(const char* name, const QString& caption, const char* category)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setProperty(kCategory, QLatin1String(category));
    // A tool button, a menu or a short cut leaves the focus in the article list: a cell still being
    // edited is taken first, as leaving the list takes it, so that the action sees what is typed.
    // This runs before the action's own handlers, which are connected later.
    connect(a, &QAction::triggered, this, Guarded([this] { TakeOpenEdit(); }));
    MainActionList.push_back(a);
    return a;
}

// The captions written here are German and stand until TranslateComponent has gone over the
// window, in FormCreate or in AbandonStartup. The last argument is the category, which decides
// whether an action survives ReduceWindow.
void TFrmMain::BuildActions()
{
    ActionNew = NewAction("ActionNew", QStringLiteral("&Neu..."), "Project");
    ActionNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ActionOpen = NewAction("ActionOpen", QStringLiteral("Öffnen..."), "Project");
    ActionOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionSave = NewAction("ActionSave", QStringLiteral("Speichern"), "Project");
    ActionSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ActionSaveAs = NewAction("ActionSaveAs", QStringLiteral("Speichern unter..."), "Project");
    ActionCloseProject = NewAction("ActionCloseProject", QStringLiteral("&Schliessen"), "Project");
    ActionDeleteProject = NewAction("ActionDeleteProject", QStringLiteral("&Löschen"), "Project");
    ActionPrint = NewAction("ActionPrint", QStringLiteral("Drucken/Vorschau..."), "Project");
    ActionPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionProperties = NewAction("ActionProperties", QStringLiteral("Objekte&igenschaften..."), "Project");
    ActionConditions = NewAction("ActionConditions", QStringLiteral("&Konditionen..."), "Project");
    ActionConditions->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5));
    ActionObjList = NewAction("ActionObjList", QStringLiteral("&Übersicht..."), "Project");

    ActionAddHK = NewAction("ActionAddHK", QStringLiteral("&Heizkörper hinzufügen"), "Edit");
    ActionAddHK->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionAddDSP = NewAction("ActionAddDSP", QStringLiteral("&DSP hinzufügen"), "Edit");
    // Insert belongs to ActionAddHK too, and Ctrl+F to both search actions. Qt triggers neither of
    // two enabled actions that share a key in the same window but reports the key as ambiguous, so
    // just one of each pair may be enabled at a time.
    ActionAddDSP->setShortcut(QKeySequence(Qt::Key_Insert));
    ActionAddZubehoer = NewAction("ActionAddZubehoer", QStringLiteral("&Zubehör hinzufügen"), "Edit");
    ActionAddZubehoer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActionAddHKOrDSP = NewAction("ActionAddHKOrDSP", QStringLiteral("Hinzufügen"), "Edit");
    ActionAddDummy = NewAction("ActionAddDummy", QStringLiteral("Eigener Artikel"), "Edit");
    ActionAddDummy->setVisible(false);
    ActionErasePrjRec = NewAction("ActionErasePrjRec", QStringLiteral("Zeile(n) &löschen"), "Edit");
    ActionCopyLine = NewAction("ActionCopyLine", QStringLiteral("Zeile(n) kopieren"), "Edit");
    ActionEditPosition = NewAction("ActionEditPosition", QStringLiteral("&Position bearbeiten..."), "Edit");
    ActionEditPosition->setEnabled(false);
    ActionSuchenHK = NewAction("ActionSuchenHK", QStringLiteral("Heizkörper suchen"), "Edit");
    ActionSuchenHK->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ActionSuchenDSP = NewAction("ActionSuchenDSP", QStringLiteral("DSP suchen"), "Edit");
    ActionSuchenDSP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    ActionSuchenErweitert = NewAction("ActionSuchenErweitert", QStringLiteral("&Erweiterte Suche..."), "Edit");
    ActionGotoModell = NewAction("ActionGotoModell", QStringLiteral("Gehe zu..."), "Edit");
    ActionGotoModell->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ActionReplace = NewAction("ActionReplace", QStringLiteral("Ersetzen..."), "Edit");
    ActionReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    ActionMoveRecordUp = NewAction("ActionMoveRecordUp", QStringLiteral("Nach oben"), "Edit");
    ActionMoveRecordUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    ActionMoveRecordDown = NewAction("ActionMoveRecordDown", QStringLiteral("Nach unten"), "Edit");
    ActionMoveRecordDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ActionMoveRecordToTop = NewAction("ActionMoveRecordToTop", QStringLiteral("An den Anfang"), "Edit");
    ActionMoveRecordToBottom = NewAction("ActionMoveRecordToBottom", QStringLiteral("Ans Ende"), "Edit");
    ActionSortRecords = NewAction("ActionSortRecords", QStringLiteral("Sortieren..."), "Edit");
    ActionFastening = NewAction("ActionFastening", QStringLiteral("Befestigungsmaterial..."), "Edit");
    ActionOptimize = NewAction("ActionOptimize", QStringLiteral("&Optimieren..."), "Edit");

    ActionViewToolBar = NewAction("ActionViewToolBar", QStringLiteral("&Buttonleiste anzeigen"), "View");
    ActionViewToolBarRec = NewAction("ActionViewToolBarRec", QStringLiteral("&Buttonleiste 'Bearbeiten' anzeigen"), "View");
    ActionViewToolBarRec->setVisible(false);
    ActionViewActionBar = NewAction("ActionViewActionBar", QStringLiteral("Projektfunktionsleiste anzeigen"), "View");
    for (QAction* a : {ActionViewToolBar, ActionViewToolBarRec, ActionViewActionBar})
        a->setCheckable(true);
    ActionViewIcons = NewAction("ActionViewIcons", QStringLiteral("&Icons anzeigen"), "View");
    ActionViewMoreImages = NewAction("ActionViewMoreImages", QStringLiteral("Weitere Bilder zu aktuellem Heizkörper..."), "View");
    ActionViewMoreCAD = NewAction("ActionViewMoreCAD", QStringLiteral("CAD-Daten online abrufen..."), "View");
    ActionViewFixingImages = NewAction("ActionViewFixingImages", QStringLiteral("Montagebilder zu aktuellem Heizkörper..."),
                                       "View");
    ActionViewImageAlways = NewAction("ActionViewImageAlways", QStringLiteral("Produkt immer anzeigen"), "View");
    ActionViewImageNoLenOnly = NewAction("ActionViewImageNoLenOnly", QStringLiteral("Ergebnisse bevorzugt behandeln"), "View");
    ActionViewImageNever = NewAction("ActionViewImageNever", QStringLiteral("Produkt nie anzeigen"), "View");
    // An action group is exclusive unless told otherwise: checking one of the three picture modes
    // clears the one checked before, so the handlers need not do it.
    PictureViewGroup = new QActionGroup(this);
    PictureViewGroup->setObjectName(QStringLiteral("PictureViewGroup"));
    for (QAction* a : {ActionViewImageAlways, ActionViewImageNoLenOnly, ActionViewImageNever}) {
        a->setCheckable(true);
        PictureViewGroup->addAction(a);
    }
    // Gives the group a checked member from the beginning. setChecked does not emit triggered, so
    // this runs no handler, whenever the handlers are connected.
    ActionViewImageNoLenOnly->setChecked(true);

    ActionHelp = NewAction("ActionHelp", QStringLiteral("In&halt..."), "Help");
    ActionHelp->setShortcut(QKeySequence(Qt::Key_F1));
    ActionHelpIdx = NewAction("ActionHelpIdx", QStringLiteral("Index..."), "Help");
    ActionHelpIdx->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    ActionShowAGB = NewAction("ActionShowAGB", QStringLiteral("AGB"), "Help");
    ActionShowInfoDlg = NewAction("ActionShowInfoDlg", QStringLiteral("&Info..."), "Help");
    ActionCheckForUpdate = NewAction("ActionCheckForUpdate", QStringLiteral("Nach Updates suchen..."), "Help");

    ActionOptions = NewAction("ActionOptions", QStringLiteral("Einstellungen..."), "");
    ActionExit = NewAction("ActionExit", QStringLiteral("Programm &beenden"), "");
    // These three have neither caption nor menu entry and serve as commands for the code: a click
    // in the model list, for one, triggers ActionReloadLenOrGlieder. Going through an action means
    // that an open cell edit is taken before the handler runs.
    ActionReloadModelle = NewAction("ActionReloadModelle", QString(), "");
    ActionReloadLenOrGlieder = NewAction("ActionReloadLenOrGlieder", QString(), "");
    ActionReshowResults = NewAction("ActionReshowResults", QString(), "");
    // Stands after the last NewAction call, when the list is complete. An action created further
    // down would get no short cut through this loop.
    for (QAction* a : MainActionList)
        addAction(a); // the short cuts work wherever the focus is in the window
}

// Lays a flat button over a coloured panel of the same size, 150 by 23, so the panel supplies the
// colour and a hover effect has to recolour the panel, not the button. The panel is returned for
// the layout, while the button comes back through the reference, which lets one call fill both
// members.
vcl::Panel* TFrmMain::NewButtonPanel(QWidget* parent, const char* panelName, const char* buttonName, QAction* action,
                                     vcl::SpeedButton*& button)
{
    auto* panel = new vcl::Panel(parent, QLatin1String(panelName));
    panel->SetColor(cHKProgDesigner::ButtonPanelColor());
    panel->SetFontColor(Qt::white);
    panel->setFixedSize(150, 23);
    button = new vcl::SpeedButton(panel, QLatin1String(buttonName));
    button->setGeometry(0, 0, 150, 23);
    button->SetFlat(true);
    button->SetFontColor(Qt::white);
    button->SetAction(action);
    return panel;
}

// Creates the whole widget tree in code, parents before children, since each constructor needs its
// parent. Where widgets share a box layout, the order of the addWidget calls decides their place
// on the screen. Frames are only constructed here; those that need data get it from FormCreate.
void TFrmMain::BuildComponents()
{
    ToolBarMenu = new QToolBar(this);
    ToolBarMenu->setObjectName(QStringLiteral("ToolBarMenu"));
    ToolBarMenu->setMovable(false);
    ToolBarMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, ToolBarMenu);
    // Makes one entry of the menu row. The menu itself is attached at the end of BuildMenus; with
    // InstantPopup a press then opens it at once, without a click action of the button's own.
    auto menuButton = [this](const char* name, const QString& caption, bool separator) {
        if (separator)
            ToolBarMenu->addSeparator();
        auto* b = new QToolButton(ToolBarMenu);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setAutoRaise(true);
        // A tool bar shows and hides an inserted widget through the action that addWidget returns;
        // hiding the button itself would not last. The pair is kept so that ReduceWindow can find
        // the action that belongs to a button.
        m_menuEntries.emplace_back(b, ToolBarMenu->addWidget(b));
        return b;
    };
    ToolButObject = menuButton("ToolButObject", QStringLiteral("&Objekt"), false);
    ToolButEdit = menuButton("ToolButEdit", QStringLiteral("&Bearbeiten"), true);
    ToolButBasics = menuButton("ToolButBasics", QStringLiteral("&Grundlagen"), true);
    ToolButView = menuButton("ToolButView", QStringLiteral("&Anzeige"), true);
    ToolButHelp = menuButton("ToolButHelp", QStringLiteral("&?"), true);

    // Starts a second row. Without the break Qt would place MainToolBar beside the menu row
    // instead of under it.
    addToolBarBreak();
    MainToolBar = new QToolBar(this);
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setMovable(false);
    MainToolBar->addActions({ActionNew, ActionOpen, ActionSave});
    MainToolBar->addSeparator();
    MainToolBar->addActions({ActionProperties, ActionConditions});
    MainToolBar->addSeparator();
    MainToolBar->addActions({ActionOptimize, ActionViewMoreImages, ActionViewMoreCAD});
    MainToolBar->addSeparator();
    MainToolBar->addAction(ActionPrint);
    MainToolBar->addSeparator();
    MainToolBar->addAction(ActionHelp);
    addToolBar(Qt::TopToolBarArea, MainToolBar);
    MainToolBar->hide();

    // Three splitters are nested: Splitter1 parts left from right, Splitter2 parts the right side
    // into top and bottom, and Splitter3 sits in the upper part around the models and lengths. A
    // widget created with a splitter as its parent becomes the next pane, so the creation order
    // fixes the pane indexes used by setStretchFactor and setSizes at the end.
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    setCentralWidget(Splitter1);

    // Left: design conditions above the product groups.
    PanelLeft = NamedWidget(Splitter1, "PanelLeft");
    auto* left = VBox(PanelLeft, 0);
    PanelGrundlagen = NamedWidget(PanelLeft, "PanelGrundlagen");
    PanelGrundlagen->setMinimumHeight(300);
    auto* grundlagen = VBox(PanelGrundlagen, 0);
    FrameCalcParamsDSP = new TFrameExtCalcParams(PanelGrundlagen);
    FrameCalcParamsDSP->hide();
    grundlagen->addWidget(FrameCalcParamsDSP);
    GBVoreinstellungen = NamedGroup(PanelGrundlagen, "GBVoreinstellungen", QStringLiteral("Voreinstellungen"));
    auto* voreinstellungen = VBox(GBVoreinstellungen);
    // Has no parent until addLayout hands it to the group's own layout. The two group boxes placed
    // in it are already children of GBVoreinstellungen, so the parents agree once it is nested.
    auto* temps = new QVBoxLayout;
    GBHeat = NamedGroup(GBVoreinstellungen, "GBHeat", QStringLiteral("Heizung"));
    FrameTempHeat = new TFrameTemperatures(GBHeat, QStringLiteral("FrameTempHeat"));
    VBox(GBHeat)->addWidget(FrameTempHeat);
    GBCool = NamedGroup(GBVoreinstellungen, "GBCool", QStringLiteral("Kühlung"));
    FrameTempCool = new TFrameTemperatures(GBCool, QStringLiteral("FrameTempCool"));
    VBox(GBCool)->addWidget(FrameTempCool);
    temps->addWidget(GBHeat);
    temps->addWidget(GBCool);
    voreinstellungen->addLayout(temps);
    FrameIstSollComp = new TFrameIstSoll(GBVoreinstellungen);
    voreinstellungen->addWidget(FrameIstSollComp);
    grundlagen->addWidget(GBVoreinstellungen);
    left->addWidget(PanelGrundlagen);
    PanelProdgruppe = NamedWidget(PanelLeft, "PanelProdgruppe");
    FrameProductGroup = new TFrameProduktegruppe(PanelProdgruppe);
    VBox(PanelProdgruppe, 0)->addWidget(FrameProductGroup);
    // With stretch 1 against 0 above, the product groups take the height left over when the window
    // grows, while the design conditions keep to their preferred height, at least 300.
    left->addWidget(PanelProdgruppe, 1);

    // Right: buttons, models, lengths, picture and results above the article list.
    PanelRight = NamedWidget(Splitter1, "PanelRight");
    auto* right = VBox(PanelRight, 0);
    Splitter2 = new QSplitter(Qt::Vertical, PanelRight);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    right->addWidget(Splitter2);
    PanelRightTop = NamedWidget(Splitter2, "PanelRightTop");
    PanelRightTop->setMinimumHeight(400);
    auto* rightTop = new QHBoxLayout(PanelRightTop);
    rightTop->setContentsMargins(0, 0, 0, 0);
    PanelCenter = NamedWidget(PanelRightTop, "PanelCenter");
    auto* center = new QHBoxLayout(PanelCenter);
    center->setContentsMargins(0, 0, 0, 0);
    PanelFunctions = NamedWidget(PanelCenter, "PanelFunctions");
    auto* functions = VBox(PanelFunctions);
    // Each call sets two members: the panel by its return value and the button through the last
    // argument. The actions must exist by now, as they are passed by pointer.
    PanelButSearchHK = NewButtonPanel(PanelFunctions, "PanelButSearchHK", "ButSearchHK", ActionSuchenHK, ButSearchHK);
    PanelButSearchDSP = NewButtonPanel(PanelFunctions, "PanelButSearchDSP", "ButSearchDSP", ActionSuchenDSP, ButSearchDSP);
    PanelButAddHK = NewButtonPanel(PanelFunctions, "PanelButAddHK", "ButAddHK", ActionAddHK, ButAddHK);
    PanelButAddDSP = NewButtonPanel(PanelFunctions, "PanelButAddDSP", "ButAddDSP", ActionAddDSP, ButAddDSP);
    PanelButConditions = NewButtonPanel(PanelFunctions, "PanelButConditions", "ButConditions", ActionConditions, ButConditions);
    PanelButAddAcc = NewButtonPanel(PanelFunctions, "PanelButAddAcc", "ButAddAcc", ActionAddZubehoer, ButAddAcc);
    PanelButPrint = NewButtonPanel(PanelFunctions, "PanelButPrint", "ButPrint", ActionPrint, ButPrint);
    for (QWidget* w : std::initializer_list<QWidget*>{PanelButSearchHK, PanelButSearchDSP, PanelButAddHK, PanelButAddDSP,
                                                      PanelButConditions, PanelButAddAcc, PanelButPrint})
        functions->addWidget(w);
    // The window starts with the HK buttons. The DSP panels lie in the same column, and a hidden
    // widget takes no room in a layout, so either set can be shown without leaving gaps.
    PanelButSearchDSP->hide();
    PanelButAddDSP->hide();
    FrameNavigator = new TFrameHKNavigation(PanelFunctions);
    functions->addWidget(FrameNavigator);
    // Takes up the spare height below the navigation frame, so that the buttons stay together at
    // the top instead of being spread over the column.
    functions->addStretch(1);
    center->addWidget(PanelFunctions);
    Splitter3 = new QSplitter(Qt::Horizontal, PanelCenter);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    PanelModellUndLen = NamedWidget(Splitter3, "PanelModellUndLen");
    auto* modelsAndLengths = new QHBoxLayout(PanelModellUndLen);
    modelsAndLengths->setContentsMargins(0, 0, 0, 0);
    GBModelle = NamedGroup(PanelModellUndLen, "GBModelle", QStringLiteral("Modell"));
    LBModelle = new QListWidget(GBModelle);
    LBModelle->setObjectName(QStringLiteral("LBModelle"));
    LBModelle->setMouseTracking(true);
    vcl::KeepOneChosen(LBModelle);
    // Mouse events of a list arrive at its viewport, not at the list, so the filter has to sit
    // there. Since mouse tracking is on, it also sees moves with no button held down.
    LBModelle->viewport()->installEventFilter(this);
    VBox(GBModelle)->addWidget(LBModelle);
    GBLen = NamedGroup(PanelModellUndLen, "GBLen", QStringLiteral("Länge / Glieder"));
    FrameLaengen = new TFrameLenGlieder(GBLen);
    VBox(GBLen)->addWidget(FrameLaengen);
    // Room for a model name in every language ("Planora type 11, hauteur 300").
    GBModelle->setMinimumWidth(180);
    GBLen->setMinimumWidth(90);
    // Width is shared 3 to 2: spacing aside, 300 pixels give 180 to the models and 120 to the
    // lengths. In a narrower window the minimum widths above take over from the ratio.
    modelsAndLengths->addWidget(GBModelle, 3);
    modelsAndLengths->addWidget(GBLen, 2);
    center->addWidget(Splitter3, 1);
    rightTop->addWidget(PanelCenter, 3);

    PanelResults = NamedWidget(PanelRightTop, "PanelResults");
    // Events of this panel and those of the model list's viewport come to the same event filter,
    // so it has to go by the watched object to tell them apart.
    PanelResults->installEventFilter(this);
    auto* results = new QBoxLayout(QBoxLayout::TopToBottom, PanelResults);
    results->setContentsMargins(0, 0, 0, 0);
    PanelPicture = NamedWidget(PanelResults, "PanelPicture");
    GBImage = NamedGroup(PanelPicture, "GBImage", QStringLiteral("Produkt"));
    auto* image = VBox(GBImage);
    FramePicture1 = new TFramePicture(GBImage);
    image->addWidget(FramePicture1, 1);
    FrameAirConsole1 = new TFrameAirConsole(GBImage);
    FrameAirConsole1->hide();
    image->addWidget(FrameAirConsole1);
    VBox(PanelPicture, 0)->addWidget(GBImage);
    results->addWidget(PanelPicture, 1);
    GBResults = NamedGroup(PanelResults, "GBResults", QStringLiteral("Ergebnisse"));
    FrameResults = new TFrameHKResults(GBResults);
    VBox(GBResults)->addWidget(FrameResults);
    results->addWidget(GBResults, 1);
    rightTop->addWidget(PanelResults, 2);

    PanelBottom = NamedWidget(Splitter2, "PanelBottom");
    auto* bottom = VBox(PanelBottom, 0);
    GBArticleRecList = NamedGroup(PanelBottom, "GBArticleRecList", QStringLiteral("Artikelliste"));
    // Without this policy a right click would not emit customContextMenuRequested, to which
    // BuildMenus connects PopupMenu1.
    GBArticleRecList->setContextMenuPolicy(Qt::CustomContextMenu);
    FrameObjRecListe = new TFrameObjRecList(GBArticleRecList);
    VBox(GBArticleRecList)->addWidget(FrameObjRecListe);
    ToolBarWorkList = new QToolBar(PanelBottom);
    ToolBarWorkList->setObjectName(QStringLiteral("ToolBarWorkList"));
    // The edit button here is the list frame's own ActionEditPosition, not the window's action of
    // the same name that the menus use, so the frame must have been created first. The frame's
    // action is not in MainActionList and ReduceWindow does not reach it, but this bar lies inside
    // PanelRight, which is hidden as a whole.
    ToolBarWorkList->addActions({ActionAddHKOrDSP, FrameObjRecListe->ActionEditPosition, ActionCopyLine, ActionReplace,
                                 ActionErasePrjRec, ActionMoveRecordDown, ActionMoveRecordUp});
    ToolBarWorkList->hide();
    bottom->addWidget(ToolBarWorkList);
    bottom->addWidget(GBArticleRecList, 1);
    // Pane 1 is the right side: a wider window gives its extra width to it and the left column
    // keeps its size.
    Splitter1->setStretchFactor(1, 1);
    // The two widths add up to 807, the window width set in the constructor.
    Splitter1->setSizes({285, 522});
    // Extra height goes to the lower pane with the article list, while the upper one keeps its
    // size.
    Splitter2->setStretchFactor(1, 1);
}

// Menus, tool bars and buttons share the same action objects, so disabling, hiding or renaming an
// action shows everywhere at once. The window owns the menus, and the entries appear in the order
// in which they are added here.
void TFrmMain::BuildMenus()
{
    auto menu = [this](const char* name, const QString& title) {
        auto* m = new QMenu(title, this);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    MIFile = menu("MIFile", QStringLiteral("&Objekt"));
    MIFile->addActions({ActionNew, ActionOpen, ActionObjList, ActionCloseProject});
    MIFile->addSeparator();
    MIFile->addActions({ActionSave, ActionSaveAs, ActionDeleteProject});
    MIFile->addSeparator();
    MIFile->addAction(ActionPrint);
    MIFile->addSeparator();
    MIFile->addAction(ActionProperties);
    MIFile->addSeparator();
    MIFile->addAction(ActionExit);

    MIEdit = menu("MIEdit", QStringLiteral("&Bearbeiten"));
    MIEdit->addActions({ActionAddHK, ActionAddDSP, ActionAddZubehoer, ActionFastening, ActionAddDummy, ActionReplace});
    MIEdit->addSeparator();
    MIEdit->addActions({ActionSuchenHK, ActionSuchenDSP, ActionGotoModell, ActionSuchenErweitert});
    MIEdit->addSeparator();
    MIEdit->addActions({ActionSortRecords, ActionOptimize});
    MIEdit->addSeparator();
    MIMove = menu("MIMove", QStringLiteral("Verschieben"));
    MIMove->addActions({ActionMoveRecordToTop, ActionMoveRecordUp, ActionMoveRecordDown, ActionMoveRecordToBottom});
    MIEdit->addMenu(MIMove);
    MIEdit->addActions({ActionEditPosition, ActionCopyLine, ActionErasePrjRec});

    MIBasics = menu("MIBasics", QStringLiteral("&Grundlagen"));
    MIBasics->addAction(ActionConditions);
    MIBasics->addSeparator();
    MIBasics->addAction(ActionOptions);

    MIView = menu("MIView", QStringLiteral("&Anzeige"));
    MIView->addActions({ActionViewToolBar, ActionViewActionBar, ActionViewToolBarRec, ActionViewMoreImages,
                        ActionViewFixingImages, ActionViewMoreCAD});
    MIPictureView = menu("MIPictureView", QStringLiteral("Produktanzeige"));
    MIPictureView->addActions({ActionViewImageAlways, ActionViewImageNoLenOnly, ActionViewImageNever});
    MIView->addMenu(MIPictureView);

    MIHelp = menu("MIHelp", QStringLiteral("&?"));
    MIHelp->addActions({ActionHelp, ActionShowAGB});
    MIHelp->addSeparator();
    MIHelp->addAction(ActionCheckForUpdate);
    MIHelp->addSeparator();
    MIHelp->addAction(ActionShowInfoDlg);

    PopupMenu1 = menu("PopupMenu1", QString());
    PopupMenu1->addActions({ActionAddHK, ActionAddZubehoer});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({ActionEditPosition, ActionCopyLine, ActionErasePrjRec});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionConditions);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionSuchenHK);
    // The signal reports the point in the group box's own coordinates, while popup expects screen
    // coordinates. popup also returns at once instead of waiting for a choice; the chosen action
    // then reports through its own triggered signal.
    connect(GBArticleRecList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(GBArticleRecList->mapToGlobal(at)); });

    // setMenu does not pass ownership to the button; the menus stay children of the window. This
    // has to wait until all five menus exist.
    ToolButObject->setMenu(MIFile);
    ToolButEdit->setMenu(MIEdit);
    ToolButBasics->setMenu(MIBasics);
    ToolButView->setMenu(MIView);
    ToolButHelp->setMenu(MIHelp);
}

// Joins the actions to their handlers. Qt calls the slots of a signal in the order of their
// connection, so each handler added here runs after the TakeOpenEdit slot from NewAction and sees
// the finished edit.
void TFrmMain::ConnectActions()
{
    auto on = [this](QAction* action, void (TFrmMain::*handler)()) {
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    };
    on(ActionSuchenHK, &TFrmMain::ActionSuchenHKExecute);
    // Both search actions lead to the same handler, so it cannot tell from the call which of them
    // was used.
    on(ActionSuchenDSP, &TFrmMain::ActionSuchenHKExecute);
    on(ActionSuchenErweitert, &TFrmMain::ActionSuchenErweitertExecute);
    on(ActionGotoModell, &TFrmMain::ActionGotoModellExecute);
    on(ActionReloadModelle, &TFrmMain::ActionReloadModelleExecute);
    on(ActionReloadLenOrGlieder, &TFrmMain::ActionReloadLenOrGliederExecute);
    on(ActionReshowResults, &TFrmMain::ActionReshowResultsExecute);
    on(ActionViewMoreImages, &TFrmMain::ActionViewMoreImagesExecute);
    on(ActionViewFixingImages, &TFrmMain::ActionViewFixingImagesExecute);
    on(ActionViewMoreCAD, &TFrmMain::ActionViewMoreCADExecute);
    on(ActionViewImageAlways, &TFrmMain::ActionViewImageAlwaysExecute);
    on(ActionViewImageNoLenOnly, &TFrmMain::ActionViewImageNoLenOnlyExecute);
    on(ActionViewImageNever, &TFrmMain::ActionViewImageNeverExecute);
    on(ActionViewToolBar, &TFrmMain::ActionViewToolBarExecute);
    on(ActionViewToolBarRec, &TFrmMain::ActionViewToolBarRecExecute);
    on(ActionViewActionBar, &TFrmMain::ActionViewActionBarExecute);
    on(ActionShowInfoDlg, &TFrmMain::ActionShowInfoDlgExecute);
    on(ActionObjList, &TFrmMain::ActionObjListExecute);
    on(ActionExit, &TFrmMain::ActionExitExecute);
    on(ActionHelp, &TFrmMain::ActionHelpExecute);
    on(ActionHelpIdx, &TFrmMain::ActionHelpIdxExecute);
    on(ActionCheckForUpdate, &TFrmMain::ActionCheckForUpdateExecute);
    ConnectRecordActions();
    ConnectProjectActions();
    ConnectOptionsAction();
    // Triggers the action instead of calling its handler, so that an edit still open in the
    // article list is taken before the lengths are loaded again. itemClicked comes from the mouse
    // only; moving through the list with the keys does not emit it.
    connect(LBModelle, &QListWidget::itemClicked, this, Guarded([this] { ActionReloadLenOrGlieder->trigger(); }));
    // Entering colours the panel only while the button is enabled. Leaving resets it without
    // asking, so a button disabled while the mouse is over it does not keep the hover colour.
    connect(ButSearchHK, &vcl::SpeedButton::MouseEnter, this, [this] {
        if (ButSearchHK->isEnabled())
            PanelButSearchHK->SetColor(cHKProgDesigner::HoverPanelColor());
    });
    connect(ButSearchHK, &vcl::SpeedButton::MouseLeave, this,
            [this] { PanelButSearchHK->SetColor(cHKProgDesigner::ButtonPanelColor()); });
}

// Brings the program up step by step and decides what remains of the window when a step fails.
// Language and help come before anything that can show a message, the database before the cache
// and the frames, and opening a project comes last because it needs them all. The trailing numbers
// do not give the running order: 5, 6 and 8 stand before 2. A failed start is not repeated, since
// a second call returns at once.
void TFrmMain::FormCreate()
{
    if (m_created)
        return;
    // Set before the work begins: the start-up window lets events through while loading, and a
    // call arriving that way, or one after a failure, must not start the sequence again.
    m_created = true;
    // Declared outside the try so that both catch blocks can end them before a message appears.
    // When all goes well they end in reverse order at the close of the function: creator,
    // progress, options.
    std::unique_ptr<cHKProgOptions> options;
    std::unique_ptr<cKIVOInitProgress> progress;
    std::unique_ptr<cProgressCreatorKIVO> creator;
    try {
        options = std::make_unique<cHKProgOptions>(); // 1
        // The language and the help first: whatever fails from here on speaks the user's language.
        const cDialogSprache language;                             // 5
        SetHelpFile();                                             // 6
        cVCLTranslator::GetInstance()->LoadLanguageFile(language); // 8
        WarnOfOversizedSettings();
        progress = std::make_unique<cKIVOInitProgress>(this); // 2
        // The empty text leaves the message the window was built with, "Initialisierung...", in
        // its line.
        progress->Start(QString());
        cHKProgDesigner::GetInstance()->EnableFlatButtonUpdate(); // 3
        cHKProgDesigner::GetInstance()->Activate();
        // While this call fails, Database stays null, and the second catch block relies on that to
        // tell a start without a database from a later error. The registration below is made from
        // the database object and therefore has to be dropped before it.
        Database = CreateDatabase(*options, true); // 4
        m_registration = std::make_unique<cHKDatabaseRegistration>(*Database);
        RestoreView(); // 7
        // Needs the language file loaded further up, and has to come before the caption is put
        // together below.
        cVCLTranslator::GetInstance()->TranslateComponent(QStringLiteral("FrmMain"), this, &TranslateExclusions);
        // Runs before the progress creator is set, so this load reports to the start-up window
        // that is already showing.
        GetQK97Cache().loadAll(this, progress.get());       // 9
        creator = std::make_unique<cProgressCreatorKIVO>(); // 10
        GetQK97Cache().setProgressCreator(creator.get());
        Project.ResetDeliveryCond(); // 11
        Project.LoadPurchaseConditions();
        // Read after the translation, so the version is added to the title in the form the
        // translation left it. MainCaption keeps the result apart from the window title, which can
        // then change without losing it.
        MainCaption = windowTitle() + QLatin1Char(' ') + cKIVOVersion().GetVersionText(); // 12
        setWindowTitle(MainCaption);
        FrameProductGroup->FillProductGroups();               // 13
        FrameObjRecListe->initFrame(&Project, GetHTMLHelp()); // 14
        FrameObjRecListe->setSelectCallback([this](QObject*) { GuardedCall([this] { ShowProject(); }); });
        FrameIstSollComp->initFrame(); // 15
        FrameCalcParamsDSP->initFrame();
        FramePicture1->initFrame();
        UpdateControls(); // 16

        cProgIniFileUAC userIni;
        platform::IniFile* user = userIni.GetIniFile();
        const QStringList arguments = ProgramArguments(); // 17
        if (!arguments.isEmpty()) {
            const QString file = ProjectFromCommandLine(arguments);
            if (!file.isEmpty()) {
                // Lends the start-up window to the project load as its progress display. It is
                // taken back straight after the call, because progress ends with this function and
                // the member lives longer.
                LoadProgress = progress.get();
                OpenProjectFile(file);
                LoadProgress = nullptr;
                // The named project wins over the last one only when it opened; a name that
                // failed must not cost the user the setting.
                if (Project.GetFileName() == QFileInfo(file).absoluteFilePath())
                    user->WriteString(QStringLiteral("user"), QStringLiteral("lastobject"), QString());
            }
        }
        // Comes after the command line and reads the setting afresh: if the named project opened,
        // "lastobject" was emptied just above and that empty name is what is found here. If the
        // named file failed, the last project is still there to be opened.
        if (options->GetFlags() & cHKProgOptions::FlagLoadProjectOnStart) { // 18
            LoadProgress = progress.get();
            OpenProjectFile(user->ReadString(QStringLiteral("user"), QStringLiteral("lastobject"), QString()));
            LoadProgress = nullptr;
        }
        // With no "api" entry the default false applies and the action stays hidden, in the menu
        // and on the tool bar alike, since both show the same object.
        ActionViewMoreCAD->setVisible( // 20
            options->GetIniFile()->GetIniFile()->ReadBool(QStringLiteral("global"), QStringLiteral("api"), false));
        InstallHelpEvent();                                                  // 21
        // Only queued here: the event loop delivers it to customEvent later, and Qt then deletes
        // the event. As the last statement of the try it is reached only when every step before it
        // succeeded, so a failed start gets no deferred step.
        QCoreApplication::postEvent(this, new QEvent(DeferredStartupEvent)); // 22
    } catch (const eDataBaseError&) {
        // LoadProgress may still point at progress when a project load has failed, so it is
        // cleared first. The start-up window has to be gone before AbandonStartup shows its
        // message, and the helpers end in the reverse order of their creation.
        LoadProgress = nullptr;
        creator.reset();
        progress.reset();
        options.reset();
        AbandonStartup();
        // The database said why when it failed; the error itself says no more.
        return;
    } catch (const platform::Exception& error) {
        // Without a product database no pane and no action but Exit and Help can work: a wrong
        // database type must not leave the full window on a null database.
        if (Database)
            throw;
        // Reached only with a null Database, so the error came from creating the database or from
        // a step before it. The clean-up is the same as above, but here the cause is still unsaid
        // and is shown before AbandonStartup tells what follows from it.
        LoadProgress = nullptr;
        creator.reset();
        progress.reset();
        options.reset();
        // A database type the program cannot open is said in the user's language.
        if (error.Message() == QLatin1String("Fataler DB-Fehler"))
            ShowErrorById(textid::DatabaseOfUnknownType);
        else
            ShowErrorText(error.Message());
        AbandonStartup();
        // Returns instead of throwing on: the reduced window stays open, so the user can read the
        // help or leave the program.
        return;
    }
    // 23: the factory, the start-up window and the options go with their scopes.
}

// Takes a half-finished start back to a window that offers Exit and Help. It has to cope with a
// failure at any step: clearing a cache that was not filled and resetting a null pointer do
// nothing.
void TFrmMain::AbandonStartup()
{
    // The database said why it failed; text 1012 says what follows, so its error says no more.
    MarkCurrentErrorHandled();
    // Taken down in the reverse of the set-up: first the cache filled from the database, then the
    // registration made from it, then the database itself.
    GetQK97Cache().clear();
    m_registration.reset();
    Database.reset();
    ReduceWindow();
    // What is left of the window reads in the user's language and answers F1.
    cVCLTranslator::GetInstance()->TranslateComponent(QStringLiteral("FrmMain"), this, &TranslateExclusions);
    // A start that failed did not get as far as the same call near the end of FormCreate, so it is
    // made here.
    InstallHelpEvent();
    // Shown last, when the window behind the message is already reduced and translated.
    ShowErrorById(textid::StartWithoutDatabase);
}

// Hides the right side and whatever cannot work without a database. In the menu row the buttons
// ToolButObject and ToolButHelp remain, and of the entries under the first only ActionExit is
// left.
void TFrmMain::ReduceWindow()
{
    m_reduced = true;
    PanelRight->hide();
    // Works on the tool bar's action for each button, since that is what decides whether the
    // button is shown.
    for (const auto& [button, entry] : m_menuEntries)
        if (button == ToolButView || button == ToolButBasics || button == ToolButEdit)
            entry->setVisible(false);
    // ActionExit has an empty category and has to be named here; ActionOptions has an empty one
    // too and is hidden. An action hidden this way also loses its short cut, so Ctrl+N or Ctrl+O
    // can no longer start anything.
    for (QAction* a : MainActionList)
        if (a != ActionExit && a->property(kCategory).toString() != QLatin1String("Help"))
            a->setVisible(false);
}

// Qt delivers events from QEvent::User upwards here. Only the deferred start-up event is handled;
// other types go on to the base class.
void TFrmMain::customEvent(QEvent* event)
{
    if (event->type() != DeferredStartupEvent)
        return QMainWindow::customEvent(event);
    // As long as the window is not shown, the step posts itself again at low priority, behind the
    // ordinary events still waiting. Each round sends a new event, because Qt deletes the
    // delivered one.
    if (!isVisible()) {
        // The step needs the window shown; come back once the event loop runs after show().
        QCoreApplication::postEvent(this, new QEvent(DeferredStartupEvent), Qt::LowEventPriority);
        return;
    }
    // An exception must not travel through Qt's event loop, so the step is run through
    // GuardedCall.
    GuardedCall([this] { DeferredStartup(); });
}

// Holds what needs a visible window: the design, the fitting to the screen and the update check.
// It runs once at most, however many deferred events arrive.
void TFrmMain::DeferredStartup()
{
    if (m_deferredDone)
        return;
    // Set before the work, so that a step that fails half way, or an event handled meanwhile, does
    // not run it a second time.
    m_deferredDone = true;
    cHKProgDesigner* designer = cHKProgDesigner::GetInstance();
    designer->DesignMainForm(this);
    // The two DSP panels have been hidden since BuildComponents; they are registered one by one
    // after the form as a whole has been designed.
    designer->RegisterButton(PanelButSearchDSP, ButSearchDSP, this);
    designer->RegisterButton(PanelButAddDSP, ButAddDSP, this);
    designer->SetLabelLook(true, false, Qt::red);
    cProgIniFileUAC userIni;
    // Only the value 1 leaves the window size alone. A missing entry reads as 0, so a new user's
    // window is fitted to the work area.
    if (userIni.GetIniFile()->ReadInteger(QStringLiteral("user"), QStringLiteral("autoformsizetype"), 0) != 1)
        FitFormToWorkArea(this);
    CheckForUpdateAtStart(quintptr(winId())); // once the window is shown: a slow server holds up nothing
}
