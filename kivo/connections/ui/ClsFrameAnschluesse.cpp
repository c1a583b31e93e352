/*
 * Builds the frame's actions, position buttons and menus, and turns clicks into changes of one
 * connection definition. A position click stores currentPosition and opens PopupPosDef, opening a
 * type's submenu stores currentType, and choosing a dimension places the connection from both and
 * redraws the buttons through ShowDefinition. Each step reads what the step before left in the
 * members, so the handlers depend on that order. Types and dimensions are enabled by asking
 * connectionGroup; with no group loaded nothing is restricted. initFrame must run before a
 * definition is shown, because it fills the button map that ShowDefinition walks.
 */
#include "kivo/connections/ui/ClsFrameAnschluesse.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsAnschlussDefText.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cstdlib>
#include <set>

const QString TFrameAnschluesse::kCategoryDim = QStringLiteral("Dim");
const QString TFrameAnschluesse::kCategoryAnschluesse = QStringLiteral("Anschluesse");

namespace {

// Names of the dynamic properties that carry an action's number, group and glyph. The arrangement
// entries are tagged with the same "Tag" and "ImageIndex" spelled out as literals, so a renaming
// has to reach those too.
const char* const kTag = "Tag";
const char* const kCategory = "Category";
const char* const kImage = "ImageIndex";

// A null object and an object without the property both give 0, the value the handlers take as "no
// tag".
int TagOf(const QObject* object)
{
    return object ? object->property(kTag).toInt() : 0;
}

// The index is a place in ImageList1, not a connection type: the valve is type 1 but has image 5,
// and the flow is type 2 with image 1.
QColor GlyphColour(int index)
{
    switch (index) {
    case 1: return QColor(200, 30, 30); // flow
    case 2: return QColor(30, 70, 200); // return
    case 3:
    case 4: return QColor(140, 30, 160); // same-side pairs
    case 5: return QColor(20, 130, 60);  // valve
    case 6: return QColor(90, 160, 220); // venting
    case 7: return QColor(120, 90, 40);  // draining
    case 8: return QColor(60, 60, 60);   // coupling
    default: return QColor(160, 160, 160);
    }
}

} // namespace

// The code's parity is kept, odd to odd and even to even, so the result stays in the caller's
// variant: 17 (5/4") gives 7 (1"), and 18 gives 8. A flow without a dimension (0) lands in the
// default branch, and its couplings get dimension 0 as well.
std::int16_t CouplingDimension(std::int16_t flowDimension)
{
    switch (flowDimension) {
    case 1: return 19;
    case 2: return 20;
    case 3:
    case 5: return 1;
    case 4:
    case 6: return 2;
    case 7: return 5;
    case 8: return 6;
    case 17: return 7;
    case 18: return 8;
    case 19:
    case 21: return 21;
    case 20:
    case 22: return 22;
    default: return 0;
    }
}

