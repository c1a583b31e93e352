/*
 * Runs the dialog in which one radiator position of a project is edited: model, length, colours,
 * executions and either a connection, a coupling or an electric control. Execute drives it:
 * initDialog fills the frames from the record, the user edits, and OK passes through checkInput
 * and applyToRecord before the edit is applied. The widgets hold the choices until applyToRecord
 * builds a changed clone of the radiator data and puts it into the record. Which groups are hidden
 * is working state, since checking and applying read it to learn the kind of radiator. Coupling
 * and control also add or remove records in the project itself; these are tracked so that a
 * further apply or a Cancel can take them back.
 */
#include "kivo/ui/dialogs/DlgHKDetails.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/connections/ui/ClsFrameKupplung.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/pricing/ClsKIVOFarbPreisCalculator.h"
#include "kivo/pricing/ClsModellFilter.h"
#include "kivo/pricing/ClsModellTextEdits.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/project/ClsHKPrgPrjEleLst.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/dialogs/DlgSpecialInfo.h"
#include "kivo/ui/frames/ClsFrameElektroSteuerung.h"
#include "kivo/ui/frames/ClsFrameExecutions.h"
#include "kivo/ui/frames/ClsSurfaceImages.h"
#include "kivo/ui/frames/ClsVclColors.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/Ansi.h"
#include "platform/Strings.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <optional>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Stands in the RGB place of a colour the user typed, for which the list supplies no colour value.
constexpr int kClNone = 0x1FFFFFFF;
// Each code is used twice by loadSurfaceImages: to look up the picture file and as the key under
// which the swatch is stored for the colour lists.
const char* const kSurfaces[] = {"V4A", "Cu",  "CuZn", "Cr",   "Cr2",  "Cr3",  "Cr4", "Cr5",
                                 "Cr6", "Cr7", "9505", "9601", "9603", "9604", "Al"};

// Looks up the row for the radiator's producer and product group with the given range and type.
// The result is -1 when the list is not available, and setRecord reads -1 as "no such assignment",
// so a missing list leads to the single-colour layout.
int DispatchIndex(const cHKDataRecord& calc, int from, int to, int type)
{
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    return rows ? rows->indexOf(cConstructionDispatchKey(calc.Producer, calc.ProductGroup, 1, from, to), type) : -1;
}

// Builds one colour group, an edit above a list, and hands both widgets back through the reference
// parameters. The edit and the list are children of the group, which in turn belongs to the
// parent, so the caller's pointers are not owning.
QGroupBox* ColourGroup(QWidget* parent, const QString& name, const QString& caption, const QString& editName,
                       const QString& listName, QLineEdit*& edit, TFrameColorList*& list)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    edit = new QLineEdit(QStringLiteral("RAL 9016"), group);
    edit->setObjectName(editName);
    list = new TFrameColorList(group, listName);
    layout->addWidget(edit);
    layout->addWidget(list, 1);
    return group;
}

// Callers keep the settings object in a local of their own for as long as they use the returned
// pointer.
platform::IniFile* UserIni(cProgIniFileUAC& settings)
{
    return settings.GetIniFile();
}

// Moves a record of the project up to the index, keeping the others in their order.
void MoveUpTo(cKIVOProject& project, const cHKProgProjectElement* record, int index)
{
    // Moves by neighbouring swaps: a record at 7 with target 4 swaps with 6, 5 and 4, and those
    // three each slip down by one in unchanged order. A record already at or above the target
    // stays where it is, and the test against 0 keeps the swap from reaching index -1.
    for (int at = project.IndexOf(record); at > index && at > 0; --at)
        project.SwapElements(at - 1, at);
}

// The accessory records among the records, null for every other kind.
struct cAccessoryOf : cHKProgEleVisitor {
    // Stays null unless the visited element calls visitAcc, so use a fresh visitor for each
    // element; a reused one would still hold the previous hit.
    cHKProgPrjEleAcc* found = nullptr;
    void visitAcc(cHKProgPrjEleAcc& record) override { found = &record; }
};

} // namespace

// Paints the sample as an ellipse at the left of the row, inset from its borders. For a row from 0
// to 19 in height it spans 2 to 56 across and 2 to 15 down.
void TFrmHKDetails::cKIVOColorItemDrawer::DrawItem(QPainter& canvas, const QRect& rect, const cHKFarbe& colour)
{
    canvas.setBrush(vclcolor::FromCatalogueRGB(colour.GetRGB()));
    canvas.drawEllipse(QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + 56, rect.bottom() - 4)));
}

std::unique_ptr<iColorItemDrawer> TFrmHKDetails::cKIVOColorItemDrawer::Clone() const
{
    return std::make_unique<cKIVOColorItemDrawer>();
}

