/*
 * Shows a project's object data, dates, addresses and contact details in one modal dialog and
 * writes them back on OK. Execute prepares the address frames, has Init load the project into the
 * fields, marks the required fields and then runs the dialog. The fields are working copies:
 * ActionOkExecute checks and stores them, while cancelling stores none of them. The conditions
 * dialog is given the project itself, so Init takes a snapshot first and done hands it over
 * together with the dialog's result.
 */
#include "kivo/ui/output/DlgPrjData.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFrameAdresse.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/ui/output/ClsConditionsSnapshot.h"
#include "kivo/ui/output/ClsDialogActions.h"
#include "kivo/ui/output/ClsFileDialogs.h"
#include "kivo/ui/output/DlgRabatte.h"
#include "platform/CommaText.h"
#include "platform/System.h"
#include "platform/widgets/VclWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QStringList MemoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    // Splitting an empty text would give one empty line instead of none, and the project would
    // then be given a list with one empty entry.
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

// The project keeps its multi-line texts as one comma text. Each entry becomes one line of the
// memo here, and MemoCommaText makes the same step backwards, so the two must stay a pair.
void SetMemoLines(QPlainTextEdit* memo, const QString& commaText)
{
    memo->setPlainText(platform::SplitCommaText(commaText).join(u'\n'));
}

QString MemoCommaText(const QPlainTextEdit* memo)
{
    return platform::JoinCommaText(MemoLines(memo));
}

} // namespace

