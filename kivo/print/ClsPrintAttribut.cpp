/*
 * Holds the behaviour of the elements that make up a printed page: texts, graphics and lists of
 * them. Each accept hands the element to the visitor method for its kind, so the drawing is left
 * to the visitor, and a list passes the visitor on to its elements in order. Page number, page
 * count and time are worked out whenever getText is called, so they fit the moment of printing and
 * not that of building. Lists own their elements and derive rectangle and height from them.
 */
#include "kivo/print/ClsPrintAttribut.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/print/ClsPrintList.h"
#include "kivo/print/ClsPrintVisitor.h"
#include "platform/CommaText.h"
#include "kivo/common/ClsDialogSprache.h"

#include <QLocale>

#include <algorithm>

// --- base -----------------------------------------------------------------------------------

void cPrintAttribut::moveBy(const sPrintRect& offset)
{
    // The offset holds one shift per edge. To move an element down by 50, both top and bottom must
    // be 50; different values change its size.
    m_rect.left += offset.left;
    m_rect.top += offset.top;
    m_rect.right += offset.right;
    m_rect.bottom += offset.bottom;
}

int cPrintAttribut::getHeight() const
{
    const sPrintRect r = getRect();
    return r.bottom - r.top;
}

// --- texts ----------------------------------------------------------------------------------

cPrintAttributText::cPrintAttributText(int id, const sPrintRect& rect, const QString& text, std::uint8_t alignment,
                                       const cPrintFont* font, const tPrintColor* backgroundColor)
    : cPrintAttribut(id, rect), m_text(text), m_alignment(alignment)
{
    // Without a font or a background the member keeps its default.
    if (font)
        m_font = *font;
    if (backgroundColor)
        m_background = *backgroundColor;
}

void cPrintAttributText::accept(cPrintVisitor& visitor)
{
    visitor.visitText(*this);
}

// A negative line limit marks a block that grows with its text. The flag is set only here, because
// fitToLines later overwrites the limit and the sign would be lost.
cPrintAttributTextBlock::cPrintAttributTextBlock(int id, const sPrintRect& rect, const QString& text, int lineHeight,
                                                 int lineLimit, std::uint8_t alignment, const cPrintFont* font,
                                                 const tPrintColor* backgroundColor)
    : cPrintAttributText(id, rect, text, alignment, font, backgroundColor), m_lineHeight(lineHeight), m_lineLimit(lineLimit),
      m_grows(lineLimit < 0)
{
}

void cPrintAttributTextBlock::accept(cPrintVisitor& visitor)
{
    visitor.visitTextBlock(*this);
}

void cPrintAttributTextBlock::fitToText()
{
    // The text is a comma list with one entry per line, so the number of entries is the number of
    // lines.
    fitToLines(static_cast<int>(platform::SplitCommaText(getText()).size()));
}

void cPrintAttributTextBlock::fitToLines(int lines)
{
    // The top stays and the bottom follows: with a line height of 40, three lines starting at 100
    // end at 220. The count becomes the new line limit as well.
    m_lineLimit = lines;
    sPrintRect r = getRect();
    r.bottom = r.top + m_lineHeight * m_lineLimit;
    setRect(r);
}

cPrintAttributTextRotated::cPrintAttributTextRotated(int id, const sPrintRect& rect, const QString& text, int angle,
                                                     std::uint8_t alignment, const cPrintFont* font,
                                                     const tPrintColor* backgroundColor)
    : cPrintAttributText(id, rect, text, alignment, font, backgroundColor), m_angle(angle)
{
}

void cPrintAttributTextRotated::accept(cPrintVisitor& visitor)
{
    visitor.visitTextRotated(*this);
}

cPrintAttributPageCount::cPrintAttributPageCount(int id, cPrintList* printList, const sPrintRect& rect, const cPrintFont* font,
                                                 const tPrintColor* backgroundColor)
    : cPrintAttributText(id, rect, QString(), Centered, font, backgroundColor), m_printList(printList)
{
}

void cPrintAttributPageCount::accept(cPrintVisitor& visitor)
{
    visitor.visitPageCount(*this);
}

QString cPrintAttributPageCount::getText() const
{
    // Asked of the list at each call, since pages may still be added after this element was made.
    // The question marks stand in when there is no list.
    return m_printList ? QString::number(m_printList->getPageCount()) : QStringLiteral("???");
}

