/*
 * Lets the user look over and change one ceiling radiant panel position in a modal dialog. Execute
 * opens a cRecordEdit on the project's record, and initDialog and setRecord load that edit's
 * element into the widgets. OK goes through isInputValid and applyToRecord, which write to the
 * edit, and Execute then applies the edit to the project. The conditions button takes the same
 * path but applies the edit at once, then reloads it. The colour lives in EditColor,
 * FrameColorList1 and two finish ticks, which the handlers keep in step and applyToRecord joins
 * into one cHKFarbe.
 */
#include "kivo/ui/dialogs/DlgDSPDetails.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/pricing/ClsKIVOFarbPreisCalculator.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/DlgSpecialInfo.h"
#include "kivo/ui/frames/ClsFrameColorList.h"
#include "kivo/ui/frames/ClsFrameHKResults.h"
#include "kivo/ui/frames/ClsKIVOHKResultFrameFiller.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/Ansi.h"
#include "platform/widgets/VclWidgets.h"

#include <optional>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Goes in place of an RGB value for a typed colour, which has no list entry to take one from.
constexpr int kClNone = 0x1FFFFFFF;

// The index of the first execution assignment of the key and type, -1 when the catalogue has none.
int DispatchIndex(int maker, int group, int from, int to, int type)
{
    // A catalogue list that cannot be had gives -1 as well, so callers treat it just like a
    // missing assignment.
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    return rows ? rows->indexOf(cConstructionDispatchKey(maker, group, 1, from, to), type) : -1;
}

} // namespace

// Both finish ticks start disabled, and setRecord enables them once the catalogue lists finishes
// for the product group. The signals are connected last, so nothing set while building the form
// runs a handler.
TFrmDSPDetails::TFrmDSPDetails(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmDSPDetails"));
    setWindowTitle(QStringLiteral("Detailinformationen Deckenstrahlplatte"));
    SetHelpContext(347);
    resize(600, 402);
    auto* layout = new QVBoxLayout(this);
    auto* recData = new QGroupBox(QStringLiteral("Bestellinformationen"), this);
    recData->setObjectName(QStringLiteral("GBRecData"));
    auto* recLayout = new QVBoxLayout(recData);
    FrameRecDetails = new TFrameRecordDetails(recData);
    recLayout->addWidget(FrameRecDetails);
    layout->addWidget(recData);

    auto* middle = new QHBoxLayout;
    auto* colors = new QGroupBox(QStringLiteral("Farbe"), this);
    colors->setObjectName(QStringLiteral("GBColors"));
    auto* colorLayout = new QVBoxLayout(colors);
    EditColor = new QLineEdit(QStringLiteral("RAL 9016"), colors);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    FrameColorList1 = new TFrameColorList(colors);
    auto* memo = recorddialogs::NewColourNotice(colors);
    ChkBoxVerzinkt = new QCheckBox(QStringLiteral("verzinkt"), colors);
    ChkBoxVerzinkt->setObjectName(QStringLiteral("ChkBoxVerzinkt"));
    ChkBoxVerzinkt->setEnabled(false);
    ChkBoxVerchromt = new QCheckBox(QStringLiteral("verchromt"), colors);
    ChkBoxVerchromt->setObjectName(QStringLiteral("ChkBoxVerchromt"));
    ChkBoxVerchromt->setEnabled(false);
    colorLayout->addWidget(EditColor);
    colorLayout->addWidget(FrameColorList1, 1);
    colorLayout->addWidget(memo);
    colorLayout->addWidget(ChkBoxVerzinkt);
    colorLayout->addWidget(ChkBoxVerchromt);
    middle->addWidget(colors, 1);
    auto* data = new QGroupBox(QStringLiteral("Deckenstrahlplattendaten"), this);
    data->setObjectName(QStringLiteral("GBHKData"));
    auto* dataLayout = new QVBoxLayout(data);
    FrameResults = new TFrameHKResults(data);
    dataLayout->addWidget(FrameResults);
    middle->addWidget(data, 1);
    layout->addLayout(middle, 1);

    ActionOk = recorddialogs::NewAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = recorddialogs::NewAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionShowSketch = recorddialogs::NewAction(this, QStringLiteral("ActionShowSketch"), QStringLiteral("&Bild..."));
    ActionCAD = recorddialogs::NewAction(this, QStringLiteral("ActionCAD"), QStringLiteral("CAD..."));
    ActionConditions = recorddialogs::NewAction(this, QStringLiteral("ActionConditions"), QStringLiteral("&Konditionen..."));
    // Qt triggers a shortcut only for an action that belongs to a widget. Adding it to the dialog
    // makes the keys work wherever the focus is in this window.
    ActionConditions->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5));
    addAction(ActionConditions);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButShowConditions"), ActionConditions));
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButShowSketch"), ActionShowSketch));
    PanelButShowCAD = recorddialogs::NewCADPanel(this, ActionCAD);
    bottom->addWidget(PanelButShowCAD);
    bottom->addStretch(1);
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButOk"), ActionOk));
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButCancel"), ActionCancel));
    layout->addLayout(bottom);

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmDSPDetails::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmDSPDetails::ActionCancelExecute));
    connect(ActionShowSketch, &QAction::triggered, this, Guarded(this, &TFrmDSPDetails::ActionShowSketchExecute));
    connect(ActionConditions, &QAction::triggered, this, Guarded(this, &TFrmDSPDetails::ActionConditionsExecute));
    connect(ActionCAD, &QAction::triggered, this, Guarded(this, &TFrmDSPDetails::ActionCADExecute));
    // Ticks set by code run the handler too, as the form's check boxes always did.
    connect(ChkBoxVerzinkt, &QCheckBox::toggled, this, Guarded([this](bool) { AnyColorChkBoxClick(); }));
    connect(ChkBoxVerchromt, &QCheckBox::toggled, this, Guarded([this](bool) { AnyColorChkBoxClick(); }));
}

