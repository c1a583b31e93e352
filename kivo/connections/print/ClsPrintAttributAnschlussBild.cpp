/*
 * Builds the picture of a radiator's connections as a list of print elements. The area is divided
 * into three by three cells: the middle one is the outline, the others take lead lines and labels.
 * CreateAttributList adds the outline, then asks AddLeadLine for each connection, whose result
 * decides whether AddLabel follows. Lines and label rectangles both depend on the normalised
 * position, so a change to one switch usually needs its counterpart in the other. DrawToBitmap
 * sends the same list to a canvas instead of a page.
 */
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/TextIds.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/print/ClsPrintVisitorCanvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace {

// Fractions of a cell are added in floating point and the sum cut toward zero.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// Brings a position to its place on the outline, 1 to 22: going round again, 23 becomes 1. Zero
// and negative numbers stay outside that range and are handled by the callers' switches.
int NormPos(const cAnschluss& connection)
{
    return cAnschlussPos(connection.GetPosition()).GetNormPos(false, false);
}

bool IsPair(const cAnschluss& connection)
{
    return connection.GetTyp() == cAnschlussDef::TypVRL || connection.GetTyp() == cAnschlussDef::TypVRR;
}

// Flow and return are named in the document's language; a language file without them keeps the
// German abbreviations.
QString LabelInLanguage(int id, const QString& fallback)
{
    const QString text = GetTranslator()->GetText(QStringLiteral("strings"), QString::number(id), false);
    return (text.isEmpty() ? fallback : text) + u' ';
}

} // namespace

cPrintAttributAnschlussBild::cPrintAttributAnschlussBild(int id, const sPrintRect& rect, const cAnschlussDef& definition)
    : cPrintAttribut(id, rect), m_definition(definition)
{
}

void cPrintAttributAnschlussBild::accept(cPrintVisitor&) {}

// Integer division leaves up to two units unused at the right and bottom. An area of 1082 to 1278
// by 58 to 222 is 196 by 164 and gives cells of 65 by 54, so the grid ends at 1277 and 220.
cPrintAttributAnschlussBild::sGrid cPrintAttributAnschlussBild::grid() const
{
    const sPrintRect r = getRect();
    return {r.left, r.top, (r.right - r.left) / 3, (r.bottom - r.top) / 3};
}

cPrintAttributList* cPrintAttributAnschlussBild::CreateAttributList(const cPrintFont* font) const
{
    // The unique_ptr frees the list if building an element throws; release hands it over only when
    // complete.
    auto list = std::make_unique<cPrintAttributList>(0, 12);
    const sGrid g = grid();
    list->Add(new cPrintAttributRect(0, {g.L + g.W, g.T + g.H, g.L + 2 * g.W, g.T + 2 * g.H}, 1, 0, kNoColor));
    for (int i = 0; i < m_definition.Count(); ++i) {
        if (AddLeadLine(*list, m_definition.Get(i)))
            AddLabel(*list, m_definition.Get(i), font);
    }
    return list.release();
}

