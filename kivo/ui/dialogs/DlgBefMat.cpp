/*
 * Offers the fastening material that suits a radiator and turns the ticked articles into accessory
 * records of the project. Execute() runs the whole course: Init() loads the data, the chosen place
 * fills the kinds, the chosen kind fills the article list, and CreateRecords() reads the list
 * after OK. The rows hold indexes into m_group, so list and group have to be refilled together.
 * The radiator record must be set before Init(), and the list must be read before ReleaseData()
 * empties it.
 */
#include "kivo/ui/dialogs/DlgBefMat.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsBefestigungsStruktur.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgEleRelation.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/project/evaluation/ClsREKDiscounts.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/common/ui/GuardedCall.h"
#include "platform/Ansi.h"
#include "platform/CommaText.h"
#include "platform/widgets/VclWidgets.h"
#include "shared/ClsProgIniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace {

// Serves both as the object name of the form and as the section its captions are looked up in.
const QString kForm = QStringLiteral("FrmBefMat");

// The callers pass true in `report` for fixed keys, and false for keys built with a number from
// the article data.
QString Text(const QString& section, const QString& key, bool report)
{
    return cVCLTranslator::GetInstance()->GetText(section, key, report);
}

} // namespace

// Builds the widgets and connects them, but loads no data. Until Init() has run, m_catalogue is
// not set and the list handler returns at once.
TFrmBefMat::TFrmBefMat(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Befestigungsmaterial"));
    SetHelpContext(52);
    setWindowFlags(windowFlags() | Qt::Tool);
    resize(784, 448);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    PanelTop = new vcl::Panel(this, QStringLiteral("PanelTop"));
    auto* top = new QHBoxLayout(PanelTop);
    auto* labelPos = new QLabel(QStringLiteral("Ort der Befestigung"), PanelTop);
    labelPos->setObjectName(QStringLiteral("LabelBefPos"));
    CBType = new QComboBox(PanelTop);
    CBType->setObjectName(QStringLiteral("CBType"));
    labelPos->setBuddy(CBType);
    auto* labelType = new QLabel(QStringLiteral("Art der Befestigung"), PanelTop);
    labelType->setObjectName(QStringLiteral("LabelBefType"));
    CBSubType = new QComboBox(PanelTop);
    CBSubType->setObjectName(QStringLiteral("CBSubType"));
    CBSubType->setMaxVisibleItems(12);
    labelType->setBuddy(CBSubType);
    top->addWidget(labelPos);
    top->addWidget(CBType, 1);
    top->addWidget(labelType);
    top->addWidget(CBSubType, 1);
    layout->addWidget(PanelTop);

    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    GBArticleList = new QGroupBox(QStringLiteral("Zur Verfügung stehende Artikel"), splitter);
    GBArticleList->setObjectName(QStringLiteral("GBArticleList"));
    auto* listLayout = new QVBoxLayout(GBArticleList);
    LVArtikel = new QTreeWidget(GBArticleList);
    LVArtikel->setObjectName(QStringLiteral("LVArtikel"));
    LVArtikel->setRootIsDecorated(false);
    LVArtikel->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keeps the view from opening an editor by itself. The rows are editable as a whole, so a
    // double click could otherwise open the name or the price. ActionEditQuantityExecute() opens
    // the editor for the quantity column alone.
    LVArtikel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVArtikel->setHeaderLabels({QStringLiteral("Anzahl"), QStringLiteral("Artikelbezeichnung"), QStringLiteral("Farbe"),
                                QStringLiteral("ArtikelNr."), QStringLiteral("Preis   ")});
    const int widths[] = {44, 185, 74, 57};
    // Four widths for five columns: the last one takes the space that is left.
    for (int i = 0; i < 4; ++i)
        LVArtikel->setColumnWidth(i, widths[i]);
    LVArtikel->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    LVArtikel->headerItem()->setTextAlignment(4, Qt::AlignRight);
    listLayout->addWidget(LVArtikel);
    auto* info = new QWidget(splitter);
    auto* infoLayout = new QVBoxLayout(info);
    GBImage = new QGroupBox(QStringLiteral("Bild"), info);
    GBImage->setObjectName(QStringLiteral("GBImage"));
    auto* pictureLayout = new QVBoxLayout(GBImage);
    FramePicture1 = new TFramePicture(GBImage);
    pictureLayout->addWidget(FramePicture1);
    infoLayout->addWidget(GBImage, 1);
    auto* extInfo = new QGroupBox(QStringLiteral("Erweiterte Artikelinformationen"), info);
    extInfo->setObjectName(QStringLiteral("GBExtInfo"));
    auto* extLayout = new QVBoxLayout(extInfo);
    MemoText = new QPlainTextEdit(extInfo);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setReadOnly(true);
    MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    extLayout->addWidget(MemoText);
    infoLayout->addWidget(extInfo, 1);
    layout->addWidget(splitter, 1);

    ActionOk = new QAction(QStringLiteral("&Ok"), this);
    ActionOk->setObjectName(QStringLiteral("ActionOk"));
    ActionCancel = new QAction(QStringLiteral("&Abbrechen"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    ActionEditQuantity = new QAction(QStringLiteral("Anzahl &ändern"), this);
    ActionEditQuantity->setObjectName(QStringLiteral("ActionEditQuantity"));
    ActionEditQuantity->setShortcut(Qt::Key_F2);
    ActionShowDoc = new QAction(QStringLiteral("Dokumentation..."), this);
    ActionShowDoc->setObjectName(QStringLiteral("ActionShowDoc"));
    ActionExtInfo = new QAction(QStringLiteral("Zusätzliche &Infos"), this);
    ActionExtInfo->setObjectName(QStringLiteral("ActionExtInfo"));
    // Adds the action to the form itself, so that F2 works for the dialog and not just through the
    // button.
    addAction(ActionEditQuantity);

    auto* bottom = new QHBoxLayout;
    ChkBoxShowItEverytime = new QCheckBox(QStringLiteral("&Dialog nach jedem neu erfassten Heizkörper anzeigen"), this);
    ChkBoxShowItEverytime->setObjectName(QStringLiteral("ChkBoxShowItEverytime"));
    bottom->addWidget(ChkBoxShowItEverytime, 1);
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButSetQuantity"), ActionEditQuantity));
    // The button sits in a panel of its own so that Init() can show or hide it with the panel.
    PanelButShowDoc = new vcl::Panel(this, QStringLiteral("PanelButShowDoc"));
    auto* docLayout = new QHBoxLayout(PanelButShowDoc);
    docLayout->setContentsMargins(0, 0, 0, 0);
    docLayout->addWidget(recorddialogs::NewButton(PanelButShowDoc, QStringLiteral("ButShowDoc"), ActionShowDoc));
    bottom->addWidget(PanelButShowDoc);
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButOk"), ActionOk));
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButCancel"), ActionCancel));
    layout->addLayout(bottom);

    // `activated` comes from a choice by the user, not from clear() or setCurrentIndex(). The code
    // can therefore fill both boxes without starting these handlers, but has to refill the
    // dependent lists itself.
    connect(CBType, &QComboBox::activated, this, Guarded(this, &TFrmBefMat::CBTypeChange));
    connect(CBSubType, &QComboBox::activated, this, Guarded(this, &TFrmBefMat::CBSubTypeChange));
    // Changes of a row, a tick as well as an edited quantity, arrive with true. Moving to another
    // row arrives with false and so leaves the ticks alone.
    connect(LVArtikel, &QTreeWidget::itemChanged, this,
            Guarded([this](QTreeWidgetItem* item, int) { LVArtikelChange(item, true); }));
    connect(LVArtikel, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { LVArtikelChange(item, false); }));
    connect(LVArtikel, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { LVArtikelDblClick(); }));
    connect(ActionEditQuantity, &QAction::triggered, this, Guarded(this, &TFrmBefMat::ActionEditQuantityExecute));
    connect(ActionExtInfo, &QAction::triggered, this, Guarded(this, &TFrmBefMat::ActionExtInfoExecute));
    connect(ActionShowDoc, &QAction::triggered, this, Guarded(this, &TFrmBefMat::ActionShowDocExecute));
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmBefMat::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmBefMat::ActionCancelExecute));
}

