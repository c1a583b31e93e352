#pragma once
// One set of design temperatures (flow, return, room) in whole degrees, each in an edit with an
// up-down control, and their logarithmic mean temperature difference as ΔT. Heating or cooling
// mode chooses the limits and the colours of flow and return. When the user leaves an edit or
// clicks an arrow, the value is brought into its limits, the other two keep their gaps (3 K in
// heating; 2 K return over flow and 3 K room over return in cooling) and the owner is told.
// Values set by the owner raise no change event.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class cTempInfo;
class cUpDown;

class TFrameTemperatures : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameTemperatures(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameTemperatures"));
    ~TFrameTemperatures() override;

    void initFrame();
    // Frees the held limits.
    void exitFrame();

    // The three temperatures cut to whole degrees, then the flow, return and room checks; the
    // mode stays (the set's cooling flag is not read).
    void setTempInfo(const cTempInfo& temperatures);
    // The three positions; heating flag set, cooling flag as the mode.
    cTempInfo getTempInfo() const;
    void setCooling(bool cooling);
    bool isCooling() const;
    void setEnabled(bool enabled);
    // Holds copies of the two and applies them at once, whatever the mode.
    void setCoolingLimits(const cTempInfo& minimum, const cTempInfo& maximum);
    // Frees the held limits and applies the defaults of the mode.
    void resetLimits();
    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }

    // The user's events.
    void EditVLTExit();
    void EditRLTExit();
    void EditRTExit();
    void UpDownVLTClick();
    void UpDownRLTClick();
    void UpDownRoomTClick();

    QLineEdit* EditVLT;
    QLineEdit* EditRLT;
    QLineEdit* EditRT;
    cUpDown* UpDownVLT;
    cUpDown* UpDownRLT;
    cUpDown* UpDownRoomT;
    QLabel* LabelVLTemp;
    QLabel* LabelRLTemp;
    QLabel* LabelRoomTemp;
    QGroupBox* GBDeltaT;
    QLabel* LabelDeltaT;

private:
    enum Leading { Flow, Return, Room };

    void check(Leading leading);
    void applyLimits(bool cooling);
    void setPositions(double flow, double ret, double room);
    void updateDeltaT();
    void userChange(Leading leading, QObject* sender);

    bool m_checkEnabled = true;
    std::unique_ptr<cTempInfo> m_heatMin;
    std::unique_ptr<cTempInfo> m_heatMax;
    std::unique_ptr<cTempInfo> m_coolMin;
    std::unique_ptr<cTempInfo> m_coolMax;
    TNotifyEvent m_onChange;
};
