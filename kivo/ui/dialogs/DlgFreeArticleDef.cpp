/*
 * Lets the user define an article of their own with text, price, connections and colour, or change
 * an existing one. Execute loads the record through initDialog and runs the form. ActionOkExecute
 * only checks the price and closes; Execute then calls applyToRecord, which fills the edited
 * element or adds a new one to the project. exitDialog comes last, because applyToRecord still
 * reads the frames it empties. Prices are typed in the user's currency and stored divided by the
 * exchange rate.
 */
#include "kivo/ui/dialogs/DlgFreeArticleDef.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/project/ClsRecordQuantity.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ui/ClsFrameAnschluesse.h"
#include "kivo/database/ClsHKFarbe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/frames/ClsFrameColorList.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <optional>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Stands in for the RGB value of an empty or typed colour, which has no list entry behind it.
constexpr int kClNone = 0x1FFFFFFF;

// Reads the options anew on each call. A rate of zero or below becomes 1.0, so that the divisions
// by it in applyToRecord and ActionOkExecute give a usable price.
double ExchangeRate()
{
    cHKProgOptions options;
    const double rate = options.GetWaehrung()->GetExchangeRate();
    return rate > 0 ? rate : 1.0;
}

} // namespace

TFrmFreeArticleDef::TFrmFreeArticleDef(QWidget* owner) : TUrForm(owner)
{
    setObjectName(QStringLiteral("FrmFreeArticleDef"));
    setWindowTitle(QStringLiteral("Freier Artikel"));
    resize(632, 353);
    auto* layout = new QVBoxLayout(this);
    auto* articleCaption = new vcl::Panel(this, QStringLiteral("Panel1"));
    auto* captionLayout = new QHBoxLayout(articleCaption);
    auto* articleLabel = new QLabel(QStringLiteral("Artikel/Modell"), articleCaption);
    articleLabel->setObjectName(QStringLiteral("LabelArticle"));
    captionLayout->addWidget(articleLabel);
    layout->addWidget(articleCaption);
    FrameRecDetails = new TFrameRecordDetails(this);
    layout->addWidget(FrameRecDetails);
    auto* priceRow = new QHBoxLayout;
    auto* priceLabel = new QLabel(QStringLiteral("Preis"), this);
    priceLabel->setObjectName(QStringLiteral("Label1"));
    // A new article keeps this text until the user changes it, so confirming it untouched gives a
    // price of 0.
    EditPrice = new QLineEdit(QStringLiteral("0.00"), this);
    EditPrice->setObjectName(QStringLiteral("EditPrice"));
    priceLabel->setBuddy(EditPrice);
    priceRow->addWidget(priceLabel);
    priceRow->addWidget(EditPrice, 1);
    layout->addLayout(priceRow);

    auto* middle = new QHBoxLayout;
    GBConnection = new QGroupBox(QStringLiteral("Anschlüsse"), this);
    GBConnection->setObjectName(QStringLiteral("GBConnection"));
    auto* connectionLayout = new QVBoxLayout(GBConnection);
    FrameAccessions = new TFrameAnschluesse(GBConnection);
    connectionLayout->addWidget(FrameAccessions);
    middle->addWidget(GBConnection, 1);
    auto* panelColor = new vcl::Panel(this, QStringLiteral("PanelColor"));
    auto* panelLayout = new QVBoxLayout(panelColor);
    auto* colors = new QGroupBox(QStringLiteral("Farbe"), panelColor);
    colors->setObjectName(QStringLiteral("GBColors"));
    auto* colorLayout = new QVBoxLayout(colors);
    EditColor = new QLineEdit(colors);
    EditColor->setObjectName(QStringLiteral("EditColor"));
    FrameColorList1 = new TFrameColorList(colors);
    colorLayout->addWidget(EditColor);
    colorLayout->addWidget(FrameColorList1, 1);
    panelLayout->addWidget(colors);
    middle->addWidget(panelColor, 1);
    layout->addLayout(middle, 1);

    ActionOk = new QAction(QStringLiteral("&Ok"), this);
    ActionOk->setObjectName(QStringLiteral("ActionOk"));
    ActionCancel = new QAction(QStringLiteral("&Abbrechen"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* ok = new vcl::SpeedButton(this, QStringLiteral("ButOk"));
    ok->SetAction(ActionOk);
    auto* cancel = new vcl::SpeedButton(this, QStringLiteral("ButCancel"));
    cancel->SetAction(ActionCancel);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmFreeArticleDef::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmFreeArticleDef::ActionCancelExecute));
}