TFrmBefMat::~TFrmBefMat()
{
    // Covers the case that an exception leaves Execute() before its own release. After a normal
    // run the second call finds nothing left to free.
    ReleaseData();
}

// The result tells whether there was something to offer, not whether the user confirmed: Cancel
// returns true as well. With false the dialog was not shown.
bool TFrmBefMat::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, cHKProgPrjEleRad* record, int coupledCount)
{
    TFrmBefMat form(owner);
    form.setHTMLHelp(help);
    form.m_record = record;
    const bool offered = form.Init();
    if (offered) {
        cProgIniFileUAC settings;
        platform::IniFile* ini = settings.GetIni();
        // Ticked when there is no settings file or no entry yet, so the dialog keeps appearing
        // until the user turns it off.
        form.ChkBoxShowItEverytime->setChecked(!ini
                                               || ini->ReadBool(QStringLiteral("user"), QStringLiteral("showfastening"), true));
        form.setWindowTitle(form.CaptionFor(coupledCount));
        // Records are made just for OK. The state of the check box below is saved after Cancel
        // too.
        if (form.exec() == QDialog::Accepted)
            form.CreateRecords(project, coupledCount);
        settings.GetIniFile()->WriteBool(QStringLiteral("user"), QStringLiteral("showfastening"),
                                         form.ChkBoxShowItEverytime->isChecked());
    }
    form.ReleaseData();
    return offered;
}