// Builds the widgets only; the project's values come later, with Init. The left column takes
// object, dates and shipping, the right one customer and invoice address. Widgets belong to their
// Qt parents and are deleted with the form.
TFrmPrjData::TFrmPrjData(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmPrjData"));
    setWindowTitle(QStringLiteral("Objektinformationen"));
    SetHelpContext(15);

    // The buddy gives the ampersand in a label its effect: Alt and the marked letter move the
    // focus to that field. The field must therefore exist before its label is made, which sets the
    // order of the lines below.
    auto label = [this](QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto edit = [](QWidget* parent, const QString& name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    };
    auto date = [](QWidget* parent, const QString& name) {
        auto* d = new QDateEdit(parent);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        return d;
    };
    auto group = [](QWidget* parent, const QString& name, const QString& title) {
        auto* g = new QGroupBox(title, parent);
        g->setObjectName(name);
        return g;
    };

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* gbObject = group(this, QStringLiteral("GBObject"), QStringLiteral("Objektdaten"));
    auto* objectGrid = new QGridLayout(gbObject);
    EditPrjName = edit(gbObject, QStringLiteral("EditPrjName"));
    LabelObject = label(gbObject, QStringLiteral("LabelObject"), QStringLiteral("O&bjektname:"), EditPrjName);
    EditBauherr = edit(gbObject, QStringLiteral("EditBauherr"));
    MemoBeschreibung = new QPlainTextEdit(gbObject);
    MemoBeschreibung->setObjectName(QStringLiteral("MemoBeschreibung"));
    // Tab moves on to the next field, as in the single-line edits, instead of putting a tab
    // character into the stored text.
    MemoBeschreibung->setTabChangesFocus(true);
    MemoAdresse = new QPlainTextEdit(gbObject);
    MemoAdresse->setObjectName(QStringLiteral("MemoAdresse"));
    MemoAdresse->setTabChangesFocus(true);
    // Each line of the address is stored as an entry of its own. Without wrapping, the lines the
    // user sees are exactly those entries.
    MemoAdresse->setLineWrapMode(QPlainTextEdit::NoWrap);
    EditPLZ = edit(gbObject, QStringLiteral("EditPLZ"));
    EditOrt = edit(gbObject, QStringLiteral("EditOrt"));
    LabelOrt = label(gbObject, QStringLiteral("LabelOrt"), QStringLiteral("Ort:"), EditOrt);
    objectGrid->addWidget(LabelObject, 0, 0);
    objectGrid->addWidget(EditPrjName, 0, 1, 1, 2);
    objectGrid->addWidget(label(gbObject, QStringLiteral("LabelBauherr"), QStringLiteral("Bauherr"), EditBauherr), 1, 0);
    objectGrid->addWidget(EditBauherr, 1, 1, 1, 2);
    objectGrid->addWidget(label(gbObject, QStringLiteral("LabelBeschreibung"), QStringLiteral("Kommentar"), MemoBeschreibung), 2,
                          0);
    objectGrid->addWidget(MemoBeschreibung, 2, 1, 1, 2);
    objectGrid->addWidget(label(gbObject, QStringLiteral("LabelAdresse"), QStringLiteral("Adresse:"), MemoAdresse), 3, 0);
    objectGrid->addWidget(MemoAdresse, 3, 1, 1, 2);
    objectGrid->addWidget(LabelOrt, 4, 0);
    objectGrid->addWidget(EditPLZ, 4, 1);
    objectGrid->addWidget(EditOrt, 4, 2);
    left->addWidget(gbObject);

    auto* gbBuild = group(this, QStringLiteral("GBBautermine"), QStringLiteral("Bautermine"));
    auto* buildGrid = new QGridLayout(gbBuild);
    DateTimePickerBuildBegin = date(gbBuild, QStringLiteral("DateTimePickerBuildBegin"));
    DateTimePickerBuildEnd = date(gbBuild, QStringLiteral("DateTimePickerBuildEnd"));
    buildGrid->addWidget(
        label(gbBuild, QStringLiteral("LabelBuildBegin"), QStringLiteral("Baubeg&inn:"), DateTimePickerBuildBegin), 0, 0);
    buildGrid->addWidget(DateTimePickerBuildBegin, 0, 1);
    buildGrid->addWidget(label(gbBuild, QStringLiteral("LabelBuildEnd"), QStringLiteral("Bauen&de:"), DateTimePickerBuildEnd), 1,
                         0);
    buildGrid->addWidget(DateTimePickerBuildEnd, 1, 1);
    left->addWidget(gbBuild);

    auto* gbOrder = group(this, QStringLiteral("GBBestellung"), QStringLiteral("Bestelltermine"));
    auto* orderGrid = new QGridLayout(gbOrder);
    DateTimePickerBestellung = date(gbOrder, QStringLiteral("DateTimePickerBestellung"));
    DateTimePickerLieferung = date(gbOrder, QStringLiteral("DateTimePickerLieferung"));
    DateTimePickerLieferung->setToolTip(QStringLiteral("Bitte geben Sie hier den gewünschten Liefertemin an."));
    LabelBestelldatum = label(gbOrder, QStringLiteral("LabelBestelldatum"), QStringLiteral("Be&stelldatum:"),
                              DateTimePickerBestellung);
    // A QLabel has no click signal, so eventFilter watches for the mouse release that can unlock
    // the order date.
    LabelBestelldatum->installEventFilter(this);
    orderGrid->addWidget(LabelBestelldatum, 0, 0);
    orderGrid->addWidget(DateTimePickerBestellung, 0, 1);
    orderGrid->addWidget(
        label(gbOrder, QStringLiteral("LabelLieferung"), QStringLiteral("&Liefertermin:"), DateTimePickerLieferung), 1, 0);
    orderGrid->addWidget(DateTimePickerLieferung, 1, 1);
    left->addWidget(gbOrder);

    auto* gbShipping = group(this, QStringLiteral("GBVersand"), QStringLiteral("&Versand"));
    auto* shipping = new QVBoxLayout(gbShipping);
    CBLieferadresse = new QComboBox(gbShipping);
    CBLieferadresse->setObjectName(QStringLiteral("CBLieferadresse"));
    // The position in this list is the number the project stores, and LoadFromProject tests for
    // position 2, "Lieferadresse". Moving or inserting an entry would change the meaning of the
    // numbers already stored.
    CBLieferadresse->addItems({QStringLiteral("Objektadresse"), QStringLiteral("Kundenadresse"), QStringLiteral("Lieferadresse"),
                               QStringLiteral("Rechnungsadresse")});
    shipping->addWidget(
        label(gbShipping, QStringLiteral("LabelLieferadresse"), QStringLiteral("Lieferung erfolgt an"), CBLieferadresse));
    shipping->addWidget(CBLieferadresse);
    auto* gbDelivery = group(gbShipping, QStringLiteral("GBLieferung"), QStringLiteral("&Lieferadresse"));
    auto* deliveryLayout = new QVBoxLayout(gbDelivery);
    FrameAdresseLieferung = new TFrameAdresse(gbDelivery, QStringLiteral("FrameAdresseLieferung"));
    deliveryLayout->addWidget(FrameAdresseLieferung);
    shipping->addWidget(gbDelivery);
    left->addWidget(gbShipping);

    auto* gbCustomer = group(this, QStringLiteral("GBKunde"), QStringLiteral("Kundenad&resse"));
    auto* customer = new QGridLayout(gbCustomer);
    FrameAdresseKunde = new TFrameAdresse(gbCustomer, QStringLiteral("FrameAdresseKunde"));
    customer->addWidget(FrameAdresseKunde, 0, 0, 1, 2);
    EditMail = edit(gbCustomer, QStringLiteral("EditMail"));
    EditTelefon = edit(gbCustomer, QStringLiteral("EditTelefon"));
    EditTelefax = edit(gbCustomer, QStringLiteral("EditTelefax"));
    LabelKundeMail = label(gbCustomer, QStringLiteral("LabelKundeMail"), QStringLiteral("&E-Mail:"), EditMail);
    LabelTel = label(gbCustomer, QStringLiteral("LabelTel"), QStringLiteral("&Telefon:"), EditTelefon);
    customer->addWidget(LabelKundeMail, 1, 0);
    customer->addWidget(EditMail, 1, 1);
    customer->addWidget(LabelTel, 2, 0);
    customer->addWidget(EditTelefon, 2, 1);
    customer->addWidget(label(gbCustomer, QStringLiteral("LabelFax"), QStringLiteral("Tele&fax:"), EditTelefax), 3, 0);
    customer->addWidget(EditTelefax, 3, 1);
    right->addWidget(gbCustomer);

    ChkBoxNoRgAdress = new QCheckBox(QStringLiteral("Rec&hnungsadresse ist Kundenadresse"), this);
    ChkBoxNoRgAdress->setObjectName(QStringLiteral("ChkBoxNoRgAdress"));
    // The box starts checked and the invoice group disabled, so both agree even when no project is
    // loaded.
    ChkBoxNoRgAdress->setChecked(true);
    right->addWidget(ChkBoxNoRgAdress);
    GBRechnung = group(this, QStringLiteral("GBRechnung"), QStringLiteral("Rechnun&gsadresse"));
    GBRechnung->setEnabled(false);
    auto* invoice = new QVBoxLayout(GBRechnung);
    FrameAdresseRg = new TFrameAdresse(GBRechnung, QStringLiteral("FrameAdresseRg"));
    invoice->addWidget(FrameAdresseRg);
    right->addWidget(GBRechnung);
    // Takes the spare height of the right column, so its groups stay together at the top.
    right->addStretch();

    ActionOk = AddDialogAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = AddDialogAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionLoadProfile = AddDialogAction(this, QStringLiteral("ActionLoadProfile"), QStringLiteral("&Profil laden..."));
    ActionConditions = AddDialogAction(this, QStringLiteral("ActionConditions"), QStringLiteral("&Konditionen..."));
    ActionConditions->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_5));
    auto* panel = MakeButtonPanel(this, {{QStringLiteral("ButLoadProfile"), ActionLoadProfile},
                                         {QStringLiteral("ButConditions"), ActionConditions},
                                         {QStringLiteral("ButOk"), ActionOk},
                                         {QStringLiteral("ButCancel"), ActionCancel}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(panel);

    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmPrjData::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmPrjData::ActionCancelExecute));
    connect(ActionLoadProfile, &QAction::triggered, this, Guarded(this, &TFrmPrjData::ActionLoadProfileExecute));
    connect(ActionConditions, &QAction::triggered, this, Guarded(this, &TFrmPrjData::ActionConditionsExecute));
    // Both signals, clicked and activated, come from the user's action only. Setting the values in
    // LoadFromProject does not run the handlers, which is why that method sets the dependent
    // states itself.
    connect(ChkBoxNoRgAdress, &QCheckBox::clicked, this, Guarded(this, &TFrmPrjData::ChkBoxNoRgAdressClick));
    connect(CBLieferadresse, &QComboBox::activated, this, Guarded(this, &TFrmPrjData::CBLieferadresseChange));
    ReleaseDialogKeysIn(MemoBeschreibung, this);
    ReleaseDialogKeysIn(MemoAdresse, this);
}

