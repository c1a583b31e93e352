/*
 * Lets the user choose an accessory article through two dependent combo boxes and a table, and
 * writes the choice into the accessory record being edited. Control runs downwards: the group
 * fills the sub-groups, the sub-group fills the table, and the table row leads to the article
 * whose texts and picture are shown. m_rows and m_rowObjects describe the same table rows and must
 * grow and shrink together, with row 0 as the header. Ok checks the row and writes it to the
 * record, after which Execute applies the edit.
 */
#include "kivo/ui/dialogs/DlgZubehoerDetails.h"

#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatGruppe.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/productgroups/ClsKIVOBefMatFarbcodierung.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"
#include "kivo/ui/dialogs/ClsRecordDialogTools.h"
#include "kivo/ui/frames/ClsFramePicture.h"
#include "kivo/ui/records/ClsFrameRecordDetails.h"
#include "platform/CommaText.h"
#include "platform/widgets/VclWidgets.h"

#include <optional>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("FrmZubehoerDetails");
const QString kAccessory = QStringLiteral("accessory");

QString Text(const QString& section, const QString& key, bool report = true)
{
    return cVCLTranslator::GetInstance()->GetText(section, key, report);
}

// Adds the groups whose parent is the filler's type to a combo box, each with its type number.
class cBefMatGroupComboFiller : public IBefMatGroupParser {
public:
    cBefMatGroupComboFiller(int parentType, QComboBox* combo) : m_parentType(parentType), m_combo(combo) {}
    void parse(const cBefMatListe::cBefMatGroup& group) override
    {
        // A parent type of 0 gives the top groups for the first combo box, another type gives the
        // sub-groups below it. The type number stored with the item is what later lookups read
        // through currentData.
        if (group.getParentID() == m_parentType)
            m_combo->addItem(group.getBeschreibung(), group.getBefestigungsTyp());
    }

private:
    int m_parentType;
    QComboBox* m_combo;
};

// Finds out whether at least one article of a group has a colour code. It has to run before the
// rows are built, because the answer decides the number of columns.
class cBefMatColorEval : public IBefMatArtParser {
public:
    void parse(const cBefMatArtikel& artikel) override { m_colors = m_colors || !artikel.getFarbCodierung().isEmpty(); }
    bool hasColors() const { return m_colors; }

private:
    bool m_colors = false;
};

// One row per article: short text, the link text's columns, the colour name (with a colour
// column), the maker code, and the hidden material number and price.
class cArtTableFiller : public IBefMatArtParser {
public:
    cArtTableFiller(int colCount, bool colors, std::vector<QStringList>& rows, std::vector<int>& objects)
        : m_colCount(colCount), m_colors(colors), m_rows(rows), m_objects(objects)
    {
    }
    void parse(const cBefMatArtikel& artikel) override
    {
        QStringList row{artikel.getBezeichnungKurz()};
        const QStringList links = platform::SplitCommaText(artikel.getLinkText());
        // m_colCount counts the visible cells, so the short text, the maker code and a possible
        // colour are taken off to get the link columns. With 5 columns and colours, 5 - 3 = 2 link
        // columns remain.
        const int linkColumns = m_colCount - (m_colors ? 3 : 2);
        // A link text with too few parts gives empty cells, and surplus parts are dropped. The
        // cells that follow therefore keep their fixed positions.
        for (int i = 0; i < linkColumns; ++i)
            row << links.value(i);
        if (m_colors)
            row << BefMatFarbeToRGB(artikel.getFarbCodierung());
        row << artikel.getHerstellerCode() << QString::number(artikel.getBefestigungNr())
            << QString::number(artikel.GetPrice(), 'g', QLocale::FloatingPointShortest);
        m_rows.push_back(row);
        m_objects.push_back(artikel.getBefestigungNr());
    }

private:
    int m_colCount;
    bool m_colors;
    std::vector<QStringList>& m_rows;
    std::vector<int>& m_objects;
};

// The text before the first ". " and the rest; no rest when there is none.
std::pair<QString, QString> SplitAtSentence(const QString& text)
{
    // The separator is dropped and the split is made once: "A. B. C" gives "A" and "B. C".
    const qsizetype at = text.indexOf(QStringLiteral(". "));
    if (at < 0)
        return {text, QString()};
    return {text.left(at), text.mid(at + 2)};
}

} // namespace

