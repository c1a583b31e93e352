#include "kivo/common/ui/testing/Readability.h"

#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace uitest {

namespace {

double Luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage GrabInWindow(QWidget* w)
{
    QWidget* window = w->window();
    QApplication::processEvents();
    return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage().convertToFormat(QImage::Format_RGB32);
}

QString Name(const QWidget* w)
{
    QString path = w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            path = p->objectName() + u'/' + path;
            break;
        }
    return path.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : path;
}

bool Shown(const QWidget* w, const QWidget* root)
{
    return w->isVisibleTo(root->window()) && !w->visibleRegion().isEmpty() && w->width() > 0;
}

// The width a text needs in a font, the widest line counted.
int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(u'&')));
    return widest;
}

// A paint engine that keeps the texts painted on it with the clip they were painted under, in
// the device's coordinates.
struct DrawnText {
    QString text;
    bool cut = false;
    QRectF drawn, visible;
};

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* painter = this->painter();
        const QString text = item.text();
        if (text.trimmed().isEmpty() || !painter)
            return;
        const QTransform toDevice = painter->deviceTransform();
        const QRectF rect = toDevice.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        QRectF visible(QPointF(0, 0), QSizeF(m_size));
        if (painter->hasClipping())
            visible &= toDevice.mapRect(painter->clipBoundingRect());
        // Rows above or below the view are scrolled away, not cut.
        const double middle = rect.center().y();
        if (middle < 0 || middle > m_size.height())
            return;
        // A text under an empty clip is not shown at all (a column of no width).
        if (visible.isEmpty())
            return;
        const bool cut = text.contains(QChar(0x2026)) || rect.left() < visible.left() - 1 || rect.right() > visible.right() + 1;
        m_texts.push_back({text, cut, rect, visible});
    }
    Type type() const override { return QPaintEngine::User; }

    QSize m_size;
    std::vector<DrawnText> m_texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(const QWidget* like) : m_like(like) { m_engine.m_size = like->size(); }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnText>& Texts() { return m_engine.m_texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_engine.m_size.width();
        case PdmHeight: return m_engine.m_size.height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget* m_like;
    mutable TextRecordingEngine m_engine;
};

// The texts a widget paints, each marked when it does not show whole. Painted first as for the
// screen (a picture keeps the screen's font metrics, which the painting code measures with), then
// played onto the recorder.
std::vector<DrawnText> TextsDrawnBy(QWidget* w)
{
    QPicture picture;
    w->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    TextRecordingDevice device(w);
    QPainter painter(&device);
    picture.play(&painter);
    painter.end();
    return std::move(device.Texts());
}

QString CaptionOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return QString();
}

// Where a label or a button draws its caption, in its parent's coordinates; empty for anything
// else. A label draws its text at its alignment, a button its whole face.
QRect TextRectInParent(const QWidget* w)
{
    const QString caption = CaptionOf(w);
    if (caption.isEmpty() || Qt::mightBeRichText(caption))
        return QRect();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap())
            return QRect();
        const QRect contents = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QSize needed(TextWidth(metrics, caption), metrics.height() * int(caption.count(u'\n') + 1));
        const QRect inside = QStyle::alignedRect(
            label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()), needed, contents);
        return inside.translated(label->pos());
    }
    if (qobject_cast<const QGroupBox*>(w))
        return QRect(w->pos(), QSize(TextWidth(w->fontMetrics(), caption) + 16, w->fontMetrics().height()));
    // A check box or a radio button draws its box and caption from the left, a button its face.
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return QRect(w->pos(), QSize(std::min(w->sizeHint().width(), w->width()), w->height()));
    return w->geometry();
}

} // namespace

double LabelContrast(vcl::SpeedButton* button)
{
    const QImage with = GrabInWindow(button);
    const QString text = button->text();
    button->setText(QString());
    const QImage without = GrabInWindow(button);
    button->setText(text);
    double best = 0;
    // A button reaching beyond its window is grabbed as far as the window shows it.
    const int height = std::min(with.height(), without.height()), width = std::min(with.width(), without.width());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (a != b)
                best = std::max(best, Contrast(a, b));
        }
    return best;
}