// The place in the returned list is the ImageIndex that the actions carry, so the order here must
// follow the table in BuildActions. Entry 0 stays fully transparent, and entry 9 gets the default
// grey without a letter.
std::vector<QPixmap> MakeConnectionGlyphs()
{
    static const char* const letters[] = {"", "V", "R", "L", "R", "T", "+", "-", "K", ""};
    std::vector<QPixmap> glyphs;
    for (int i = 0; i < 10; ++i) {
        QPixmap glyph(16, 16);
        glyph.fill(Qt::transparent);
        if (i > 0) {
            QPainter p(&glyph);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(GlyphColour(i));
            p.setPen(Qt::NoPen);
            // Images 3 and 4 both show a disc; the bar behind it, at the left edge for 3 and
            // towards the right for 4, tells the two same-side arrangements apart along with the
            // letter.
            if (i == 3 || i == 4)
                p.drawRect(i == 3 ? 1 : 8, 1, 7, 14);
            p.drawEllipse(QRectF(2, 2, 12, 12));
            p.setPen(Qt::white);
            QFont font = p.font();
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(letters[i]));
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

QImage MakeCouplingPicture()
{
    QImage picture(80, 70, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(6, 20, 26, 30);
    p.drawRect(48, 20, 26, 30);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(32, 26, 48, 26);
    p.drawLine(32, 44, 48, 44);
    return picture;
}

// The order is fixed: BuildActions takes its icons from ImageList1, and BuildPositionMenu uses the
// actions it looks up without a null check, so they must exist by then.
TFrameAnschluesse::TFrameAnschluesse(QWidget* parent) : vcl::Frame(parent, QStringLiteral("FrameAccessions"))
{
    ImageList1 = MakeConnectionGlyphs();
    BuildActions();
    BuildControls();
    BuildPositionMenu();
}

TFrameAnschluesse::~TFrameAnschluesse() = default;

void TFrameAnschluesse::BuildActions()
{
    struct Def {
        const char* name;
        int tag;
        const char* category;
        const char* caption;
        int image;
    };
    // A dimension action carries its dimension code negated, a type action carries -100 minus its
    // type. The handlers undo this with abs(tag) and abs(tag + 100): -3 becomes dimension 3
    // (1/2"), -102 becomes type 2. ShowDefinition goes the opposite way to find an action for a
    // stored connection.
    static const Def defs[] = {
        {"ActionDim1_8", -21, "Dim", "1/8\"", -1},
        {"ActionDim1_4", -19, "Dim", "1/4\"", -1},
        {"ActionDim3_8", -1, "Dim", "3/8\"", -1},
        {"ActionDim1_2", -3, "Dim", "1/2\"", -1},
        {"ActionDim3_4", -5, "Dim", "3/4\"", -1},
        {"ActionDim1", -7, "Dim", "1\"", -1},
        {"ActionDim5_4", -17, "Dim", "5/4\"", -1},
        {"ActionEmpty", 0, "", "[unbenutzt]", 0},
        {"ActionTKM", -101, "Anschluesse", "TKM-Ventil", 5},
        {"ActionVL", -102, "Anschluesse", "Vorlauf", 1},
        {"ActionRL", -103, "Anschluesse", "R\u00FCcklauf", 2},
        {"ActionVLRLLinks", -104, "Anschluesse", "Gleichseitig Vorlauf links", 3},
        {"ActionVLRLRechts", -105, "Anschluesse", "Gleichseitig Vorlauf rechts", 4},
        {"ActionEntlueftung", -106, "Anschluesse", "Entl\u00FCftung", 6},
        {"ActionEntleerung", -107, "Anschluesse", "Entleerung", 7},
        {"ActionKupplung", -108, "Anschluesse", "Kupplung", 8},
        {"ActionKupplung2", 0, "Anschluesse", "Kupplung", 8},
    };
    for (const Def& d : defs) {
        auto* action = new QAction(QString::fromUtf8(d.caption), this);
        action->setObjectName(QString::fromLatin1(d.name));
        action->setProperty(kTag, d.tag);
        action->setProperty(kCategory, QString::fromLatin1(d.category));
        action->setProperty(kImage, d.image);
        // Dimension actions have image -1, which would turn into a huge index after the cast, and
        // image 0 is the blank glyph, so both go without an icon.
        if (d.image > 0)
            action->setIcon(QIcon(ImageList1[size_t(d.image)]));
        if (QString::fromLatin1(d.category) == kCategoryAnschluesse)
            action->setToolTip(action->text());
        ActionList1.push_back(action);
    }
    QAction* empty = FindAction(0, QString());
    empty->setToolTip(QStringLiteral("kein Anschluss"));
    connect(empty, &QAction::triggered, this, Guarded([this] { ActionEmptyExecute(); }));
    // One handler per dimension serves all submenus, since the same action objects are inserted
    // into each of them. The action therefore knows only its size; the type comes from currentType
    // at the time of the click.
    for (QAction* a : ActionList1) {
        if (a->property(kCategory).toString() == kCategoryDim)
            connect(a, &QAction::triggered, this, Guarded([this, a] { AnyDimClick(TagOf(a)); }));
    }
    // The 5/4" action stays in the list and in the submenus but is not visible there.
    // ShowDefinition can still find it, so a connection with dimension 17 keeps its caption.
    FindAction(-17, kCategoryDim)->setVisible(false);
}

// The tag is the position number that the definition is searched with, and it also forms the
// object name, padded to three digits: tag 8 gives ButPos008.
QToolButton* TFrameAnschluesse::AddPositionButton(int tag, int row, int column)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ButPos%1").arg(tag, 3, 10, QLatin1Char('0')));
    button->setProperty(kTag, tag);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setMinimumSize(44, 22);
    connect(button, &QToolButton::clicked, this, Guarded([this, button] { AnyPosClick(TagOf(button)); }));
    // The cast is unchecked, so the grid layout must already be installed on the frame;
    // BuildControls creates it before its first call here.
    static_cast<QGridLayout*>(layout())->addWidget(button, row, column, Qt::AlignCenter);
    return button;
}

// The radiator panel covers rows 1 to 3 and columns 1 to 3 of a five by five grid, which leaves
// the outer ring for the position buttons. The arrangement menu starts with an empty grid that
// AddArrangementEntry fills later.
void TFrameAnschluesse::BuildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    PanelHK = new QLabel(QStringLiteral("Heizk\u00F6rper"), this);
    PanelHK->setObjectName(QStringLiteral("PanelHK"));
    PanelHK->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelHK->setAlignment(Qt::AlignCenter);
    PanelHK->setMinimumSize(120, 70);
    auto* inner = new QVBoxLayout(PanelHK);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addStretch();
    LabelClickMe = new QLabel(QStringLiteral("Hier klicken f\u00FCr Auswahl"), PanelHK);
    LabelClickMe->setObjectName(QStringLiteral("LabelClickMe"));
    LabelClickMe->setAlignment(Qt::AlignCenter);
    LabelClickMe->setWordWrap(true);
    QFont bold = LabelClickMe->font();
    bold.setBold(true);
    LabelClickMe->setFont(bold);
    inner->addWidget(LabelClickMe);
    // A QLabel has no clicked signal, so clicks are caught by the event filter. The caption lies
    // on top of the panel and receives its own mouse events, hence the filter on both.
    PanelHK->installEventFilter(this);
    LabelClickMe->installEventFilter(this);
    grid->addWidget(PanelHK, 1, 1, 3, 3);

    AddPositionButton(18, 0, 1);
    // Position 15 starts hidden and appears only if UpdatePositionButtons finds a type that is
    // allowed there.
    AddPositionButton(15, 0, 2)->setVisible(false);
    AddPositionButton(12, 0, 3);
    AddPositionButton(19, 1, 0);
    AddPositionButton(11, 1, 4);
    AddPositionButton(22, 3, 0);
    AddPositionButton(8, 3, 4);
    AddPositionButton(1, 4, 1);
    AddPositionButton(4, 4, 2);
    AddPositionButton(7, 4, 3);

    // This label is never shown; it merely holds the picture that LoadConnectionData copies for
    // the coupled entry.
    ImageCoupling = new QLabel(this);
    ImageCoupling->setObjectName(QStringLiteral("ImageCoupling"));
    ImageCoupling->setPixmap(QPixmap::fromImage(MakeCouplingPicture()));
    ImageCoupling->setVisible(false);

    PopupDirectAnschlussDef = new QMenu(this);
    PopupDirectAnschlussDef->setObjectName(QStringLiteral("PopupDirectAnschlussDef"));
    auto* holder = new QWidget(PopupDirectAnschlussDef);
    m_directGrid = new QGridLayout(holder);
    m_directGrid->setContentsMargins(2, 2, 2, 2);
    m_directGrid->setSpacing(1);
    // A plain QMenu lists its actions in its own style; the widget action lets it host the holder
    // widget with a grid of large picture buttons instead.
    auto* widgetAction = new QWidgetAction(PopupDirectAnschlussDef);
    widgetAction->setDefaultWidget(holder);
    PopupDirectAnschlussDef->addAction(widgetAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupDirectAnschlussDef->popup(mapToGlobal(at)); });
}