// Below the outline, lines near the corners are a full cell long and the middle ones half a cell;
// above it they all start at 0.3 of a cell. The distances of 2, 3 and 5 units are fixed and don't
// grow with the picture.
bool cPrintAttributAnschlussBild::AddLeadLine(cPrintAttributList& list, const cAnschluss& connection) const
{
    const sGrid g = grid();
    const int L = g.L, T = g.T, W = g.W, H = g.H;
    const int p = NormPos(connection);
    const bool pair = IsPair(connection);
    const bool notReturn = connection.GetTyp() != cAnschlussDef::TypRL;
    const int top = Trunc(T + 0.3 * H);
    const int bottomMiddle = Trunc(T + 2.5 * H);
    sPrintRect line;
    bool label = true;
    switch (p) {
    case 1: line = {L + W + 2, T + 2 * H, L + W + 2, T + 3 * H}; break;
    case 2:
        line = {L + W + 5, T + 2 * H, L + W + 5, T + 3 * H};
        // The second place from a corner gets text only for a pair type; other types there show
        // just their line. The same holds at 6, 13 and 17.
        label = pair;
        break;
    case 3: {
        const int x = Trunc(L + 1.5 * W - 3);
        line = {x, T + 2 * H, x, bottomMiddle};
        // A return at 3 or 5 stays without text. The label rectangles of these two places overlap
        // widely, 0.4 to 2.4 and 0.7 to 2.7 cells from the left.
        label = notReturn;
        break;
    }
    case 4: {
        const int x = Trunc(L + 1.5 * W);
        line = {x, T + 2 * H, x, bottomMiddle};
        break;
    }
    case 5: {
        const int x = Trunc(L + 1.5 * W + 3);
        line = {x, T + 2 * H, x, bottomMiddle};
        label = notReturn;
        break;
    }
    case 6:
        line = {L + 2 * W - 5, T + 2 * H, L + 2 * W - 5, T + 3 * H};
        label = pair;
        break;
    case 7: line = {L + 2 * W - 2, T + 2 * H, L + 2 * W - 2, T + 3 * H}; break;
    case 8:
    case 9: line = {L + 2 * W, T + 2 * H - 2, L + 3 * W, T + 2 * H - 2}; break;
    case 10:
    case 11: line = {L + 2 * W, T + H + 2, L + 3 * W, T + H + 2}; break;
    case 12: line = {L + 2 * W - 2, top, L + 2 * W - 2, T + H}; break;
    case 13:
        line = {L + 2 * W - 5, top, L + 2 * W - 5, T + H};
        label = pair;
        break;
    case 14:
    case 15:
    case 16: {
        const int x = Trunc(L + 1.5 * W);
        line = {x, top, x, T + H};
        break;
    }
    case 17:
        line = {L + W + 5, top, L + W + 5, T + H};
        label = pair;
        break;
    case 18: line = {L + W + 2, top, L + W + 2, T + H}; break;
    case 19:
    case 20: line = {L, T + H + 2, L + W, T + H + 2}; break;
    case 21:
    case 22: line = {L, T + 2 * H - 2, L + W, T + 2 * H - 2}; break;
    default: return true; // no place on the outline: no line, the label goes to the top-left cell
    }
    list.Add(new cPrintAttributLine(0, line, 1, 0, cPrintAttributLine::Solid));
    return label;
}

// At the corner places of the bottom and top edges the rectangle ends or starts 2 units beside the
// lead line. At position 2 the line stands at L + W + 5 and the rectangle ends at L + W + 3; this
// is why the width there is W + 3.
sPrintRect cPrintAttributAnschlussBild::GetLabelRect(const cAnschluss& connection) const
{
    const sGrid g = grid();
    const int L = g.L, T = g.T, W = g.W, H = g.H;
    const int top = Trunc(T + 0.3 * H);
    const int upper = Trunc(T + 0.5 * H);
    // Labels below start half a cell down but are a full cell high, so they reach beyond the area:
    // with T = 58 and H = 54 they run from 193 to 247.
    const int bottom = Trunc(T + 2.5 * H);
    int x = L, y = T, w = W, h = H;
    switch (NormPos(connection)) {
    // One unit wide, so that AddLabel drops the text of a connection without a position.
    case 0:
        w = 1;
        h = 1;
        break;
    case 1: y = bottom; break;
    case 2:
        y = bottom;
        w = W + 3;
        break;
    case 3:
        x = Trunc(L + 0.4 * W);
        y = bottom;
        w = 2 * W;
        break;
    case 4:
        x = Trunc(L + 0.5 * W);
        y = bottom;
        w = 2 * W;
        break;
    case 5:
        x = Trunc(L + 0.7 * W);
        y = bottom;
        w = 2 * W;
        break;
    case 6:
        x = L + 2 * W - 3;
        y = bottom;
        w = W + 3;
        break;
    case 7:
        x = L + 2 * W;
        y = bottom;
        break;
    case 8:
    case 9:
        x = L + 2 * W;
        y = T + 2 * H;
        break;
    case 10:
    case 11:
        x = L + 2 * W;
        y = upper;
        break;
    case 12:
        x = L + 2 * W;
        y = top;
        break;
    case 13:
        x = L + 2 * W - 3;
        y = top;
        w = W + 3;
        break;
    case 14:
    case 15:
    case 16:
        x = L + W;
        y = top;
        break;
    case 17:
        y = top;
        w = W + 3;
        break;
    case 18: y = top; break;
    case 19:
    case 20: y = upper; break;
    case 21:
    case 22: y = T + 2 * H; break;
    default: break; // below 0: the top-left cell
    }
    return {x, y, x + w, y + h};
}