TFrmZubehoerDetails::TFrmZubehoerDetails(QWidget* owner) : TUrForm(owner)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Detailinformationen"));
    SetHelpContext(52);
    resize(632, 520);
    auto* layout = new QVBoxLayout(this);

    GBRecordData = new QGroupBox(QStringLiteral("Bestellinformationen"), this);
    GBRecordData->setObjectName(QStringLiteral("GBRecordData"));
    auto* recordLayout = new QVBoxLayout(GBRecordData);
    FrameRecDetails = new TFrameRecordDetails(GBRecordData);
    recordLayout->addWidget(FrameRecDetails);
    layout->addWidget(GBRecordData);

    auto* prodGroup = new QGroupBox(QStringLiteral("&Produktegruppe"), this);
    prodGroup->setObjectName(QStringLiteral("GBProdGroup"));
    auto* combos = new QHBoxLayout(prodGroup);
    CBProdGr = new QComboBox(prodGroup);
    CBProdGr->setObjectName(QStringLiteral("CBProdGr"));
    CBProdGr->setMaxVisibleItems(20);
    CBModell = new QComboBox(prodGroup);
    CBModell->setObjectName(QStringLiteral("CBModell"));
    CBModell->setMaxVisibleItems(18);
    combos->addWidget(CBProdGr, 1);
    combos->addWidget(CBModell, 1);
    layout->addWidget(prodGroup);

    auto* middle = new QHBoxLayout;
    auto* table = new QGroupBox(QStringLiteral("Tabelle"), this);
    table->setObjectName(QStringLiteral("GBTable"));
    auto* tableLayout = new QVBoxLayout(table);
    MemoPassendZu = new QPlainTextEdit(QStringLiteral("Passend zu: ..."), table);
    MemoPassendZu->setObjectName(QStringLiteral("MemoPassendZu"));
    MemoPassendZu->setReadOnly(true);
    MemoPassendZu->setMaximumHeight(40);
    tableLayout->addWidget(MemoPassendZu);
    ListViewInfo = new QTreeWidget(table);
    ListViewInfo->setObjectName(QStringLiteral("ListViewInfo"));
    ListViewInfo->setColumnCount(2);
    ListViewInfo->setHeaderHidden(true);
    ListViewInfo->setRootIsDecorated(false);
    ListViewInfo->setMaximumHeight(70);
    tableLayout->addWidget(ListViewInfo);
    DrawGridTable = new QTableWidget(table);
    DrawGridTable->setObjectName(QStringLiteral("DrawGridTable"));
    DrawGridTable->horizontalHeader()->setVisible(false);
    DrawGridTable->verticalHeader()->setVisible(false);
    DrawGridTable->verticalHeader()->setDefaultSectionSize(16);
    DrawGridTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGridTable->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGridTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableLayout->addWidget(DrawGridTable, 1);
    MemoInfo = new QPlainTextEdit(table);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setPlainText(QStringLiteral(
        "Bohrdurchmesser\nH = für hartes Mauerwerk (Beton, etc.)\nW = für weiches Mauerwerk (Gips, Backstein, etc.)"));
    MemoInfo->setVisible(false);
    tableLayout->addWidget(MemoInfo);
    middle->addWidget(table, 2);
    GBBild = new QGroupBox(this);
    GBBild->setObjectName(QStringLiteral("GBBild"));
    auto* pictureLayout = new QVBoxLayout(GBBild);
    FramePicture1 = new TFramePicture(GBBild);
    pictureLayout->addWidget(FramePicture1);
    // The double click can arrive at the frame or at the image inside it, so both are watched by
    // eventFilter.
    FramePicture1->installEventFilter(this);
    FramePicture1->FImage->installEventFilter(this);
    middle->addWidget(GBBild, 1);
    layout->addLayout(middle, 1);

    ActionOk = recorddialogs::NewAction(this, QStringLiteral("ActionOk"), QStringLiteral("&Ok"));
    ActionCancel = recorddialogs::NewAction(this, QStringLiteral("ActionCancel"), QStringLiteral("&Abbrechen"));
    ActionShowCAD = recorddialogs::NewAction(this, QStringLiteral("ActionShowCAD"), QStringLiteral("&CAD..."));
    ActionConditions = recorddialogs::NewAction(this, QStringLiteral("ActionConditions"), QStringLiteral("&Konditionen..."));
    ActionConditions->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5));
    // Qt triggers the shortcut of an action through a widget it was added to, so the form itself
    // takes the action.
    addAction(ActionConditions);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButShowConditions"), ActionConditions));
    PanelButShowCAD = recorddialogs::NewCADPanel(this, ActionShowCAD);
    bottom->addWidget(PanelButShowCAD);
    bottom->addStretch(1);
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButOk"), ActionOk));
    bottom->addWidget(recorddialogs::NewButton(this, QStringLiteral("ButCancel"), ActionCancel));
    layout->addLayout(bottom);

    // activated is sent for a user's choice and not for setCurrentIndex. The fill methods and
    // selectArticle can thus move both combo boxes without starting these handlers.
    connect(CBProdGr, &QComboBox::activated, this, Guarded(this, &TFrmZubehoerDetails::CBProdGrChange));
    connect(CBModell, &QComboBox::activated, this, Guarded(this, &TFrmZubehoerDetails::CBModellClick));
    // Unlike activated, currentCellChanged also comes when code moves the current cell.
    // SetCurrentRow relies on that to bring the picture along, while showRows has to block it.
    connect(DrawGridTable, &QTableWidget::currentCellChanged, this,
            Guarded([this](int row, int, int, int) { DrawGridTableSelectCell(row); }));
    connect(ActionOk, &QAction::triggered, this, Guarded(this, &TFrmZubehoerDetails::ActionOkExecute));
    connect(ActionCancel, &QAction::triggered, this, Guarded(this, &TFrmZubehoerDetails::ActionCancelExecute));
    connect(ActionConditions, &QAction::triggered, this, Guarded(this, &TFrmZubehoerDetails::ActionConditionsExecute));
    connect(ActionShowCAD, &QAction::triggered, this, Guarded(this, &TFrmZubehoerDetails::ActionShowCADExecute));
}