// Builds the widgets and connects the actions, but loads no data: initDialog does that once
// project and record are known. The visibility set here is the starting state for a water-fed
// radiator with one colour, and initDialog and setRecord switch the groups for other kinds.
TFrmHKDetails::TFrmHKDetails(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmHKDetails"));
    setWindowTitle(QStringLiteral("Detailinformationen"));
    SetHelpContext(37);
    resize(644, 423);
    auto* layout = new QVBoxLayout(this);

    auto* recData = new QGroupBox(QStringLiteral("Bestellinformationen"), this);
    recData->setObjectName(QStringLiteral("GBRecData"));
    auto* recLayout = new QHBoxLayout(recData);
    FrameRecDetails = new TFrameRecordDetails(recData);
    FrameRecDetails->MemoComment->setVisible(false);
    recLayout->addWidget(FrameRecDetails, 1);
    auto* lenCaption = new QLabel(QStringLiteral("Länge"), recData);
    lenCaption->setObjectName(QStringLiteral("CaptionLen"));
    CBLen = new QComboBox(recData);
    CBLen->setObjectName(QStringLiteral("CBLen"));
    lenCaption->setBuddy(CBLen);
    recLayout->addWidget(lenCaption);
    recLayout->addWidget(CBLen);
    layout->addWidget(recData);

    auto* middle = new QHBoxLayout;
    GBExecutions = new QGroupBox(QStringLiteral("Ausführungsvarianten"), this);
    GBExecutions->setObjectName(QStringLiteral("GBExecutions"));
    auto* execLayout = new QVBoxLayout(GBExecutions);
    FrameVariants = new TFrameExecutions(GBExecutions);
    execLayout->addWidget(FrameVariants);
    middle->addWidget(GBExecutions, 1);

    auto* place = new QVBoxLayout;
    GBConnection = new QGroupBox(QStringLiteral("Anschlüsse"), this);
    GBConnection->setObjectName(QStringLiteral("GBConnection"));
    auto* connLayout = new QVBoxLayout(GBConnection);
    FrameAccessions = new TFrameAnschluesse(GBConnection);
    FrameCoupling = new TFrameKupplung(GBConnection);
    // The two connection frames share one group and take turns. Showing one must hide the other,
    // because checkInput and applyToRecord take the frame that is not hidden as the user's choice.
    FrameCoupling->setVisible(false);
    connLayout->addWidget(FrameAccessions);
    connLayout->addWidget(FrameCoupling);
    place->addWidget(GBConnection);
    GBSteuerung = new QGroupBox(QStringLiteral("Steuerung"), this);
    GBSteuerung->setObjectName(QStringLiteral("GBSteuerung"));
    auto* controlLayout = new QVBoxLayout(GBSteuerung);
    FrameElectrocontrol = new TFrameElektrosteuerung(GBSteuerung);
    controlLayout->addWidget(FrameElectrocontrol);
    GBSteuerung->setVisible(false);
    place->addWidget(GBSteuerung);
    middle->addLayout(place, 1);

    auto* colours = new QVBoxLayout;
    GBColors = ColourGroup(this, QStringLiteral("GBColors"), QStringLiteral("Farbe"), QStringLiteral("EditColor"),
                           QStringLiteral("FrameColorList1"), EditColor, FrameColorList1);
    auto* memo = recorddialogs::NewColourNotice(GBColors);
    GBColors->layout()->addWidget(memo);
    colours->addWidget(GBColors);
    PanelMultiColor = new vcl::Panel(this, QStringLiteral("PanelMultiColor"));
    auto* multi = new QVBoxLayout(PanelMultiColor);
    multi->addWidget(ColourGroup(PanelMultiColor, QStringLiteral("GBColorRohre"), QStringLiteral("Farbe Rohre"),
                                 QStringLiteral("EditColorRohre"), QStringLiteral("FrameColorList2"), EditColorRohre,
                                 FrameColorList2));
    multi->addWidget(ColourGroup(PanelMultiColor, QStringLiteral("GBColorBlende"), QStringLiteral("Farbe Blende"),
                                 QStringLiteral("EditColorBlende"), QStringLiteral("FrameColorList3"), EditColorBlende,
                                 FrameColorList3));
    PanelMultiColor->setVisible(false);
    colours->addWidget(PanelMultiColor);
    middle->addLayout(colours, 1);
    layout->addLayout(middle, 1);

    ActionOk = recorddialogs::NewAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = recorddialogs::NewAction(this, QStringLiteral("ActionCancel"), QStringLiteral("Abbrechen"));
    ActionStandard = recorddialogs::NewAction(this, QStringLiteral("ActionStandard"), QStringLiteral("&Standard"));
    ActionAsStandard = recorddialogs::NewAction(this, QStringLiteral("ActionAsStandard"), QStringLiteral("&Als Standard"));
    ActionShowSketch = recorddialogs::NewAction(this, QStringLiteral("ActionShowSketch"), QStringLiteral("Bild..."));
    ActionShowSketch->setToolTip(QStringLiteral("Massskizzen und Ansichtsbilder anzeigen"));
    ActionConditions = recorddialogs::NewAction(this, QStringLiteral("ActionConditions"), QStringLiteral("&Konditionen..."));
    ActionConditions->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5));
    // Adding the action to the form as well makes its shortcut work in the whole window, whichever
    // widget has the focus.
    addAction(ActionConditions);
    ActionCAD = recorddialogs::NewAction(this, QStringLiteral("ActionCAD"), QStringLiteral("CAD..."));
    ActionCAD->setToolTip(QStringLiteral("CAD-Daten für diesen Heizkörper"));
    auto* panel2 = new vcl::Panel(this, QStringLiteral("Panel2"));
    // The form's bottom band: the look binds Enter and Escape to the OK and Cancel standing on it.
    panel2->SetAlign(vcl::Align::Bottom);
    auto* bottom = new QHBoxLayout(panel2);
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButStandard"), ActionStandard));
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButAsStandard"), ActionAsStandard));
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButShowSketch"), ActionShowSketch));
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButShowConditions"), ActionConditions));
    PanelButShowCAD = recorddialogs::NewCADPanel(panel2, ActionCAD);
    bottom->addWidget(PanelButShowCAD);
    bottom->addStretch(1);
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButOk"), ActionOk));
    bottom->addWidget(recorddialogs::NewButton(panel2, QStringLiteral("ButCancel"), ActionCancel));
    layout->addWidget(panel2);

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionCancelExecute));
    connect(ActionStandard, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionStandardExecute));
    connect(ActionAsStandard, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionAsStandardExecute));
    connect(ActionShowSketch, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionShowSketchExecute));
    connect(ActionConditions, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionConditionsExecute));
    connect(ActionCAD, &QAction::triggered, this, Guarded(this, &TFrmHKDetails::ActionCADExecute));
}

TFrmHKDetails::~TFrmHKDetails() = default;

// Shows the dialog modally and returns true on OK. The form works on the record supplied by
// cRecordEdit, so the edits to the position itself reach the project's record through Apply.
// Without a record the form opens unfilled and there is nothing to apply.
bool TFrmHKDetails::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo, cHKProgPrjEleRad* record)
{
    TFrmHKDetails form(owner);
    form.setHTMLHelp(help);
    std::optional<cRecordEdit> edit;
    if (record)
        edit.emplace(project, *record);
    // The form keeps a plain pointer into the local optional, which is valid while the dialog runs
    // because both live in this function. It is null when there is no record, and
    // ActionConditionsExecute tests for that.
    form.m_edit = edit ? &*edit : nullptr;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        form.initDialog(project, positionNo, edit ? edit->As<cHKProgPrjEleRad>() : nullptr);
    } catch (...) {
        // Override cursors are stacked, so the wait cursor has to come off on the error path too;
        // otherwise it would stay over the whole application.
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    const bool ok = form.exec() == QDialog::Accepted;
    // Dropping the edit is not enough on Cancel: an apply made for the conditions dialog may
    // already have added or removed records in the project, and revert undoes those.
    if (ok && edit)
        edit->Apply();
    else if (!ok)
        form.revert();
    form.exitDialog();
    return ok;
}

