#pragma once
// The printable elements of a document. A document is built as a tree of print attributes (texts,
// lines, frames, pictures, line feeds and lists of them) before anything is drawn; visitors walk
// the tree by double dispatch. Coordinates are 0.1 mm relative to the block an element is drawn
// in, y downwards; colours are 0x00BBGGRR with kNoColor for "no fill". Elements are always made
// on the heap, and the list that receives one owns it.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class cPrintVisitor;
class cPrintList;

using tPrintColor = std::int32_t;
constexpr tPrintColor kNoColor = 0x1FFFFFFF;
// The field number of a value that is not set: text renderers skip such texts.
constexpr int kUnsetFieldID = -987654;

struct sPrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const sPrintRect&) const = default;
};

// The font of a text element: what the renderers need of a font, free of any window system.
// The height is in the unit of the element (0.1 mm of the page): a positive value is the height of
// the character cell. Style bits as in the definition files: 1 bold, 2 italic, 4 underline,
// 8 strike-out.
struct cPrintFont {
    enum Style : int { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    int size = 10;
    int style = 0;
    int height = 40;
    tPrintColor color = 0;
    QString name = QStringLiteral("Arial");
    int pitch = 0;
    int pixelsPerInch = 96;

    bool IsBold() const { return (style & Bold) != 0; }
    bool IsItalic() const { return (style & Italic) != 0; }
    bool IsUnderline() const { return (style & Underline) != 0; }
    bool IsStrikeOut() const { return (style & StrikeOut) != 0; }
    bool operator==(const cPrintFont&) const = default;
};

// A picture of an image element: a raster image (bitmap, JPEG, PNG) or a Windows metafile, kept
// in its saved form for the metafile so that it can be replayed on a canvas and handed to the PDF
// library as it is.
class cPrintPicture {
public:
    enum class Kind { Empty, Raster, Metafile };

    // Loads a file; throws eHKProgError with a readable message when it cannot be read.
    void LoadFromFile(const QString& fileName);
    void SetBitmap(const QImage& image);
    void SetMetafile(const QByteArray& bytes);
    void Clear();

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::Empty; }
    const QImage& GetImage() const { return m_image; }
    const QByteArray& GetMetafile() const { return m_metafile; }
    // The picture as a bitmap: the raster image, or the metafile replayed at its own size, or
    // fitted into `drawnAt` when that is given. A metafile's bitmap is at most kMaxBitmapSide
    // pixels a side, whatever its header claims.
    QImage ToBitmap(QSize drawnAt = QSize()) const;
    static constexpr int kMaxBitmapSide = 4096;

private:
    Kind m_kind = Kind::Empty;
    QImage m_image;
    QByteArray m_metafile;
};

class cPrintAttribut {
public:
    cPrintAttribut(int id, const sPrintRect& rect) : m_rect(rect), m_id(id) {}
    virtual ~cPrintAttribut() = default;
    cPrintAttribut(const cPrintAttribut&) = default;
    cPrintAttribut& operator=(const cPrintAttribut&) = delete;

    virtual void accept(cPrintVisitor& visitor) = 0;
    virtual sPrintRect getRect() const { return m_rect; }
    virtual void moveBy(const sPrintRect& offset);
    virtual int getHeight() const;
    virtual cPrintAttribut* clone() const = 0;

    int getID() const { return m_id; }
    void setRect(const sPrintRect& rect) { m_rect = rect; }

private:
    sPrintRect m_rect;
    int m_id;
};

class cPrintAttributText : public cPrintAttribut {
public:
    enum Alignment : std::uint8_t { Left = 0, Right = 1, Centered = 2 };

    cPrintAttributText(int id, const sPrintRect& rect, const QString& text, std::uint8_t alignment, const cPrintFont* font,
                       const tPrintColor* backgroundColor);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributText(*this); }
    virtual QString getText() const { return m_text; }
    virtual void setText(const QString& text) { m_text = text; }

    std::uint8_t getAlignment() const { return m_alignment; }
    const cPrintFont* getFont() const { return &m_font; }
    // What the user calls the value ("Bauherr"), for a message about it; empty for the form's
    // own texts.
    const QString& getCaption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    // Null when the text has no background (transparent).
    const tPrintColor* getBackgroundColor() const { return m_background ? &*m_background : nullptr; }