// Defined here, where the snapshot's type is complete, as deleting it through a unique pointer
// requires.
TFrmPrjData::~TFrmPrjData() = default;

// Returns true only when the user closed the dialog with OK, that is, after the fields passed the
// check and were stored. The form lives on the stack and ends with the call; project and options
// stay the caller's. The print dialog asks for both markings before a mail and for the order data
// alone before other outputs.
bool TFrmPrjData::Execute(QWidget* owner, cKIVOProject* project, cHKProgOptions* options, cHTMLHelp* help, bool markOrderData,
                          bool markMailData)
{
    TFrmPrjData form(owner);
    form.setHTMLHelp(help);
    // The customer frame is set up, with customer number and contact shown, before Init puts the
    // addresses into the frames.
    form.FrameAdresseKunde->initFrame();
    form.FrameAdresseKunde->showKundenNo();
    form.FrameAdresseKunde->showContact();
    form.FrameAdresseRg->initFrame();
    form.Init(project, options);
    form.MarkRequired(markOrderData, markMailData);
    return form.exec() == QDialog::Accepted;
}

// Without a project there is no snapshot and the fields stay as the constructor left them.
void TFrmPrjData::Init(cKIVOProject* project, cHKProgOptions* options)
{
    m_project = project;
    m_options = options;
    // Taken before the user can open the conditions dialog, so it holds the state from before any
    // change made there.
    if (m_project)
        m_snapshot = std::make_unique<cConditionsSnapshot>(*m_project);
    LoadFromProject(true);
}