TFrmFreeArticleDef::~TFrmFreeArticleDef() = default;

// A null record means a new article: there is no edit then, and applyToRecord creates the element
// on OK. Cancel changes nothing in the project.
bool TFrmFreeArticleDef::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgPrjEleCustom* record)
{
    TFrmFreeArticleDef form(owner);
    form.setHTMLHelp(help);
    std::optional<cRecordEdit> edit;
    if (record)
        edit.emplace(project, *record);
    form.m_record = edit ? edit->As<cHKProgPrjEleCustom>() : nullptr;
    form.m_project = project;
    form.initDialog();
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok) {
        // Has to run before exitDialog, which frees the connection objects and clears the list
        // that getColor and GetDefinition read from.
        form.applyToRecord();
        if (edit)
            edit->Apply();
    }
    // Runs after Cancel as well, so the frames are emptied either way.
    form.exitDialog();
    return ok;
}

// Prepares the frames for both cases; the record's own values are loaded only when there is one. A
// new article keeps the defaults of the widgets.
void TFrmFreeArticleDef::initDialog()
{
    FrameRecDetails->EditEntryNo->setText(QString::number(m_positionNo));
    FrameColorList1->Fill(cModellKey(1, 100, 1), 1);
    FrameColorList1->initFrame([this](TFrameColorList*) { colorListChanged(); }, nullptr);
    FrameColorList1->selectColor(QString());
    FrameAccessions->initFrame(true, nullptr);
    if (m_record) {
        FrameRecDetails->setRecord(*m_record);
        // The article text can be edited here, because applyToRecord takes whatever stands in this
        // box as the text of the article.
        FrameRecDetails->EditArticle->setEnabled(true);
        // Fifteen significant digits keep the price exact without showing binary rounding: a sum
        // of 0.1 and 0.2 appears as 0.3, not with a tail of further digits.
        EditPrice->setText(NumberLocale().toString(m_record->GetPrice(), 'g', 15));
        const cHKProgCustomData* data = m_record->PeekCustomData();
        if (data && data->HasColor())
            FrameColorList1->selectColor(data->PeekColor()->GetCode());
        EditColor->setText(FrameColorList1->getSelectedColor());
        // A stored code for which the list gives no selection is shown as text, so getColor treats
        // it as a typed colour again.
        if (EditColor->text().isEmpty() && data && data->HasColor())
            EditColor->setText(data->PeekColor()->GetCode());
        if (data && data->GetConnection())
            FrameAccessions->SetDefinition(*data->GetConnection());
    }
    QStringList rooms;
    if (m_project)
        m_project->GetRoomNumbers(rooms);
    // The record's room is set only after the box was cleared and refilled, or the refill would
    // discard it.
    FrameRecDetails->CBRaum->clear();
    FrameRecDetails->CBRaum->addItems(rooms);
    if (m_record)
        FrameRecDetails->CBRaum->setCurrentText(m_record->GetRoomNo());
    FrameRecDetails->initFrame();
}

void TFrmFreeArticleDef::colorListChanged()
{
    EditColor->setText(FrameColorList1->getSelectedColor());
}