// FindAction must succeed for each tag used here, as the results are used unchecked. A new item
// therefore needs its action in the BuildActions table first.
void TFrameAnschluesse::BuildPositionMenu()
{
    PopupPosDef = new QMenu(this);
    PopupPosDef->setObjectName(QStringLiteral("PopupPosDef"));
    PopupPosDef->addAction(FindAction(0, QString()));
    PopupPosDef->addSeparator()->setObjectName(QStringLiteral("N3"));
    const std::vector<int> sizes = {-19, -1, -3, -5, -7, -17};
    struct Item {
        const char* name;
        int tag;
        bool withEighth;
        bool submenu;
    };
    static const Item items[] = {
        {"N11", -102, false, true},         {"N121", -103, false, true},
        {"N181", -104, false, true},        {"GleichseitigVorlaufrechts1", -105, false, true},
        {"TKMVentil1", -101, false, false}, {"N381", -106, true, true},
        {"N12", -107, true, true},          {"Kupplung1", -108, true, true},
    };
    for (const Item& item : items) {
        QAction* typeAction = FindAction(item.tag, kCategoryAnschluesse);
        if (!item.submenu) {
            // The valve item places its connection at once: there is no dimension to choose.
            PopupPosDef->addAction(typeAction);
            connect(typeAction, &QAction::triggered, this,
                    Guarded([this, typeAction] { AnyAnschlussDefClick(TagOf(typeAction)); }));
            continue;
        }
        auto* sub = new QMenu(typeAction->text(), PopupPosDef);
        sub->setObjectName(QString::fromLatin1(item.name));
        sub->setIcon(typeAction->icon());
        sub->menuAction()->setProperty(kTag, item.tag);
        // The 1/8" size is offered only for venting, draining and couplings; the flow, return and
        // same-side submenus begin at 1/4".
        if (item.withEighth)
            sub->addAction(FindAction(-21, kCategoryDim));
        for (int tag : sizes)
            sub->addAction(FindAction(tag, kCategoryDim));
        // Opening the submenu stands for choosing its type; the dimension follows.
        connect(sub, &QMenu::aboutToShow, this, Guarded([this, typeAction] { AnyAnschlussClick(TagOf(typeAction)); }));
        // The type action itself is not in the menu, only the submenu made from it. Enabling done
        // on the action in PopupPosDefPopup would stay invisible without this copy, and so would a
        // changed text.
        connect(typeAction, &QAction::changed, sub, [sub, typeAction] {
            sub->menuAction()->setEnabled(typeAction->isEnabled());
            sub->setTitle(typeAction->text());
        });
        PopupPosDef->addMenu(sub);
    }
    connect(PopupPosDef, &QMenu::aboutToShow, this, Guarded([this] { PopupPosDefPopup(); }));
}

