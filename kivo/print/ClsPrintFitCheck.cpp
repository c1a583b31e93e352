#include "kivo/print/ClsPrintFitCheck.h"

#include "kivo/print/ClsPrintList.h"

#include <algorithm>

namespace {

// A value without a caption is named by its start, as much as a message line takes.
constexpr int kNamedChars = 40;

QString Named(const cPrintAttributText& element)
{
    if (!element.getCaption().isEmpty())
        return element.getCaption();
    const QString text = element.getText().simplified();
    return text.size() > kNamedChars ? text.left(kNamedChars) + QChar(0x2026) : text;
}

} // namespace

std::vector<cPrintFitCheck::sOverfull> cPrintFitCheck::Check(cPrintList& list)
{
    cPrintFitCheck check;
    for (int page = 1; page <= list.getPageCount(); ++page) {
        check.m_page = page;
        list.print(page, check);
    }
    return check.m_found;
}

void cPrintFitCheck::Add(const cPrintAttributText& element, bool lines, int most)
{
    const QString field = Named(element);
    const bool known = std::any_of(m_found.begin(), m_found.end(),
                                   [&](const sOverfull& o) { return o.field == field && o.lines == lines; });
    if (!known)
        m_found.push_back({field, lines, most, m_page});
}

void cPrintFitCheck::visitText(cPrintAttributText& element)
{
    if (element.getID() == kUnsetFieldID || !element.getFont())
        return;
    const sPrintRect box = element.getRect();
    if (!FitText(*element.getFont(), element.getText(), box, m_measure.Measure()).whole)
        Add(element, false, LongestFitting(*element.getFont(), element.getText(), box, m_measure.Measure()));
}

void cPrintFitCheck::visitTextBlock(cPrintAttributTextBlock& element)
{
    if (element.getID() == kUnsetFieldID)
        return;
    const sBlockLines fitted = FitBlock(element, m_measure.Measure());
    if (fitted.needed > fitted.lines.size()) {
        Add(element, true, int(fitted.lines.size()));
        return;
    }
    // A line wider than the box at the least height is a word cut at its letters: it stands.
}