// Equal flow and return temperatures are the mark of an electric radiator here: 75/65 is treated
// as water-fed, 0/0 as electric. The answer decides the model filter, the control group and
// whether pictures are offered.
bool TFrmHKDetails::isElectricOnly() const
{
    cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    return calc.OutgoingTemperature == calc.ReturnTemperature;
}

// Prepares the frames and their callbacks first and then fills them from the record, since
// setRecord selects entries and reads the selection back. With a null record it stops after the
// preparation, leaving the fields unfilled.
void TFrmHKDetails::initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleRad* record)
{
    PanelButShowCAD->setVisible(recorddialogs::IsCADOffered());
    loadSurfaceImages();
    FrameAccessions->initFrame(true, [this](TFrameAnschluesse&) { showCoupling(); });
    FrameCoupling->initFrame([this](TFrameKupplung&) { showAccessions(); }, nullptr, 5, 2);
    // This drawer ends with the function, so a list must not hold on to the pointer itself; Clone
    // supplies a copy it can own.
    const cKIVOColorItemDrawer drawer;
    // The lists receive a plain pointer while m_swatches owns the images. That is why exitDialog
    // clears the lists before it releases the images.
    FrameColorList1->setSurfaceImages(m_swatches.get());
    FrameColorList2->setSurfaceImages(m_swatches.get());
    FrameColorList3->setSurfaceImages(m_swatches.get());
    // The coupling goes one way: a pick in the list overwrites the edit, while typing in the edit
    // leaves the list alone. colourOf later compares the two to tell a catalogue colour from a
    // typed one.
    FrameColorList1->initFrame([this](TFrameColorList*) { EditColor->setText(FrameColorList1->getSelectedColor()); }, &drawer);
    FrameColorList2->initFrame([this](TFrameColorList*) { EditColorRohre->setText(FrameColorList2->getSelectedColor()); },
                               &drawer);
    FrameColorList3->initFrame([this](TFrameColorList*) { EditColorBlende->setText(FrameColorList3->getSelectedColor()); },
                               &drawer);
    m_positionNo = positionNo;
    m_record = record;
    m_project = project;
    if (!m_record)
        return;
    setRecord();
    FrameAccessions->LoadConnectionData(m_record);
    FrameCoupling->LoadConnectionData(m_record);
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    const bool electric = isElectricOnly();
    // A radiator that holds no connection yet (one just taken from the results) starts with the
    // user's standard of its product group, or the group's own: OK then takes it as it stands.
    // A held definition, even an empty one (a coupled radiator's), stays as it is.
    if (!electric && !m_record->GetRadData().PeekConnection())
        FrameAccessions->RecallDefault(calc.ProductGroup);
    GBConnection->setVisible(!electric);
    // The two standard actions recall and store a connection layout, and this kind of radiator
    // shows no connection group, so both are switched off.
    if (electric) {
        GBSteuerung->setVisible(true);
        ActionStandard->setEnabled(false);
        ActionAsStandard->setEnabled(false);
        FrameElectrocontrol->initFrame(cProdukteGruppeKey(calc.Producer, calc.ProductGroup));
        FrameElectrocontrol->setSelection(*m_record);
    }
    // setRecord ticked the executions before this fill, so the stored ones are ticked again on the
    // list of the current model.
    FrameVariants->Fill(cModellKey(calc.Producer, calc.ProductGroup, calc.Model));
    if (const cHKProgExecutionList* executions = m_record->GetRadData().PeekExecutions(); executions && !executions->empty())
        FrameVariants->checkExecutions(*executions);
    // Attached last, so that filling and ticking above do not reach HandleExecutionChangeEvent as
    // if the user had clicked.
    FrameVariants->addChangeHandler(TFrameExecutions::cChangeHandler(this, &TFrmHKDetails::HandleExecutionChangeEvent));
}

// Each code has its own try block, so one bad picture costs that swatch and the loop goes on. A
// picture that is not found is passed over silently, while one that exists but cannot be read is
// reported.
void TFrmHKDetails::loadSurfaceImages()
{
    m_swatches = std::make_unique<cSurfaceImages>();
    for (const char* code : kSurfaces) {
        // Declared outside the try block so that the handler can name the file; it is still empty
        // when the lookup itself throws.
        QString path;
        try {
            cPictureDealer dealer(101, false);
            path = dealer.GetSurfacePicture(QString::fromLatin1(code));
            if (path.isEmpty() || !QFileInfo::exists(path))
                continue;
            auto bitmap = std::make_unique<QImage>(path);
            // QImage reports a failed load by a null image and not by an exception. Throwing here
            // brings that case to the same message as the other failures.
            if (bitmap->isNull())
                throw std::runtime_error("unreadable");
            m_swatches->Add(QString::fromLatin1(code), bitmap);
        } catch (...) {
            MarkCurrentErrorHandled();
            cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("Fatal error. Cannot load ") + path, QString());
        }
    }
}

