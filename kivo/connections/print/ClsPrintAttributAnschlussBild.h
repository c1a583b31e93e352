#pragma once
// The connection picture of a radiator as print elements: the radiator outline in the middle of
// the element's area, a short lead line outwards at each connection's position and a label with
// the connection's abbreviation and thread size beside it. The element does not draw itself: the
// print forms add the list that CreateAttributList makes to their page, and the connection frame
// draws that list onto the bitmaps of its menu icons.
//
// Units are those of the output: 0.1 mm on printed pages, pixels on a bitmap. The definition is
// not owned and must outlive the element and every list made from it.

#include "kivo/print/ClsPrintAttribut.h"

#include <cstdint>

class QImage;
class cAnschluss;
class cAnschlussDef;

class cPrintAttributAnschlussBild : public cPrintAttribut {
public:
    cPrintAttributAnschlussBild(int id, const sPrintRect& rect, const cAnschlussDef& definition);

    // The element is never put into a print list itself; visiting it draws nothing.
    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributAnschlussBild(*this); }

    // A new list of kind 12, owned by the caller: the outline, then line and label of each
    // connection in the definition's order. The labels copy the font.
    cPrintAttributList* CreateAttributList(const cPrintFont* font) const;
    // Draws the picture onto the bitmap at one unit per pixel, labels 8 pixels high in black.
    // The flag has no effect; it is kept for the callers.
    void DrawToBitmap(QImage& bitmap, bool flag) const;

    const cAnschlussDef& getDefinition() const { return m_definition; }

    // The label of a connection: type prefix ("VL ", "RL ", "K " ...) and thread size, each left
    // out when the type or dimension has none.
    static QString GetLabelText(const cAnschluss& connection);
    // 0 left, 1 right, 2 centred, by the group of the connection's position.
    static std::uint8_t GetLabelAlignment(const cAnschluss& connection);
    sPrintRect GetLabelRect(const cAnschluss& connection) const;

protected:
    cPrintAttributAnschlussBild(const cPrintAttributAnschlussBild&) = default;

private:
    struct sGrid {
        int L, T, W, H;
    };
    sGrid grid() const;
    // Adds the lead line of the connection; whether the connection gets a label.
    bool AddLeadLine(cPrintAttributList& list, const cAnschluss& connection) const;
    void AddLabel(cPrintAttributList& list, const cAnschluss& connection, const cPrintFont* font) const;

    const cAnschlussDef& m_definition;
};