TFrmZubehoerDetails::~TFrmZubehoerDetails() = default;

bool TFrmZubehoerDetails::Execute(QWidget* owner, cKIVOProject* project, cHTMLHelp* help, int positionNo,
                                  cHKProgPrjEleAcc* record)
{
    TFrmZubehoerDetails form(owner);
    form.setHTMLHelp(help);
    std::optional<cRecordEdit> edit;
    if (record)
        edit.emplace(project, *record);
    // The form keeps a pointer to the edit because opening the conditions applies it while the
    // dialog is still running.
    form.m_edit = edit ? &*edit : nullptr;
    form.initDialog(project, positionNo, edit ? edit->As<cHKProgPrjEleAcc>() : nullptr);
    const bool ok = form.exec() == QDialog::Accepted;
    // Cancel leaves the edit unapplied. What was applied earlier, when the conditions were opened,
    // is not taken back.
    if (ok && edit)
        edit->Apply();
    form.FramePicture1->exitFrame();
    return ok;
}

QStringList* TFrmZubehoerDetails::GetTranslationExclusions(QStringList& list)
{
    // The entries of both combo boxes come from the catalogue, so the translation of the form must
    // leave them alone.
    list << QStringLiteral("CBProdGr") << QStringLiteral("CBModell");
    return &list;
}

// The order matters: catalogue and record are set before the fills that read them, and the table
// exists before selectArticle looks for a row in it. The catalogue may be null, in which case the
// combo boxes stay empty.
void TFrmZubehoerDetails::initDialog(cKIVOProject* project, int positionNo, cHKProgPrjEleAcc* record)
{
    FramePicture1->initFrame();
    PanelButShowCAD->setVisible(recorddialogs::IsCADOffered());
    m_catalogue = GetQK97Cache().getBefMatListe(nullptr);
    m_project = project;
    m_record = record;
    m_positionNo = positionNo;
    ListViewInfo->clear();
    // showArticleInfo writes into exactly these three rows and returns early while they are
    // missing.
    for (int i = 1; i <= 3; ++i)
        new QTreeWidgetItem(ListViewInfo, {Text(kForm, QStringLiteral("CaptionInfoCol%1").arg(i)), QString()});
    fillGroups();
    fillSubGroups();
    fillTable();
    setRecord();
    selectArticle();
    showArticleInfo();
}

void TFrmZubehoerDetails::fillGroups()
{
    CBProdGr->clear();
    if (m_catalogue) {
        cBefMatGroupComboFiller filler(0, CBProdGr);
        m_catalogue->parseGroups(filler);
    }
    // An index of -1 marks an empty list. fillSubGroups then finds no parent and leaves its own
    // list empty, and fillTable builds no rows.
    CBProdGr->setCurrentIndex(CBProdGr->count() > 0 ? 0 : -1);
}