cPrintAttributPageNo::cPrintAttributPageNo(int id, cPrintList* printList, const sPrintRect& rect, const cPrintFont* font,
                                           const tPrintColor* backgroundColor)
    : cPrintAttributText(id, rect, QString(), Centered, font, backgroundColor), m_printList(printList)
{
}

void cPrintAttributPageNo::accept(cPrintVisitor& visitor)
{
    visitor.visitPageNo(*this);
}

QString cPrintAttributPageNo::getText() const
{
    // Follows the page the list is at, so one element can print a different number on each page.
    return m_printList ? QString::number(m_printList->getCurrentPage()) : QStringLiteral("?");
}

cPrintAttributDateTime::cPrintAttributDateTime(int id, const sPrintRect& rect, std::uint8_t alignment, const cPrintFont* font,
                                               const tPrintColor* backgroundColor, const QString& format)
    : cPrintAttributText(id, rect, QString(), alignment, font, backgroundColor), m_format(format)
{
}

QString cPrintAttributDateTime::getText() const
{
    // The clock is read at each call, so two calls for the same document can give different
    // seconds.
    const QDateTime now = QDateTime::currentDateTime();
    return m_format.isEmpty() ? DocumentDateTimeText(now) : FormatDelphiDateTime(m_format, now);
}

QString DocumentDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return cDialogSprache::DateLocale().toString(date, QLocale::ShortFormat);
}

