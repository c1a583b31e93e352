#pragma once
// The navigation pad: six buttons that step from the chosen radiator to the model of the next
// larger or smaller depth (1, -1), the next or previous length (2, -2) and the model of the next
// larger or smaller height (3, -3). The frame only turns a press into a command the owner takes.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

class QAction;
class QGroupBox;
class QLabel;

class TFrameHKNavigation : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameHKNavigation(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameNavigator"));

    void initFrame() {}
    void setOnCommand(TNotifyEvent handler) { m_onCommand = std::move(handler); }
    // Loads the background picture when it is still missing (a failure leaves it empty for the
    // next call), then enables or disables the pad.
    void UpdateButtons(bool enabled);
    // The pending command, which goes back to 0.
    int takeCommand();
    void setDSPMode(bool) {}
    bool hasBackground() const;

    QGroupBox* GroupBox1;
    QLabel* Image1;
    vcl::SpeedButton* ButHeightPlus;
    vcl::SpeedButton* ButHeightMinus;
    vcl::SpeedButton* ButModMinus;
    vcl::SpeedButton* ButModPlus;
    vcl::SpeedButton* ButLenMinus;
    vcl::SpeedButton* ButLenPlus;
    QAction* ActionModellPlus;
    QAction* ActionModellMinus;
    QAction* ActionLenPlus;
    QAction* ActionLenMinus;
    QAction* ActionHeightPlus;
    QAction* ActionHeightMinus;

private:
    void execute(QAction* action, int command);

    int m_command = 0;
    TNotifyEvent m_onCommand;
};