// Shows the record in the widgets. It runs at the start and again after a confirmed conditions
// dialog, so it must replace what is displayed and not rely on freshly created widgets.
void TFrmHKDetails::setRecord()
{
    if (!m_record)
        return;
    FrameRecDetails->EditEntryNo->setText(QString::number(m_positionNo));
    FrameRecDetails->setRecord(*m_record);
    cHKProgRadData& data = m_record->GetRadData();
    const cHKDataRecord& calc = data.GetCalcData();

    // Colours: the single body colour, or pipes and cover of their own.
    const int a = DispatchIndex(calc, 4, 6, 1);
    int b = DispatchIndex(calc, 9, 9, 5);
    if (b == -1)
        b = DispatchIndex(calc, 11, 11, 5);
    const int c = b;
    if (b == -1)
        b = a;
    // The lists must be filled before a colour is selected, because a selection can only hit an
    // entry that is there.
    fillColorLists();
    // The main colour goes to the body list and the pipe list alike, as it serves whichever of the
    // two layouts is shown further down.
    if (data.HasMainColor()) {
        FrameColorList1->selectColor(data.PeekMainColor()->GetCode());
        FrameColorList2->selectColor(data.PeekMainColor()->GetCode());
    }
    EditColor->setText(FrameColorList1->getSelectedColor());
    EditColorRohre->setText(FrameColorList2->getSelectedColor());
    // A stored colour that the lists do not hold leaves their selection empty. Its code is then
    // written straight into the edit, so a colour typed in an earlier session is still shown and
    // is taken as a typed one again on OK.
    if (data.HasMainColor()) {
        if (EditColor->text().isEmpty())
            EditColor->setText(data.PeekMainColor()->GetCode());
        if (EditColorRohre->text().isEmpty())
            EditColorRohre->setText(data.PeekMainColor()->GetCode());
    }
    if (data.HasSecondColor())
        FrameColorList3->selectColor(data.PeekSecondColor()->GetCode());
    // Preselects a cover colour only where the cover has a row of its own; without one b equals a,
    // and the second colour stays empty.
    if (FrameColorList3->getSelectedText().isEmpty() && a != b)
        FrameColorList3->selectFirst();
    EditColorBlende->setText(FrameColorList3->getSelectedColor());
    if (data.HasSecondColor() && EditColorBlende->text().isEmpty())
        EditColorBlende->setText(data.PeekSecondColor()->GetCode());
    GBColors->setVisible(c == -1);
    PanelMultiColor->setVisible(c != -1);

    if (const cHKProgExecutionList* executions = data.PeekExecutions(); executions && !executions->empty())
        FrameVariants->checkExecutions(*executions);
    if (const cAnschlussDef* connection = data.PeekConnection())
        FrameAccessions->SetDefinition(*connection);

    recorddialogs::InitRecordDetails(*FrameRecDetails, m_project, m_record->GetRoomNo());
    fillModels();
    fillLengths(calc.Producer, calc.ProductGroup, calc.Model);
    // A length number the model does not offer gives -1, which clears the selection even if
    // fillLengths had just picked a sole entry. checkInput then asks the user for a length.
    const int lenIndex = CBLen->findData(int(calc.LenNo));
    CBLen->setCurrentIndex(lenIndex);
    fillExclusions();
}

// Body and pipes are filled with 1 and the cover with 5, the same numbers setRecord uses in its
// row lookups; the two places have to agree.
void TFrmHKDetails::fillColorLists()
{
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    const cModellKey key(calc.Producer, calc.ProductGroup, calc.Model);
    FrameColorList1->Fill(key, 1);
    FrameColorList2->Fill(key, 1);
    FrameColorList3->Fill(key, 5);
}

// Offers the models of the radiator's own producer and group, limited to electric or non-electric
// ones to match the position. Without a model list the article box gets an empty list.
void TFrmHKDetails::fillModels()
{
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    platform::StringList entries;
    const cModellListe* models = GetQK97Cache().getModellListe(nullptr, cProdukteGruppeKey(calc.Producer, calc.ProductGroup),
                                                               nullptr);
    if (models) {
        if (isElectricOnly()) {
            cModellFilterElektro filter;
            cTextEditPureElektro text;
            models->FillStrings(entries, &filter, &text);
        } else {
            cModellFilterNoElektro filter;
            models->FillStrings(entries, &filter, nullptr);
        }
    }
    FrameRecDetails->setArticleList(entries, [this](QObject*) { ModelChanged(); });
}

// Refills the lengths for a model and keeps the chosen one by its text. With "1000" selected, a
// new model offering 600, 1000 and 1200 keeps 1000; one offering 600 and 1200 leaves nothing
// selected. A sole length is chosen at once, and the box is disabled because there is nothing to
// pick.
void TFrmHKDetails::fillLengths(int producer, int productGroup, int model)
{
    // Must be read before the box is cleared, as clearing also empties the current text.
    const QString previous = CBLen->currentText();
    const cModellKey key(producer, productGroup, model);
    cHKProgFilterWeight filter(250, &key);
    CBLen->clear();
    const cModell* found = GetQK97Cache().getModell(key);
    if (found && found->GetLaengenListe()) {
        platform::StringList entries;
        found->GetLaengenListe()->FillStrings(entries, &filter, nullptr);
        // The length number travels as the item's data; getSelectedLaengeNr reads it from there,
        // while the text is just for display and for finding the old choice.
        for (int i = 0; i < entries.Count(); ++i)
            CBLen->addItem(entries.String(i), int(entries.Object(i)));
    }
    CBLen->setCurrentIndex(CBLen->findText(previous));
    CBLen->setEnabled(CBLen->count() > 1);
    if (CBLen->count() == 1)
        CBLen->setCurrentIndex(0);
}

// Gives -1 when no length is selected. checkInput rejects that state before applyToRecord uses the
// number.
int TFrmHKDetails::getSelectedLaengeNr() const
{
    return CBLen->currentIndex() < 0 ? -1 : CBLen->currentData().toInt();
}

// Adapts executions, control and lengths to the model picked in the article box. The record is not
// touched: its producer and group are combined with the new model number, and applyToRecord later
// notices the difference and recalculates.
void TFrmHKDetails::ModelChanged()
{
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    const cModellKey key(calc.Producer, calc.ProductGroup, FrameRecDetails->getSelectedModellNr());
    const TFrameExecutions::cChangeHandler handler(this, &TFrmHKDetails::HandleExecutionChangeEvent);
    // The handler is off while the list is refilled and ticked, then attached again, so
    // HandleExecutionChangeEvent does not judge a half-built list.
    FrameVariants->removeChangeHandler(handler);
    FrameVariants->clearChangeHandlers();
    FrameVariants->Fill(key);
    if (const cHKProgExecutionList* executions = m_record->GetRadData().PeekExecutions(); executions && !executions->empty())
        FrameVariants->checkExecutions(*executions);
    FrameVariants->addChangeHandler(handler);
    if (isElectricOnly())
        FrameElectrocontrol->setModell(key);
    fillLengths(key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr());
}