void TFrmZubehoerDetails::fillSubGroups()
{
    CBModell->clear();
    if (m_catalogue && CBProdGr->currentIndex() >= 0) {
        // The type number of the chosen group is the parent number of its sub-groups.
        cBefMatGroupComboFiller filler(CBProdGr->currentData().toInt(), CBModell);
        m_catalogue->parseGroups(filler);
    }
    CBModell->setCurrentIndex(CBModell->count() > 0 ? 0 : -1);
}

void TFrmZubehoerDetails::clearTable()
{
    m_rows.clear();
    m_rowObjects.clear();
}

// Builds header and article rows for the chosen sub-group, then shows them, fits the columns and
// sets the picture. It must follow every change of CBModell, because getArticleAt looks up the
// row's number in the sub-group chosen at that moment.
void TFrmZubehoerDetails::fillTable()
{
    clearTable();
    // Without a record, catalogue or chosen sub-group no rows are built, and the grid keeps two
    // columns.
    m_colCount = 2;
    if (m_record && m_catalogue && CBProdGr->currentIndex() >= 0 && CBModell->currentIndex() >= 0) {
        const cBefMatListe::cBefMatGroup* group = m_catalogue->getGroup(CBModell->currentData().toInt());
        bool colors = false;
        if (group) {
            cBefMatColorEval eval;
            group->parseArtikel(eval);
            colors = eval.hasColors();
        }
        // The sub-group's own column captions are looked up by its type number. An empty text
        // means that just the fixed columns are used.
        const QString groupHeader = group ? Text(kAccessory, QStringLiteral("header%1").arg(group->getBefestigungsTyp()), false)
                                          : QString();
        QString headerText = Text(kForm, QStringLiteral("CaptionGridHeaderType1"));
        if (!groupHeader.isEmpty())
            headerText += u',' + groupHeader;
        QStringList header = platform::SplitCommaText(headerText);
        // A group whose own columns name the colour shows it there: a second colour column would
        // repeat the caption.
        if (colors && header.contains(Text(kForm, QStringLiteral("CaptionGridHeaderType4")), Qt::CaseInsensitive))
            colors = false;
        if (colors)
            header << Text(kForm, QStringLiteral("CaptionGridHeaderType4"));
        header << Text(kForm, QStringLiteral("CaptionGridHeaderType3"));
        // Counts the visible columns. Captions "A", then "B,C" from the sub-group, then "D" give
        // 4, and a separate colour column makes it 5. Both leave cArtTableFiller two link columns.
        // Without captions of the sub-group there are none, so the count is 2, or 3 with colours.
        m_colCount = groupHeader.isEmpty() ? (colors ? 3 : 2) : int(header.size());
        m_rows.push_back(header);
        // The header has no article; its 0 keeps both lists in step.
        m_rowObjects.push_back(0);
        if (group) {
            cArtTableFiller filler(m_colCount, colors, m_rows, m_rowObjects);
            group->parseArtikel(filler);
        }
        if (!group || group->isEmpty()) {
            // The filler row is deliberately shorter than an article row. With 4 columns it has 2
            // cells while an article has 6, and isInputValid tells them apart by that length.
            m_rows.push_back(QStringList(std::max(0, m_colCount - 2), QString()));
            m_rowObjects.push_back(0);
        }
    }
    showRows();
    fitColumns();
    showGroupPicture();
}

void TFrmZubehoerDetails::showRows()
{
    // Clearing the grid and choosing row 1 would otherwise call DrawGridTableSelectCell in the
    // middle of a refill. fillTable sets the picture itself afterwards.
    const QSignalBlocker blocker(DrawGridTable);
    DrawGridTable->clear();
    DrawGridTable->setColumnCount(m_colCount);
    // Without rows the grid still shows a blank header row and one blank data row.
    DrawGridTable->setRowCount(m_rows.empty() ? 2 : int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        // Both limits are needed: article rows have two cells more than there are columns, which
        // stay hidden, and the filler row has fewer.
        for (int c = 0; c < m_colCount && c < m_rows[size_t(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(m_rows[size_t(r)][c]);
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop));
            if (r == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                // Leaving out the selectable flag keeps the header from being selected like an
                // article. The row checks turn row 0 away as well.
                item->setFlags(Qt::ItemIsEnabled);
            }
            DrawGridTable->setItem(r, c, item);
        }
    }
    // The first row below the header becomes current, so a filled table starts with an article
    // chosen.
    if (DrawGridTable->rowCount() > 1)
        DrawGridTable->setCurrentCell(1, 0);
}

int TFrmZubehoerDetails::sumWidths(const std::map<int, int>& widths) const
{
    int sum = 0;
    for (const auto& [column, width] : widths)
        sum += width;
    return sum;
}