// The frames are child widgets, deleted by the base class after this body has run, so FormDestroy
// can still use the colour list here.
TFrmDSPDetails::~TFrmDSPDetails()
{
    FormDestroy();
}

// True only after OK. Without a record the form stays unfilled and OK still returns true, but
// nothing is written. Cancel drops the edit, except for what ActionConditionsExecute has already
// applied.
bool TFrmDSPDetails::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo, cHKProgPrjEleDSP* record)
{
    TFrmDSPDetails form(owner);
    form.setHTMLHelp(help);
    // Declared after the form and therefore destroyed before it: m_edit and m_record no longer
    // point to anything valid when the form's destructor runs, so FormDestroy must not touch them.
    std::optional<cRecordEdit> edit;
    if (record)
        edit.emplace(project, *record);
    form.m_edit = edit ? &*edit : nullptr;
    form.initDialog(project, positionNo, edit ? edit->As<cHKProgPrjEleDSP>() : nullptr);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok && edit)
        edit->Apply();
    return ok;
}

void TFrmDSPDetails::initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleDSP* record)
{
    // The callback is in place before setRecord fills the list, so a selection made in the list
    // can reach EditColor.
    FrameColorList1->initFrame([this](TFrameColorList*) { colorListChanged(); }, nullptr);
    PanelButShowCAD->setVisible(recorddialogs::IsCADOffered());
    m_record = record;
    m_project = project;
    m_positionNo = positionNo;
    setRecord();
    if (m_record) {
        // The calculated results are filled once, here. setRecord leaves them alone when it runs
        // again after the conditions.
        cHKProgDSPData& data = m_record->GetDSPData();
        cKIVOHKResultFrameFiller filler;
        FrameResults->Fill(&filler, &data.GetHeatingData(), &data.GetCoolingData(), 0, nullptr);
    }
}