protected:
    cPrintAttributText(const cPrintAttributText&) = default;

private:
    QString m_text;
    QString m_caption;
    std::uint8_t m_alignment;
    cPrintFont m_font;
    std::optional<tPrintColor> m_background;
};

// A text of several lines: its text is a comma text whose items are the lines.
class cPrintAttributTextBlock : public cPrintAttributText {
public:
    cPrintAttributTextBlock(int id, const sPrintRect& rect, const QString& text, int lineHeight, int lineLimit,
                            std::uint8_t alignment, const cPrintFont* font, const tPrintColor* backgroundColor);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributTextBlock(*this); }

    int getLineHeight() const { return m_lineHeight; }
    // Negative: as many lines as the text has once the text is set by field number.
    int getLineLimit() const { return m_lineLimit; }
    // The limit becomes the number of lines (one an entry of the comma text, or `lines` when the
    // caller measured the wrapped entries) and the bottom follows it.
    void fitToText();
    void fitToLines(int lines);
    // A block that grows with its text: its height follows the lines of the text set by field
    // number; a block of a fixed number of lines prints no more than those.
    bool grows() const { return m_grows; }

private:
    int m_lineHeight;
    int m_lineLimit;
    bool m_grows;
};

class cPrintAttributTextRotated : public cPrintAttributText {
public:
    cPrintAttributTextRotated(int id, const sPrintRect& rect, const QString& text, int angle, std::uint8_t alignment,
                              const cPrintFont* font, const tPrintColor* backgroundColor);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributTextRotated(*this); }
    int getAngle() const { return m_angle; }

private:
    int m_angle;
};

class cPrintAttributPageCount : public cPrintAttributText {
public:
    cPrintAttributPageCount(int id, cPrintList* printList, const sPrintRect& rect, const cPrintFont* font,
                            const tPrintColor* backgroundColor);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributPageCount(*this); }
    QString getText() const override;
    void setPrintList(cPrintList* printList) { m_printList = printList; }
    cPrintList* getPrintList() const { return m_printList; }

private:
    cPrintList* m_printList;
};

class cPrintAttributPageNo : public cPrintAttributText {
public:
    cPrintAttributPageNo(int id, cPrintList* printList, const sPrintRect& rect, const cPrintFont* font,
                         const tPrintColor* backgroundColor);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributPageNo(*this); }
    QString getText() const override;
    void setPrintList(cPrintList* printList) { m_printList = printList; }
    cPrintList* getPrintList() const { return m_printList; }

private:
    cPrintList* m_printList;
};

// The date and time of each rendering, in a Delphi date-time format; without one, in the form of
// every other date of the document (DocumentDateTimeText).
class cPrintAttributDateTime : public cPrintAttributText {
public:
    cPrintAttributDateTime(int id, const sPrintRect& rect, std::uint8_t alignment, const cPrintFont* font,
                           const tPrintColor* backgroundColor, const QString& format);

    cPrintAttribut* clone() const override { return new cPrintAttributDateTime(*this); }
    QString getText() const override;
    const QString& getFormat() const { return m_format; }

private:
    QString m_format;
};

// The date-time format patterns of the window library (d, dd, ddd, dddd, m, mm, mmm, mmmm, yy,
// yyyy, h, hh, n, nn, s, ss, text in quotes), in the user's locale.
QString FormatDelphiDateTime(const QString& format, const QDateTime& moment);

// A date as every document prints all of its dates: the dialog language's short form, whatever
// the system's locale, so that one document never mixes two forms; a date that is not set
// prints as nothing.
QString DocumentDateText(const QDate& date);
// A moment in that form, then two blanks and the time with seconds.
QString DocumentDateTimeText(const QDateTime& moment);