QStringList* TFrmBefMat::GetTranslationExclusions(QStringList& list)
{
    // The caption names the radiator.
    list << objectName();
    return &list;
}

// Adds the numbers only when there is more than one radiator. Quantity 3 with coupledCount 1 gives
// " ( 3 " and the quantity word, quantity 3 with coupledCount 2 gives " ( 3 x 2 " and the coupled
// word. With 1 and 1 the model text stands alone.
QString TFrmBefMat::CaptionFor(int coupledCount) const
{
    cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    QString caption = Text(kForm, QStringLiteral("CaptionFor"), true) + u' ' + platform::FromAnsi(calc.ModelText);
    const double quantity = m_record->GetQuantity();
    if (quantity > 1 || coupledCount > 1) {
        // The quantity is a floating-point number and is shown rounded to a whole one.
        caption += QStringLiteral(" ( ") + QString::number(qRound64(quantity));
        if (coupledCount < 2)
            caption += u' ' + Text(kForm, QStringLiteral("CaptionQuantity"), true);
        else
            caption += QStringLiteral(" x ") + QString::number(coupledCount) + u' '
                     + Text(kForm, QStringLiteral("CaptionCoupled"), true);
        caption += QStringLiteral(" )");
    }
    return caption;
}

bool TFrmBefMat::Init()
{
    FramePicture1->initFrame();
    PanelButShowDoc->setVisible(recorddialogs::IsCADOffered());
    CBType->setEnabled(true);
    cQK97Cache& cache = GetQK97Cache();
    const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
    const cBefestigungsStruktur* structure = cache.getBefestigungsStruktur(nullptr, nullptr);
    // Filtering gives a structure owned by the form. An empty one stands in when the cache has
    // none, so the loop below simply finds no places.
    m_structure = structure ? structure->filterForModel(calc.Producer, calc.ProductGroup, calc.Model)
                            : std::make_unique<cBefestigungsStruktur>();
    // Model and catalogue are borrowed from the cache and may be null. The structure and the group
    // belong to the form.
    m_model = cache.getModell(cModellKey(calc.Producer, calc.ProductGroup, calc.Model));
    m_group = std::make_unique<cBefMatGruppe>(0, 0, false);
    m_catalogue = cache.getBefMatListe(nullptr);

    // Places of fixing ordered by the number of their first kind, each listed once.
    std::map<int, const cBefMainStructure*> ordered;
    for (int i = 0; i < m_structure->size(); ++i) {
        const cBefMainStructure& main = m_structure->get(i);
        // The number decides the order and the index separates equal numbers. Places 0 and 1 with
        // first numbers 3 and 1 get the keys 300 and 101, so the second is listed first. The index
        // stays clear of the next number as long as there are fewer than 100 places. A place
        // without kinds has just its index as key.
        const int key = i + (main.size() > 0 ? 100 * main.get(0).getNr() : 0);
        ordered.emplace(key, &main);
    }
    CBType->clear();
    for (const auto& [key, main] : ordered)
        CBType->addItem(main->getText(), QVariant::fromValue(quintptr(main)));
    if (CBType->count() > 0) {
        // With a single place there is nothing to choose, so the box shows it but is disabled.
        CBType->setEnabled(CBType->count() > 1);
        CBType->setCurrentIndex(0);
        // Setting the index does not start the handlers, so both lists are filled here, kinds
        // first.
        FillSubTypes();
        FillArticleList();
    } else {
        PanelTop->setVisible(false);
    }
    // The form is not shown yet, so isVisible() would be false for its panel in any case.
    // isHidden() tells whether the panel was hidden on purpose above. A place with an empty
    // article list still counts as an offer.
    return !PanelTop->isHidden() || LVArtikel->topLevelItemCount() > 0;
}

