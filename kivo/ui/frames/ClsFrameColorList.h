#pragma once
// The colours and surfaces the product data allows for a product, as an owner-drawn list with a
// swatch (or a surface picture) and the colour's name, for the user to pick one. The frame keeps
// a copy of every colour it lists: a colour takes the surcharge of the execution assignment that
// offers its group unless it has one of its own, and colours that need further information are
// marked as custom colours. It computes no prices.

#include "kivo/common/values/ClsDiscount.h"
#include "platform/widgets/VclWidgets.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFontMetrics;
class QListWidget;
class QPainter;
class cHKFarbe;
class cHKFarbListe;
class cModellKey;
class cSurfaceImages;
class TFrameColorList;

// How an owner changes the drawing and recognition of the entries.
class iColorItemDrawer {
public:
    virtual ~iColorItemDrawer() = default;
    virtual void DrawItem(QPainter& canvas, const QRect& rect, const cHKFarbe& colour) = 0;
    virtual std::unique_ptr<iColorItemDrawer> Clone() const = 0;
    // The x position at which the entry texts start; the swatch lies to its left.
    virtual int GetTextIndent() const { return 60; }
    // An entry for a colour that the user types in himself.
    virtual bool IsSelfDefined(const cHKFarbe& /*colour*/) const { return false; }
    // Told of each colour group's list before its colours are added.
    virtual void ColorListLoaded(const cHKFarbListe& /*list*/, int /*group*/) {}
};

class TFrameColorList : public vcl::Frame {
    Q_OBJECT
public:
    using TChangeEvent = std::function<void(TFrameColorList* sender)>;
    // Asks for a text (title, prompt, default); no answer when the user cancels.
    using TInputQuery = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

    explicit TFrameColorList(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameColorList1"));
    ~TFrameColorList() override;

    void initFrame(TChangeEvent onChange, const iColorItemDrawer* drawer);
    void setSurfaceImages(const cSurfaceImages* images) { m_images = images; }
    // The colour groups that the execution assignments of the type offer for the model.
    void Fill(const cModellKey& key, int ausfuehrungsTyp);
    // The colours of one group, neutral group surcharge, no entry flag.
    void FillGroup(int ausfGruppenNr);
    // Exactly and with letter case; no such entry selects nothing.
    void selectColor(const QString& code);
    void selectFirst();

    QString getSelectedText() const;
    QString getSelectedColor() const;
    int getSelectedRGB() const;
    cDiscount getColorSurcharge() const;
    void clear();

    // The user's choice of an entry.
    void LBColorsClick();
    // Draws entry `index` into `rect` of the list.
    void LBColorsDrawItem(QPainter& canvas, int index, const QRect& rect, bool selected);
    // The width entry `index` draws in a font: its indent and its name.
    int drawnWidth(int index, const QFontMetrics& metrics) const;

    // Replaces the input box of self-defined colours (tests, or an owner with its own dialog).
    void setInputQuery(TInputQuery query) { m_inputQuery = std::move(query); }
    const cHKFarbe* getColorAt(int index) const;
    int count() const;

    QListWidget* LBColors;

private:
    class cFrameColorListFiller;

    void addColorGroup(int group, const cDiscount& surcharge, int flag);
    void addColorList(const cHKFarbListe& list, const cDiscount& surcharge, int flag);
    void append(std::unique_ptr<cHKFarbe> colour);
    void clearItems();
    int selectedIndex() const;
    QString getItemText(const cHKFarbe& colour) const;
    bool isSelfDefined(const cHKFarbe& colour) const;
    int indexOfCode(const QString& code) const;
    void setSurchargeWarningShown() { m_warningShown = true; }

    bool m_warningShown = false;
    QString m_selfDefined;
    TChangeEvent m_onChange;
    const cSurfaceImages* m_images = nullptr;
    std::unique_ptr<iColorItemDrawer> m_drawer;
    std::vector<std::unique_ptr<cHKFarbe>> m_colours;
    TInputQuery m_inputQuery;
};