// Raises the widths to the widest text of the header row or of the data rows. Values already in
// the map act as minimum widths, which fitColumns uses for the last column.
void TFrmZubehoerDetails::measureColumns(std::map<int, int>& widths, bool header) const
{
    // The header row is drawn bold; a cell's text has its margins and the grid line beside it.
    QFont font = DrawGridTable->font();
    font.setBold(header);
    const QFontMetrics metrics(font);
    const int margin = 2 * (DrawGridTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DrawGridTable) + 1) + 1;
    // The header pass covers row 0 alone and the data pass row 1 onwards. With an empty table
    // neither pass reads a row.
    for (size_t r = header ? 0 : 1; r < (header ? std::min<size_t>(1, m_rows.size()) : m_rows.size()); ++r)
        for (int c = 0; c < m_colCount && c < m_rows[r].size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(m_rows[r][c]) + margin);
}

void TFrmZubehoerDetails::mergeWidths(std::map<int, int>& header, const std::map<int, int>& data)
{
    // The result goes into the header map and the data map stays as measured, so fitColumns can
    // still fall back on the data widths.
    for (const auto& [column, width] : data)
        header[column] = std::max(header[column], width);
}

// Sets the column widths and returns true if they fit with more than 20 pixels to spare; otherwise
// it changes nothing. The map needs an entry for each column, since at() throws for a missing one.
bool TFrmZubehoerDetails::tryFitWidths(const std::map<int, int>& widths)
{
    const int client = DrawGridTable->viewport()->width();
    // One pixel per column is added to the text widths. Widths of 100, 50, 50 and 65 in 4 columns
    // make 265 + 4 = 269.
    const int total = m_colCount + sumWidths(widths);
    if (total >= client - 20)
        return false;
    // Padding is used when there is room for it in all columns. With a total of 269 and a client
    // width of 400, 269 + 24 = 293 fits, so the columns after the first become 56, 56 and 71 wide.
    const int pad = client >= total + 6 * m_colCount ? 6 : 0;
    for (int c = 1; c < m_colCount; ++c)
        DrawGridTable->setColumnWidth(c, widths.at(c) + pad);
    // The first column takes the remaining space. In the same example it gets 400 + 100 - (269 +
    // 18) - 20 = 193; all columns then make 376, which leaves the 4 line pixels and the 20 spare
    // ones.
    DrawGridTable->setColumnWidth(0, client + widths.at(0) - (total + pad * (m_colCount - 1)) - 20);
    return true;
}

void TFrmZubehoerDetails::fitColumns()
{
    const int client = DrawGridTable->viewport()->width();
    // With two columns nothing is measured: the maker code gets 71 pixels and the short text the
    // rest less 22, so 307 of 400.
    if (m_colCount < 3) {
        DrawGridTable->setColumnWidth(1, 71);
        DrawGridTable->setColumnWidth(0, client - 71 - 22);
        return;
    }
    std::map<int, int> header;
    std::map<int, int> data;
    // The last column, the maker code, starts at 65 as its minimum. The others start at 0 and are
    // set by their texts.
    for (int c = 0; c < m_colCount; ++c)
        header[c] = data[c] = c == m_colCount - 1 ? 65 : 0;
    measureColumns(header, true);
    measureColumns(data, false);
    mergeWidths(header, data);
    // Widths that suit captions and data are tried first, then those of the data alone, where long
    // captions may be cut off. If neither fits, the full widths are set below, wider than the
    // spare room allows.
    if (tryFitWidths(header) || tryFitWidths(data))
        return;
    for (int c = 0; c < m_colCount; ++c)
        DrawGridTable->setColumnWidth(c, header[c]);
}

int TFrmZubehoerDetails::CurrentRow() const
{
    return DrawGridTable->currentRow();
}

void TFrmZubehoerDetails::SetCurrentRow(int row)
{
    DrawGridTable->setCurrentCell(row, 0);
}

// Shows the record in the detail frame. It runs at the start and again after the conditions were
// changed, when the fields have to follow the reloaded record.
void TFrmZubehoerDetails::setRecord()
{
    if (!m_record)
        return;
    FrameRecDetails->EditEntryNo->setText(QString::number(m_positionNo));
    FrameRecDetails->setRecord(*m_record);
    showGroupPicture();
    recorddialogs::InitRecordDetails(*FrameRecDetails, m_project, m_record->GetRoomNo());
    // The article text comes from the table, never from typing.
    FrameRecDetails->disableArticle();
}