void TFrmBefMat::FillSubTypes()
{
    CBSubType->clear();
    const cBefMainStructure* main = CBType->currentIndex() >= 0 ? m_structure->getMainStructure(CBType->currentText()) : nullptr;
    // Each entry carries the address of its kind inside m_structure, so the entries can be used
    // only while that structure is kept.
    if (main)
        for (int i = 0; i < main->size(); ++i)
            CBSubType->addItem(main->get(i).getText(), QVariant::fromValue(quintptr(&main->get(i))));
    // Index -1 means no kind, and FillArticleList() then leaves the list empty.
    CBSubType->setCurrentIndex(CBSubType->count() > 0 ? 0 : -1);
}

void TFrmBefMat::FillArticleList()
{
    // Setting texts and ticks would report each row as changed, and LVArtikelChange() would then
    // work on a half-filled list. The blocker holds until the end of the method.
    const QSignalBlocker blocker(LVArtikel);
    LVArtikel->setUpdatesEnabled(false);
    LVArtikel->clear();
    // Cleared with the rows, because their stored indexes refer to this group.
    m_group->clear();
    const auto* sub = CBSubType->currentIndex() >= 0
                        ? reinterpret_cast<const cBefSubStructure*>(CBSubType->currentData().value<quintptr>())
                        : nullptr;
    if (sub) {
        const cHKDataRecord& calc = m_record->GetRadData().GetCalcData();
        // A kind can name several material groups. Their articles are gathered in one group before
        // the first row is made, so the indexes stay fixed from then on.
        for (int groupNr : sub->getMaterialGroups())
            m_group->copyFrom(cBefMatGruppe(calc.Producer, groupNr, true));
        std::set<int> taken;
        for (int i = 0; i < m_group->size(); ++i) {
            const cBefMatArtikel& article = m_group->get(i);
            // Skipped articles still use up an index, so the row number and the place in m_group
            // can differ. That is why each row stores `i` below.
            if (article.isKeinArtikel() || !article.fitsRadiator(calc.Len, calc.Height, calc.Mass))
                continue;
            auto* item = new QTreeWidgetItem(LVArtikel);
            // Stays "0" when there is no model or the calculation fails. The row is still listed,
            // and CreateRecords() passes over it unless the user enters a number.
            QString quantity = QStringLiteral("0");
            try {
                if (m_model)
                    quantity = QString::number(m_model->calcAnzahl(article, calc.Len));
            } catch (const eHKProgError& error) {
                // Our message says what the user needs to know; the error must not show itself
                // once more when it goes.
                error.MarkHandled();
                cKIVOErrorHandler::GetInstance()->ShowMessage(
                    QStringLiteral("Ungültige Achsen-Definition im Befestigungsmaterial. Anzahl kann nicht berechnet werden"),
                    QStringLiteral("data error"));
            }
            item->setText(0, quantity);
            item->setData(0, Qt::UserRole, i);
            item->setText(1, article.getBezeichnungKurz());
            item->setText(2, BefMatFarbeToRGB(article.getFarbCodierung()));
            item->setText(3, article.getHerstellerCode());
            item->setTextAlignment(3, Qt::AlignCenter);
            item->setText(4, FloatToText(article.GetPrice(), 2));
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
            const int exclusion = article.getAusschlussnummer();
            // Of the articles sharing an exclusion number, at most one starts ticked. If none is
            // isAuszugDispositiv(), the numbers 0, 5, 5, 7 give ticked, ticked, not ticked,
            // ticked. A 0 is not entered in `taken`, so articles without a number do not exclude
            // one another.
            const bool ticked = !article.isAuszugDispositiv() && !taken.count(exclusion);
            item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
            if (exclusion > 0)
                taken.insert(exclusion);
        }
    }
    LVArtikel->setUpdatesEnabled(true);
    // Comes after the rows are complete, as the widths depend on their texts.
    FitColumnsToTexts(LVArtikel);
}

