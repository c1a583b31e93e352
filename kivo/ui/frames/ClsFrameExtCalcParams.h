#pragma once
// The parameter pane of ceiling radiant panels: the calculation type (heating or cooling), the
// design temperatures of both types (one set visible), and the comparison criteria output,
// length and width with the actual values of the shown result. Temperatures keep 3 K gaps in the
// order of their type; every temperature check and every change of type tells the owner.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class cHKCompInfo;
class cTempInfo;
class cUpDown;

// The hatched backdrop of the value columns; a released mouse button over it is reported.
class cShape : public QWidget {
    Q_OBJECT
public:
    cShape(QWidget* parent, const QString& name);
    int BrushColor() const { return m_color; }
    void SetBrushColor(int bgr);

signals:
    void MouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_color;
};

class TFrameExtCalcParams : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameExtCalcParams(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameCalcParamsDSP"));

    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }
    // Reads the search tolerances, switches the criteria off and shows the set of the type.
    void initFrame();
    void exitFrame() {}

    // Positions of the set, cut to whole degrees; no check and no change event.
    void setTemperatures(bool cooling, double flow, double ret, double room);
    cTempInfo getTempInfo(bool cooling) const;
    bool isHeating() const;
    // (heating output, cooling output, length, width, -1); -1 for a target that is off.
    cHKCompInfo getCompInfo() const;
    // Heating output, cooling output, length and width of `values` as the actual values.
    void setActualValues(const cHKCompInfo& values);
    void resetComparison();
    void updateDeviations();

    int toleranceBelow() const { return m_tolBelow; }
    int toleranceAbove() const { return m_tolAbove; }

    // The user's events.
    void CBCalcTypeChange();
    void ShapeHeatOrCoolMouseUp();
    void checkFlowTemperature(bool cooling);
    void checkReturnTemperature(bool cooling);
    void checkRoomTemperature(bool cooling);

    QGroupBox* GBProperties;
    QComboBox* CBCalcType;
    cShape* ShapeHeatOrCool;
    QLabel* LabelVLTemp;
    QLabel* LabelRLTemp;
    QLabel* LabelRoomTemp;
    QLineEdit* EditVLTHeat;
    QLineEdit* EditRLTHeat;
    QLineEdit* EditRTHeat;
    QLineEdit* EditVLTCool;
    QLineEdit* EditRLTCool;
    QLineEdit* EditRTCool;
    cUpDown* UpDownVLTHeat;
    cUpDown* UpDownRLTHeat;
    cUpDown* UpDownRoomTHeat;
    cUpDown* UpDownVLTCool;
    cUpDown* UpDownRLTCool;
    cUpDown* UpDownRoomTCool;
    QLabel* LabelSoll1;
    QLabel* LabelIst1;
    QLabel* LabelAbw1;
    QCheckBox* CheckBoxLen;
    QCheckBox* CheckBoxHeight;
    QCheckBox* CheckBoxQ;
    QLineEdit* EditLenSoll;
    QLineEdit* EditHeightSoll;
    QLineEdit* EditQSollHeat;
    QLineEdit* EditQSollCool;
    QLineEdit* EditLenIst;
    QLineEdit* EditHeightIst;
    QLineEdit* EditQIstHeat;
    QLineEdit* EditQIstCool;
    QLabel* LabelLenComp;
    QLabel* LabelHeightComp;
    QLabel* LabelQComp;

private:
    enum Leading { Flow, Return, Room };

    void checkTemperature(bool cooling, Leading leading);
    void AnyRangeCheckBoxClick();
    void setTargetEnabled(QLineEdit* edit, bool enabled);
    void showHeatOrCoolControls();

    int m_tolBelow = 5;
    int m_tolAbove = 5;
    bool m_checking = false;
    TNotifyEvent m_onChange;
};