// Loads the whole record into the widgets, at the start and again after the conditions were
// confirmed. Anything typed but not yet written by applyToRecord is overwritten.
void TFrmDSPDetails::setRecord()
{
    if (!m_record)
        return;
    FrameRecDetails->EditEntryNo->setText(QString::number(m_positionNo));
    FrameRecDetails->setRecord(*m_record);
    cHKProgDSPData& data = m_record->GetDSPData();
    const cHKDataRecord& calc = data.GetHeatingData();
    // The heating data supply maker and product group for both lookups; the cooling data play no
    // part in the choice of colours or finishes.
    const int index = DispatchIndex(calc.Producer, calc.ProductGroup, 5, 5, 1);
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    // Without an assignment the panel has no colour group: the list stays empty rather than
    // showing whatever the first row would name.
    if (index >= 0 && rows)
        FrameColorList1->FillGroup(rows->get(index).getAusfGruppenNr());
    else
        FrameColorList1->clear();
    // The selection has to follow the filling of the list. A position without a colour starts on
    // the first entry of its group.
    if (data.HasColor())
        FrameColorList1->selectColor(data.PeekColor()->GetCode());
    else
        FrameColorList1->selectFirst();
    EditColor->setText(FrameColorList1->getSelectedColor());
    // If the list has no selection for the stored code, the code itself is shown. A freely typed
    // colour thus survives reopening: its text differs from the list's selection, and
    // applyToRecord takes the custom branch again.
    if (EditColor->text().isEmpty() && data.HasColor())
        EditColor->setText(data.PeekColor()->GetCode());
    const bool finishes = DispatchIndex(calc.Producer, calc.ProductGroup, 8, 8, 9999) >= 0;
    ChkBoxVerzinkt->setEnabled(finishes);
    ChkBoxVerchromt->setEnabled(finishes);
    // The ticks come after the colour text because toggled runs AnyColorChkBoxClick: when the
    // chrome tick goes from off to on, it empties the field filled above.
    ChkBoxVerzinkt->setChecked(data.HasColor() && data.PeekColor()->HasFlag(cHKFarbe::FlagZn));
    ChkBoxVerchromt->setChecked(data.HasColor() && data.PeekColor()->HasFlag(cHKFarbe::FlagCr));
    recorddialogs::InitRecordDetails(*FrameRecDetails, m_project, m_record->GetRoomNo());
    FrameRecDetails->disableArticle();
}

void TFrmDSPDetails::colorListChanged()
{
    EditColor->setText(FrameColorList1->getSelectedColor());
}

// Only chrome excludes a colour. Ticking zinc leaves both colour controls usable; ticking chrome
// disables them and wipes the choice. Unticking chrome enables them again but does not bring the
// old colour back.
void TFrmDSPDetails::AnyColorChkBoxClick()
{
    const bool enabled = !ChkBoxVerchromt->isChecked();
    const bool wasEnabled = EditColor->isEnabled();
    EditColor->setEnabled(enabled);
    FrameColorList1->setEnabled(enabled);
    // Wiping happens only on the change from enabled to disabled, so toggling zinc while chrome is
    // ticked changes nothing.
    if (wasEnabled && !enabled) {
        // The list is changed first and the field cleared last, so text that colorListChanged may
        // write on the way does not remain.
        FrameColorList1->selectColor(QStringLiteral("0"));
        EditColor->clear();
    }
}

// Refuses a single combination: zinc ticked, chrome not ticked and no colour. An empty colour
// passes with chrome, and also when neither finish is ticked.
bool TFrmDSPDetails::isInputValid() const
{
    if (EditColor->text().isEmpty() && !ChkBoxVerchromt->isChecked() && ChkBoxVerzinkt->isChecked()) {
        ShowErrorById(textid::EnterAColour);
        return false;
    }
    return true;
}