// Null for no row, a released group or an index outside it. The pointer leads into m_group and
// must not be kept beyond the next filling of the list.
const cBefMatArtikel* TFrmBefMat::ArticleOf(const QTreeWidgetItem* item) const
{
    if (!item || !m_group)
        return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < m_group->size() ? &m_group->get(index) : nullptr;
}

void TFrmBefMat::CBTypeChange()
{
    // The kinds must be filled first, because the article list reads the current kind.
    FillSubTypes();
    FillArticleList();
}

void TFrmBefMat::CBSubTypeChange()
{
    FillArticleList();
}

void TFrmBefMat::LVArtikelChange(QTreeWidgetItem* item, bool stateChanged)
{
    // Without the catalogue the form has no data yet or has given it up, so the signal is ignored.
    if (!m_catalogue)
        return;
    const cBefMatArtikel* article = ArticleOf(item);
    // Ticking one article unticks the others with its exclusion number, much like radio buttons.
    // Ticking one with number 5 clears the other 5s and leaves those with 7 or 0. Taking a tick
    // away changes no other row.
    if (stateChanged && article && item->checkState(0) == Qt::Checked && article->getAusschlussnummer() != 0) {
        // Unticking the other rows would otherwise call this method again for each of them.
        const QSignalBlocker blocker(LVArtikel);
        for (int i = 0; i < LVArtikel->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = LVArtikel->topLevelItem(i);
            const cBefMatArtikel* otherArticle = ArticleOf(other);
            if (other != item && otherArticle && otherArticle->getAusschlussnummer() == article->getAusschlussnummer())
                other->setCheckState(0, Qt::Unchecked);
        }
    }
    ActionEditQuantity->setEnabled(LVArtikel->currentItem() != nullptr);
    // Refreshes the information text for the current row by way of the action's own handler.
    ActionExtInfo->trigger();
    // The picture follows the current row, which need not be the one whose tick has changed.
    if (const cBefMatArtikel* current = ArticleOf(LVArtikel->currentItem()))
        FramePicture1->showBefMatPicture(m_record->GetRadData().GetCalcData().Producer, current->getBefestigungNr());
    else
        FramePicture1->LoadPicture(QString());
}