const cBefMatArtikel* TFrmZubehoerDetails::getArticleAt(int row) const
{
    // Row 0 is the header and gives no article. The upper limit also covers the blank rows the
    // grid shows while the lists are empty.
    if (!m_catalogue || CBModell->currentIndex() < 0 || row <= 0 || row >= int(m_rowObjects.size()))
        return nullptr;
    const cBefMatListe::cBefMatGroup* group = m_catalogue->getGroup(CBModell->currentData().toInt());
    return group ? group->getArtikel(m_rowObjects[size_t(row)]) : nullptr;
}

const cBefMatArtikel* TFrmZubehoerDetails::getSelectedArticle() const
{
    return getArticleAt(CurrentRow());
}

// Starts below the header and returns -1 for a null article or one that is not in the table, so
// callers can test for a row above 0.
int TFrmZubehoerDetails::rowOfArticle(const cBefMatArtikel* article) const
{
    if (!article)
        return -1;
    for (size_t r = 1; r < m_rowObjects.size(); ++r)
        if (m_rowObjects[r] == article->getBefestigungNr())
            return int(r);
    return -1;
}

// Moves both combo boxes and the table to the article of the record. Parent, type and number must
// all be found; a single 0 among them counts as not found and leaves the first entries chosen.
void TFrmZubehoerDetails::selectArticle()
{
    int parentID = 0;
    int typ = 0;
    int nr = 0;
    const cHKProgAccData* data = m_record ? m_record->PeekAccData() : nullptr;
    if (data && m_catalogue) {
        // The material number holds in every language; the maker's code is read from the
        // catalogue in the dialog language and may differ from the one the record was made with.
        const cBefMatArtikel* article = data->GetMaterialNo() > 0 ? m_catalogue->getArtikel(data->GetMaterialNo()) : nullptr;
        const cBefMatListe::cBefMatGroup* group = article ? m_catalogue->getGroup(article->getBefestigungsTyp()) : nullptr;
        if (group) {
            parentID = group->getParentID();
            typ = group->getBefestigungsTyp();
            nr = article->getBefestigungNr();
        } else {
            // Second attempt, by the article code, when the material number is missing or leads to
            // no article or group.
            m_catalogue->getArtikelInfo(data->GetArtNo(), parentID, typ, nr);
        }
        // A record with neither material number nor code has no article yet, so it opens without
        // the warning.
        if ((parentID == 0 || typ == 0 || nr == 0) && (data->GetMaterialNo() > 0 || !data->GetArtNo().isEmpty()))
            ShowWarningByIdParam(textid::ArticleGone, data->GetArtNo().isEmpty() ? data->GetText() : data->GetArtNo());
    }
    if (parentID != 0 && typ != 0 && nr != 0) {
        // Needed when the parent group changes and the wanted sub-group is its first one.
        // fillSubGroups has then already chosen that entry, the type comparison below sees no
        // difference, and the table would keep the rows of the former group.
        bool changed = false;
        const int top = CBProdGr->findData(parentID);
        if (CBProdGr->currentIndex() < 0 || CBProdGr->currentData().toInt() != parentID) {
            CBProdGr->setCurrentIndex(top);
            fillSubGroups();
            changed = true;
        }
        if (changed || CBModell->currentData().toInt() != typ) {
            CBModell->setCurrentIndex(CBModell->findData(typ));
            fillTable();
        }
        // If the article has no row in the table, the choice made by showRows stays.
        const int row = rowOfArticle(m_catalogue->getArtikel(nr));
        if (row > 0)
            SetCurrentRow(row);
    } else {
        // Row 1 was chosen with signals blocked, so its picture is requested directly here.
        DrawGridTableSelectCell(1);
        CBProdGr->setCurrentIndex(CBProdGr->count() > 0 ? 0 : -1);
        CBModell->setCurrentIndex(CBModell->count() > 0 ? 0 : -1);
    }
    showArticleInfo();
}