class cPrintAttributLine : public cPrintAttribut {
public:
    // Pen styles of the platform.
    enum Style : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Invisible = 5 };

    cPrintAttributLine(int id, const sPrintRect& rect, int penWidth, tPrintColor color, std::uint8_t lineStyle)
        : cPrintAttribut(id, rect), m_penWidth(penWidth), m_color(color), m_lineStyle(lineStyle)
    {
    }
    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributLine(*this); }

    int getPenWidth() const { return m_penWidth; }
    tPrintColor getColor() const { return m_color; }
    std::uint8_t getLineStyle() const { return m_lineStyle; }
    // An edge at `from` moves to `to` (top and bottom each).
    void moveEdge(int from, int to);

private:
    int m_penWidth;
    tPrintColor m_color;
    std::uint8_t m_lineStyle;
};

class cPrintAttributCircle : public cPrintAttribut {
public:
    cPrintAttributCircle(int id, const sPrintRect& rect, int penWidth, tPrintColor color, tPrintColor fillColor)
        : cPrintAttribut(id, rect), m_penWidth(penWidth), m_color(color), m_fillColor(fillColor)
    {
    }
    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributCircle(*this); }

    int getPenWidth() const { return m_penWidth; }
    tPrintColor getColor() const { return m_color; }
    tPrintColor getFillColor() const { return m_fillColor; }

private:
    int m_penWidth;
    tPrintColor m_color;
    tPrintColor m_fillColor;
};

class cPrintAttributRect : public cPrintAttribut {
public:
    cPrintAttributRect(int id, const sPrintRect& rect, int penWidth, tPrintColor color, tPrintColor fillColor)
        : cPrintAttribut(id, rect), m_color(color), m_fillColor(fillColor), m_penWidth(penWidth)
    {
    }
    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributRect(*this); }

    int getPenWidth() const { return m_penWidth; }
    tPrintColor getColor() const { return m_color; }
    tPrintColor getFillColor() const { return m_fillColor; }
    void moveEdge(int from, int to);

private:
    tPrintColor m_color;
    tPrintColor m_fillColor;
    int m_penWidth;
};

// Moves everything drawn after it down by its height.
class cPrintAttributLineFeed : public cPrintAttribut {
public:
    cPrintAttributLineFeed(int id, int height) : cPrintAttribut(id, {}), m_height(height) {}
    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override { return new cPrintAttributLineFeed(*this); }
    int getHeight() const override { return m_height; }
    void setHeight(int height) { m_height = height; }

private:
    int m_height;
};

class cPrintAttributImage : public cPrintAttribut {
public:
    // Loads the file when the name is not empty; a file that cannot be read is reported and
    // leaves the picture empty.
    cPrintAttributImage(int id, const sPrintRect& rect, const QString& fileName);
    cPrintAttributImage(int id, const sPrintRect& rect, const QImage& bitmap);

    void accept(cPrintVisitor& visitor) override;
    cPrintAttribut* clone() const override;

    const QString& getFileName() const { return m_fileName; }
    const cPrintPicture& getPicture() const { return m_picture; }

private:
    cPrintAttributImage(const cPrintAttributImage&) = default;
    QString m_fileName;
    cPrintPicture m_picture;
};

class cPrintAttributList : public cPrintAttribut {
public:
    cPrintAttributList(int id, int kind) : cPrintAttribut(id, {}), m_kind(kind) {}
    ~cPrintAttributList() override;

    void accept(cPrintVisitor& visitor) override;
    sPrintRect getRect() const override;
    void moveBy(const sPrintRect& offset) override;
    // The flow height: bands of elements closed by line feeds and nested lists.
    int getHeight() const override;
    cPrintAttribut* clone() const override { return cloneList(); }
    virtual cPrintAttributList* cloneList() const;

    // Takes ownership; returns the list for chained calls.
    cPrintAttributList* Add(cPrintAttribut* element);
    int getCount() const { return static_cast<int>(m_elements.size()); }
    int getKind() const { return m_kind; }
    cPrintAttribut* getElement(int index) const { return m_elements.at(static_cast<std::size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<cPrintAttribut>> m_elements;
    int m_kind;
};

// A page header or footer; the number is the page it is meant for, 0 for the default.
class cHeaderFooterDef : public cPrintAttributList {
public:
    cHeaderFooterDef(int kind, int number) : cPrintAttributList(0, kind), m_number(number) {}
    int getNumber() const { return m_number; }

private:
    int m_number;
};
