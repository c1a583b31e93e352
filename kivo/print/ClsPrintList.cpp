/*
 * Takes over pages, headers and footers and draws one page at a time through a visitor. print
 * chooses a header with findHeader and a footer with findFooter, then sends header, page and
 * footer to the visitor in that order. The height queries go through the same two searches, so
 * measuring and drawing follow the same rules of choice. Pages count from 1 for callers and from 0
 * in the vector, and a search answers -1 when nothing fits.
 */
#include "kivo/print/ClsPrintList.h"

#include "kivo/print/ClsPrintVisitor.h"
#include "platform/Exception.h"

cPrintList::cPrintList(const cPrintFormRanges& ranges) : m_ranges(std::make_unique<cPrintFormRanges>(ranges)) {}

cPrintList::~cPrintList()
{
    m_pages.clear();
    m_headers.clear();
    m_footers.clear();
}

void cPrintList::AddPage(cPrintAttributList* page)
{
    // A null is dropped without a trace, so the page count grows by real pages only. The pointer
    // must not be added twice, since each entry deletes its page.
    if (page)
        m_pages.emplace_back(page);
}

void cPrintList::AddHeader(cHeaderFooterDef* header)
{
    if (header)
        m_headers.emplace_back(header);
}

void cPrintList::AddFooter(cHeaderFooterDef* footer)
{
    if (footer)
        m_footers.emplace_back(footer);
}

cPrintAttributList* cPrintList::getPage(int page) const
{
    if (page < 1 || page > getPageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(page - 1)].get();
}

namespace {

cHeaderFooterDef* FindByNumber(const std::vector<std::unique_ptr<cHeaderFooterDef>>& defs, int number)
{
    cHeaderFooterDef* exact = nullptr;
    cHeaderFooterDef* fallback = nullptr;
    for (const auto& d : defs) {
        if (d->getNumber() == number)
            exact = d.get();
        if (d->getNumber() == 0)
            fallback = d.get();
    }
    return exact ? exact : fallback;
}

} // namespace

cHeaderFooterDef* cPrintList::getHeader(int number) const
{
    return FindByNumber(m_headers, number);
}

cHeaderFooterDef* cPrintList::getFooter(int number) const
{
    return FindByNumber(m_footers, number);
}

int cPrintList::findHeader(int page, bool alternate) const
{
    // The alternate kind wins over the page number: page 1 looks for kind 2, page 3 for kind 4,
    // and either one for kind 6 when alternate is set.
    const int wanted = alternate ? 6 : (page == 1 ? 2 : 4);
    int kindDefault = -1, pageMatch = -1, anyDefault = -1;
    for (int i = 0; i < static_cast<int>(m_headers.size()); ++i) {
        const cHeaderFooterDef& h = *m_headers[static_cast<std::size_t>(i)];
        if (h.getKind() == wanted) {
            // Number and kind both fit, so no later entry can be better. The three weaker matches
            // below need the whole loop, and the last one of each is kept.
            if (h.getNumber() == page)
                return i;
            if (h.getNumber() == 0)
                kindDefault = i;
        } else {
            if (h.getNumber() == page)
                pageMatch = i;
            if (h.getNumber() == 0)
                anyDefault = i;
        }
    }
    // A default of the wanted kind goes before a definition made for this very page but of another
    // kind.
    if (kindDefault != -1)
        return kindDefault;
    if (pageMatch != -1)
        return pageMatch;
    return anyDefault;
}

int cPrintList::findFooter(int page, bool) const
{
    int lastDefault = -1;
    for (int i = 0; i < static_cast<int>(m_footers.size()); ++i) {
        const cHeaderFooterDef& f = *m_footers[static_cast<std::size_t>(i)];
        // Unlike headers, footers are chosen by number alone: the first one for the page wins,
        // otherwise the last default.
        if (f.getNumber() == page)
            return i;
        if (f.getNumber() == 0)
            lastDefault = i;
    }
    return lastDefault;
}

int cPrintList::getHeaderHeight(int n, bool alternate) const
{
    const int h = findHeader(n - 1, alternate);
    return h == -1 ? 0 : m_headers[static_cast<std::size_t>(h)]->getHeight();
}

int cPrintList::getFooterHeight(int n, bool alternate) const
{
    const int f = findFooter(n - 1, alternate);
    return f == -1 ? 0 : m_footers[static_cast<std::size_t>(f)]->getHeight();
}

void cPrintList::print(int page, cPrintVisitor& visitor)
{
    // The current page is back to 0 however the drawing ends.
    struct CurrentPage {
        int& value;
        ~CurrentPage() { value = 0; }
    } reset{m_currentPage};
    m_currentPage = page;
    // An earlier call may have left the offset at its footer, and header and page are drawn from
    // the top.
    visitor.setYOffset(0);
    if (page < 1 || getPageCount() < page)
        throw platform::Exception(QStringLiteral("Error in cPrintList::print, page does not exist"));
    const int h = findHeader(page, visitor.useAlternateHeader());
    if (h != -1)
        m_headers[static_cast<std::size_t>(h)]->accept(visitor);
    m_pages[static_cast<std::size_t>(page - 1)]->accept(visitor);
    const int f = findFooter(page, visitor.useAlternateHeader());
    if (f != -1) {
        cHeaderFooterDef& footer = *m_footers[static_cast<std::size_t>(f)];
        // The footer's own coordinates start at 0, so it is moved to end at the lower page edge:
        // height 2970 and a footer of 200 give an offset of 2770.
        visitor.setYOffset(m_ranges->getHeight() - footer.getHeight());
        footer.accept(visitor);
    }
}