// Decides in a fixed order: empty text, the list's selection, a typed colour. Empty text is
// handled first so that it cannot match an empty selection and pick up a surcharge from there.
cHKFarbe TFrmFreeArticleDef::getColor() const
{
    const QString text = EditColor->text();
    // An empty colour carries no surcharge: a factor of 0 would price the article at nothing.
    if (text.isEmpty())
        return cHKFarbe(QString(), QString(), cDiscount(1.0, 2, 0), kClNone, 0);
    if (text == FrameColorList1->getSelectedColor())
        return cHKFarbe(FrameColorList1->getSelectedText(), FrameColorList1->getSelectedColor(),
                        FrameColorList1->getColorSurcharge(), FrameColorList1->getSelectedRGB(), 0);
    cProgIniFileUAC settings;
    platform::IniFile* ini = settings.GetIni();
    // A typed colour is charged by a factor from the settings. Without an ini file or an entry it
    // is 1.22, that is 22 percent on top.
    const double factor = ini ? ini->ReadFloat(QStringLiteral("global"), QStringLiteral("selfdefcolor"), 1.22) : 1.22;
    return cHKFarbe(text, text, cDiscount(factor, 2, 0), kClNone, 0);
}

// Tries the user's number format first and the C format second. Where the comma is the decimal
// mark, "12,50" is read at once, and "12.50" can still be read as 12.5 by the second attempt if
// the first refuses it. The price counts only when the result is true.
bool TFrmFreeArticleDef::readPrice(double& price) const
{
    bool ok = false;
    const QString text = EditPrice->text().trimmed();
    price = NumberLocale().toDouble(text, &ok);
    if (!ok)
        price = QLocale::c().toDouble(text, &ok);
    return ok;
}

// Expects a price that ActionOkExecute has accepted, which is why the result of readPrice is not
// looked at. With a rate of 2.0, a 50 in the box is stored as 25.
void TFrmFreeArticleDef::applyToRecord()
{
    const cHKFarbe colour = getColor();
    double shown = 0;
    readPrice(shown);
    // The box shows the price in the user's currency; the article keeps it in the catalogue's,
    // so that confirming again does not multiply it by the rate once more.
    cHKProgCustomData data(shown / ExchangeRate(), FrameRecDetails->EditArticle->currentText(), &colour);
    data.SetConnection(FrameAccessions->GetDefinition());
    std::unique_ptr<cHKProgPrjEleCustom> created;
    cHKProgPrjEleCustom* record = m_record;
    // A new element starts with quantity 1, set before the record frame writes its own fields to
    // it. The raw pointer lets both cases share the code below.
    if (!record) {
        created = std::make_unique<cHKProgPrjEleCustom>();
        created->SetQuantity(1);
        record = created.get();
    }
    record->SetCustomData(data);
    FrameRecDetails->applyToRecord(record);
    // The element is handed over only once it is completely filled. The project owns it from here
    // on; without a project it is discarded when this method ends.
    if (created && m_project)
        m_project->AddElement(std::move(created));
}

// Releases what the two frames hold. After this neither getColor nor the connection definition can
// be relied on.
void TFrmFreeArticleDef::exitDialog()
{
    FrameAccessions->FreeObjects();
    FrameColorList1->clear();
}

// Checks while the form is still open and writes nothing itself. Each refusal shows a message,
// puts the focus back on the price and keeps the input.
void TFrmFreeArticleDef::ActionOkExecute()
{
    double price = 0;
    // A price that is no number would only fail once the dialog is gone and the input lost.
    if (!readPrice(price)) {
        ShowErrorText(cVCLTranslator::GetInstance()->GetText(objectName(), QStringLiteral("InvalidPrice"), true));
        EditPrice->setFocus();
        return;
    }
    // "inf", "nan" and a price beyond single precision read as numbers, but the project file
    // cannot hold them: saved, the file would not open again.
    if (!PriceInFileRange(price / ExchangeRate())) {
        // The range applies to the stored price, so the typed one is divided by the rate for the
        // test, and the limits are multiplied by it for the message. With a rate of 2.0 the user
        // reads limits twice as large as the stored ones.
        ShowErrorText(OutsideFileRangeText(EditPrice->text().trimmed(), -kLargestStoredNumber * ExchangeRate(),
                                           kLargestStoredNumber * ExchangeRate()));
        EditPrice->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

// Ends exec with Rejected, so Execute skips applyToRecord and only clears the frames.
void TFrmFreeArticleDef::ActionCancelExecute()
{
    done(QDialog::Rejected);
}