// Collects the exclusion numbers that this producer and group assign to the colour. A ticked
// execution whose own row carries one of them rules out a colour choice. A second run from
// setRecord adds the same numbers again, which changes nothing for the lookup.
void TFrmHKDetails::fillExclusions()
{
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    if (!rows)
        return;
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    for (int i = 0; i < rows->size(); ++i) {
        const cConstructionDispatch& row = rows->get(i);
        // Exclusion number 0 is a row without exclusion: taken in, every plain execution would
        // wipe the radiator's colour.
        if (row.getAusfuehrungsTyp() == 1 && row.getKey().getHerstellerNr() == calc.Producer
            && row.getKey().getProdukteGruppeNr() == calc.ProductGroup && row.getAusschlussnummer() != 0)
            m_exclusions.insert(row.getAusschlussnummer());
    }
}

// Decides anew on each change whether a colour may be chosen. If the collected numbers contain 3
// and a ticked execution has a row with 3, the colour is switched off; a row with 0 never does
// that, as 0 is not collected. One excluding execution is enough, so the loop ends there.
void TFrmHKDetails::HandleExecutionChangeEvent(QObject*)
{
    cHKProgExecutionList ticked;
    FrameVariants->getExecutions(ticked);
    const cConstructionDispatchList* rows = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    bool allowed = true;
    for (const cHKProgExecution& execution : ticked) {
        if (!allowed)
            break;
        // One the model no longer offers has no assignment of this model to exclude a colour.
        if (!FrameVariants->isOffered(execution))
            continue;
        const cConstructionDispatch* row = rows ? rows->find(execution.getKey()) : nullptr;
        if (row)
            allowed = !m_exclusions.count(row->getAusschlussnummer());
        else
            cKIVOErrorHandler::GetInstance()->ShowMessage(
                QStringLiteral("fatal execution selection error in TFrmHKDetails::HandleExecutionChangeEvent"), QString());
    }
    EditColor->setEnabled(allowed);
    FrameColorList1->setEnabled(allowed);
    // The edit is emptied after the list selection, because selecting can write a colour into the
    // edit through the list's callback. When the exclusion ends, the fields are merely enabled
    // again and checkInput asks for a new colour.
    if (!allowed) {
        FrameColorList1->selectColor(QStringLiteral("0"));
        EditColor->clear();
    }
}

// Checks connection, colour and length in turn and stops at the first gap with a message. OK and
// the conditions action both call it before applyToRecord, which relies on a selected length and a
// usable connection.
bool TFrmHKDetails::checkInput()
{
    // isHidden reads the widget's own flag. isVisible would also depend on the parents and on
    // whether the dialog is on screen.
    if (!GBConnection->isHidden()) {
        bool valid = false;
        if (!FrameAccessions->isHidden())
            valid = FrameAccessions->EvalDefinition();
        else if (!FrameCoupling->isHidden())
            valid = FrameCoupling->IsDefinitionOk();
        if (!valid) {
            ShowErrorById(textid::ConnectionIncomplete);
            return false;
        }
    }
    const bool multi = GBColors->isHidden();
    // An empty colour is accepted where its list is disabled, since HandleExecutionChangeEvent
    // empties and disables the fields when an execution rules out a colour.
    if ((!multi && EditColor->text().isEmpty() && FrameColorList1->isEnabled())
        || (multi
            && ((EditColorRohre->text().isEmpty() && FrameColorList2->isEnabled())
                || (EditColorBlende->text().isEmpty() && FrameColorList3->isEnabled())))) {
        ShowErrorById(textid::EnterAColour);
        return false;
    }
    if (CBLen->currentIndex() < 0) {
        ShowErrorById(textid::ChooseALength);
        return false;
    }
    // A non-empty text means the ticked executions need a written detail. It serves as the prompt,
    // with the record's present comment as the proposal; cancelling the prompt also stops the OK.
    const QString detail = FrameVariants->getDetailDefinitionText();
    if (!detail.isEmpty()) {
        bool ok = false;
        const QString comment = QInputDialog::getText(this, GBExecutions->title(), detail, QLineEdit::Normal,
                                                      m_record->GetComment(), &ok);
        if (!ok)
            return false;
        m_record->SetComment(comment);
    }
    // This text is information for the user and does not hold up the OK.
    const QString sketch = FrameVariants->getSketchDefinitionText();
    if (!sketch.isEmpty())
        cKIVOErrorHandler::GetInstance()->ShowInfo(sketch);
    return true;
}

// Prices a typed colour for the radiator's model. The local colour is just a probe with the typed
// text as both name and code; the result comes back through surcharge, and a failed calculation is
// reported instead of stopping the apply.
void TFrmHKDetails::setRabattForSelfDefColor(const QString& text, cDiscount& surcharge)
{
    cHKFarbe colour(text, text, cDiscount(1.0, 2, 0), kClNone, cHKFarbe::FlagCustom);
    cHKProgRadData* stored = m_record->PeekRadData();
    const cHKDataRecord& calc = stored ? stored->GetHeatingData() : m_record->GetRadData().GetHeatingData();
    cKIVOFarbPreisCalculator calculator(cModellKey(calc.Producer, calc.ProductGroup, calc.Model));
    if (!calculator.CalcColorPrice(colour, surcharge))
        cKIVOErrorHandler::GetInstance()->ShowMessage(
            QStringLiteral("fatal price calculation error in TFrmHKDetails::setRabattForSelfDefColor"), QString());
}

// Takes the list's name, surcharge and RGB when the edit still shows the selected entry. If "RAL
// 9016" is selected and the edit is overtyped with "RAL 3004", the result is a custom colour with
// a calculated surcharge. The comparison is with the selected entry alone, not with the rest of
// the list.
cHKFarbe TFrmHKDetails::colourOf(QLineEdit* edit, TFrameColorList* list)
{
    if (edit->text() == list->getSelectedColor())
        return cHKFarbe(list->getSelectedText(), list->getSelectedColor(), list->getColorSurcharge(), list->getSelectedRGB(), 0);
    cDiscount surcharge(1.0, 2, 0);
    setRabattForSelfDefColor(edit->text(), surcharge);
    return cHKFarbe(edit->text(), edit->text(), surcharge, kClNone, cHKFarbe::FlagCustom);
}