// Writes the widgets into the element being edited, not yet into the project; that takes Apply in
// Execute or ActionConditionsExecute. Callers check isInputValid first, since nothing is validated
// here.
void TFrmDSPDetails::applyToRecord()
{
    if (!m_record)
        return;
    FrameRecDetails->applyToRecord(m_record);
    // The new colour is set on a clone, which replaces the record's data in one step through
    // SetDSPData.
    std::unique_ptr<cHKProgDSPData> data = m_record->GetDSPData().Clone();
    std::set<int> flags;
    if (ChkBoxVerzinkt->isChecked())
        flags.insert(cHKFarbe::FlagZn);
    if (ChkBoxVerchromt->isChecked())
        flags.insert(cHKFarbe::FlagCr);
    std::unique_ptr<cHKFarbe> colour;
    // Text equal to the list's selection counts as a list colour and brings the name, surcharge
    // and RGB of that entry. Any other text is a custom colour. The two finish flags go along in
    // either case.
    if (EditColor->text() == FrameColorList1->getSelectedColor()) {
        colour = std::make_unique<cHKFarbe>(FrameColorList1->getSelectedText(), FrameColorList1->getSelectedColor(),
                                            FrameColorList1->getColorSurcharge(), FrameColorList1->getSelectedRGB(), flags);
    } else {
        flags.insert(cHKFarbe::FlagCustom);
        // The typed colour starts with the factor 1.0, and the calculator looks for the surcharge
        // that the panel's model has for it.
        cHKFarbe typed(EditColor->text(), EditColor->text(), cDiscount(1.0, 2, 0), kClNone, flags);
        const cHKDataRecord& calc = data->GetHeatingData();
        cKIVOFarbPreisCalculator calculator(cModellKey(calc.Producer, calc.ProductGroup, calc.Model));
        cDiscount surcharge = typed.GetAddPrice();
        // If the calculation fails, the surcharge is set back to the starting factor 1.0, whatever
        // the call left in the variable.
        if (!calculator.CalcColorPrice(typed, surcharge))
            surcharge = typed.GetAddPrice();
        colour = std::make_unique<cHKFarbe>(EditColor->text(), EditColor->text(), surcharge, kClNone, flags);
    }
    data->SetColor(*colour);
    m_record->SetDSPData(*data);
    // The surcharge notice goes by what the record now holds. It can appear on the way to the
    // conditions too, since they also pass through here.
    const cHKFarbe* stored = m_record->GetDSPData().PeekColor();
    if (stored && stored->GetAddPrice().IsActive())
        TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::ColourSurcharge, QStringLiteral("colorsurcharge"), 0, false);
}

// Invalid input keeps the dialog open with everything typed. On success the edit is complete
// before done ends exec, and Execute applies it after that.
void TFrmDSPDetails::ActionOkExecute()
{
    if (!isInputValid())
        return;
    applyToRecord();
    done(QDialog::Accepted);
}

void TFrmDSPDetails::ActionCancelExecute()
{
    done(QDialog::Rejected);
}

// A missing record and a sketch that cannot be shown end in the same message.
void TFrmDSPDetails::ActionShowSketchExecute()
{
    if (!m_record || !recorddialogs::ShowSketch(this, m_record->GetDSPData().GetHeatingData(), getHTMLHelp()))
        ShowInfoById(textid::NoPictures);
}

// The input is written first so that the conditions work on what the user sees; invalid input
// therefore keeps them closed.
void TFrmDSPDetails::ActionConditionsExecute()
{
    if (!isInputValid())
        return;
    applyToRecord();
    // What the position holds when the conditions open is the project's from now on, whatever
    // becomes of this dialog.
    if (m_edit)
        m_edit->Apply();
    if (recorddialogs::ShowConditions(this, m_project, getHTMLHelp())) {
        // The conditions may have changed the position in the project, so the edit is reloaded
        // before setRecord reads it. Otherwise the old values would be shown and written back on
        // OK.
        if (m_edit)
            m_edit->Reload();
        setRecord();
    }
}

// The article comes from the box as it stands, while maker and length come from the record's
// heating data.
void TFrmDSPDetails::ActionCADExecute()
{
    if (!m_record)
        return;
    const cHKDataRecord& calc = m_record->GetDSPData().GetHeatingData();
    recorddialogs::ShowCAD(this, calc.Producer, platform::ToAnsi(FrameRecDetails->EditArticle->currentText()), calc.Len);
}

// Empties the colour list. Only the destructor calls it in this code, while the frame still
// exists.
void TFrmDSPDetails::FormDestroy()
{
    FrameColorList1->clear();
}