// Fills the texts for the current row. Captions are set anew at the start because an earlier call
// may have blanked some of them.
void TFrmZubehoerDetails::showArticleInfo()
{
    const cBefMatArtikel* article = getSelectedArticle();
    auto row = [this](int i) { return ListViewInfo->topLevelItem(i); };
    if (ListViewInfo->topLevelItemCount() < 3)
        return;
    for (int i = 0; i < 3; ++i)
        row(i)->setText(0, Text(kForm, QStringLiteral("CaptionInfoCol%1").arg(i + 1)));
    if (!article) {
        MemoPassendZu->clear();
        for (int i = 0; i < 3; ++i) {
            row(i)->setText(0, QString());
            row(i)->setText(1, QString());
        }
        MemoInfo->setVisible(false);
        return;
    }
    MemoPassendZu->setPlainText(article->getPassendZuID() >= 1
                                    ? Text(kAccessory, QStringLiteral("fitting%1").arg(article->getPassendZuID()))
                                    : QString());
    if (article->getVerwendungID() >= 1) {
        row(0)->setText(1, Text(kAccessory, QStringLiteral("use%1").arg(article->getVerwendungID())));
    } else {
        row(0)->setText(0, QString());
        row(0)->setText(1, QString());
    }
    if (article->getAusfuehrungID() > 0) {
        row(1)->setText(1, Text(kAccessory, QStringLiteral("constr%1").arg(article->getAusfuehrungID())));
    } else {
        row(1)->setText(0, QString());
        // Without a construction text the second row continues the first: it takes what follows
        // the first sentence, under an empty caption.
        const auto [first, rest] = SplitAtSentence(row(0)->text(1));
        row(0)->setText(1, first);
        row(1)->setText(1, rest);
    }
    if (article->getVerpackungID() > 0) {
        row(2)->setText(1, Text(kAccessory, QStringLiteral("packingunit%1").arg(article->getVerpackungID())));
    } else {
        row(2)->setText(0, QString());
        // The same step from the second row to the third, so the second must be finished first. A
        // use text "A. B. C" with neither construction nor packing text becomes "A" and "B. C",
        // and then "A", "B" and "C".
        const auto [first, rest] = SplitAtSentence(row(1)->text(1));
        row(1)->setText(1, first);
        row(2)->setText(1, rest);
    }
    const QString comment =
        article->getKommentarID() > 0 ? Text(kAccessory, QStringLiteral("comment%1").arg(article->getKommentarID())) : QString();
    // The comment is a comma-separated text whose parts become one line each. The memo is hidden
    // when there is no comment.
    MemoInfo->setPlainText(platform::SplitCommaText(comment).join(u'\n'));
    MemoInfo->setVisible(!comment.isEmpty());
}

const cBefMatArtikel* TFrmZubehoerDetails::getFirstGroupArticle() const
{
    const cBefMatListe::cBefMatGroup* group =
        m_catalogue && CBModell->currentIndex() >= 0 ? m_catalogue->getGroup(CBModell->currentData().toInt()) : nullptr;
    return group ? group->getFirstArtikel() : nullptr;
}

// The first article's picture stands for the whole sub-group. An empty file name is passed when
// there is no article.
void TFrmZubehoerDetails::showGroupPicture()
{
    const cBefMatArtikel* first = getFirstGroupArticle();
    if (first)
        FramePicture1->showBefMatPicture(1, first->getBefestigungNr());
    else
        FramePicture1->LoadPicture(QString());
}

// Opens the picture of the sub-group's first article with its caption. If no file is found, the
// list of files is empty but the caption is still passed.
void TFrmZubehoerDetails::FramePicture1DblClick()
{
    const cBefMatArtikel* first = getFirstGroupArticle();
    if (!first) {
        FramePicture1->LoadPicture(QString());
        return;
    }
    cPictureDealer dealer(101, true);
    const QString file = dealer.GetBefMatPicture(1, first->getBefestigungNr());
    const QString caption = dealer.GetBefMatPictureText(1, first->getBefestigungNr());
    recorddialogs::ShowAccessoryPictures(this, file.isEmpty() ? QStringList() : QStringList{file}, {caption}, getHTMLHelp());
}

void TFrmZubehoerDetails::DrawGridTableSelectCell(int row)
{
    // Choosing another row changes only the picture, not the texts.
    if (row <= 0 || row >= int(m_rows.size()) || CBModell->currentIndex() < 0)
        return;
    if (const cBefMatArtikel* article = getArticleAt(row))
        FramePicture1->showBefMatPicture(1, article->getBefestigungNr());
    else
        FramePicture1->LoadPicture(QString());
}

bool TFrmZubehoerDetails::isInputValid() const
{
    const int row = CurrentRow();
    if (row <= 0 || row >= int(m_rows.size()))
        return false;
    // The row of empty cells of a sub-type without articles holds no article to store.
    return m_rows[size_t(row)].size() >= m_colCount + 2;
}