// Asking for the surcharge can throw when no price may be calculated. That is turned into a notice
// that the price is on request, so the apply carries on; other errors pass through to the caller.
void TFrmHKDetails::showColorNotice(const cHKProgRadData& data)
{
    try {
        if (data.HasMainColor() && data.PeekMainColor()->GetAddPrice().IsActive())
            TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::ColourSurcharge, QStringLiteral("colorsurcharge"), 0, false);
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        error.MarkHandled();
        TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::PriceOnRequest, QStringLiteral("pricecalcimpossible"), 0, false);
    }
}

// Works like the colour notice. applyToRecord calls it after the connection branches, because the
// coupling can replace the data and with it the definition to be priced.
void TFrmHKDetails::showConnectionNotice(const cHKProgRadData& data)
{
    try {
        if (data.HasConnection() && data.PeekConnection()->GetAddPrice().IsActive())
            TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::ConnectionSurcharge, QStringLiteral("accessionsurcharge"), 0,
                                     false);
    } catch (const eHKProgCalcErrorNoCalcAllowed& error) {
        error.MarkHandled();
        TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::PriceOnRequest, QStringLiteral("pricecalcimpossible"), 0, false);
    }
}

// Takes back the records the last apply added. A record no longer found in the project is skipped,
// and the list is emptied so that a repeated call does nothing.
void TFrmHKDetails::removeCreatedRecords()
{
    for (cHKProgProjectElement* created : m_created)
        if (m_project && m_project->IndexOf(created) >= 0)
            m_project->GetElements().Delete(created);
    m_created.clear();
}

// Removes the control articles already tied to this radiator, keeps copies for Cancel and returns
// the place of the first, or -1 if there were none. This happens once: later applies get the
// remembered place, as what then stands there are this dialog's own articles, which
// removeCreatedRecords handles.
int TFrmHKDetails::takeControlArticles()
{
    if (m_controlsTaken)
        return m_controlsAt;
    m_controlsTaken = true;
    const cHKProgEleRelation* own = m_record->GetRelation();
    if (!m_project || !own || own->GetRelationshipID() <= 0)
        return m_controlsAt;
    // Running backwards keeps the indexes still to come unaffected by a deletion, and inserting at
    // the front leaves the copies in ascending order. Articles at 3, 5 and 6 are met as 6, 5, 3
    // and stored as 3, 5, 6, each with its original index; the returned place is 3.
    for (int i = m_project->GetCount() - 1; i >= 0; --i) {
        cHKProgProjectElement* element = m_project->GetElement(i);
        const cHKProgEleRelation* relation = element->GetRelation();
        if (!relation || relation->GetParentID() != own->GetRelationshipID())
            continue;
        cAccessoryOf accessory;
        element->accept(accessory);
        if (!accessory.found || !FrameElectrocontrol->isControlArticle(*accessory.found))
            continue;
        std::unique_ptr<cHKProgProjectElement> copy = element->Clone();
        // The copy must carry the link to its radiator, by which a later run of this function
        // recognises it as one of its articles.
        copy->SetRelation(relation);
        m_taken.insert(m_taken.begin(), cTakenRecord{i, std::move(copy)});
        m_project->GetElements().Delete(element);
    }
    if (!m_taken.empty())
        m_controlsAt = m_taken.front().index;
    return m_controlsAt;
}

// Puts the copies back in ascending order of their old indexes. For 3, 5 and 6 the first is added
// and moved up to 3, which makes 5 the right place for the second, and so on. The dialog's own
// articles must be gone first, as they would shift these places.
void TFrmHKDetails::restoreTakenRecords()
{
    if (!m_project)
        return;
    for (cTakenRecord& taken : m_taken) {
        // The address is noted before ownership moves to the project, since taken.copy is null
        // afterwards and MoveUpTo still has to find the record.
        const cHKProgProjectElement* record = taken.copy.get();
        m_project->AddElement(std::move(taken.copy));
        MoveUpTo(*m_project, record, taken.index);
    }
    m_taken.clear();
    m_controlsTaken = false;
    m_controlsAt = -1;
}

