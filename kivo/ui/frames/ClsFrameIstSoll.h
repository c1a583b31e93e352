#pragma once
// The comparison pane of a radiator search: length, height and output, each with a check box
// that switches the criterion on, a target edit, the actual value of the shown result and the
// deviation. It hands the targets out as the search's criteria (cHKCompInfo) and shows a result's
// actual values against them.

#include "platform/widgets/VclWidgets.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class cHKCompInfo;

class TFrameIstSoll : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameIstSoll(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameIstSollComp"));

    // Reads the search tolerances and switches every criterion off.
    void initFrame();
    void exitFrame() {}

    // Shows the criteria of `info` (the heating output in the output row); no target edit takes
    // the focus on the way.
    void setCompInfo(const cHKCompInfo& info);
    // (output, 0, length, height, -1); -1 for a target that is off or no number.
    cHKCompInfo getCompInfo() const;
    // The edit of the first switched-on target whose text is no number above 0 ("15OO", empty,
    // negative), null when every switched-on target holds one.
    QLineEdit* invalidTarget() const;
    // The heating output, length and height of `info` as the actual values.
    void setActualValues(const cHKCompInfo& info);
    void resetComparison();
    void updateDeviations();

    int toleranceBelow() const { return m_tolBelow; }
    int toleranceAbove() const { return m_tolAbove; }

    QGroupBox* GBVergleich;
    vcl::Panel* PanelSoll;
    vcl::Panel* PanelIst;
    vcl::Panel* PanelAbw;
    QLabel* LabelSoll;
    QLabel* LabelIst;
    QLabel* LabelAbweichung;
    QCheckBox* CheckBoxLen;
    QCheckBox* CheckBoxHeight;
    QCheckBox* CheckBoxQ;
    QLineEdit* EditLenSoll;
    QLineEdit* EditHeightSoll;
    QLineEdit* EditQSoll;
    QLineEdit* EditLenIst;
    QLineEdit* EditHeightIst;
    QLineEdit* EditQIst;
    QLabel* LabelLenComp;
    QLabel* LabelHeightComp;
    QLabel* LabelQComp;

private:
    void AnyRangeCheckBoxClick();
    void setTargetEnabled(QLineEdit* edit, bool enabled);

    int m_tolBelow = 5;
    int m_tolAbove = 5;
    bool m_focus = true;
};
