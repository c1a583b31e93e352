#pragma once
// The fan step of an air console and the sound level of that step. The frame holds the levels of
// the three steps of the current model and length, read from the product-data cache's fan-step
// table; moving the track bar shows the level of the new step and tells the owner.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

class QLabel;
class QSlider;
class cLaengenKey;
class cModellKey;
class cProdukteGruppeKey;

class TFrameAirConsole : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameAirConsole(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameAirConsole1"));

    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }
    // Fits the track bar and the captions to the group and loads the group's general levels.
    void setModell(const cProdukteGruppeKey& key);
    // Loads the levels of that model and length number.
    void setFanSteps(const cLaengenKey& key);
    void setStep(int step);
    // The step while the selector is shown, else 0.
    int getStep() const;
    // The level of step 1 to 3; -1 while not loaded.
    int level(int step) const { return m_levels[step - 1]; }

    void TrackBarSolvaneChange(QObject* sender);

    vcl::Panel* PanelSolvane;
    QSlider* TrackBarSolvane;
    QLabel* LabelSolvaneStep0;
    QLabel* LabelSolvaneStep1;
    QLabel* LabelSolvaneStep2;
    QLabel* LabelSolvaneStep3;
    vcl::Panel* PanelSchalldruckpegel;
    QLabel* LabelDezibelCaption;
    QLabel* LabelDezibel;
    QLabel* LabelDezibelUnity;

private:
    void loadLevels(const cModellKey& key, int laengeNr);
    void showLevel();
    void setCaptions(bool secondVariant);

    int m_levels[3] = {-1, -1, -1};
    TNotifyEvent m_onChange;
};
