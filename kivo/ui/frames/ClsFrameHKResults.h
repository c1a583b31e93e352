#pragma once
// The calculated data of one radiator or ceiling panel as rows of caption, value and unit. The
// frame knows nothing of radiators: a filler adds the rows and names the rows to highlight, which
// the frame draws red and bold. The frame keeps neither the filler nor the records.

#include "platform/widgets/VclWidgets.h"

#include <map>

class QTreeWidget;
class cHKProgOptions;
struct cHKDataRecord;

// The rows that a filler asks to highlight: row index -> the colour it asked for. Only the
// presence of an index matters for drawing.
using cMarkedRows = std::map<int, int>;

class iHKResFrameFiller {
public:
    virtual ~iHKResFrameFiller() = default;
    virtual void SetProgOptions(cHKProgOptions* /*options*/) {}
    virtual void SetMarkedRows(cMarkedRows& /*rows*/) {}
    // Appends rows (a caption item with the value and the unit as its second and third column) to
    // `items`; `cooling` may be null.
    virtual void Fill(QTreeWidget& /*items*/, const cHKDataRecord& /*heating*/, const cHKDataRecord* /*cooling*/,
                      double /*coolingRoom*/)
    {
    }
};

class TFrameHKResults : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameHKResults(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameResults"));

    // Without a heating record the filler is not called and the list stays empty; a filler must
    // be given whenever a heating record is. An exception of the filler passes to the caller.
    void Fill(iHKResFrameFiller* filler, const cHKDataRecord* heating, const cHKDataRecord* cooling, double coolingRoom,
              cHKProgOptions* options);
    void clear();

    // Fits the caption and value columns to the list's width; the unit column keeps its width.
    void LVResultsResize(QObject* sender);
    void FitResultColumns();
    // The widths of the caption and value columns for a client width at a scale factor; false
    // when the scale factor is (nearly) zero and nothing is to change.
    static bool ColumnWidths(int clientWidth, double scale, int& caption, int& value);
    const cMarkedRows& markedRows() const { return m_marked; }
    bool isMarked(int row) const { return m_marked.count(row) != 0; }

    QTreeWidget* LVResults;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cMarkedRows m_marked;
};