double ButtonContrast::Lowest(bool enabled) const
{
    return enabled ? std::min({normal, hover, pressed}) : normal;
}

ButtonContrast MeasureButton(vcl::SpeedButton* button)
{
    QWidget* window = button->window();
    // The window's top left corner, where no command button stands.
    const QPoint away(1, 1);
    const QPoint centre = button->rect().center();
    ButtonContrast result;
    QTest::mouseMove(window, away);
    result.normal = LabelContrast(button);
    if (!button->isEnabled())
        return result;
    QTest::mouseMove(button, centre);
    result.hover = LabelContrast(button);
    // A button with a menu opens it on the press, and the menu would wait for the user.
    if (button->menu() || button->popupMode() == QToolButton::InstantPopup) {
        result.pressed = result.hover;
        QTest::mouseMove(window, away);
        return result;
    }
    QTest::mousePress(button, Qt::LeftButton, {}, centre);
    result.pressed = LabelContrast(button);
    // Released off the button: pressed, but not clicked.
    QTest::mouseMove(window, away);
    QTest::mouseRelease(window, Qt::LeftButton, {}, away);
    return result;
}

QStringList UnreadableButtons(QWidget* root)
{
    QStringList found;
    for (vcl::SpeedButton* button : root->findChildren<vcl::SpeedButton*>()) {
        if (!Shown(button, root) || button->text().isEmpty())
            continue;
        const ButtonContrast c = MeasureButton(button);
        const auto report = [&](const char* state, double ratio) {
            if (ratio < 4.5)
                found << QStringLiteral("%1 \"%2\": %3 %4")
                             .arg(Name(button), button->text(), QLatin1String(state))
                             .arg(ratio, 0, 'f', 2);
        };
        report(button->isEnabled() ? "normal" : "disabled", c.normal);
        if (button->isEnabled()) {
            report("hover", c.hover);
            report("pressed", c.pressed);
        }
    }
    return found;
}

QStringList FlatButtons(QWidget* root)
{
    QStringList found;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!Shown(button, root) || button->text().isEmpty() || qobject_cast<QCheckBox*>(button)
            || qobject_cast<QRadioButton*>(button) || qobject_cast<QToolBar*>(button->parentWidget()))
            continue;
        // A command button alone on its panel has the panel as its face.
        auto* speed = qobject_cast<vcl::SpeedButton*>(button);
        QWidget* face = speed && vcl::SoleSpeedButton(speed->parentWidget()) == speed ? speed->parentWidget() : button;
        QWidget* window = button->window();
        QTest::mouseMove(window, QPoint(1, 1));
        const QString text = button->text();
        button->setText(QString());
        const QRect place(face->mapTo(window, QPoint(0, 0)), face->size());
        QApplication::processEvents();
        const QImage with = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        face->hide();
        QApplication::processEvents();
        const QImage without = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        face->show();
        button->setText(text);
        double best = 1;
        for (int y = 0; y < std::min(with.height(), without.height()); ++y)
            for (int x = 0; x < std::min(with.width(), without.width()); ++x)
                best = std::max(best, Contrast(with.pixel(x, y), without.pixel(x, y)));
        if (best < 1.2)
            found << QStringLiteral("%1 \"%2\": no face at rest").arg(Name(button), text);
    }
    QApplication::processEvents();
    return found;
}

