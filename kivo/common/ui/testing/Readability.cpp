#include "kivo/common/ui/testing/Readability.h"

#include "platform/widgets/VclWidgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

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
                found << QStringLiteral("%1 \"%2\": %3 %4").arg(Name(button), button->text(), QLatin1String(state)).arg(ratio, 0, 'f', 2);
        };
        report(button->isEnabled() ? "normal" : "disabled", c.normal);
        if (button->isEnabled()) {
            report("hover", c.hover);
            report("pressed", c.pressed);
        }
    }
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
    // Cells of the lists and grids, as far as they are in view.
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!Shown(view, root) || !view->model())
            continue;
        QAbstractItemModel* model = view->model();
        const QRect area = view->viewport()->rect();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QRect cell = view->visualRect(index);
                if (!cell.isValid() || !area.intersects(cell))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                QFont font = view->font();
                if (const QVariant f = index.data(Qt::FontRole); f.isValid())
                    font = f.value<QFont>();
                const int needed = TextWidth(QFontMetrics(font), text) + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 2;
                const int icon = index.data(Qt::DecorationRole).isValid() ? view->iconSize().width() + 4 : 0;
                const int check = index.data(Qt::CheckStateRole).isValid() ? 20 : 0;
                if (needed + icon + check > cell.width())
                    report(view, text + QStringLiteral(" (column %1: %2 of %3)").arg(c).arg(cell.width()).arg(needed + icon + check));
            }
    }
    return found;
}

} // namespace uitest