// Returning true ends the handling of the release, so a click on the caption does not travel on to
// the panel beneath it and open the menu a second time.
bool TFrameAnschluesse::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == PanelHK || watched == LabelClickMe) && event->type() == QEvent::MouseButtonRelease) {
        GuardedCall([this] { PanelHKClick(); });
        return true;
    }
    return vcl::Frame::eventFilter(watched, event);
}

// Must precede LoadConnectionData: the coupled flag decides how coupled rows are listed there, and
// the visibility update walks the map filled here.
void TFrameAnschluesse::initFrame(bool coupledMode, ChangeCallback callback)
{
    coupled = coupledMode;
    changeCallback = std::move(callback);
    if (coupled) {
        coupledEntry = std::make_unique<cAnschlussDef>(true);
        coupledEntry->SetCode(GetTranslator()->GetText(QStringLiteral("FrameCoupling"), QStringLiteral("CaptionCoupled"), true));
    }
    positionButtons.clear();
    // Direct children only, because the arrangement menu holds tool buttons of its own deeper
    // down. Those have no tag, and a recursive search would enter them under position 0.
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        positionButtons[TagOf(button)] = button;
}

void TFrameAnschluesse::SetDefinition(const cAnschlussDef& source)
{
    definition = source;
    ShowDefinition();
}