// Either marking requires the same six fields; the mail marking adds the e-mail address, which
// makes seven. With neither, no field is marked here and OK has nothing from this method to check.
void TFrmPrjData::MarkRequired(bool orderData, bool mailData)
{
    if (orderData || mailData) {
        // The frame's labels name their fields for the check of required fields.
        FrameAdresseKunde->LabelName->setBuddy(FrameAdresseKunde->EditName);
        FrameAdresseKunde->LabelKontaktperson->setBuddy(FrameAdresseKunde->EditKontakt);
        FrameAdresseKunde->LabelOrt->setBuddy(FrameAdresseKunde->EditOrt);
        // The two labels named LabelOrt are different ones: the frame's belongs to the customer's
        // address, the form's own to the object's.
        for (QLabel* l : {LabelObject, FrameAdresseKunde->LabelName, FrameAdresseKunde->LabelKontaktperson,
                          FrameAdresseKunde->LabelOrt, LabelTel, LabelOrt})
            AddRequiredLabel(l, true);
    }
    if (mailData) {
        AddRequiredLabel(LabelKundeMail, true);
        // The cursor starts in the field that is required for a mail only.
        EditMail->setFocus();
    }
}

// A full load copies every value from the project into the fields. Otherwise only the read-only
// states at the end are brought up to date, and what the user has typed stays.
void TFrmPrjData::LoadFromProject(bool full)
{
    if (!m_project)
        return;
    if (full) {
        EditPrjName->setText(m_project->GetCaption());
        EditBauherr->setText(m_project->GetPrincipal());
        SetMemoLines(MemoBeschreibung, m_project->GetComment());
        SetMemoLines(MemoAdresse, m_project->GetObjectAddress());
        EditPLZ->setText(m_project->GetObjectZipCode());
        EditOrt->setText(m_project->GetObjectLocation());
        EditMail->setText(m_project->GetMail());
        EditTelefon->setText(m_project->GetPhoneNo());
        EditTelefax->setText(m_project->GetFaxNo());
        CBLieferadresse->setCurrentIndex(m_project->GetDeliveryAdressNo());
        // The box says the opposite of the flag: a set flag means the project has an invoice
        // address of its own, so the box is unchecked and the group below enabled.
        ChkBoxNoRgAdress->setChecked((m_project->GetFlags() & cKIVOProject::FlagOwnInvoiceAddress) == 0);
        GBRechnung->setEnabled(!ChkBoxNoRgAdress->isChecked());
        FrameAdresseKunde->setAdresse(m_project->GetClientAddress());
        FrameAdresseRg->setAdresse(m_project->GetInvoiceAddress());
        FrameAdresseLieferung->setAdresse(m_project->GetDeliveryAddress());
        DateTimePickerBuildBegin->setDate(m_project->GetStartOfConstruction());
        DateTimePickerBuildEnd->setDate(m_project->GetEndOfConstruction());
        DateTimePickerBestellung->setDate(m_project->GetPurchaseOrderDate());
        DateTimePickerLieferung->setDate(m_project->GetDeliveryDate());
        // The order date is still shown, but locked. The picker is only disabled here; enabling it
        // again is left to LabelBestelldatumMouseUp.
        if (m_project->GetFlags() & cKIVOProject::FlagPurchaseOrderDateOff)
            DateTimePickerBestellung->setEnabled(false);
    }
    // These two depend on the controls, not on the project, so they also hold after a change the
    // user has not stored yet. The delivery address can be edited only at position 2 of the list;
    // 0, 1 and 3 make it read-only.
    FrameAdresseRg->setReadOnly(ChkBoxNoRgAdress->isChecked());
    FrameAdresseLieferung->setReadOnly(CBLieferadresse->currentIndex() != 2);
}

