/*
 * Offers the colours of one or more groups in a list and reports the chosen one with its code,
 * name, RGB value and surcharge. Fill and FillGroup empty the list and pass each group through a
 * filler, which copies the cached colours into the frame and settles their surcharge. List row and
 * position in m_colours must agree, since painting, measuring and the queries about the selection
 * all go from a row to its colour. An optional drawer supplies the indent, the swatch and the test
 * for a self-defined colour, whose text the user types in.
 */
#include "kivo/ui/frames/ClsFrameColorList.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "kivo/ui/frames/ClsSurfaceImages.h"
#include "kivo/ui/frames/ClsVclColors.h"
#include "platform/widgets/KeepOneChosen.h"
#include "shared/ClsProgIniFile.h"

#include <QInputDialog>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kItemHeight = 22;
const QString kDefaultSelfDefined = QStringLiteral("NCS S3030-Y30R");

// Serves both a group filled without a dispatch entry and a query while nothing is selected.
cDiscount NeutralSurcharge()
{
    return cDiscount(1.0, 2, 0);
}

class cColorItemDelegate : public QStyledItemDelegate {
public:
    cColorItemDelegate(TFrameColorList& frame, QObject* parent) : QStyledItemDelegate(parent), m_frame(frame) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The frame's drawing code fills the background with the painter's current brush and
        // writes with its pen, so the selection colours have to be set here before the call.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->setBrush(option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        GuardedCall([&] { m_frame.LBColorsDrawItem(*painter, index.row(), option.rect, selected); });
        painter->restore();
    }
    // As wide as what the entry draws: the swatch, then the name at its indent.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(m_frame.drawnWidth(index.row(), option.fontMetrics), kItemHeight);
    }

private:
    TFrameColorList& m_frame;
};

} // namespace

// Adds the colours of one group: each takes the group's surcharge unless it has one of its own.
class TFrameColorList::cFrameColorListFiller : public IHKFarbListParser {
public:
    // The surcharge and the frame are held by reference, so a filler must not outlive the
    // addColorList call that creates it.
    cFrameColorListFiller(bool warned, int flag, const cDiscount& surcharge, TFrameColorList& frame)
        : m_warned(warned), m_flag(flag), m_surcharge(surcharge), m_frame(frame)
    {
    }

    // Works on a clone because the list belongs to the cache. Without an active group surcharge
    // the clone stays as it is; with one, a colour that has an active surcharge of its own keeps
    // that, and any other colour is rebuilt with the group's.
    void Parse(const cHKFarbe& colour) override
    {
        std::unique_ptr<cHKFarbe> copy = colour.Clone();
        if (m_surcharge.IsActive()) {
            if (copy->GetAddPrice().IsActive()) {
                // m_warned stops repeats within this list, and the mark set on the frame does so
                // for the groups filled after it.
                if (!m_warned) {
                    cKIVOErrorHandler::GetInstance()->ShowMessage(
                        QStringLiteral("Achtung: Rabattdefinition sowohl auf Ausführungsgruppenebene als auch auf "
                                       "Ausführungsmodellgruppe nicht zulässig"),
                        QStringLiteral("Datendefinitionsfehler"));
                    m_frame.setSurchargeWarningShown();
                }
                m_warned = true;
            } else {
                copy = std::make_unique<cHKFarbe>(colour.GetCode(), colour.GetName(), m_surcharge, colour.GetRGB(),
                                                  colour.GetFlagSet());
            }
        }
        // Comes after the surcharge step so that the flag also reaches a colour that was rebuilt
        // there.
        if (m_flag & cHKFarbe::FlagCustom)
            copy->SetFlags({cHKFarbe::FlagCustom});
        m_frame.append(std::move(copy));
    }

private:
    bool m_warned;
    int m_flag;
    const cDiscount& m_surcharge;
    TFrameColorList& m_frame;
};

TFrameColorList::TFrameColorList(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(320, 240);
    LBColors = new QListWidget(this);
    LBColors->setObjectName(QStringLiteral("LBColors"));
    LBColors->setSelectionMode(QAbstractItemView::SingleSelection);
    vcl::KeepOneChosen(LBColors);
    LBColors->setUniformItemSizes(true);
    LBColors->setItemDelegate(new cColorItemDelegate(*this, LBColors));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBColors);
    // Selections by code block the list's signals: this is the user's choice.
    connect(LBColors, &QListWidget::itemSelectionChanged, this, Guarded([this] { LBColorsClick(); }));
}

// The owner clears the frame when it closes; what it left is freed with the frame all the same.
TFrameColorList::~TFrameColorList() = default;

// The drawer is cloned, so the frame does not depend on the caller's object. With null the frame
// paints plain swatches at an indent of 60 and treats no colour as self-defined. Call it before
// filling, as the drawer is told of each list while it loads.
void TFrameColorList::initFrame(TChangeEvent onChange, const iColorItemDrawer* drawer)
{
    m_drawer = drawer ? drawer->Clone() : nullptr;
    m_onChange = std::move(onChange);
}