// Afterwards the frame behaves as if no connection data had been loaded: each type and dimension
// is admitted, EvalDefinition returns true and ApplyStandardData does nothing. The definition
// itself is kept.
void TFrameAnschluesse::FreeObjects()
{
    connectionGroup.reset();
    standardData.reset();
    coupledEntry.reset();
}

QToolButton* TFrameAnschluesse::FindPositionButton(int position) const
{
    const auto it = positionButtons.find(position);
    return it == positionButtons.end() ? nullptr : it->second;
}

// The category is part of the search because tag 0 occurs in more than one of them. The first
// match wins, and a tag without an action gives null.
QAction* TFrameAnschluesse::FindAction(int tag, const QString& category) const
{
    for (QAction* a : ActionList1) {
        if (a->property(kCategory).toString() == category && TagOf(a) == tag)
            return a;
    }
    return nullptr;
}

void TFrameAnschluesse::AnyPosClick(int tag)
{
    // Stored before the menu opens, since popup returns at once and the menu's handlers read the
    // position only later.
    currentPosition = tag;
    if (currentPosition == 0)
        return;
    QToolButton* button = FindPositionButton(currentPosition);
    if (!button)
        return;
    PopupPosDef->popup(mapToGlobal(QPoint(button->x(), button->y() + button->height())));
}

void TFrameAnschluesse::PanelHKClick()
{
    PopupDirectAnschlussDef->popup(PanelHK->mapToGlobal(QPoint(0, 0)));
}

// Refreshes the type actions for the clicked position each time the menu opens, as an earlier edit
// of the definition may have changed what fits. Position 0 leaves the last state.
void TFrameAnschluesse::PopupPosDefPopup()
{
    if (currentPosition == 0)
        return;
    for (QAction* a : ActionList1) {
        if (a->property(kCategory).toString() == kCategoryAnschluesse)
            a->setEnabled(IsTypeAllowed(currentPosition, std::abs(TagOf(a) + 100)));
    }
}

// Runs when a type's submenu opens. The dimension actions are shared by the submenus, so their
// enabled state is computed anew for this type before they are seen.
void TFrameAnschluesse::AnyAnschlussClick(int tag)
{
    currentType = std::int16_t(std::abs(tag + 100));
    for (QAction* a : ActionList1) {
        if (a->property(kCategory).toString() == kCategoryDim)
            a->setEnabled(IsDimensionAllowed(currentPosition, currentType, std::abs(TagOf(a))));
    }
}

void TFrameAnschluesse::AnyDimClick(int tag)
{
    // After a manual change the definition no longer stands for a named arrangement. With the code
    // text cleared, EvalDefinition is free to take the text of a layout that fits.
    definition.SetCode(QString());
    PlaceConnection(currentType);
    // Searched only after PlaceConnection, which may have added the connection or removed another
    // one and so moved the indices.
    const int index = definition.FindPosition(currentPosition, false);
    if (index >= 0)
        definition.SetDimensionAt(index, std::int16_t(std::abs(tag)));
    ShowDefinition();
}

void TFrameAnschluesse::AnyAnschlussDefClick(int tag)
{
    PlaceConnection(std::int16_t(std::abs(tag + 100)));
    ShowDefinition();
}

// Clears the chosen position in the definition and blanks its button directly; the other buttons
// need no redraw.
void TFrameAnschluesse::ActionEmptyExecute()
{
    if (currentPosition != 0) {
        definition.SetCode(QString());
        const int index = definition.FindPosition(currentPosition, false);
        if (index >= 0)
            definition.Remove(definition.Get(index));
    }
    if (QToolButton* button = FindPositionButton(currentPosition))
        SetPositionButton(button, 0, QString());
}