// Keeps group and frame in step with the box. The address in the frame is not cleared, so
// unchecking the box again brings back what was typed.
void TFrmPrjData::ChkBoxNoRgAdressClick()
{
    GBRechnung->setEnabled(!ChkBoxNoRgAdress->isChecked());
    FrameAdresseRg->setReadOnly(ChkBoxNoRgAdress->isChecked());
}

void TFrmPrjData::CBLieferadresseChange()
{
    // A full load here would overwrite all unsaved entries with the project's old values just
    // because another delivery address was chosen.
    LoadFromProject(false);
}

// Unlocks the order date, and only for a left click with Shift held, so that an ordinary click on
// the label changes nothing.
void TFrmPrjData::LabelBestelldatumMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton || !(modifiers & Qt::ShiftModifier))
        return;
    DateTimePickerBestellung->setEnabled(true);
    // The mask removes this one flag and keeps the others. It is cleared in the project at once,
    // so a later full load no longer locks the picker.
    if (m_project && (m_project->GetFlags() & cKIVOProject::FlagPurchaseOrderDateOff))
        m_project->SetFlags(m_project->GetFlags() & ~cKIVOProject::FlagPurchaseOrderDateOff);
}

// The event is looked at and then passed to the base class in either case, so the label still gets
// its mouse release.
bool TFrmPrjData::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabelBestelldatum && event->type() == QEvent::MouseButtonRelease) {
        // The cast is valid because Qt delivers this event type as a QMouseEvent; the type test
        // above must stay in front of it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        GuardedCall([&] { LabelBestelldatumMouseUp(mouse->button(), mouse->modifiers()); });
    }
    return TUrForm::eventFilter(watched, event);
}

