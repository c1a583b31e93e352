#pragma once
// The main window: it holds the open project, the product database made at start-up and the help
// object, hosts the panes (frames that know nothing of each other) and keeps them consistent, and
// runs the user's actions. It is a conductor: the project loads and saves itself, the searcher
// searches, the frames show; the window decides the order of the calls.
//
// Start-up (FormCreate) runs inside the constructor's caller, before the window shows; a database
// failure on the way leaves the reduced window (only Exit and the help actions) and skips the rest.
// The deferred step runs from the event loop once the window is visible.
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsNewRecords.h"
#include "kivo/ui/main/CommandLine.h"

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QGroupBox;
class QListWidget;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class cEMHintServer;
class cHKCompInfo;
class cHKDatabase;
class cHKDatabaseRegistration;
class cHKProgProjectElement;
class cHKProgPrjEleDSP;
class cHKProgPrjEleRad;
class cHKSearcher;
class cHTMLHelp;
class cModellKey;
class cTempInfo;
class cUrProgressHndl;
class TFrameAirConsole;
class TFrameExtCalcParams;
class TFrameHKResults;
class TFramePicture;
class TFrameHKNavigation;
class TFrameIstSoll;
class TFrameLenGlieder;
class TFrameObjRecList;
class TFrameProduktegruppe;
class TFrameTemperatures;
struct cHKDataRecord;
namespace vcl {
class Panel;
class SpeedButton;
} // namespace vcl

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* owner = nullptr);
    ~TFrmMain() override;

    // The start-up sequence; the program calls it once after construction, before showing.
    void FormCreate();
    // Saves the view state and frees the owned objects; runs once, from the destructor at the
    // latest.
    void FormDestroy();

    // ---- project, help, shutdown
    // Opens the file into the project. A missing file (1040) or one that is no readable project
    // (1135, the reader's place of the fault after it) is said in one message and answers false;
    // the open project and its file name then stay as they were.
    bool OpenProjectFile(const QString& fileName);
    // True when the caller may go on (nothing changed, saved, or discarded).
    bool AskSaveChanges();
    cHTMLHelp* GetHTMLHelp();
    void SetHelpFile();
    // The window's help request: command 3 (the contents) shows nothing; any other shows the
    // context, the start page when it has none. `callHelp` is cleared.
    bool FormHelp(int command, int data, bool& callHelp);
    // The help's contents, or the message that it cannot be shown.
    void ShowHelpContents();
    void UpdateCaption();

    // ---- view state and panes
    void RestoreView();
    void SaveState();
    void ProductGroupChanged();
    void ShowProject();
    void UpdateControls();
    void ResetComparison();
    void SetActualValues(const cHKCompInfo& values);
    void SetCompTarget(const cHKProgProjectElement* record);
    void UpdateAirConsole(const cHKProgProjectElement* record);
    void SelectModel(const cModellKey& key);
    void ParamsChanged();
    void LengthChanged();
    void LengthListChanged();
    void NavigatorCommand();

    // ---- search and results
    cHKCompInfo GetCompInfo() const;
    cTempInfo GetTempInfo(bool cooling) const;
    void CalcSelectedRecord(cHKDataRecord& record, bool cooling);
    void UpdateDeviations();
    void FocusLengthCheckBox();
    void ActionReloadModelleExecute();
    void ActionReloadLenOrGliederExecute();
    void ActionReshowResultsExecute();
    void ActionSuchenHKExecute();
    void ActionSuchenErweitertExecute();
    void ActionGotoModellExecute();
    void ActionViewMoreImagesExecute();
    void ActionViewFixingImagesExecute();
    void ActionViewMoreCADExecute();
    void ActionViewImageAlwaysExecute();
    void ActionViewImageNoLenOnlyExecute();
    void ActionViewImageNeverExecute();
    void PanelResultsResize();
    void LBModelleMouseMove(const QPoint& position);

    // ---- small dialogs of the window
    void ActionShowInfoDlgExecute();
    void ActionObjListExecute();
    void ActionExitExecute();
    void ActionHelpExecute();
    void ActionHelpIdxExecute();
    void ActionCheckForUpdateExecute();
    void ActionViewToolBarExecute();
    void ActionViewToolBarRecExecute();
    void ActionViewActionBarExecute();

    // ---- record actions (DlgMain_records.cpp)
    void ActionAddHKExecute();
    void ActionAddHKOrDSPExecute();
    void ActionAddZubehoerExecute();
    void ActionAddDummyExecute();
    void ActionEditPositionExecute();
    void ActionErasePrjRecExecute();
    void ActionCopyLineExecute();
    void ActionMoveRecordUpExecute();
    void ActionMoveRecordDownExecute();
    void ActionMoveRecordToTopExecute();
    void ActionMoveRecordToBottomExecute();
    void ActionSortRecordsExecute();
    void ActionReplaceExecute();
    void ActionFasteningExecute();
    void ActionOptimizeExecute();
    // What the user chose for a new position: the chosen model and length calculated at the
    // design temperatures, the targets of the comparison pane and the room temperatures.
    cNewRecordChoice NewRecordChoice();

    // ---- project actions (DlgMain_project.cpp)
    void ActionNewExecute();
    void ActionOpenExecute();
    void ActionSaveExecute();
    void ActionSaveAsExecute();
    void ActionCloseProjectExecute();
    void ActionDeleteProjectExecute();
    void ActionPropertiesExecute();
    void ActionConditionsExecute();
    void ActionPrintExecute();
    void ActionShowAGBExecute();
    void ActionViewIconsExecute();
    void FormDeactivate();
    // Writes the project under its file name, or asks for one when it has none; true when the
    // project is on disk now. A failed save is shown here and leaves the project as it was.
    bool SaveProjectChanges();
    // The open dialog's last chosen file; deleting the project file forgets it.
    QString OpenDialogXMLFileName;

    // ---- options (DlgMain_options.cpp)
    void ActionOptionsExecute();
    // Brings the window over to the dialog language that was just stored and loaded: the
    // catalogue is read again, texts, caption, lists and help follow, the hints are dropped.
    void DialogLanguageChanged();

    // The model and length selection as the lists hold them: the combined model number of the
    // selected entry (-1 without one) and the selected length number (-1 without one).
    int SelectedModelNo() const;
    int SelectedLength() const;
    int GetHerstellerNr() const { return 1; }
    bool IsReduced() const { return m_reduced; }
    bool DeferredStepDone() const { return m_deferredDone; }
    const QString& GetMainCaption() const { return MainCaption; }

    // State.
    bool ResetCompareData = false;
    QString MainCaption;
    std::unique_ptr<cHKDatabase> Database;
    std::unique_ptr<cHTMLHelp> HTMLHelp;
    // Made before the language is loaded: FormCreate reads its purchase conditions after it.
    cKIVOProject Project{cKIVOProject::eConditions::Later};
    cUrProgressHndl* LoadProgress = nullptr;
    QStringList TranslateExclusions;
    std::unique_ptr<cEMHintServer> HintServer;

    // Components.
    QToolBar* ToolBarMenu;
    QToolButton* ToolButObject;
    QToolButton* ToolButEdit;
    QToolButton* ToolButBasics;
    QToolButton* ToolButView;
    QToolButton* ToolButHelp;
    QToolBar* MainToolBar;
    QMenu* MIFile;
    QMenu* MIEdit;
    QMenu* MIMove;
    QMenu* MIBasics;
    QMenu* MIView;
    QMenu* MIPictureView;
    QMenu* MIHelp;
    QMenu* PopupMenu1;
    QSplitter* Splitter1;
    QSplitter* Splitter2;
    QSplitter* Splitter3;
    QWidget* PanelLeft;
    QWidget* PanelGrundlagen;
    TFrameExtCalcParams* FrameCalcParamsDSP;
    QGroupBox* GBVoreinstellungen;
    QGroupBox* GBHeat;
    QGroupBox* GBCool;
    TFrameTemperatures* FrameTempHeat;
    TFrameTemperatures* FrameTempCool;
    TFrameIstSoll* FrameIstSollComp;
    QWidget* PanelProdgruppe;
    TFrameProduktegruppe* FrameProductGroup;
    QWidget* PanelRight;
    QWidget* PanelRightTop;
    QWidget* PanelCenter;
    QWidget* PanelFunctions;
    vcl::Panel* PanelButSearchHK;
    vcl::SpeedButton* ButSearchHK;
    vcl::Panel* PanelButSearchDSP;
    vcl::SpeedButton* ButSearchDSP;
    vcl::Panel* PanelButAddHK;
    vcl::SpeedButton* ButAddHK;
    vcl::Panel* PanelButAddDSP;
    vcl::SpeedButton* ButAddDSP;
    vcl::Panel* PanelButConditions;
    vcl::SpeedButton* ButConditions;
    vcl::Panel* PanelButAddAcc;
    vcl::SpeedButton* ButAddAcc;
    vcl::Panel* PanelButPrint;
    vcl::SpeedButton* ButPrint;
    TFrameHKNavigation* FrameNavigator;
    QWidget* PanelModellUndLen;
    QGroupBox* GBModelle;
    QListWidget* LBModelle;
    QGroupBox* GBLen;
    TFrameLenGlieder* FrameLaengen;
    QWidget* PanelResults;
    QWidget* PanelPicture;
    QGroupBox* GBImage;
    TFramePicture* FramePicture1;
    TFrameAirConsole* FrameAirConsole1;
    QGroupBox* GBResults;
    TFrameHKResults* FrameResults;
    QWidget* PanelBottom;
    QGroupBox* GBArticleRecList;
    TFrameObjRecList* FrameObjRecListe = nullptr;
    QToolBar* ToolBarWorkList;

    // Actions, by category.
    QAction* ActionNew;
    QAction* ActionOpen;
    QAction* ActionSave;
    QAction* ActionSaveAs;
    QAction* ActionCloseProject;
    QAction* ActionDeleteProject;
    QAction* ActionPrint;
    QAction* ActionProperties;
    QAction* ActionConditions;
    QAction* ActionObjList;
    QAction* ActionAddHK;
    QAction* ActionAddDSP;
    QAction* ActionAddZubehoer;
    QAction* ActionAddHKOrDSP;
    QAction* ActionAddDummy;
    QAction* ActionErasePrjRec;
    QAction* ActionCopyLine;
    QAction* ActionEditPosition;
    QAction* ActionSuchenHK;
    QAction* ActionSuchenDSP;
    QAction* ActionSuchenErweitert;
    QAction* ActionGotoModell;
    QAction* ActionReplace;
    QAction* ActionMoveRecordUp;
    QAction* ActionMoveRecordDown;
    QAction* ActionMoveRecordToTop;
    QAction* ActionMoveRecordToBottom;
    QAction* ActionSortRecords;
    QAction* ActionFastening;
    QAction* ActionOptimize;
    QAction* ActionViewToolBar;
    QAction* ActionViewToolBarRec;
    QAction* ActionViewActionBar;
    QAction* ActionViewIcons;
    QAction* ActionViewMoreImages;
    QAction* ActionViewMoreCAD;
    QAction* ActionViewFixingImages;
    QAction* ActionViewImageAlways;
    QAction* ActionViewImageNoLenOnly;
    QAction* ActionViewImageNever;
    QAction* ActionHelp;
    QAction* ActionHelpIdx;
    QAction* ActionShowAGB;
    QAction* ActionShowInfoDlg;
    QAction* ActionCheckForUpdate;
    QAction* ActionOptions;
    QAction* ActionExit;
    QAction* ActionReloadModelle;
    QAction* ActionReloadLenOrGlieder;
    QAction* ActionReshowResults;
    QActionGroup* PictureViewGroup;
    // Every action of the window's action list, in creation order.
    std::vector<QAction*> MainActionList;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void BuildComponents();
    void BuildActions();
    void BuildMenus();
    QAction* NewAction(const char* name, const QString& caption, const char* category);
    vcl::Panel* NewButtonPanel(QWidget* parent, const char* panelName, const char* buttonName, QAction* action,
                               vcl::SpeedButton*& button);
    void ConnectActions();
    // Writes a cell of the article list still being edited into its record.
    void TakeOpenEdit();
    // Each group of actions wires its own handlers, next to them.
    void ConnectRecordActions();
    void ConnectProjectActions();
    void ConnectOptionsAction();
    void ConnectHelp();
    // Start-up step 21: F1 in the dialogs reaches the help of their context.
    void InstallHelpEvent();
    // The failure path of start-up: the window shrinks to Exit and the help actions.
    void ReduceWindow();
    void AbandonStartup();
    // The deferred start-up step, once the window is visible.
    void DeferredStartup();
    // The records the grid has selected; the grid is the article list's frame.
    std::vector<cHKProgProjectElement*> SelectedRecords() const;
    bool IsDSPTab() const;
    void ShowBestResult(const cHKSearcher& searcher);
    void WriteImageViewType(int type);

    std::unique_ptr<cHKDatabaseRegistration> m_registration;
    // The tool bar's entries of the menu buttons: hiding a button on a tool bar hides its entry.
    std::vector<std::pair<QToolButton*, QAction*>> m_menuEntries;
    bool m_reduced = false;
    bool m_deferredDone = false;
    bool m_destroyed = false;
    bool m_created = false;
    // Closing the window deactivates it while it is taken down: the watch goes first.
    QObject* m_deactivationWatch = nullptr;
};
