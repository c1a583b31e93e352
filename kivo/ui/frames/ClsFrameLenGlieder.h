#pragma once
// The lengths (or, for sectional radiators, the section counts) of the chosen model, filtered by
// a weight limit for radiators. The owner hears of a new entry through two callbacks (change,
// then update) and reads the entry's length number back.

#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

class QListWidget;
class cModellKey;

class TFrameLenGlieder : public vcl::Frame {
    Q_OBJECT
public:
    explicit TFrameLenGlieder(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameLaengen"));

    void initFrame();
    // Applies from the next fill; below 1 no limit.
    void setMaxWeight(int limit) { m_maxWeight = limit; }
    int maxWeight() const { return m_maxWeight; }
    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }
    void setOnUpdate(TNotifyEvent handler) { m_onUpdate = std::move(handler); }
    // Refills the list from the model's lengths (none, or a model the cache does not know: an
    // empty list), then calls both callbacks. A single entry is selected.
    void Fill(const cModellKey* key);
    // The length number of the selected entry, -1 without one.
    int getSelected() const;
    // Selects the entry of that length number (none when no entry has it); no callback.
    bool selectItem(int laengeNr);
    bool selectNext();
    bool selectPrev();
    void exitFrame();

    void LBLenGliederClick();

    QListWidget* LBLenGlieder;

private:
    void changed();
    int selectedIndex() const;

    int m_maxWeight = 0;
    TNotifyEvent m_onChange;
    TNotifyEvent m_onUpdate;
};
