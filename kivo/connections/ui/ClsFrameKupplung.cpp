/*
 * Lets the user choose how many radiators to couple, with which coupling type and in which
 * dimension. The count drives the display: the add and remove actions change radCount, and
 * UpdateButtons rebinds the buttons to match. Data runs from the cached connection group through
 * FillTypes into CBType, and for the chosen type through FillDimensions into CBDim; both boxes
 * carry codes as item data, and those codes are read back, not the texts. initFrame must build the
 * slots before a button click has any effect, and LoadConnectionData must fill the boxes before
 * IsDefinitionOk can hold.
 */
#include "kivo/connections/ui/ClsFrameKupplung.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "shared/StrUtils.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QToolButton>

namespace {

// Paints the rows of the open list through the box's own callback. The base class paint is not
// called, so the item text, which serves FillTypes as a store for the layout names, does not
// appear by itself.
class cOwnerDrawnDelegate : public QStyledItemDelegate {
public:
    explicit cOwnerDrawnDelegate(cOwnerDrawnComboBox* box) : QStyledItemDelegate(box), m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        else
            painter->fillRect(option.rect, option.palette.base());
        if (m_box->GetDrawItem()) {
            // The callback may change pen, font or clipping; saving and restoring keeps such
            // changes from reaching the next row drawn with the same painter.
            painter->save();
            m_box->GetDrawItem()(*painter, index.row(), option.rect);
            painter->restore();
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width still follows the item text, while the height is the fixed one given to the
        // box, so that a symbol picture has room in each row.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_box->ItemHeight());
    }

private:
    cOwnerDrawnComboBox* m_box;
};

QImage ActionImage(bool add)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A QImage made from a size has uninitialised pixels, so it must be cleared before drawing or
    // noise would show around the sign.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(add ? QColor(20, 130, 60) : QColor(200, 30, 30), 3));
    p.drawLine(3, 8, 13, 8);
    // The horizontal stroke alone is the red minus; the vertical stroke through the same centre
    // (8, 8) turns it into the green plus.
    if (add)
        p.drawLine(8, 3, 8, 13);
    return image;
}

// Two neighbouring codes share each label, for example 3 and 4 both give 1/2", so a label cannot
// be turned back into its code. An unlisted code gives an empty text, which FillDimensions takes
// as a sign to leave the entry out.
QString DimensionText(int code)
{
    switch (code) {
    case 1:
    case 2: return QStringLiteral("3/8\"");
    case 3:
    case 4: return QStringLiteral("1/2\"");
    case 5:
    case 6: return QStringLiteral("3/4\"");
    case 7:
    case 8: return QStringLiteral("1\"");
    case 17:
    case 18: return QStringLiteral("5/4\"");
    case 19:
    case 20: return QStringLiteral("1/4\"");
    case 21:
    case 22: return QStringLiteral("1/8\"");
    default: return QString();
    }
}

} // namespace

cConnectionSymbolPainter::cConnectionSymbolPainter() : pictureDealer(std::make_unique<cPictureDealer>(125, false)) {}

// Defined here, where cPictureDealer is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
cConnectionSymbolPainter::~cConnectionSymbolPainter() = default;

void cConnectionSymbolPainter::AddSymbol(const cConnectionData& row)
{
    const QString text = row.getText();
    // The first row with a given text decides its picture; later rows with that text return before
    // any file access.
    if (symbols.count(text))
        return;
    const QString file = pictureDealer->GetConnectionPosPicture(row.getHerstellerNr(), row.getPositionVL(),
                                                                row.getPositionsartVL());
    QImage image;
    // Only a picture that loads is stored. Otherwise the text stays absent from the map, Draw
    // falls back to writing it, and a later AddSymbol tries the file again.
    if (!file.isEmpty() && QFileInfo::exists(file) && image.load(file))
        symbols[text] = image;
}

void cConnectionSymbolPainter::Draw(const QString& text, QPainter& canvas, const QRect& rect) const
{
    const auto it = symbols.find(text);
    if (it != symbols.end())
        canvas.drawImage(rect.topLeft(), it->second);
    else
        canvas.drawText(rect.left(), rect.top() + canvas.fontMetrics().ascent(), text);
}

