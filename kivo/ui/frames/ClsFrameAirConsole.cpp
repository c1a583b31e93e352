/*
 * Lets the user pick a fan step on a slider and shows the sound level that belongs to it.
 * setModell adapts the slider and texts to a product group and loads general levels; setFanSteps
 * then replaces these with the levels of one model and length. Slider movements pass through
 * TrackBarSolvaneChange, which refreshes the label and then calls the owner. Whether the slider
 * panel is hidden decides if a step counts at all.
 */
#include "kivo/ui/frames/ClsFrameAirConsole.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsLaengenKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsFanStep.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"

#include <QLabel>
#include <QSlider>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// adjustSize gives the label its real width at once; the constructor and setModell calculate with
// these positions and sizes.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->adjustSize();
    l->move(x, y);
    return l;
}

// The sound level of the fan step's row in the table, 0 without one.
int Schallleistung(const cFanStepLst& steps, const cModellKey& key, int laengeNr, int stufe)
{
    const cFanStep* row = steps.find(key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr(), laengeNr, stufe);
    // A row that find returns for another manufacturer counts as no row.
    return row && row->HerstellerNr == key.GetHerstellerNr() ? row->Schallleistung : 0;
}

} // namespace

TFrameAirConsole::TFrameAirConsole(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    setMinimumSize(176, 77);
    PanelSolvane = new vcl::Panel(this, QStringLiteral("PanelSolvane"));
    PanelSolvane->SetAlign(vcl::Align::Top);
    PanelSolvane->setFixedHeight(50);
    TrackBarSolvane = new QSlider(Qt::Horizontal, PanelSolvane);
    TrackBarSolvane->setObjectName(QStringLiteral("TrackBarSolvane"));
    TrackBarSolvane->setGeometry(6, 2, 158, 25);
    TrackBarSolvane->setRange(0, 3);
    TrackBarSolvane->setPageStep(1);
    TrackBarSolvane->setTickPosition(QSlider::TicksBelow);
    TrackBarSolvane->setTickInterval(1);
    LabelSolvaneStep0 = NewLabel(PanelSolvane, "LabelSolvaneStep0", QStringLiteral("Aus"), 6, 33);
    LabelSolvaneStep1 = NewLabel(PanelSolvane, "LabelSolvaneStep1", QStringLiteral("1"), 59, 33);
    LabelSolvaneStep2 = NewLabel(PanelSolvane, "LabelSolvaneStep2", QStringLiteral("2"), 104, 34);
    LabelSolvaneStep3 = NewLabel(PanelSolvane, "LabelSolvaneStep3", QStringLiteral("3"), 150, 34);
    PanelSchalldruckpegel = new vcl::Panel(this, QStringLiteral("PanelSchalldruckpegel"));
    PanelSchalldruckpegel->SetAlign(vcl::Align::Bottom);
    PanelSchalldruckpegel->setFixedHeight(27);
    LabelDezibelCaption = NewLabel(PanelSchalldruckpegel, "LabelDezibelCaption", QStringLiteral("Schalldruckpegel:"), 6, 6);
    LabelDezibel = new QLabel(QStringLiteral("0"), PanelSchalldruckpegel);
    LabelDezibel->setObjectName(QStringLiteral("LabelDezibel"));
    LabelDezibel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = LabelDezibel->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    LabelDezibel->setFont(bold);
    LabelDezibelUnity = NewLabel(PanelSchalldruckpegel, "LabelDezibelUnity", QStringLiteral("dB"), 152, 6);
    // The level line follows its translated caption; only the step marks have fixed places.
    auto* level = new QHBoxLayout(PanelSchalldruckpegel);
    level->setContentsMargins(6, 2, 6, 2);
    level->addWidget(LabelDezibelCaption);
    level->addStretch();
    level->addWidget(LabelDezibel);
    level->addWidget(LabelDezibelUnity);
    // Ends the mark of step 0 four pixels before the mark 1: 59 - 6 - 4 leaves 49 pixels, so a
    // longer translated text is cut off instead of running into it.
    LabelSolvaneStep0->resize(LabelSolvaneStep1->x() - LabelSolvaneStep0->x() - 4, LabelSolvaneStep0->height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelSolvane);
    layout->addStretch();
    layout->addWidget(PanelSchalldruckpegel);

    // Every change of the position, by the user or by code, counts, as the owner's results
    // follow the step.
    connect(TrackBarSolvane, &QSlider::valueChanged, this, Guarded([this](int) { TrackBarSolvaneChange(TrackBarSolvane); }));
}

