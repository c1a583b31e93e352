#pragma once
// The editor of one radiator's connection definition: the radiator as a panel with ten position
// buttons around it, each standing for one position group and showing the connection placed there
// (a glyph for its type, the thread size as caption). A position button opens the menu of
// connection types with their dimensions; the panel opens the menu of the product group's
// ready-made arrangements. With the product group's connection data loaded, only the types and
// dimensions that some layout of the group admits are offered, and the definition is matched to
// its layout before the dialog accepts it.
//
// The radiator dialog and the free-article dialog embed the frame as "FrameAccessions"; it is
// translated with its dialog under that section. Window thread only.

#include "kivo/connections/ClsAnschlussDef.h"

#include <QImage>
#include <QPixmap>
#include "platform/widgets/VclWidgets.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QToolButton;
class cConnectionCodeListe;
class cConnectionData;
class cConnectionGroup;
class cHKProgPrjEleRad;
class cHKProgRadData;

class TFrameAnschluesse : public vcl::Frame {
public:
    using ChangeCallback = std::function<void(TFrameAnschluesse&)>;

    explicit TFrameAnschluesse(QWidget* parent = nullptr);
    ~TFrameAnschluesse() override;

    // Once after creation. In coupled mode the arrangement menu offers the coupled entry, which
    // calls `changeCallback` (may be empty).
    void initFrame(bool coupled, ChangeCallback changeCallback);
    void SetDefinition(const cAnschlussDef& definition);
    const cAnschlussDef& GetDefinition() const { return definition; }
    void FreeObjects();

    // The connection data of the record's product group and connection group, and the arrangement
    // menu built from it. Nothing happens without radiator data holding a calculated record. Once
    // per frame.
    void LoadConnectionData(cHKProgRadData* radData);
    void LoadConnectionData(cHKProgPrjEleRad* record);
    // Whether some layout admits the definition; takes that layout's surcharge and, when the
    // choice is clear or the code text empty, its code text. True without connection data.
    bool EvalDefinition();
    void ApplyStandardData();

    // The definition as the one-line text of the stored default, and back. A text of another
    // version is reported and changes nothing; a malformed entry raises the conversion error.
    QString DefinitionToText() const;
    void TextToDefinition(const QString& text);
    // The dialog's recall of a stored default: the product group's standard layout for an empty
    // text, else the stored definition, unless the loaded layouts no longer admit it (the
    // catalogue changed since it was stored); then the user is told and the standard layout goes
    // in its place.
    void ApplyStoredDefinition(const QString& text);
    // The radiator dialog's "&Als Standard": false, and nothing stored, when no layout admits the
    // definition; else the evaluated definition is kept for the product group.
    bool StoreDefault(int produkteGruppeNr);
    // Its "&Standard": the stored definition of the product group, as ApplyStoredDefinition.
    void RecallDefault(int produkteGruppeNr);

    // Event handlers; a tag of 0 stands for a sender without one.
    void AnyPosClick(int tag);
    void PopupPosDefPopup();
    void AnyAnschlussClick(int tag);
    void AnyDimClick(int tag);
    void AnyAnschlussDefClick(int tag);
    void ActionEmptyExecute();
    void PanelHKClick();
    void AnyDirectPosClick(int tag);
    void NotifyCoupled();

    // For the dialogs and the tests.
    int CurrentPosition() const { return currentPosition; }
    QToolButton* FindPositionButton(int position) const;
    QAction* FindAction(int tag, const QString& category) const;
    QMenu* PositionMenu() const { return PopupPosDef; }
    QMenu* ArrangementMenu() const { return PopupDirectAnschlussDef; }
    // The entries of the arrangement menu in order (layouts, then the coupled entry).
    const std::vector<QAction*>& ArrangementEntries() const { return m_directEntries; }
    const std::vector<QImage>& ArrangementIcons() const { return ImageListAnschlussIcons; }
    const cConnectionData* StandardData() const { return standardData.get(); }
    const cConnectionGroup* ConnectionGroup() const { return connectionGroup.get(); }

    static const QString kCategoryDim;
    static const QString kCategoryAnschluesse;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void BuildPositionMenu();
    QToolButton* AddPositionButton(int tag, int row, int column);

    void PlaceConnection(std::int16_t type);
    bool IsTypeAllowed(int position, int type) const;
    bool IsDimensionAllowed(int position, int type, int dimension) const;
    void ShowDefinition();
    void UpdatePositionButtons();
    void SetPositionButton(QToolButton* button, int index, const QString& caption);

    // The layout's connections added to the definition; all or none of them.
    void ApplyConnectionData(const cConnectionData& row);
    void AddLayout(const cConnectionData& row);
    void AddCouplingPair(int codedPosition, std::int16_t dimension);
    void AddDataIcon(const cConnectionCodeListe* codes, const cConnectionData& row);
    QAction* AddArrangementEntry(const QString& caption, int tag);
    // The standard dimension of a dimension group of the loaded group's product group, 0 when the
    // catalogue lacks the group.
    std::int16_t StandardDimension(int dimensionGroup) const;

    // Controls, named as the translation finds them.
    QLabel* PanelHK = nullptr;
    QLabel* LabelClickMe = nullptr;
    QLabel* ImageCoupling = nullptr;
    QMenu* PopupPosDef = nullptr;
    QMenu* PopupDirectAnschlussDef = nullptr;
    QGridLayout* m_directGrid = nullptr;
    std::vector<QPixmap> ImageList1;
    std::vector<QImage> ImageListAnschlussIcons;
    std::vector<QAction*> ActionList1;
    std::vector<QAction*> m_directEntries;

    bool coupled = false;
    int currentPosition = 0;
    ChangeCallback changeCallback;
    std::map<int, QToolButton*> positionButtons;
    std::unique_ptr<cConnectionGroup> connectionGroup;
    std::int16_t currentType = 0;
    cAnschlussDef definition{true};
    std::unique_ptr<cAnschlussDef> coupledEntry;
    std::unique_ptr<cConnectionData> standardData;
};

// The dimension of the couplings of a layout whose flow has the given dimension code: one size
// smaller in the same code variant, 3/4" going to 3/8" and 1/8" staying; 0 for any other code.
std::int16_t CouplingDimension(std::int16_t flowDimension);

// The 16 x 16 glyphs of the connection types and the 80 x 70 picture of the coupled entry.
std::vector<QPixmap> MakeConnectionGlyphs();
QImage MakeCouplingPicture();