cOwnerDrawnComboBox::cOwnerDrawnComboBox(int itemHeight, QWidget* parent) : QComboBox(parent), m_itemHeight(itemHeight)
{
    setItemDelegate(new cOwnerDrawnDelegate(this));
}

// Draws the closed box in two steps: the style paints frame and arrow without text or icon, then
// the callback fills the edit field with the current item. With no current item only the frame and
// arrow appear.
void cOwnerDrawnComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (m_draw && currentIndex() >= 0) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.save();
        // A symbol is drawn unscaled and may be larger than the field, so clipping keeps it off
        // the arrow and the frame.
        painter.setClipRect(field);
        m_draw(painter, currentIndex(), field);
        painter.restore();
    }
}

TFrameKupplung::TFrameKupplung(QWidget* parent) : vcl::Frame(parent, QStringLiteral("FrameCoupling"))
{
    resize(325, 140);
    setMinimumSize(325, 140);
    ActionAddRad = new QAction(this);
    ActionAddRad->setObjectName(QStringLiteral("ActionAddRad"));
    ActionAddRad->setIcon(QIcon(QPixmap::fromImage(ActionImage(true))));
    ActionAddRad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionAddRad->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ActionRemoveRad = new QAction(QStringLiteral("3. HK"), this);
    ActionRemoveRad->setObjectName(QStringLiteral("ActionRemoveRad"));
    ActionRemoveRad->setIcon(QIcon(QPixmap::fromImage(ActionImage(false))));
    ActionRemoveRad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // This context makes the shortcut work while the frame or a child of it has the focus. It
    // relies on the addAction calls that follow, since being the action's parent does not attach
    // it to the widget.
    ActionRemoveRad->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ActionAddRad);
    addAction(ActionRemoveRad);
    connect(ActionAddRad, &QAction::triggered, this, Guarded([this] { ActionAddRadExecute(); }));
    connect(ActionRemoveRad, &QAction::triggered, this, Guarded([this] { ActionRemoveRadExecute(); }));

    static const char* const captions[] = {"1. HK", "2. HK", "3. HK", "", ""};
    for (int i = 0; i < 5; ++i) {
        Rad[i] = new QToolButton(this);
        Rad[i]->setObjectName(QStringLiteral("Rad%1").arg(i + 1));
        Rad[i]->setGeometry(5 + 65 * i, 3, 50, 57);
        Rad[i]->setText(QString::fromLatin1(captions[i]));
        Rad[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const int slot = i;
        // The action is looked up at the moment of the click because UpdateButtons rebinds the
        // slots whenever the count changes. The bounds check covers clicks while m_slots is empty
        // or shorter than the row of buttons.
        connect(Rad[i], &QToolButton::clicked, this, [this, slot] {
            if (slot < int(m_slots.size()) && m_slots[size_t(slot)].action)
                m_slots[size_t(slot)].action->trigger();
        });
    }
    Rad[3]->setVisible(false);
    Rad[4]->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        Cpl[i] = new QFrame(this);
        Cpl[i]->setObjectName(QStringLiteral("Cpl%1to%2").arg(i + 1).arg(i + 2));
        // Button i ends at 55 + 65 * i and the next begins 15 pixels further on. A mark 19 wide
        // starting at 53 + 65 * i therefore overlaps both by 2 pixels, and lies above them because
        // it is created later.
        Cpl[i]->setGeometry(53 + 65 * i, 11, 19, 41);
        Cpl[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        Cpl[i]->setAutoFillBackground(true);
        Cpl[i]->setVisible(i < 2);
    }
    CBType = new cOwnerDrawnComboBox(70, this);
    CBType->setObjectName(QStringLiteral("CBType"));
    CBType->setGeometry(4, 63, 259, 74);
    CBType->SetDrawItem([this](QPainter& p, int index, const QRect& r) { CBTypeDrawItem(p, index, r); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Code
    // that refills the types must therefore call FillDimensions itself, as LoadConnectionData and
    // UpdateButtons do.
    connect(CBType, &QComboBox::activated, this, Guarded([this] { CBTypeChange(); }));
    LabelDim = new QLabel(QStringLiteral("Dim. VL/RL"), this);
    LabelDim->setObjectName(QStringLiteral("LabelDim"));
    LabelDim->move(266, 72);
    CBDim = new QComboBox(this);
    CBDim->setObjectName(QStringLiteral("CBDim"));
    CBDim->setGeometry(267, 90, 50, 21);
}

// Defined here because the unique_ptr members need the complete cConnectionGroup for deletion; the
// widgets and actions are children of the frame and go with it.
TFrameKupplung::~TFrameKupplung() = default;

void TFrameKupplung::initFrame(Event minReached, Event maxReached, int max, int min)
{
    if (!symbolPainter)
        symbolPainter = std::make_unique<cConnectionSymbolPainter>();
    for (QFrame* mark : Cpl) {
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, Qt::white);
        mark->setPalette(palette);
    }
    onMinReached = std::move(minReached);
    onMaxReached = std::move(maxReached);
    // The limits are raised where needed so that 1 <= minRadCount <= maxRadCount: a call with max
    // 0 and min 2 gives 2 and 2. radCount itself is not moved into the new range.
    minRadCount = min > 1 ? min : 1;
    maxRadCount = max > minRadCount ? max : minRadCount;
    const QString tmpl = GetTranslator()->GetText(QStringLiteral("FrameCoupling"), QStringLiteral("RadShortTextTemplate"), true);
    const auto caption = [&tmpl](int n) {
        QString text = tmpl;
        return StrReplace(text, QStringLiteral("@"), QString::number(n), true);
    };
    // A repeated call starts from an empty list, so slots do not pile up. The slots only point to
    // the buttons and marks and do not own them.
    m_slots.clear();
    m_slots.push_back({Rad[0], nullptr, caption(1)});
    Rad[0]->setText(m_slots[0].caption);
    // Slot n - 1 holds radiator n and the mark to its left, which is why the first slot has no
    // mark. A maximum of 3 gives three slots, using Cpl[0] and Cpl[1] as marks.
    for (int n = 2; n <= 5 && maxRadCount >= n; ++n)
        m_slots.push_back({Rad[n - 1], Cpl[n - 2], caption(n)});
    if (maxRadCount > 5)
        throw eHKProgError(0, QStringLiteral("TFrameKupplung::initFrame"),
                           QStringLiteral("invalid max elements value for TFrameKupplung"), QStringLiteral("init error"));
    UpdateButtons();
}

QAction* TFrameKupplung::BoundAction(int slot) const
{
    return slot >= 0 && slot < int(m_slots.size()) ? m_slots[size_t(slot)].action : nullptr;
}

// Puts a slot into one of its states: shown with an action is a radiator that can be removed, not
// shown with an action is the flat add button without caption, and not shown without an action is
// hidden. The mark follows shown, so no coupling is drawn towards the add button.
void TFrameKupplung::SetSlotState(sSlot& slot, QAction* action, bool shown)
{
    slot.action = action;
    if (action) {
        slot.button->setVisible(true);
        slot.button->setIcon(action->icon());
        slot.button->setText(shown ? slot.caption : QString());
        slot.button->setAutoRaise(!shown);
    } else {
        slot.button->setVisible(shown);
        slot.button->setIcon(QIcon());
    }
    if (slot.mark)
        slot.mark->setVisible(shown);
}

// Rebinds every slot from radCount and must run after each change of it. With five slots and three
// radiators, slot 0 has no action, slots 1 and 2 remove, slot 3 adds and slot 4 is hidden.
void TFrameKupplung::UpdateButtons()
{
    const int count = int(m_slots.size());
    if (count == 0)
        return;
    SetSlotState(m_slots[0], nullptr, true);
    // SetSlotState leaves the text alone when there is no action, so the caption is set here.
    m_slots[0].button->setText(m_slots[0].caption);
    for (int n = 2; n <= radCount - 1 && n <= count; ++n)
        SetSlotState(m_slots[size_t(n - 1)], ActionRemoveRad, true);
    // With radCount 1 this step gives the first slot the remove action after all. When radCount
    // equals the number of slots there is no add button, though the shortcut still reaches
    // ActionAddRadExecute.
    if (count >= radCount && radCount >= 1) {
        SetSlotState(m_slots[size_t(radCount - 1)], ActionRemoveRad, true);
        if (count >= radCount + 1) {
            SetSlotState(m_slots[size_t(radCount)], ActionAddRad, false);
            for (int n = radCount + 2; n <= count; ++n)
                SetSlotState(m_slots[size_t(n - 1)], nullptr, false);
        }
    }
    // A set of exactly two rows is offered for two radiators but not for three, so once one has
    // been met the list depends on the count and must be filled again.
    if (twoRowSetSeen) {
        // The chosen type may be gone at the new count; its dimensions then go with it.
        const QVariant chosen = CBType->currentData();
        FillTypes();
        if (CBType->currentData() != chosen)
            FillDimensions();
    }
    // The items are drawn differently at the new count even if the list stays the same:
    // SymbolPlaces leaves out the middle symbol at two radiators.
    CBType->update();
}

void TFrameKupplung::ActionAddRadExecute()
{
    if (radCount < maxRadCount) {
        ++radCount;
        UpdateButtons();
    } else if (onMaxReached) {
        onMaxReached(*this);
    }
}

void TFrameKupplung::ActionRemoveRadExecute()
{
    // The count drops only while it is above the minimum. Below the minimum, possible when
    // initFrame sets 3 while radCount is still 2, there is only a beep; exactly at the minimum the
    // owner's handler decides.
    if (minRadCount < radCount) {
        --radCount;
        UpdateButtons();
    } else if (radCount != minRadCount) {
        QApplication::beep();
    } else if (onMinReached) {
        onMinReached(*this);
    }
}

void TFrameKupplung::LoadConnectionData(cHKProgRadData* radData)
{
    // Without data the call changes nothing, so the lists of an earlier load stay in place.
    if (!radData || !radData->HasData())
        return;
    twoRowSetSeen = false;
    connectionGroup.reset();
    const cHKDataRecord& data = radData->GetCalcData();
    const cConnectionGroupList* groups = GetQK97Cache().getConnectionGroupList(nullptr, nullptr);
    // The frame keeps its own copy of the group, which later refills and CoupledDefinition read.
    // If none is found, both boxes end up empty and IsDefinitionOk is false.
    if (groups)
        connectionGroup = groups->GetCopy(data.Producer, data.ProductGroup, data.GroupOfAccession);
    // The types come first because the dimensions are looked up for the type that is current
    // afterwards.
    FillTypes();
    FillDimensions();
}

// Tells whether a row belongs to a coupling set usable at the present count, and notes two-row
// sets on the way. Rows without a positive set number and place number take no part in coupling.
bool TFrameKupplung::IsRowOffered(const cConnectionData& row)
{
    if (row.getKupplungsgruppe() <= 0 || row.getKupplungsPosNr() <= 0)
        return false;
    int count = 0;
    // Counting stops at 3, which is enough to tell two rows from more; a result of 2 therefore
    // means exactly two.
    for (int i = 0; i < connectionGroup->Count() && count <= 2; ++i)
        count += connectionGroup->Get(i).getKupplungsgruppe() == row.getKupplungsgruppe() ? 1 : 0;
    if (count == 2)
        twoRowSetSeen = true;
    // Below three radiators every set passes; from three on a set needs at least three rows, so
    // that first, middle and last each can have one.
    return radCount < 3 || count > 2;
}

// Builds one item per coupling set, with the set number as its data, and keeps the earlier choice
// if that set is still offered. Otherwise the first item is chosen, or none if the list is empty.
void TFrameKupplung::FillTypes()
{
    const QVariant remembered = CBType->currentIndex() >= 0 ? CBType->currentData() : QVariant();
    const QSignalBlocker blocker(CBType);
    CBType->clear();
    if (connectionGroup) {
        for (int i = 0; i < connectionGroup->Count(); ++i) {
            const cConnectionData& row = connectionGroup->Get(i);
            if (!IsRowOffered(row))
                continue;
            // The painter may not exist yet when data is loaded before initFrame, or any more
            // after FreeObjects.
            if (!symbolPainter)
                symbolPainter = std::make_unique<cConnectionSymbolPainter>();
            symbolPainter->AddSymbol(row);
            // The row at place 1 opens the item and the others extend its text, as in "A - B - C".
            // A row that comes before the place 1 row of its set finds no item and adds no text.
            if (row.getKupplungsPosNr() == 1) {
                CBType->addItem(row.getText(), row.getKupplungsgruppe());
            } else {
                const int item = CBType->findData(row.getKupplungsgruppe());
                if (item >= 0)
                    CBType->setItemText(item, CBType->itemText(item) + QStringLiteral(" - ") + row.getText());
            }
        }
    }
    // findData gives -1 for a set that is no longer offered, which clears the selection and lets
    // the next step choose the first item.
    if (remembered.isValid())
        CBType->setCurrentIndex(CBType->findData(remembered));
    if (CBType->currentIndex() < 0 && CBType->count() > 0)
        CBType->setCurrentIndex(0);
}

void TFrameKupplung::CBTypeChange()
{
    FillDimensions();
}

void TFrameKupplung::FillDimensions()
{
    const QSignalBlocker blocker(CBDim);
    CBDim->clear();
    int select = 0;
    if (connectionGroup && CBType->currentIndex() >= 0) {
        const int k = CBType->currentData().toInt();
        const cAnschlDimGroupList* dims = GetQK97Cache().getAnschlDimGroupList(nullptr, nullptr);
        for (int i = 0; i < connectionGroup->Count() && k > 0; ++i) {
            const cConnectionData& row = connectionGroup->Get(i);
            // The dimensions are taken from the first radiator's row alone; rows for the other
            // places are passed over.
            if (row.getKupplungsgruppe() != k || row.getKupplungsPosNr() != 1)
                continue;
            const int index = dims ? dims->find(connectionGroup->GetHerstellerNr(), connectionGroup->GetProdukteGruppeNr(),
                                                row.getDimensionGruppeNrVL())
                                   : -1;
            if (index < 0)
                continue;
            const cAnschlDimGroup& group = dims->Get(index);
            for (int d = 0; d < group.Count(); ++d) {
                const cAnschlussDim& dimension = group.Get(d);
                const QString text = DimensionText(dimension.GetDimensionNr());
                // The code goes along as item data because createRecords needs it and equal labels
                // can stand for different codes.
                if (!text.isEmpty())
                    CBDim->addItem(text, int(dimension.GetDimensionNr()));
                if (dimension.IsStandard())
                    select = CBDim->count() - 1;
            }
        }
    }
    // An empty box keeps index -1, which IsDefinitionOk relies on. A negative select arises when
    // the standard dimension comes before any labelled one, and then the first item is taken.
    if (CBDim->count() > 0)
        CBDim->setCurrentIndex(select < 0 ? 0 : select);
}

// Works out which symbols an item shows and how far each is shifted, in steps of 80 pixels per
// place. It is kept apart from the drawing, so the layout can be read without a painter.
std::vector<std::pair<QString, int>> TFrameKupplung::SymbolPlaces(int index) const
{
    std::vector<std::pair<QString, int>> places;
    if (index < 0 || !symbolPainter || !connectionGroup || index >= CBType->count())
        return places;
    const int k = CBType->itemData(index).toInt();
    for (int i = 0; i < connectionGroup->Count(); ++i) {
        const cConnectionData& row = connectionGroup->Get(i);
        if (row.getKupplungsgruppe() != k || (radCount == 2 && row.getKupplungsPosNr() == 2))
            continue;
        int x = (row.getKupplungsPosNr() - 1) * 80;
        // With two radiators the middle place is left out and the last moves up: place 3 goes from
        // x = 160 to 80, right beside the first.
        if (radCount == 2 && row.getKupplungsPosNr() != 1)
            x -= 80;
        places.emplace_back(row.getText(), x);
    }
    return places;
}

void TFrameKupplung::CBTypeDrawItem(QPainter& canvas, int index, const QRect& rect) const
{
    for (const auto& [text, x] : SymbolPlaces(index))
        symbolPainter->Draw(text, canvas, QRect(rect.left() + x, rect.top(), 80, rect.height()));
}

bool TFrameKupplung::IsDefinitionOk() const
{
    return CBType->currentIndex() >= 0 && CBDim->currentIndex() >= 0;
}

// Returns to the state before initFrame: without slots the buttons trigger nothing, and without
// group and painter SymbolPlaces is empty. The widgets stay, and initFrame and LoadConnectionData
// must run again before further use.
void TFrameKupplung::FreeObjects()
{
    radCount = 2;
    minRadCount = 2;
    maxRadCount = 5;
    onMinReached = nullptr;
    m_slots.clear();
    connectionGroup.reset();
    symbolPainter.reset();
}