// Carries the widgets' state into the record. It can run several times in one session, once per
// visit to the conditions dialog and again on OK, so each run first withdraws the records of the
// one before. Changes to the radiator data gather in a clone, which is stored earlier only where a
// coupling or control needs the updated record.
void TFrmHKDetails::applyToRecord()
{
    if (!m_record)
        return;
    cHKProgDesigner::GetInstance()->RemoveAllControls();
    FrameRecDetails->applyToRecord(m_record);
    std::unique_ptr<cHKProgRadData> data = m_record->GetRadData().Clone();
    // Both colours are dropped first, so a second colour does not survive where the single-colour
    // layout sets just the main one.
    data->FreeColors();

    // Colours.
    if (GBColors->isHidden()) {
        data->SetMainColor(colourOf(EditColorRohre, FrameColorList2));
        data->SetSecondColor(colourOf(EditColorBlende, FrameColorList3));
    } else {
        data->SetMainColor(colourOf(EditColor, FrameColorList1));
    }
    showColorNotice(*data);

    // Executions.
    std::unique_ptr<cHKProgExecutionList> executions;
    // The frame is handed the stored executions to work on and not an empty list. If none remain,
    // the data holds no list at all.
    if (const cHKProgExecutionList* stored = m_record->GetRadData().PeekExecutions(); stored && !stored->empty())
        executions = cHKProgExecution::cloneList(*stored);
    else
        executions = std::make_unique<cHKProgExecutionList>();
    FrameVariants->getExecutions(*executions);
    if (executions->empty())
        data->FreeExecutions();
    else
        data->SetExecutions(*executions);
    for (const cHKProgExecution& execution : *executions) {
        if (execution.getPriceFix() > 0 || execution.getPricePerUnit() > 0 || execution.getAddPrice().IsActive()) {
            TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::ExecutionSurcharge, QStringLiteral("exceutionsurcharge"), 0,
                                     false);
            // One notice is enough, however many of the executions carry a surcharge.
            break;
        }
    }

    // Recalculation when model or length changed.
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    const int model = FrameRecDetails->getSelectedModellNr();
    // Model number 0 means that no model is selected, and the stored one stays. With model 12 and
    // length number 5 stored, a selection of 0 and 7 recalculates model 12 at length 7.
    if ((model != 0 && calc.Model != model) || calc.LenNo != getSelectedLaengeNr()) {
        const int chosenModel = model != 0 ? model : calc.Model;
        const bool hadHeating = m_record->GetRadData().HasHeatingData();
        const bool hadCooling = m_record->GetRadData().HasCoolingData();
        const cModellKey key(calc.Producer, calc.ProductGroup, chosenModel);
        // A position with neither kind of data is treated as a heating one. Heating and cooling
        // are calculated separately, so a position with both goes through both blocks.
        if (hadHeating || !hadCooling) {
            cHKDataRecord heating = data->GetHeatingData();
            const cTempInfo temperatures(heating.OutgoingTemperature, heating.ReturnTemperature, data->GetRoomTemperatureHeat());
            // The demand belongs to the position and not to the model, so it is saved before the
            // recalculation works on the record and put back afterwards. Rounding an int through
            // double leaves it as it was: 1250 stays 1250.
            const int needed = heating.PowerNeeded;
            CalcRadDataForModel(temperatures, heating, key, getSelectedLaengeNr(), 0, calc.VentilatorStep);
            heating.PowerNeeded = int(std::lround(double(needed)));
            data->SetHeatingData(heating);
        }
        // A cooling position is recalculated at its own cooling temperatures, so that it never
        // gets heating values at 0/0. A heating-only position gets no cooling record: an
        // all-zero one would be saved and counted by the cooling evaluation.
        if (hadCooling) {
            cHKDataRecord cooling = data->GetCoolingData();
            cTempInfo temperatures(cooling.OutgoingTemperature, cooling.ReturnTemperature, data->GetRoomTemperatureCool());
            temperatures.SetCooling(true);
            const int needed = cooling.PowerNeeded;
            CalcRadDataForModel(temperatures, cooling, key, getSelectedLaengeNr(), 0, calc.VentilatorStep);
            cooling.PowerNeeded = int(std::lround(double(needed)));
            data->SetCoolingData(cooling);
        }
        // A cooling-only position must leave the recalculation without a heating record, as its
        // counterpart above leaves a heating-only one without a cooling record.
        if (!hadHeating && hadCooling)
            data->FreeHeatingData();
    }

    // Connection, coupling or electric control; the records an earlier apply added go first.
    removeCreatedRecords();
    if (!GBConnection->isHidden()) {
        if (!FrameAccessions->isHidden()) {
            data->SetConnection(FrameAccessions->GetDefinition());
        } else if (!FrameCoupling->isHidden() && m_project) {
            // The count before the call marks where the new records begin, and they are remembered
            // for removal. The record receives the clone first, because the coupling builds its
            // records from it and must see the new colours, executions and output.
            const int before = m_project->GetCount();
            m_record->SetRadData(*data);
            FrameCoupling->createRecords(*m_record, m_project->GetElements());
            for (int i = before; i < m_project->GetCount(); ++i)
                m_created.push_back(m_project->GetElement(i));
            // The edited record is the first radiator now and keeps the definition of its place:
            // its connection picture, code and arrangement surcharge.
            data = m_record->GetRadData().Clone();
        }
    } else if (m_project) {
        m_record->SetRadData(*data);
        // The control brings further articles (holder, cable, cover): all of them are this
        // apply's, for the next apply and Cancel to take back. Those an earlier run of the
        // dialog added give way to them, in their place.
        const int at = takeControlArticles();
        // Counted after the old articles were taken out, as that shortens the project. With 8
        // elements and articles at 3, 5 and 6 the count is 5; two new articles arrive at 5 and 6
        // and are then moved to 3 and 4.
        const int before = m_project->GetCount();
        cHKProgPrjEleAcc* control = FrameElectrocontrol->createRecords(*m_project, *m_record);
        for (int i = before; i < m_project->GetCount(); ++i)
            m_created.push_back(m_project->GetElement(i));
        // Adding k keeps the new articles in the order they were created. With -1 there was no
        // earlier place, and they stay where they were added.
        if (at >= 0)
            for (size_t k = 0; k < m_created.size(); ++k)
                MoveUpTo(*m_project, m_created[k], at + int(k));
        if (control) {
            cHKProgEleVisitorCaption captions;
            // The record details are written to the control as well, which may replace its caption
            // with the radiator's. The control's own caption is therefore saved and set again.
            const QString caption = captions.GetCaption(*control);
            FrameRecDetails->applyToRecord(control);
            captions.SetCaption(*control, caption);
            // The small threshold treats a price of practically zero as none: 0.00 gives no
            // notice, 120.00 does.
            if (control->GetPrice() > 0.01)
                TFrmSpecialInfo::Execute(this, getHTMLHelp(), textid::ElectricControlPosition,
                                         QStringLiteral("electroheatsurcharge"), 0, false);
        }
    }
    showConnectionNotice(*data);
    m_record->SetRadData(*data);
    cHKProgDesigner::GetInstance()->DesignForm(this);
}

// The order matters: the added records leave first, so that the saved ones return to indexes that
// mean the same as when they were taken.
void TFrmHKDetails::revert()
{
    removeCreatedRecords();
    restoreTakenRecords();
}

// Handlers and list contents go before the swatches, since the colour lists still point at the
// images that m_swatches owns.
void TFrmHKDetails::exitDialog()
{
    FrameElectrocontrol->exitFrame();
    FrameVariants->clearChangeHandlers();
    FrameAccessions->FreeObjects();
    FrameCoupling->FreeObjects();
    FrameColorList1->clear();
    FrameColorList2->clear();
    FrameColorList3->clear();
    m_swatches.reset();
}

// Called back by the connection frame when the user turns to a coupling; showAccessions is the way
// back. What was entered in the hidden frame is not applied.
void TFrmHKDetails::showCoupling()
{
    FrameAccessions->setVisible(false);
    FrameCoupling->setVisible(true);
}

void TFrmHKDetails::showAccessions()
{
    FrameCoupling->setVisible(false);
    FrameAccessions->setVisible(true);
}