void cPrintAttributAnschlussBild::AddLabel(cPrintAttributList& list, const cAnschluss& connection, const cPrintFont* font) const
{
    const sPrintRect rect = GetLabelRect(connection);
    // Drops the text where there is no room. With cells 3 units wide a label of width W goes,
    // while W + 3 and 2 * W, both 6, stay.
    if (rect.right - rect.left > 3)
        list.Add(new cPrintAttributText(0, rect, GetLabelText(connection), GetLabelAlignment(connection), font, nullptr));
}

// The switch sees the first position of a group, so 16 is centred although only 15 is named. Right
// alignment at 1 and 17 puts the text against the line on its right; centring at 4 puts it under
// the line.
std::uint8_t cPrintAttributAnschlussBild::GetLabelAlignment(const cAnschluss& connection)
{
    switch (cAnschlussPos(connection.GetPosition()).GetGroupStart()) {
    case 1:
    case 8:
    case 10:
    case 17: return cPrintAttributText::Right;
    case 4:
    case 15: return cPrintAttributText::Centered;
    default: return cPrintAttributText::Left;
    }
}

QString cPrintAttributAnschlussBild::GetLabelText(const cAnschluss& connection)
{
    QString text;
    switch (connection.GetTyp()) {
    case 0: text = QStringLiteral("? "); break;
    case 1: text = QStringLiteral("TKM "); break;
    case 2: text = LabelInLanguage(textid::FlowLabel, QStringLiteral("VL")); break;
    case 3: text = LabelInLanguage(textid::ReturnLabel, QStringLiteral("RL")); break;
    case 4: text = QStringLiteral("VRL "); break;
    case 5: text = QStringLiteral("VRR "); break;
    case 6: text = QStringLiteral("L "); break;
    case 7: text = QStringLiteral("E "); break;
    case 8:
    case 9:
    case 10:
    case 11: text = QStringLiteral("K "); break;
    default: break;
    }
    switch (connection.GetDimension()) {
    case 1:
    case 2: text += QStringLiteral("3/8\""); break;
    case 3:
    case 4: text += QStringLiteral("\u00BD\""); break;
    case 5:
    case 6: text += QStringLiteral("\u00BE\""); break;
    case 7:
    case 8: text += QStringLiteral("1\""); break;
    case 17:
    case 18: text += QStringLiteral("5/4\""); break;
    case 19:
    case 20: text += QStringLiteral("\u00BC\""); break;
    case 21:
    case 22: text += QStringLiteral("1/8\""); break;
    default: break;
    }
    return text;
}

void cPrintAttributAnschlussBild::DrawToBitmap(QImage& bitmap, bool) const
{
    cPrintFont font;
    font.height = 8;
    font.color = 0;
    std::unique_ptr<cPrintAttributList> list(CreateAttributList(&font));
    // The painter is local, so painting has ended when the method returns and the caller can read
    // the bitmap.
    QPainter painter(&bitmap);
    cPrintVisitorCanvas canvas(painter, 1.0, 1.0);
    list->accept(canvas);
}
