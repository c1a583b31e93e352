/*
 * Builds the widgets for one address and converts between them and a cAdresse object. setAdresse
 * spreads an address over the fields and keeps three values that have no field in members;
 * getAdresse gathers both into a new object. The two optional rows start hidden, and the
 * customer-number row must be shown before setAdresse, since a hidden one is neither filled from
 * an address nor read back. Focus changes of the memo reach the enclosing dialog by way of
 * findParentDialog.
 */
#include "kivo/ui/frames/ClsFrameAdresse.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ui/ClsHKProgDesigner.h"
#include "kivo/common/ui/DlgUrForm.h"
#include "kivo/ui/frames/ClsFrameText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The buddy has to exist first, which is why the constructor makes each field before its label.
// The common minimum width of 90 lines up the fields of different rows as long as no caption needs
// more.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    l->setMinimumWidth(90);
    return l;
}

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

vcl::Panel* NewPanel(QWidget* parent, const char* name, vcl::Align align)
{
    auto* p = new vcl::Panel(parent, QString::fromLatin1(name));
    p->SetAlign(align);
    p->SetColor(Qt::white);
    return p;
}

// A label and its controls in one row of a panel.
void Row(vcl::Panel* panel, QLabel* label, std::initializer_list<QWidget*> controls)
{
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(4, 2, 4, 2);
    // Aligned to the top so that the label stands beside the first line of a tall memo.
    l->addWidget(label, 0, Qt::AlignTop);
    for (QWidget* c : controls)
        l->addWidget(c, 1);
}

} // namespace

TFrameAdresse::TFrameAdresse(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    PanelTop = NewPanel(this, "PanelTop", vcl::Align::Top);
    EditName = NewEdit(PanelTop, "EditName");
    LabelName = NewLabel(PanelTop, "LabelName", QStringLiteral("Firma/Name:"), EditName);
    SpeedButton1 = new vcl::SpeedButton(PanelTop, QStringLiteral("SpeedButton1"));
    SpeedButton1->hide();
    Row(PanelTop, LabelName, {EditName});

    PanelClient = NewPanel(this, "PanelClient", vcl::Align::Client);
    PanelKundenNo = NewPanel(PanelClient, "PanelKundenNo", vcl::Align::Top);
    EditKundenNo = NewEdit(PanelKundenNo, "EditKundenNo");
    LabelKundenNo = NewLabel(PanelKundenNo, "LabelKundenNo", QStringLiteral("Kunden-Nr.:"), EditKundenNo);
    Row(PanelKundenNo, LabelKundenNo, {EditKundenNo});
    PanelKundenNo->hide();
    PanelContact = NewPanel(PanelClient, "PanelContact", vcl::Align::Top);
    EditKontakt = NewEdit(PanelContact, "EditKontakt");
    LabelKontaktperson = NewLabel(PanelContact, "LabelKontaktperson", QStringLiteral("Kontaktperson:"), EditKontakt);
    Row(PanelContact, LabelKontaktperson, {EditKontakt});
    PanelContact->hide();
    PanelAdresse = NewPanel(PanelClient, "PanelAdresse", vcl::Align::Client);
    MemoAdresse = new QPlainTextEdit(PanelAdresse);
    MemoAdresse->setObjectName(QStringLiteral("MemoAdresse"));
    MemoAdresse->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoAdresse->setTabChangesFocus(true);
    LabelAdresse = NewLabel(PanelAdresse, "LabelAdresse", QStringLiteral("Adresse:"), MemoAdresse);
    Row(PanelAdresse, LabelAdresse, {MemoAdresse});
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(PanelKundenNo);
    client->addWidget(PanelContact);
    client->addWidget(PanelAdresse, 1);

    PanelBottom = NewPanel(this, "PanelBottom", vcl::Align::Bottom);
    EditPLZ = NewEdit(PanelBottom, "EditPLZ");
    EditPLZ->setFixedWidth(60);
    EditOrt = NewEdit(PanelBottom, "EditOrt");
    LabelOrt = NewLabel(PanelBottom, "LabelOrt", QStringLiteral("Ort:"), EditOrt);
    Row(PanelBottom, LabelOrt, {EditPLZ, EditOrt});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelTop);
    layout->addWidget(PanelClient, 1);
    layout->addWidget(PanelBottom);

    OnFocusChange(MemoAdresse, true, [this] { MemoAdresseEnter(); });
    OnFocusChange(MemoAdresse, false, [this] { MemoAdresseExit(); });
}