void TFrameColorList::Fill(const cModellKey& key, int ausfuehrungsTyp)
{
    clearItems();
    const cConstructionDispatchList* all = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    if (!all)
        return;
    // Each dispatch entry adds one group with its own surcharge, in the order of the list; an
    // entry that needs additional information marks its colours as custom.
    const cConstructionDispatchList offered = all->getForModel(key, ausfuehrungsTyp);
    for (int i = 0; i < offered.size(); ++i) {
        const cConstructionDispatch& dispatch = offered.get(i);
        addColorGroup(dispatch.getAusfGruppenNr(), dispatch.getMehrpreis(),
                      dispatch.isZusatzInfoNoetig() ? cHKFarbe::FlagCustom : 0);
    }
}

void TFrameColorList::FillGroup(int ausfGruppenNr)
{
    clearItems();
    addColorGroup(ausfGruppenNr, NeutralSurcharge(), 0);
}

void TFrameColorList::addColorGroup(int group, const cDiscount& surcharge, int flag)
{
    const cHKFarbListe* list = GetQK97Cache().getFarbListe(nullptr, group);
    if (!list)
        return;
    // The drawer hears of the list before the entries are added, and so before their widths are
    // measured with its indent.
    if (m_drawer)
        m_drawer->ColorListLoaded(*list, group);
    addColorList(*list, surcharge, flag);
}

void TFrameColorList::addColorList(const cHKFarbListe& list, const cDiscount& surcharge, int flag)
{
    const cRepaintLock repaint(LBColors);
    cFrameColorListFiller filler(m_warningShown, flag, surcharge, *this);
    list.ForEach(filler);
    // The count covers the whole list, not just this group. If the first group brings a single
    // colour, that colour is selected at once and stays so when later groups add more. The owner
    // is not notified of this choice.
    if (LBColors->count() == 1)
        cListBoxStrings::Select(*LBColors, 0);
    FitListToItems(LBColors);
}

int TFrameColorList::drawnWidth(int index, const QFontMetrics& metrics) const
{
    // An indent of 60 and a name 100 pixels wide give 164. A row without a colour is as wide as
    // the indent alone.
    const cHKFarbe* colour = getColorAt(index);
    const int indent = m_drawer ? m_drawer->GetTextIndent() : 60;
    return colour ? indent + metrics.horizontalAdvance(getItemText(*colour)) + 4 : indent;
}

void TFrameColorList::append(std::unique_ptr<cHKFarbe> colour)
{
    // Item and colour are added together at the end, which keeps row and position equal. The code
    // is read before the move, because the pointer is empty afterwards. The item holds the code,
    // while the painted text is the name.
    const QSignalBlocker block(LBColors);
    LBColors->addItem(colour->GetCode());
    m_colours.push_back(std::move(colour));
}

void TFrameColorList::clearItems()
{
    // Blocked signals keep the emptying from running LBColorsClick as if the user had changed the
    // selection.
    const QSignalBlocker block(LBColors);
    LBColors->clear();
    m_colours.clear();
}

void TFrameColorList::clear()
{
    // The drawer goes as well, so initFrame is needed again before a refill that should use it;
    // the change handler and the typed colour text stay.
    m_drawer.reset();
    clearItems();
}

const cHKFarbe* TFrameColorList::getColorAt(int index) const
{
    // Any row outside the list gives null, so callers can pass the -1 of selectedIndex without a
    // test of their own.
    return index >= 0 && index < int(m_colours.size()) ? m_colours[size_t(index)].get() : nullptr;
}

int TFrameColorList::count() const
{
    return int(m_colours.size());
}

int TFrameColorList::selectedIndex() const
{
    // Qt can have a current item that is not selected; that counts as no selection here.
    const QListWidgetItem* item = LBColors->currentItem();
    return item && item->isSelected() ? LBColors->currentRow() : -1;
}

int TFrameColorList::indexOfCode(const QString& code) const
{
    // Codes are compared exactly, including case, and the first of several equal codes wins.
    for (int i = 0; i < count(); ++i)
        if (m_colours[size_t(i)]->GetCode() == code)
            return i;
    return -1;
}

void TFrameColorList::selectColor(const QString& code)
{
    cListBoxStrings::Select(*LBColors, indexOfCode(code));
}

void TFrameColorList::selectFirst()
{
    if (LBColors->count() > 0)
        cListBoxStrings::Select(*LBColors, 0);
}

QString TFrameColorList::getItemText(const cHKFarbe& colour) const
{
    return colour.GetName();
}

bool TFrameColorList::isSelfDefined(const cHKFarbe& colour) const
{
    return m_drawer && m_drawer->IsSelfDefined(colour);
}

QString TFrameColorList::getSelectedText() const
{
    const cHKFarbe* colour = getColorAt(selectedIndex());
    if (!colour)
        return QString();
    // A self-defined entry answers with the text the user typed; getSelectedColor does the same,
    // and differs only in giving the name instead of the code for other colours.
    return isSelfDefined(*colour) ? m_selfDefined : colour->GetCode();
}