// Writes the current row to the record. Callers must have had true from isInputValid, because the
// row index is used here without a check.
void TFrmZubehoerDetails::applyToRecord()
{
    const QStringList& row = m_rows[size_t(CurrentRow())];
    QString article = row.value(0);
    // One closing star is cut off for the edit field, so "X*" is shown as "X".
    if (article.endsWith(u'*'))
        article.chop(1);
    {
        const QSignalBlocker block(FrameRecDetails->EditArticle);
        FrameRecDetails->EditArticle->setEditText(article);
    }
    if (!m_record)
        return;
    const cBefMatArtikel* chosen = getSelectedArticle();
    const cDiscount addPrice = chosen ? chosen->GetAddPrice() : cDiscount(1.0, 2, 0);
    const QString text = chosen ? chosen->getBezeichnungKurz() : QString();
    const int type = chosen ? chosen->getBefestigungsTyp() : 0;
    bool ok = false;
    // The cells are addressed relative to m_colCount. With 4 visible columns the maker code is
    // cell 3, the material number cell 4 and the price cell 5.
    int materialNo = row.value(m_colCount).toInt(&ok);
    if (!ok)
        materialNo = 0;
    cHKProgAccData data(materialNo, row.value(m_colCount + 1).toDouble(), row.value(m_colCount - 1), text, nullptr);
    data.SetAddPrice(addPrice);
    {
        // Whether the quantity typed suits the chosen article is known only with the article: a
        // record of it is checked first, so a refused quantity leaves the position as it was.
        cHKProgPrjEleAcc asChosen;
        asChosen.SetAccData(data);
        FrameRecDetails->applyToRecord(&asChosen);
    }
    m_record->SetAccData(data);
    // Without purchase conditions (none loaded, none defined) the record keeps its discounts.
    if (m_project && !m_discountsSetByUser && m_project->PurchaseConditionsApply()) {
        // The purchase conditions hold their discounts by accessory condition group, not by
        // mounting type.
        cREK& conditions = m_project->GetREK();
        cREK::SetDiscounts(*m_record, conditions.GetAccValues(conditions.GetAccGroup(cBefMatGruppe(1, type, false))));
    }
    // The fields of the frame are written last, after the article data and the discounts are in
    // place.
    FrameRecDetails->applyToRecord(m_record);
}

// Works from top to bottom: the table needs the new sub-group, and the texts need the new table
// row.
void TFrmZubehoerDetails::CBProdGrChange()
{
    fillSubGroups();
    fillTable();
    showArticleInfo();
}

void TFrmZubehoerDetails::CBModellClick()
{
    fillTable();
    showArticleInfo();
}

void TFrmZubehoerDetails::ActionOkExecute()
{
    // Without an article row the dialog reports this and stays open.
    if (!isInputValid()) {
        ShowErrorById(textid::ChooseAnArticle);
        return;
    }
    applyToRecord();
    done(QDialog::Accepted);
}

void TFrmZubehoerDetails::ActionCancelExecute()
{
    done(QDialog::Rejected);
}

void TFrmZubehoerDetails::ActionConditionsExecute()
{
    // Unlike Ok, this returns without a message when no article is chosen.
    if (!isInputValid())
        return;
    applyToRecord();
    // What the position holds when the conditions open is the project's from now on, whatever
    // becomes of this dialog.
    if (m_edit)
        m_edit->Apply();
    if (recorddialogs::ShowConditions(this, m_project, getHTMLHelp())) {
        // Stays set until the dialog ends. applyToRecord then no longer puts the discounts of the
        // purchase conditions over those of the record, even if another article is chosen.
        m_discountsSetByUser = true;
        // The edit is reloaded before setRecord, so that the frame shows the record as it is after
        // the conditions.
        if (m_edit)
            m_edit->Reload();
        setRecord();
    }
}

void TFrmZubehoerDetails::ActionShowCADExecute()
{
    if (m_record)
        recorddialogs::ShowCAD(this, 1, m_record->GetAccData().GetArtNo().toLatin1(), 0);
}

bool TFrmZubehoerDetails::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == FramePicture1 || watched == FramePicture1->FImage) && event->type() == QEvent::MouseButtonDblClick) {
        // An event filter is not reached through the guarded connections of the constructor, so
        // the call is guarded here.
        GuardedCall([this] { FramePicture1DblClick(); });
        // Taken here, so that the image's double click does not reach the frame as a second one.
        return true;
    }
    return TUrForm::eventFilter(watched, event);
}

void TFrmZubehoerDetails::closeEvent(QCloseEvent* event)
{
    // Once the rows are gone, isInputValid returns false and getArticleAt returns null.
    clearTable();
    event->accept();
}