QString DocumentDateTimeText(const QDateTime& moment)
{
    // Only the date follows the locale; the time is written with 24 hours. For an invalid date the
    // two spaces still come before the time.
    return DocumentDateText(moment.date()) + QStringLiteral("  ") + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString FormatDelphiDateTime(const QString& format, const QDateTime& moment)
{
    // Month and day names in the language of the document, whatever the system's.
    const QLocale locale = cDialogSprache::DateLocale();
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString out;
    const qsizetype n = format.size();
    qsizetype i = 0;
    // "m" after an hour stands for minutes, as in the window library.
    bool afterHour = false;
    // Counts how often the letter stands in a row from i on. The letter must be passed in lower
    // case; as it is taken from position i, the result is at least 1 and the loop moves on.
    const auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < n && format[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes and ends at the same kind of quote that opened
        // it. Without a closing quote the rest of the format is taken as text, and i lands behind
        // the end, which stops the loop.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype len = run(lc);
        if (lc == u'd') {
            if (len >= 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (len == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += len == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0')) : QString::number(d.day());
            afterHour = false;
        } else if (lc == u'm') {
            // After an hour one or two letters are the minutes; three or more are a month name
            // even there. The flag is dropped either way, so a later "mm" is the month again.
            if (afterHour && len <= 2) {
                out += len == 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0')) : QString::number(t.minute());
            } else if (len >= 4) {
                out += locale.monthName(d.month(), QLocale::LongFormat);
            } else if (len == 3) {
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += len == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0')) : QString::number(d.month());
            }
            afterHour = false;
        } else if (lc == u'y') {
            // One or two letters give the last two digits, so 2005 becomes "05". Three or more
            // give the whole year.
            out += len <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0')) : QString::number(d.year());
            afterHour = false;
        } else if (lc == u'h') {
            out += len >= 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QChar(u'0')) : QString::number(t.hour());
            afterHour = true;
        } else if (lc == u'n') {
            // This letter means minutes wherever it stands, with no hour needed before it.
            out += len >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0')) : QString::number(t.minute());
            afterHour = false;
        } else if (lc == u's') {
            out += len >= 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QChar(u'0')) : QString::number(t.second());
            afterHour = false;
        } else {
            // Copied in the case it was written in. The flag for the hour is left alone, so the
            // colon in "hh:mm" does not turn the minutes into a month.
            out += format.mid(i, len);
        }
        i += len;
    }
    return out;
}

// --- graphics -------------------------------------------------------------------------------

namespace {

// Top and bottom each move when they stand at `from`.
void MoveEdge(cPrintAttribut& element, int from, int to)
{
    // The edges are tested one by one. A horizontal line at 300 has both edges there and moves as
    // a whole to 340, while a box from 100 to 300 keeps its top and grows to 340.
    sPrintRect r = element.getRect();
    if (r.top == from)
        r.top = to;
    if (r.bottom == from)
        r.bottom = to;
    element.setRect(r);
}

} // namespace

void cPrintAttributLine::accept(cPrintVisitor& visitor)
{
    visitor.visitLine(*this);
}

void cPrintAttributLine::moveEdge(int from, int to)
{
    MoveEdge(*this, from, to);
}

void cPrintAttributCircle::accept(cPrintVisitor& visitor)
{
    visitor.visitCircle(*this);
}

void cPrintAttributRect::accept(cPrintVisitor& visitor)
{
    visitor.visitRect(*this);
}

void cPrintAttributRect::moveEdge(int from, int to)
{
    MoveEdge(*this, from, to);
}

void cPrintAttributLineFeed::accept(cPrintVisitor& visitor)
{
    visitor.visitLineFeed(*this);
}

cPrintAttributImage::cPrintAttributImage(int id, const sPrintRect& rect, const QString& fileName)
    : cPrintAttribut(id, rect), m_fileName(fileName)
{
    // No file name is a valid case: the picture stays empty and no message is shown.
    if (fileName.isEmpty())
        return;
    try {
        m_picture.LoadFromFile(fileName);
    } catch (const eHKProgError& e) {
        // The document is still built; the picture stays empty.
        e.MarkHandled();
        // The error ends here, so the user has to be told now; whoever builds the document does
        // not see it.
        cKIVOErrorHandler::GetInstance()->ShowMessage(e.UserText(), e.Caption());
    }
}

cPrintAttributImage::cPrintAttributImage(int id, const sPrintRect& rect, const QImage& bitmap) : cPrintAttribut(id, rect)
{
    m_picture.SetBitmap(bitmap);
}

void cPrintAttributImage::accept(cPrintVisitor& visitor)
{
    visitor.visitImage(*this);
}

cPrintAttribut* cPrintAttributImage::clone() const
{
    // The copy holds the picture as it is now, not the file reloaded.
    return new cPrintAttributImage(*this);
}

// --- lists ----------------------------------------------------------------------------------

cPrintAttributList::~cPrintAttributList()
{
    // Releases the elements from front to back, an order that the container's own destructor does
    // not promise.
    for (auto& e : m_elements)
        e.reset();
}

void cPrintAttributList::accept(cPrintVisitor& visitor)
{
    // A kind that the visitor does not support is left out with everything in it, including nested
    // lists.
    if (!visitor.isSupported(m_kind))
        return;
    for (auto& e : m_elements)
        e->accept(visitor);
}

sPrintRect cPrintAttributList::getRect() const
{
    // An empty list has no element to take a position from and gives a default rectangle.
    if (m_elements.empty())
        return {};
    // Left and top come from the first element alone; the others only widen to the right and
    // downwards. The first element therefore has to be the one at the top left.
    sPrintRect out = m_elements.front()->getRect();
    for (std::size_t i = 1; i < m_elements.size(); ++i) {
        const sPrintRect r = m_elements[i]->getRect();
        out.right = std::max(out.right, r.right);
        out.bottom = std::max(out.bottom, r.bottom);
    }
    return out;
}

void cPrintAttributList::moveBy(const sPrintRect& offset)
{
    for (auto& e : m_elements)
        e->moveBy(offset);
}

// Adds up bands, each closed by a line feed and as high as the lowest bottom edge in it. Bottoms
// of 40 and 60, a line feed and then 50 give 60 + 50 = 110.
int cPrintAttributList::getHeight() const
{
    int sum = 0;
    int band = 0;
    for (const auto& e : m_elements) {
        if (dynamic_cast<const cPrintAttributLineFeed*>(e.get())) {
            sum += band;
            band = 0;
        } else if (dynamic_cast<const cPrintAttributList*>(e.get())) {
            // A nested list counts with its own height. The band is 0 afterwards, so a line feed
            // right behind the list adds nothing.
            sum += e->getHeight();
            band = 0;
        } else {
            band = std::max(band, e->getRect().bottom);
        }
    }
    // The last band needs no line feed to be counted.
    return sum + band;
}

cPrintAttributList* cPrintAttributList::cloneList() const
{
    // A deep copy: each element is cloned, nested lists included, and belongs to the new list. The
    // caller owns the list returned.
    auto* copy = new cPrintAttributList(getID(), m_kind);
    for (const auto& e : m_elements)
        copy->Add(e->clone());
    return copy;
}

cPrintAttributList* cPrintAttributList::Add(cPrintAttribut* element)
{
    // The list takes over the element and deletes it later, so the same pointer must not be added
    // twice. Null is ignored, and the list is returned so that calls can be chained.
    if (element)
        m_elements.emplace_back(element);
    return this;
}