void TFrmBefMat::LVArtikelDblClick()
{
    if (QTreeWidgetItem* item = LVArtikel->currentItem())
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TFrmBefMat::ActionEditQuantityExecute()
{
    // Opens the editor although the edit triggers are off, and only for column 0, the quantity.
    if (QTreeWidgetItem* item = LVArtikel->currentItem())
        LVArtikel->editItem(item, 0);
}

void TFrmBefMat::ActionExtInfoExecute()
{
    const cBefMatArtikel* selected = ArticleOf(LVArtikel->currentItem());
    if (!selected || !m_catalogue)
        return;
    int parentID = 0;
    int typ = 0;
    int nr = 0;
    QString text;
    // Looks the article up by its maker's code and fills in the numbers used for the lookups
    // below. An unknown code shows a dash.
    if (!m_catalogue->getArtikelInfo(selected->getHerstellerCode(), parentID, typ, nr)) {
        text = QStringLiteral("-");
    } else {
        // Article and group are looked up separately and either may be missing, so each part of
        // the text tests the one it needs.
        const cBefMatArtikel* article = m_catalogue->getArtikel(nr);
        const cBefMatListe::cBefMatGroup* group = m_catalogue->getGroup(typ);
        const QString crlf = QStringLiteral("\r\n");
        const QString details = QStringLiteral("FrmZubehoerDetails");
        const QString accessory = QStringLiteral("accessory");
        if (group)
            text += group->getBeschreibung() + crlf;
        if (article) {
            text += Text(details, QStringLiteral("CaptionInfoCol1"), true) + u' '
                  + Text(accessory, QStringLiteral("use%1").arg(article->getVerwendungID()), false) + crlf;
            text += Text(details, QStringLiteral("CaptionInfoCol2"), true) + u' '
                  + Text(accessory, QStringLiteral("constr%1").arg(article->getAusfuehrungID()), false) + crlf;
            text += Text(details, QStringLiteral("CaptionInfoCol3"), true) + u' '
                  + Text(accessory, QStringLiteral("packingunit%1").arg(article->getVerpackungID()), false);
        }
        if (article && group) {
            const QString header = Text(accessory, QStringLiteral("header%1").arg(group->getBefestigungsTyp()), false);
            if (!header.isEmpty()) {
                const QStringList names = platform::SplitCommaText(header);
                const QStringList values = platform::SplitCommaText(article->getLinkText());
                // Names and values are matched by place, and the shorter of the two lists sets the
                // end.
                for (int i = 0; i < names.size() && i < values.size(); ++i) {
                    const QString& name = names[i];
                    // A unit in square brackets moves behind the value. For the name "Länge[mm]"
                    // and the value 120, `open` is 5, the two characters from place 6 are the
                    // unit, and the line reads "Länge: 120 mm".
                    const qsizetype open = name.indexOf(u'[');
                    // The break goes in front, because the packing line above ends without one.
                    text += crlf;
                    if (open >= 0 && name.endsWith(u']'))
                        text += name.left(open) + QStringLiteral(": ") + values[i] + u' '
                              + name.mid(open + 1, name.size() - open - 2);
                    else
                        text += name + QStringLiteral(": ") + values[i];
                }
            }
        }
        const QString colour = BefMatFarbeToRGB(selected->getFarbCodierung());
        if (!colour.isEmpty())
            text += QStringLiteral("\r\n") + colour;
    }
    MemoText->setPlainText(text);
}

void TFrmBefMat::ActionShowDocExecute()
{
    if (m_record)
        recorddialogs::ShowCAD(this, 1, QByteArray(m_record->GetRadData().GetCalcData().ModelText), 0);
}

void TFrmBefMat::ActionOkExecute()
{
    // Just ends exec() with its result. The records are made afterwards in Execute(), while the
    // list is still filled.
    done(QDialog::Accepted);
}

void TFrmBefMat::ActionCancelExecute()
{
    done(QDialog::Rejected);
}

void TFrmBefMat::CreateRecords(cKIVOProject* project, int coupledCount)
{
    if (!project || !m_record)
        return;
    for (int i = 0; i < LVArtikel->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LVArtikel->topLevelItem(i);
        const cBefMatArtikel* article = ArticleOf(item);
        if (!article || item->checkState(0) != Qt::Checked)
            continue;
        bool ok = false;
        // The user can edit this text. A ticked row whose quantity is not a whole number above 0,
        // such as "0", "-2" or "abc", gives no record.
        const int n = item->text(0).trimmed().toInt(&ok);
        if (!ok || n <= 0)
            continue;
        cHKProgAccData data(article->getBefestigungNr(), article->GetPrice(), article->getHerstellerCode(),
                            article->getBezeichnungKurz(), nullptr);
        data.SetAddPrice(article->GetAddPrice());
        auto record = std::make_unique<cHKProgPrjEleAcc>();
        record->SetAccData(data);
        ApplyREKDiscountsNewAcc(*project, *record);
        record->SetRoomNo(m_record->GetRoomNo());
        // The list shows the quantity for one radiator. With 2 pieces, a radiator quantity of 3
        // and coupledCount 2 the record gets 12.
        record->SetQuantity(double(n) * m_record->GetQuantity() * double(coupledCount));
        // Must come before the move below, which leaves `record` empty. The first link gives the
        // radiator an id if it has none, and the later articles share it.
        cHKProgEleRelation::Link(m_record, record.get());
        // Hands the record over to the project.
        project->AddElement(std::move(record));
    }
}

void TFrmBefMat::ReleaseData()
{
    // The list goes first: clearing it can report a change of the current row, and the handler
    // then still finds the group and the catalogue.
    LVArtikel->clear();
    m_structure.reset();
    m_group.reset();
    // Borrowed from the cache, so these two are just forgotten and not deleted.
    m_model = nullptr;
    m_catalogue = nullptr;
}
