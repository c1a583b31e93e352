/*
 * Reads numbers from the texts of edits, shows how an actual value deviates from its target as
 * coloured label text, and offers frames focus callbacks and a scoped repaint stop. Both deviation
 * functions get their numbers through ReadPair and end in Show, which sets text and colour
 * together. Colours are integers with red in the lowest byte; they live in the widget's palette,
 * so FontColor reads back what SetFontColor stored.
 */
#include "kivo/ui/frames/ClsFrameText.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/Rounding.h"
#include "kivo/ui/frames/ClsVclColors.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

const QString kOff = QStringLiteral("-");

QPalette::ColorRole TextRole(const QWidget* widget)
{
    // Edits and other widgets draw their text with different palette roles; setter and getter
    // share this choice, or a colour would not be read back.
    return qobject_cast<const QLineEdit*>(widget) ? QPalette::Text : QPalette::WindowText;
}

// Both texts are numbers and the actual one is above 0.
bool ReadPair(const QLineEdit* target, const QLineEdit* actual, double& t, double& a)
{
    if (target->text() == kOff || actual->text() == kOff)
        return false;
    // Requiring an actual value above 0 also keeps t / a in ShowOutputDeviation defined.
    return ReadFloat(target->text(), t) && ReadFloat(actual->text(), a) && a > 0;
}

void Show(QLabel* label, const QString& text, int colour)
{
    label->setText(text);
    SetFontColor(label, colour);
}

} // namespace

void SetFontColor(QWidget* widget, int bgr)
{
    QPalette p = widget->palette();
    p.setColor(TextRole(widget), vclcolor::FromBGR(bgr));
    widget->setPalette(p);
}

int FontColor(const QWidget* widget)
{
    const QColor c = widget->palette().color(TextRole(widget));
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool ReadFloat(const QString& text, double& value)
{
    // "2,5" is read as 2.5, while "1,234.5" keeps its comma and is left to the parsers below.
    QString t = text.trimmed();
    // The program writes a point and no grouping; a user used to a decimal comma types one, and
    // since no number of ours groups its thousands, a lone comma can only be the decimal one.
    if (t.count(u',') == 1 && !t.contains(u'.'))
        t.replace(u',', u'.');
    bool ok = false;
    double v = NumberLocale().toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok);
    if (ok && std::isfinite(v))
        value = v;
    return ok && std::isfinite(v);
}

double TargetValue(const QLineEdit* edit)
{
    double v = -1;
    if (edit->text() == kOff || !ReadFloat(edit->text(), v))
        return -1;
    return v;
}

void ShowNoDeviation(QLabel* label)
{
    Show(label, QStringLiteral("± ?"), vclcolor::clGray);
}

void ShowOutputDeviation(QLabel* label, const QLineEdit* target, const QLineEdit* actual)
{
    double t = 0;
    double a = 0;
    if (!ReadPair(target, actual, t, a)) {
        ShowNoDeviation(label);
        return;
    }
    // Target 1000 and actual 800 give (1 - 1.25) * 100 = -25, shown in red; a shortfall that
    // rounds to 0 stays black.
    const double d = RoundToInt((1 - t / a) * 100);
    const QString digits = std::fabs(d) > 9999 ? QStringLiteral("????") : QString::number(qint64(d));
    Show(label, digits + u'%', d < 0 ? vclcolor::clRed : vclcolor::clBlack);
}

void ShowDimensionDeviation(QLabel* label, const QLineEdit* target, const QLineEdit* actual, int tolBelow, int tolAbove,
                            bool metres)
{
    double t = 0;
    double a = 0;
    if (!ReadPair(target, actual, t, a)) {
        ShowNoDeviation(label);
        return;
    }
    // Truncation drops fractions of a millimetre, so 0.9 mm short counts as 0.
    const double d = std::trunc(a - t);
    // The search lets a length or height fall short of or exceed its target by these percentages;
    // what it accepts shows in black.
    const double below = std::fabs(t) * tolBelow / 100.0;
    // With target 600 and 10 percent below, the limit is 60: actual 540 stays black, 539 turns
    // red.
    const double above = std::fabs(t) * tolAbove / 100.0;
    const bool outside = d > above || (d < 0 && -d > below);
    QString text;
    if (metres && d > 9999)
        text = FloatToText(d * 0.001, 1) + u'm';
    else if (!metres && std::fabs(d) > 9999)
        text = QStringLiteral("????mm");
    else
        text = QString::number(qint64(d)) + QStringLiteral("mm");
    Show(label, text, outside ? vclcolor::clRed : vclcolor::clBlack);
}

#include "kivo/common/ui/GuardedCall.h"

#include <QEvent>
#include <QFocusEvent>

namespace {

// The watched widget is the parent and deletes the watcher; each watcher handles one direction.
class cFocusWatcher : public QObject {
public:
    cFocusWatcher(QWidget* widget, bool enter, std::function<void()> handler)
        : QObject(widget), m_type(enter ? QEvent::FocusIn : QEvent::FocusOut), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            // The cast holds because m_type is FocusIn or FocusOut, both delivered as QFocusEvent.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                GuardedCall(m_handler);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_handler;
};

} // namespace

void OnFocusChange(QWidget* widget, bool enter, std::function<void()> handler)
{
    new cFocusWatcher(widget, enter, std::move(handler));
}

// Remembering the earlier state lets locks nest: an inner one leaves updates off. The widget must
// outlive the lock.
cRepaintLock::cRepaintLock(QWidget* widget) : m_widget(widget), m_wasEnabled(widget->updatesEnabled())
{
    m_widget->setUpdatesEnabled(false);
}

cRepaintLock::~cRepaintLock()
{
    m_widget->setUpdatesEnabled(m_wasEnabled);
}