QStringList ElidedTexts(QWidget* root)
{
    QStringList found;
    const auto report = [&](const QWidget* w, const QString& text) { found << Name(w) + QStringLiteral(": ") + text; };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!Shown(w, root))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->wordWrap() && !label->text().isEmpty() && !Qt::mightBeRichText(label->text())
                && label->sizeHint().width() > label->width())
                report(w, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
                report(w, button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty() && TextWidth(group->fontMetrics(), group->title()) + 16 > group->width())
                report(w, group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)
                    && (tabs->tabRect(i).width() < TextWidth(tabs->fontMetrics(), tabs->tabText(i)) + space
                        || tabs->tabRect(i).right() > tabs->width()))
                    report(w, tabs->tabText(i));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w);
                   memo && memo->isReadOnly() && memo->toPlainText().contains(u'\n')) {
            // A read-only note set in lines: no line wraps and none runs past the edge.
            bool cut = memo->horizontalScrollBar()->maximum() > 0;
            for (QTextBlock b = memo->document()->begin(); b.isValid() && !cut; b = b.next())
                cut = b.layout() && b.layout()->lineCount() > 1;
            if (cut)
                report(w, memo->toPlainText());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && (edit->isReadOnly() || !edit->isEnabled())
                                                             && !qobject_cast<QComboBox*>(w->parentWidget())
                                                             && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) {
            // A text the program put into an edit the user does not type in is read whole.
            const QMargins margins = edit->textMargins();
            if (TextWidth(edit->fontMetrics(), edit->text()) + margins.left() + margins.right() + 8 > edit->width())
                report(w, edit->text());
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* model = header->model();
            if (!model || header->orientation() != Qt::Horizontal)
                continue;
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                    continue;
                const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                if (!text.isEmpty() && TextWidth(header->fontMetrics(), text) + margin > header->sectionSize(i))
                    report(w, text);
            }
        }
    }
    // Lists and grids by what they draw: a cell's text cut by its cell, by the edge of the view
    // (a list scrolled sideways hides it just the same) or shortened with an ellipsis.
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!Shown(view, root) || !view->model())
            continue;
        // A grid of many columns scrolls sideways by design: a column at the edge of its view is
        // scrolled, not cut. A list of one column has nothing to scroll to.
        const bool columns = !qobject_cast<QListView*>(view) && view->horizontalScrollBar()->maximum() > 0;
        const int edge = view->viewport()->width();
        // A cell shortened on purpose gives its whole text as its tool tip.
        QStringList tips;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
                if (const QString tip = view->model()->index(r, c, view->rootIndex()).data(Qt::ToolTipRole).toString();
                    !tip.isEmpty())
                    tips << tip;
        const auto shortenedWithTip = [&](const QString& text) {
            if (!text.endsWith(QChar(0x2026)))
                return false;
            const QString start = text.chopped(1);
            return std::any_of(tips.begin(), tips.end(), [&](const QString& tip) { return tip.startsWith(start); });
        };
        for (const DrawnText& drawn : TextsDrawnBy(view->viewport()))
            if (drawn.cut && !shortenedWithTip(drawn.text)
                && !(columns && (drawn.visible.left() <= 0 || drawn.visible.right() >= edge - 1)))
                report(view, QStringLiteral("%1 (drawn %2 to %3, shown %4 to %5)")
                                 .arg(drawn.text)
                                 .arg(int(drawn.drawn.left()))
                                 .arg(int(drawn.drawn.right()))
                                 .arg(int(drawn.visible.left()))
                                 .arg(int(drawn.visible.right())));
    }
    return found;
}

QStringList OverlappingTexts(QWidget* root)
{
    QStringList found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (!parent || !Shown(w, root))
            continue;
        const QRect text = TextRectInParent(w);
        if (text.isEmpty())
            continue;
        const QString caption = CaptionOf(w);
        // Past the edge of what holds it: the rest is cut off.
        if (text.right() >= parent->width() + 1 || text.left() < -1)
            found << QStringLiteral("%1: \"%2\" past the edge of %3").arg(Name(w), caption, Name(parent));
        for (QWidget* other : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The size grip lies over the corner of every resizable dialog by design.
            if (other == w || !Shown(other, root) || other->isWindow() || qobject_cast<QSizeGrip*>(other))
                continue;
            // A label draws no more than its text; anything else its whole face.
            const QRect drawn = qobject_cast<QLabel*>(other) ? TextRectInParent(other) : other->geometry();
            const QRect shared = text.intersected(drawn);
            if (shared.width() > 1 && shared.height() > 1)
                found << QStringLiteral("%1: \"%2\" runs into %3").arg(Name(w), caption, Name(other));
        }
    }
    return found;
}

} // namespace uitest