// The check comes before the first setter: if a required field is missing, the dialog stays open
// and the project has not been touched. Without a project the dialog just closes as accepted.
void TFrmPrjData::ActionOkExecute()
{
    if (!CheckRequiredFields(true))
        return;
    if (m_project) {
        m_project->SetCaption(EditPrjName->text());
        m_project->SetComment(MemoCommaText(MemoBeschreibung));
        m_project->SetPrincipal(EditBauherr->text());
        m_project->SetObjectAddress(MemoCommaText(MemoAdresse));
        m_project->SetObjectZipCode(EditPLZ->text());
        m_project->SetObjectLocation(EditOrt->text());
        m_project->SetMail(EditMail->text());
        m_project->SetPhoneNo(EditTelefon->text());
        m_project->SetFaxNo(EditTelefax->text());
        m_project->SetDeliveryAdressNo(CBLieferadresse->currentIndex());
        // Starts from the project's present flags, not from those at loading, since the click on
        // the order date label may have changed them meanwhile. The invoice bit is cleared first
        // and set again only for an unchecked box, so both directions work and the other bits
        // stay.
        std::int32_t flags = m_project->GetFlags() & ~cKIVOProject::FlagOwnInvoiceAddress;
        if (!ChkBoxNoRgAdress->isChecked())
            flags |= cKIVOProject::FlagOwnInvoiceAddress;
        m_project->SetFlags(flags);
        // Held in a variable because it is needed twice, for the address and for the contact's
        // name. It is freed at the end of this block, and the two temporary addresses below at the
        // end of their own statements, so the project must not keep these pointers.
        const std::unique_ptr<cAdresse> client = FrameAdresseKunde->getAdresse();
        m_project->SetClientAddress(client.get());
        m_project->SetContact(client->GetKontakt());
        // Invoice and delivery address are stored whether or not they are in use; the flag and the
        // delivery number say which one applies.
        m_project->SetInvoiceAddress(FrameAdresseRg->getAdresse().get());
        m_project->SetDeliveryAddress(FrameAdresseLieferung->getAdresse().get());
        // A disabled picker still returns the date it shows, so a locked order date is written
        // like the others.
        m_project->SetPurchaseOrderDate(DateTimePickerBestellung->date());
        m_project->SetDeliveryDate(DateTimePickerLieferung->date());
        m_project->SetStartOfConstruction(DateTimePickerBuildBegin->date());
        m_project->SetEndOfConstruction(DateTimePickerBuildEnd->date());
    }
    accept();
}

void TFrmPrjData::ActionCancelExecute()
{
    reject();
}

// OK, Cancel, Escape and the window's close button all end in done, so the snapshot is dealt with
// in this one place. The result tells an accepted dialog from a cancelled one, and the base class
// closes the dialog only afterwards.
void TFrmPrjData::done(int result)
{
    EndConditionsDialog(m_snapshot, result);
    TUrForm::done(result);
}

// Takes the customer's data from a profile file. The profile is loaded into the options, and the
// address of their user then fills the customer fields. The project receives these values only
// with OK; the object, invoice and delivery fields are not changed.
void TFrmPrjData::ActionLoadProfileExecute()
{
    cFileDialogRequest request;
    request.owner = this;
    request.folder = QDir(platform::ProgramFolder()).filePath(QStringLiteral("profiles"));
    request.filter = QStringLiteral("Profildateien (*.xml)|*.xml|Alle Dateien (*.*)|*.*");
    const QString file = ChooseFile(request);
    // An empty name means no file was chosen, and the fields stay as they are.
    if (file.isEmpty() || !m_options)
        return;
    cXMLFileLoader loader(nullptr);
    loader.LoadProfile(m_options, file);
    const cAdresse* address = m_options->GetUser()->GetAddress();
    FrameAdresseKunde->setAdresse(address);
    // A user without an address empties the three contact fields, so none of the former customer's
    // details remain beside the new profile.
    EditMail->setText(address ? address->GetMail() : QString());
    EditTelefon->setText(address ? address->GetTel() : QString());
    EditTelefax->setText(address ? address->GetFax() : QString());
}

// Hands over the project itself rather than a copy. Nothing is reloaded afterwards, so unsaved
// entries in this dialog's fields survive the visit.
void TFrmPrjData::ActionConditionsExecute()
{
    TFrmRabatte::Execute(this, m_project, getHTMLHelp());
}