TFrameAdresse::~TFrameAdresse() = default;

void TFrameAdresse::showKundenNo()
{
    PanelKundenNo->show();
}

void TFrameAdresse::showContact()
{
    PanelContact->show();
}

void TFrameAdresse::setAdresse(const cAdresse* address)
{
    // The three members without a field are emptied too; otherwise getAdresse would join the
    // previous address's telephone, fax and mail to a blank form.
    if (!address) {
        for (QLineEdit* e : {EditName, EditPLZ, EditOrt, EditKundenNo, EditKontakt})
            e->clear();
        MemoAdresse->clear();
        m_tel.clear();
        m_fax.clear();
        m_mail.clear();
        return;
    }
    EditName->setText(address->GetName());
    QString lines = address->GetAdresse();
    // QPlainTextEdit separates lines by a plain line feed: "A\r\nB\r\n" becomes "A\nB" in these
    // steps, and getAdresse builds the first form again.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line list's text ends every line with a break; the last one makes no line of its own.
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    MemoAdresse->setPlainText(lines);
    EditPLZ->setText(address->GetPLZ());
    EditOrt->setText(address->GetOrt());
    // Filled even while the contact row is hidden, so getAdresse hands the contact back unchanged.
    EditKontakt->setText(address->GetKontakt());
    // isHidden tells what show and hide last set, even while the dialog is not on screen yet;
    // isVisible would be false then and the number would be left out.
    if (!PanelKundenNo->isHidden())
        EditKundenNo->setText(address->GetKundenNo());
    // Telephone, fax and mail have no field here, but the owner stores what it gets back.
    m_tel = address->GetTel();
    m_fax = address->GetFax();
    m_mail = address->GetMail();
}

std::unique_ptr<cAdresse> TFrameAdresse::getAdresse() const
{
    QString lines;
    const QString text = MemoAdresse->toPlainText();
    if (!text.isEmpty()) {
        QStringList list = text.split(u'\n');
        // One empty last line is dropped because each line gets its own break below: "A\nB" and
        // "A\nB\n" both give "A\r\nB\r\n". An empty memo gives an empty text without a break.
        if (list.size() > 1 && list.last().isEmpty())
            list.removeLast();
        for (const QString& line : list)
            lines += line + QStringLiteral("\r\n");
    }
    return std::make_unique<cAdresse>(EditName->text(), lines, EditPLZ->text(), EditOrt->text(), EditKontakt->text(), m_tel,
                                      m_fax, m_mail, PanelKundenNo->isHidden() ? QString() : EditKundenNo->text());
}

void TFrameAdresse::setReadOnly(bool readOnly)
{
    const std::initializer_list<QWidget*> fields{EditPLZ, EditOrt, EditKundenNo, EditName, MemoAdresse, EditKontakt};
    for (QWidget* w : fields) {
        // Base is set for all three colour groups because a disabled widget paints with the
        // Disabled group. The colours come from a default palette, not from the widget, so a call
        // with false takes back the look of an earlier call with true.
        QPalette p = w->palette();
        const QColor colour = readOnly ? QPalette().color(QPalette::Button) : QPalette().color(QPalette::Base);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, QPalette::Base, colour);
        w->setPalette(p);
    }
    for (QWidget* w : fields)
        w->setEnabled(!readOnly);
}

// Climbs from the frame's parent to the nearest TUrForm, however many panels lie between. It gives
// null when there is none, and both focus handlers then do nothing.
TUrForm* TFrameAdresse::findParentDialog() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<TUrForm*>(w))
            return form;
    }
    return nullptr;
}

void TFrameAdresse::MemoAdresseEnter()
{
    if (!cHKProgDesigner::GetInstance()->IsActive())
        return;
    if (TUrForm* dialog = findParentDialog())
        cHKProgDesigner::GetInstance()->RemoveControlsOf(dialog);
}

// Counterpart of MemoAdresseEnter: puts the dialog back under the designer from which that method
// removed its controls.
void TFrameAdresse::MemoAdresseExit()
{
    if (!cHKProgDesigner::GetInstance()->IsActive())
        return;
    if (TUrForm* dialog = findParentDialog())
        cHKProgDesigner::GetInstance()->DesignForm(dialog, nullptr);
}