// A type sits at one position at most, so choosing it elsewhere moves it. For couplings the number
// is raised first: with type 8 at another position and nothing here, 8 is passed over and 9, found
// nowhere, matches the "nothing here" result of -1 and is used.
void TFrameAnschluesse::PlaceConnection(std::int16_t type)
{
    const auto atPosition = [this] { return definition.FindPosition(currentPosition, false); };
    const auto firstOf = [this](std::int16_t t) { return definition.FindTyp(t); };
    // A coupling takes the first coupling type, from the chosen one on, that already sits here or
    // is still free; the last one otherwise.
    while ((type == 8 || type == 9 || type == 10) && firstOf(type) != atPosition())
        ++type;
    if (firstOf(type) != atPosition())
        definition.RemoveTyp(type);
    // Looked up again because RemoveTyp may have shifted the entries.
    const int here = atPosition();
    if (here < 0) {
        definition.Add(cAnschluss(type, 0, currentPosition));
        return;
    }
    // Retyped in place, without the exclusions a new connection would bring.
    definition.SetTypAt(here, type);
    // The retyped connection keeps its old dimension only if a layout admits it with the new type;
    // otherwise it falls back to 0, which shows no caption.
    const cAnschluss& retyped = definition.Get(here);
    if (!IsDimensionAllowed(retyped.GetPosition(), type, retyped.GetDimension()))
        definition.SetDimensionAt(here, 0);
}

// The probe has dimension 0 because only type and position are asked about; one agreeing layout is
// enough. Each call makes its own copy of the group, which counts when called in a loop.
bool TFrameAnschluesse::IsTypeAllowed(int position, int type) const
{
    if (!connectionGroup)
        return true;
    const std::unique_ptr<cConnectionGroup> valid = connectionGroup->CopyValid(definition);
    for (int i = 0; i < valid->Count(); ++i) {
        if (valid->Get(i).checkConnectionType(cAnschluss(std::int16_t(type), 0, position)))
            return true;
    }
    return false;
}

bool TFrameAnschluesse::IsDimensionAllowed(int position, int type, int dimension) const
{
    if (!connectionGroup)
        return true;
    const std::unique_ptr<cConnectionGroup> valid = connectionGroup->CopyValid(definition);
    for (int i = 0; i < valid->Count(); ++i) {
        if (valid->Get(i).isValidConnection(cAnschluss(std::int16_t(type), std::int16_t(dimension), position)))
            return true;
    }
    return false;
}

void TFrameAnschluesse::ShowDefinition()
{
    for (const auto& [position, button] : positionButtons) {
        const int index = definition.FindPosition(position, true);
        if (index < 0) {
            SetPositionButton(button, 0, QString());
            continue;
        }
        const cAnschluss& c = definition.Get(index);
        // Coupling types 9 to 11 have no action of their own and borrow that of type 8, so all
        // four show the same glyph. Type 4, for example, gives tag -104 and with it image 3.
        const int typeTag = (c.GetTyp() >= 9 && c.GetTyp() <= 11) ? -108 : -c.GetTyp() - 100;
        const QAction* typeAction = FindAction(typeTag, kCategoryAnschluesse);
        // A dimension of 0, or a code without an action such as 4, finds nothing and leaves the
        // caption empty.
        const QAction* dimAction = FindAction(-c.GetDimension(), kCategoryDim);
        SetPositionButton(button, typeAction ? typeAction->property(kImage).toInt() : 0,
                          dimAction ? dimAction->text() : QString());
    }
}

void TFrameAnschluesse::SetPositionButton(QToolButton* button, int index, const QString& caption)
{
    // Index 0 and anything outside the list clear the icon, so callers may pass an action's image
    // number unchecked.
    button->setIcon(index > 0 && index < int(ImageList1.size()) ? QIcon(ImageList1[size_t(index)]) : QIcon());
    button->setText(caption);
    button->update();
}

// Hides the positions where no type fits, judged by the definition held at that moment. Without a
// connection group each position passes, including the initially hidden 15. The inner loop stops
// at the first type that fits, which spares further copies of the group.
void TFrameAnschluesse::UpdatePositionButtons()
{
    for (const auto& [position, button] : positionButtons) {
        bool shown = false;
        for (QAction* a : ActionList1) {
            if (a->property(kCategory).toString() == kCategoryAnschluesse && IsTypeAllowed(position, std::abs(TagOf(a) + 100))) {
                shown = true;
                break;
            }
        }
        button->setVisible(shown);
    }
}