// Writes the input to the working record and closes. The transfer to the project's record follows
// in Execute, once exec has returned.
void TFrmHKDetails::ActionOkExecute()
{
    if (!checkInput())
        return;
    applyToRecord();
    done(QDialog::Accepted);
}

// Closes without undoing anything here; Execute sees the rejection and calls revert.
void TFrmHKDetails::ActionCancelExecute()
{
    done(QDialog::Rejected);
}

// Applies the present input before the conditions are shown, so incomplete input stops it as it
// would stop OK. Records created by this apply stay in the project if the conditions are
// cancelled; the next apply replaces them and a Cancel of this dialog removes them.
void TFrmHKDetails::ActionConditionsExecute()
{
    if (!checkInput())
        return;
    applyToRecord();
    // The conditions dialog shows every position of the project, this one as edited so far.
    bool confirmed = false;
    const auto show = [&] { confirmed = recorddialogs::ShowConditions(this, m_project, getHTMLHelp()); };
    // The working copy has to stand in the project's record while the conditions are shown, or the
    // project would still present the old state of this position. Without an edit object there is
    // no copy to bring in.
    if (m_edit)
        m_edit->WithCopyInRecord(show);
    else
        show();
    if (!confirmed)
        return;
    // A later Cancel drops this dialog's own edits, not the discounts and quantity the
    // conditions dialog showed and the user confirmed for this position alongside the others.
    if (m_edit)
        m_edit->KeepConditions();
    // Conditions may have been changed for this position too, so the widgets are filled again from
    // the record.
    setRecord();
}

void TFrmHKDetails::ActionShowSketchExecute()
{
    if (isElectricOnly()) {
        ShowInfoById(textid::NoPictures);
        return;
    }
    // The picture follows the current selection, even before it is applied: a copy takes the
    // chosen model and length, and the record stays unchanged. A length text that is not a number
    // counts as 0.
    cHKDataRecord copy = m_record->GetRadData().GetCalcData();
    if (const int model = FrameRecDetails->getSelectedModellNr())
        copy.Model = std::uint16_t(model);
    bool ok = false;
    copy.Len = CBLen->currentText().toInt(&ok);
    if (!ok)
        copy.Len = 0;
    copy.LenNo = std::uint16_t(getSelectedLaengeNr());
    if (!recorddialogs::ShowSketch(this, copy, getHTMLHelp()))
        ShowInfoById(textid::NoPictures);
}

void TFrmHKDetails::ActionCADExecute()
{
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    recorddialogs::ShowCAD(this, calc.Producer, platform::ToAnsi(FrameRecDetails->EditArticle->currentText()), calc.Len);
}

// Fetches the user's standard for the product group. The group number is the key in each section,
// so group 21 reads "21" under both colour sections. A colour that was never stored leaves the
// present selection alone.
void TFrmHKDetails::ActionStandardExecute()
{
    const QString key = QString::number(m_record->GetRadData().GetCalcData().ProductGroup);
    cProgIniFileUAC settings;
    platform::IniFile* ini = UserIni(settings);
    // A stored standard describes a connection layout and not a coupling, so the connection frame
    // has to be the one in use before it is recalled.
    if (FrameAccessions->isHidden())
        showAccessions();
    // Checked against the group's layouts: a stored definition the catalogue no longer admits is
    // reported and the standard layout goes in its place.
    FrameAccessions->RecallDefault(m_record->GetRadData().GetCalcData().ProductGroup);
    const QString colour = ini->ReadString(QStringLiteral("defaultcolor"), key, QString());
    const bool multi = GBColors->isHidden();
    if (!colour.isEmpty()) {
        if (multi) {
            FrameColorList2->selectColor(colour);
            const QString colour2 = ini->ReadString(QStringLiteral("defaultcolor2"), key, QString());
            if (!colour2.isEmpty())
                FrameColorList3->selectColor(colour2);
        } else {
            FrameColorList1->selectColor(colour);
        }
    }
    if (multi) {
        EditColorRohre->setText(FrameColorList2->getSelectedColor());
        EditColorBlende->setText(FrameColorList3->getSelectedColor());
    } else {
        EditColor->setText(FrameColorList1->getSelectedColor());
    }
}

// Stores the present connection and colours as the user's standard for the product group. It needs
// a complete definition in the visible connection frame, so a coupling or an unfinished connection
// is refused before anything is written.
void TFrmHKDetails::ActionAsStandardExecute()
{
    if (GBConnection->isHidden() || FrameAccessions->isHidden() || !FrameAccessions->EvalDefinition()) {
        ShowErrorById(textid::ConnectionIncomplete);
        return;
    }
    const QString key = QString::number(m_record->GetRadData().GetCalcData().ProductGroup);
    // Saves the list's text while the edit still matches the selection, and otherwise what the
    // user typed.
    auto stored = [](QLineEdit* edit, TFrameColorList* list) {
        return edit->text() == list->getSelectedColor() ? list->getSelectedText() : edit->text();
    };
    cProgIniFileUAC settings;
    platform::IniFile* ini = UserIni(settings);
    {
        // The batch groups the writes and ends with the enclosing block, so it is closed before
        // the user is told that the standards are saved.
        platform::IniFile::WriteBatch batch(*ini);
        ini->WriteString(QStringLiteral("defaultaccession"), key, FrameAccessions->DefinitionToText());
        if (GBColors->isHidden()) {
            ini->WriteString(QStringLiteral("defaultcolor"), key, stored(EditColorRohre, FrameColorList2));
            ini->WriteString(QStringLiteral("defaultcolor2"), key, stored(EditColorBlende, FrameColorList3));
            ini->WriteInteger(QStringLiteral("defaultcolor"), key + QStringLiteral("Flags"), 0);
            ini->WriteInteger(QStringLiteral("defaultcolor2"), key + QStringLiteral("Flags"), 0);
        } else {
            ini->WriteString(QStringLiteral("defaultcolor"), key, stored(EditColor, FrameColorList1));
            ini->WriteInteger(QStringLiteral("defaultcolor"), key + QStringLiteral("Flags"), 0);
        }
    }
    ShowInfoById(textid::StandardsSaved);
}
