#pragma once
// A finished document: pages of print attributes with the header and footer definitions drawn
// around each page, and the page ranges it was laid out for. The print properties are the user's
// choices a form receives with its ranges.

#include "kivo/print/ClsPrintAttribut.h"

#include <memory>
#include <vector>

class cPrintVisitor;

// Page size and margins in 0.1 mm.
class cPrintFormRanges {
public:
    cPrintFormRanges(int height, int width, int top, int bottom, int left, int right)
        : m_height(height), m_width(width), m_top(top), m_bottom(bottom), m_left(left), m_right(right)
    {
    }
    virtual ~cPrintFormRanges() = default;
    cPrintFormRanges(const cPrintFormRanges&) = default;
    cPrintFormRanges& operator=(const cPrintFormRanges&) = default;

    int getHeight() const { return m_height; }
    int getWidth() const { return m_width; }
    int GetTop() const { return m_top; }
    int GetBottom() const { return m_bottom; }
    int GetLeft() const { return m_left; }
    int GetRight() const { return m_right; }

private:
    int m_height;
    int m_width;
    int m_top;
    int m_bottom;
    int m_left;
    int m_right;
};

class cPrntProps {
public:
    cPrntProps(bool colorOutput, bool withPrices, bool withComment)
        : m_colorOutput(colorOutput), m_withPrices(withPrices), m_withComment(withComment)
    {
    }
    virtual ~cPrntProps() = default;
    cPrntProps(const cPrntProps&) = default;
    cPrntProps& operator=(const cPrntProps&) = default;

    bool IsColorOutput() const { return m_colorOutput; }
    bool IsWithPrices() const { return m_withPrices; }
    bool IsWithComment() const { return m_withComment; }

private:
    bool m_colorOutput;
    bool m_withPrices;
    bool m_withComment;
};

class cPrintList {
public:
    explicit cPrintList(const cPrintFormRanges& ranges);
    virtual ~cPrintList();
    cPrintList(const cPrintList&) = delete;
    cPrintList& operator=(const cPrintList&) = delete;

    // The list owns what it receives.
    void AddPage(cPrintAttributList* page);
    void AddHeader(cHeaderFooterDef* header);
    void AddFooter(cHeaderFooterDef* footer);

    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    // The page being drawn by print (1-based), 0 at other times.
    int getCurrentPage() const { return m_currentPage; }
    const cPrintFormRanges& GetRanges() const { return *m_ranges; }
    // Page `page` (1-based), or null.
    cPrintAttributList* getPage(int page) const;

    // The last definition of that number, else the last default (number 0), else null.
    cHeaderFooterDef* getHeader(int number) const;
    cHeaderFooterDef* getFooter(int number) const;
    int findHeader(int page, bool alternate) const;
    int findFooter(int page, bool alternate) const;
    // Flow height of the definition chosen for page number n - 1; 0 when none.
    int getHeaderHeight(int n, bool alternate) const;
    int getFooterHeight(int n, bool alternate) const;

    // Draws one page (1-based) with its header and footer; throws platform::Exception for a page
    // beyond the list.
    void print(int page, cPrintVisitor& visitor);

private:
    int m_currentPage = 0;
    std::vector<std::unique_ptr<cPrintAttributList>> m_pages;
    std::vector<std::unique_ptr<cHeaderFooterDef>> m_headers;
    std::vector<std::unique_ptr<cHeaderFooterDef>> m_footers;
    std::unique_ptr<cPrintFormRanges> m_ranges;
};