void TFrameAirConsole::setModell(const cProdukteGruppeKey& key)
{
    const int group = key.getProdukteGruppeNr();
    if (group == 185) {
        TrackBarSolvane->move(LabelSolvaneStep0->x(), TrackBarSolvane->y());
        TrackBarSolvane->setMinimum(0);
    } else {
        // The bar starts 8 pixels left of the mark 1, at 51. Raising the minimum moves a bar
        // standing at 0 to 1, and that change reaches the owner through valueChanged.
        TrackBarSolvane->move(LabelSolvaneStep1->x() - 8, TrackBarSolvane->y());
        TrackBarSolvane->setMinimum(1);
    }
    // The left edge depends on the group, but the right edge stays 8 pixels past the mark 3.
    TrackBarSolvane->resize(LabelSolvaneStep3->x() + LabelSolvaneStep3->width() - TrackBarSolvane->x() + 8,
                            TrackBarSolvane->height());
    // Visibility is settled first, because the caption choice and showLevel below depend on it.
    PanelSolvane->setVisible(IsSolvaneProdukteGruppe(key));
    // Groups 182 to 185 take the sound-power texts, other groups with a selector the
    // sound-pressure texts.
    if (!PanelSolvane->isHidden())
        setCaptions(group < 182 || group > 185);
    // The levels for model 0 and length 0 overwrite those of a particular model, so setFanSteps
    // has to come after setModell.
    loadLevels(cModellKey(key.getHerstellerNr(), group, 0), 0);
    showLevel();
}

void TFrameAirConsole::setFanSteps(const cLaengenKey& key)
{
    loadLevels(key.GetModellKey(), key.GetLaenge());
    showLevel();
}

void TFrameAirConsole::setStep(int step)
{
    // QSlider limits the value to its range, so 5 becomes 3, and a changed value also notifies the
    // owner. An unchanged value sends no signal, hence the direct showLevel below.
    if (!PanelSolvane->isHidden())
        TrackBarSolvane->setValue(step);
    showLevel();
}

int TFrameAirConsole::getStep() const
{
    return PanelSolvane->isHidden() ? 0 : TrackBarSolvane->value();
}

void TFrameAirConsole::TrackBarSolvaneChange(QObject* sender)
{
    // The label is brought up to date before the owner is told, so both agree on the step when the
    // handler runs.
    showLevel();
    if (m_onChange)
        m_onChange(sender);
}

void TFrameAirConsole::loadLevels(const cModellKey& key, int laengeNr)
{
    // Without the table all three levels become 0, which replaces the initial -1 and is shown as a
    // number.
    const cFanStepLst* steps = GetQK97Cache().getFanStepLst(nullptr, nullptr);
    for (int s = 1; s <= 3; ++s)
        m_levels[s - 1] = steps ? Schallleistung(*steps, key, laengeNr, s) : 0;
}

void TFrameAirConsole::showLevel()
{
    int v = 0;
    // Position 2 reads m_levels[1]. Position 0 or a hidden selector shows 0, and a negative level
    // shows a question mark.
    const int p = TrackBarSolvane->value();
    if (!PanelSolvane->isHidden() && p > 0)
        v = m_levels[p - 1];
    LabelDezibel->setText(v < 0 ? QStringLiteral("?") : QString::number(v));
}

void TFrameAirConsole::setCaptions(bool secondVariant)
{
    const cVCLTranslator* translator = GetTranslator();
    const QString strings = QStringLiteral("strings");
    QString hint;
    if (secondVariant) {
        LabelDezibelCaption->setText(translator->GetText(strings, QString::number(textid::SoundPressureLevel), true) + u':');
        hint = translator->GetText(strings, QString::number(textid::SoundPressureLevelHint), true);
        const qsizetype at = hint.indexOf(u'@');
        // Only the first @ is replaced; a translation without one is used as it stands.
        if (at >= 0)
            hint.replace(at, 1, QStringLiteral("1.5"));
    } else {
        LabelDezibelCaption->setText(translator->GetText(strings, QString::number(textid::SoundPowerLevel), true) + u':');
        hint = translator->GetText(strings, QString::number(textid::SoundPowerLevelHint), true);
    }
    LabelDezibelCaption->setToolTip(hint);
    LabelDezibel->setToolTip(hint);
}
