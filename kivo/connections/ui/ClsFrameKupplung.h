#pragma once
// Coupling two to five radiators of one model into one installation: a row of radiator buttons
// with a coupling mark between neighbours, the coupling types that the radiator's connection
// group admits (each drawn as the symbol pictures of its layouts) and the flow and return
// dimensions of the chosen type. On confirmation the edited record and copies of it become the
// coupled records, each with the coupling connections of its place.
//
// The radiator dialog embeds the frame as "FrameCoupling" beside the connection frame and shows
// one of the two. Window thread only.

#include "kivo/connections/ClsAnschlussDef.h"

#include <QComboBox>
#include <QImage>
#include "platform/widgets/VclWidgets.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QPainter;
class QToolButton;
class cConnectionData;
class cConnectionGroup;
class cHKPrgPrjEleLst;
class cHKProgPrjEleRad;
class cHKProgRadData;
class cPictureDealer;

// The symbol picture of each layout, loaded once per layout text from the pictures of connection
// position codes; a layout without a picture file is written as its text.
class cConnectionSymbolPainter {
public:
    cConnectionSymbolPainter();
    virtual ~cConnectionSymbolPainter();
    cConnectionSymbolPainter(const cConnectionSymbolPainter&) = delete;
    cConnectionSymbolPainter& operator=(const cConnectionSymbolPainter&) = delete;

    void AddSymbol(const cConnectionData& row);
    // The symbol unscaled at the rectangle's top-left corner, or the text there.
    void Draw(const QString& text, QPainter& canvas, const QRect& rect) const;
    bool HasSymbol(const QString& text) const { return symbols.count(text) > 0; }

private:
    std::map<QString, QImage> symbols;
    std::unique_ptr<cPictureDealer> pictureDealer;
};

// A combo box whose items, and the chosen one in its closed state, are drawn by its owner.
class cOwnerDrawnComboBox : public QComboBox {
public:
    using DrawItem = std::function<void(QPainter&, int index, const QRect& rect)>;
    cOwnerDrawnComboBox(int itemHeight, QWidget* parent);
    void SetDrawItem(DrawItem draw) { m_draw = std::move(draw); }
    const DrawItem& GetDrawItem() const { return m_draw; }
    int ItemHeight() const { return m_itemHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawItem m_draw;
    int m_itemHeight;
};

class TFrameKupplung : public vcl::Frame {
public:
    using Event = std::function<void(TFrameKupplung&)>;

    explicit TFrameKupplung(QWidget* parent = nullptr);
    ~TFrameKupplung() override;

    // Once after creation: the events, the largest (at most 5) and smallest number of radiators
    // the user can reach. A maximum above 5 raises eHKProgError after the five slots are built.
    void initFrame(Event onMinReached, Event onMaxReached, int maxRadCount, int minRadCount);
    void LoadConnectionData(cHKProgRadData* radData);
    void LoadConnectionData(cHKProgPrjEleRad* record);
    bool IsDefinitionOk() const;
    void FreeObjects();

    // The edited record becomes the first radiator and RadCount() - 1 clones of it, taken before
    // it changes, are appended to the project's records: the middle radiators, then the last one.
    // Each gets the definition of its place. Raises platform::Exception, changing nothing, unless
    // IsDefinitionOk. Returns RadCount().
    int createRecords(cHKProgPrjEleRad& record, cHKPrgPrjEleLst& projectRecords);
    // Gives the record the definition of its place.
    void BuildCoupledDefinition(cHKProgPrjEleRad& record, int couplingType, int place, std::int16_t d) const;

    // The connection definition of a radiator at a place (1 first, 2 middle, 3 last) of an
    // installation of the coupling type with the flow and return dimension `d`.
    cAnschlussDef CoupledDefinition(int couplingType, int place, std::int16_t d) const;
    static std::int16_t GetCouplingDim(std::int16_t dimension);
    static std::int16_t GetVentingDim(std::int16_t) { return 19; }
    static std::int16_t GetDrainingDim(std::int16_t) { return 1; }

    // Event handlers.
    void ActionAddRadExecute();
    void ActionRemoveRadExecute();
    void CBTypeChange();
    void CBTypeDrawItem(QPainter& canvas, int index, const QRect& rect) const;

    int RadCount() const { return radCount; }
    int MinRadCount() const { return minRadCount; }
    int MaxRadCount() const { return maxRadCount; }
    int SlotCount() const { return int(m_slots.size()); }
    QComboBox* TypeBox() const { return CBType; }
    QComboBox* DimensionBox() const { return CBDim; }
    QAction* AddAction() const { return ActionAddRad; }
    QAction* RemoveAction() const { return ActionRemoveRad; }
    // The action a radiator button is bound to, null when none.
    QAction* BoundAction(int slot) const;
    const cConnectionSymbolPainter* SymbolPainter() const { return symbolPainter.get(); }
    // Where CBTypeDrawItem puts the symbols of an item: row text and x offset, in order.
    std::vector<std::pair<QString, int>> SymbolPlaces(int index) const;

private:
    struct sSlot {
        QToolButton* button;
        QFrame* mark;
        QString caption;
        QAction* action = nullptr;
    };

    void UpdateButtons();
    void SetSlotState(sSlot& slot, QAction* action, bool shown);
    void FillTypes();
    void FillDimensions();
    bool IsRowOffered(const cConnectionData& row);

    QToolButton* Rad[5] = {};
    QFrame* Cpl[4] = {};
    cOwnerDrawnComboBox* CBType = nullptr;
    QLabel* LabelDim = nullptr;
    QComboBox* CBDim = nullptr;
    QAction* ActionAddRad = nullptr;
    QAction* ActionRemoveRad = nullptr;

    bool twoRowSetSeen = false;
    int radCount = 2;
    int minRadCount = 2;
    int maxRadCount = 5;
    std::vector<sSlot> m_slots;
    Event onMinReached;
    Event onMaxReached;
    std::unique_ptr<cConnectionGroup> connectionGroup;
    std::unique_ptr<cConnectionSymbolPainter> symbolPainter;
};