QString TFrameColorList::getSelectedColor() const
{
    const cHKFarbe* colour = getColorAt(selectedIndex());
    if (!colour)
        return QString();
    return isSelfDefined(*colour) ? m_selfDefined : colour->GetName();
}

int TFrameColorList::getSelectedRGB() const
{
    const cHKFarbe* colour = getColorAt(selectedIndex());
    // A self-defined colour exists only as text, so it reports NoColor just like an empty
    // selection.
    if (!colour || isSelfDefined(*colour))
        return cHKFarbe::NoColor;
    return colour->GetRGB();
}

cDiscount TFrameColorList::getColorSurcharge() const
{
    const cHKFarbe* colour = getColorAt(selectedIndex());
    if (!colour)
        return NeutralSurcharge();
    // The surcharge of a self-defined colour comes from the settings, with 1.22 as the default,
    // and is read anew on each call; the one stored with the entry is not used.
    if (isSelfDefined(*colour)) {
        cProgIniFileUAC settings(false);
        return cDiscount(settings.GetIniFile()->ReadFloat(QStringLiteral("global"), QStringLiteral("selfdefcolor"), 1.22), 2, 0);
    }
    return colour->GetAddPrice();
}

void TFrameColorList::LBColorsClick()
{
    // The text for a self-defined colour is asked for before the owner is notified, so
    // getSelectedText already returns the new answer inside the handler.
    const cHKFarbe* colour = getColorAt(selectedIndex());
    if (colour && isSelfDefined(*colour)) {
        const cVCLTranslator* translator = GetTranslator();
        const QString title = translator->GetText(QStringLiteral("FrameColors"), QStringLiteral("UserColorTitle"), true);
        QString prompt = translator->GetText(QStringLiteral("FrameColors"), QStringLiteral("UserColorText"), true);
        // The translation writes its line breaks as this marker.
        prompt.replace(QStringLiteral("%0000000d%0000000a"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
        std::optional<QString> answer;
        // A query function that has been set takes the place of the dialog; an answer without a
        // value means cancel in both cases.
        if (m_inputQuery) {
            answer = m_inputQuery(title, prompt, kDefaultSelfDefined);
        } else {
            bool ok = false;
            const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, kDefaultSelfDefined, &ok);
            if (ok)
                answer = text;
        }
        // Cancel keeps the colour typed before; the first time the entry still needs a text.
        if (answer)
            m_selfDefined = *answer;
        else if (m_selfDefined.isEmpty())
            m_selfDefined = kDefaultSelfDefined;
    }
    if (m_onChange)
        m_onChange(this);
}

void TFrameColorList::LBColorsDrawItem(QPainter& canvas, int index, const QRect& rect, bool)
{
    const cHKFarbe* colour = getColorAt(index);
    if (!colour)
        return;
    // The drawer receives the same painter and may change its brush, so the brush is put back at
    // the end.
    const QBrush remembered = canvas.brush();
    const int indent = m_drawer ? m_drawer->GetTextIndent() : 60;
    canvas.fillRect(rect, canvas.brush());
    canvas.save();
    canvas.setClipRect(rect);
    // QRect::right is inclusive, hence the + 1: a row ending at pixel 199 with an indent of 60
    // leaves 140 pixels. The limit of 0 keeps a list narrower than the indent from giving a
    // negative width.
    canvas.drawText(QRect(indent, rect.top() + 4, std::max(0, rect.right() - indent + 1), rect.height() - 4),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, getItemText(*colour));
    canvas.restore();
    // A picture for the code takes precedence over the RGB value and over the drawer's swatch.
    if (const QImage* picture = m_images ? m_images->Get(colour->GetCode()) : nullptr) {
        // In a row 22 high, a picture of 18 is centred 2 pixels down and one of 24 starts at the
        // top edge. From 26 on it starts 2 pixels down, and the clipping cuts off what does not
        // fit.
        const int h = picture->height();
        const int height = rect.height();
        // A picture a little taller than the item would start above it; it keeps to the item's top.
        const int top = h < height + 4 ? rect.top() + std::max(0, (height - h) / 2) : rect.top() + 2;
        canvas.save();
        canvas.setClipRect(rect);
        canvas.drawImage(QPoint(rect.left() + 2, top), *picture);
        canvas.restore();
        return;
    }
    // A colour without an RGB value shows only its name.
    if (colour->GetRGB() == cHKFarbe::NoColor)
        return;
    if (m_drawer) {
        m_drawer->DrawItem(canvas, rect, *colour);
    } else {
        // Both corner points belong to the rectangle: with an indent of 60 the swatch covers
        // pixels 2 to 55 of the row, which leaves a gap before the name.
        canvas.fillRect(QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + indent - 4 - 1, rect.bottom() - 4)),
                        vclcolor::FromCatalogueRGB(colour->GetRGB()));
    }
    canvas.setBrush(remembered);
}
