// The connection frame's work with the product group's layouts: the arrangement menu with its
// icons, applying a layout, matching the definition to its layout, and the stored default.

#include "kivo/connections/ui/ClsFrameAnschluesse.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/connections/ClsAnschlDimGroup.h"
#include "kivo/connections/ClsAnschlussDefText.h"
#include "kivo/connections/ClsConnectionCode.h"
#include "kivo/connections/ClsConnectionData.h"
#include "kivo/connections/ClsConnectionGroup.h"
#include "kivo/connections/ClsCouplingGroup.h"
#include "kivo/connections/ClsVentOrDraining.h"
#include "kivo/connections/print/ClsPrintAttributAnschlussBild.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/pictures/ClsPictureDealer.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Catalogue positions pass through this before AddLayout and AddCouplingPair put them into the
// definition. The icon sketches in AddDataIcon use the raw positions instead.
int NormPos(int position)
{
    return cAnschlussPos(position).GetNormPos(true, false);
}

} // namespace

// Keeps a copy of the record's group, lists its layouts in the arrangement menu and draws one icon
// per row. Entries and icons are appended, and an entry finds its icon by row number, so both
// lists must be empty at the start.
void TFrameAnschluesse::LoadConnectionData(cHKProgRadData* radData)
{
    if (!radData || !radData->HasData())
        return;
    const cHKDataRecord& data = radData->GetCalcData();
    cQK97Cache& cache = GetQK97Cache();
    const cConnectionGroupList* groups = cache.getConnectionGroupList(nullptr, nullptr);
    connectionGroup = groups ? groups->GetCopy(data.Producer, data.ProductGroup, data.GroupOfAccession) : nullptr;
    const cConnectionCodeListe* codes = cache.getConnectionCodeListe(nullptr, nullptr);
    if (connectionGroup) {
        QStringList listed;
        bool coupledRows = false;
        int entries = 0;
        const int rows = connectionGroup->Count();
        for (int i = 0; i < rows; ++i) {
            const cConnectionData& row = connectionGroup->Get(i);
            const QString text = row.getText();
            // Rows with the same text share one entry, which applies the first of them. The
            // comparison uses the bare text, before " (Standard)" is added to the caption.
            if (!listed.contains(text)) {
                // In coupled mode, rows with both a coupling group and a coupling position number
                // get no entry of their own. They are gathered under the single coupled entry
                // after the loop, and none of them can become the standard layout.
                if (coupled && row.getKupplungsgruppe() != 0 && row.getKupplungsPosNr() != 0) {
                    coupledRows = true;
                } else {
                    QString caption = text;
                    // A row is the standard by priority 1 or by being the only one. Should several
                    // listed rows have priority 1, each is marked in the menu and the last one is
                    // kept in standardData.
                    if (row.getPrioritaetArt() == 1 || rows == 1) {
                        standardData = std::make_unique<cConnectionData>(row);
                        caption += QStringLiteral(" (Standard)");
                    }
                    QAction* entry = AddArrangementEntry(caption, i);
                    connect(entry, &QAction::triggered, this, Guarded([this, i] { AnyDirectPosClick(i); }));
                    listed.append(text);
                    ++entries;
                }
            }
            // Runs for unlisted rows too, so that icon number and row number stay equal. With rows
            // A, A, B the entries carry tags 0 and 2 and there are three icons; skipping the
            // duplicate would leave B without its picture.
            AddDataIcon(codes, row);
        }
        if (coupledRows && coupledEntry) {
            // The tag is the row count, one past the last row, and the picture appended next takes
            // exactly that index.
            QAction* entry = AddArrangementEntry(coupledEntry->GetCode(), rows);
            connect(entry, &QAction::triggered, this, Guarded([this] { NotifyCoupled(); }));
            ImageListAnschlussIcons.push_back(ImageCoupling->pixmap().toImage());
        }
        // Icons are assigned in a second pass because each is created after its entry, and the
        // coupled picture last of all.
        for (QAction* entry : m_directEntries) {
            const size_t image = size_t(entry->property("ImageIndex").toInt());
            if (image < ImageListAnschlussIcons.size())
                entry->setIcon(QIcon(QPixmap::fromImage(ImageListAnschlussIcons[image])));
        }
    }
    UpdatePositionButtons();
}

void TFrameAnschluesse::LoadConnectionData(cHKProgPrjEleRad* record)
{
    LoadConnectionData(record ? record->PeekRadData() : nullptr);
}

// Creates the action with its button and returns it, so the caller can attach what the entry does.
// The action goes only onto the button, not into the menu's own list.
QAction* TFrameAnschluesse::AddArrangementEntry(const QString& caption, int tag)
{
    const int count = int(m_directEntries.size());
    auto* entry = new QAction(caption, PopupDirectAnschlussDef);
    entry->setProperty("Tag", tag);
    entry->setProperty("ImageIndex", tag);
    // Every tenth entry starts a new column, so a long list stays on the screen.
    entry->setProperty("Break", count % 10 == 0);
    auto* button = new QToolButton(m_directGrid->parentWidget());
    button->setDefaultAction(entry);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(80, 70));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A button inside a widget action does not close the menu when clicked. This connection is
    // made before the caller's, so the menu is closed by the time the layout is applied.
    connect(entry, &QAction::triggered, PopupDirectAnschlussDef, &QMenu::close);
    // Filled downwards, ten to a column: the twelfth entry has count 11 and goes to row 1, column
    // 1.
    m_directGrid->addWidget(button, count % 10, count / 10);
    m_directEntries.push_back(entry);
    return entry;
}

// Appends exactly one picture whatever goes wrong, since the icon numbering counts on it; at worst
// the picture stays white. The group must be loaded, as its numbers are read unchecked.
void TFrameAnschluesse::AddDataIcon(const cConnectionCodeListe* codes, const cConnectionData& row)
{
    QImage bitmap(80, 70, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    cAnschlussDef sketch(true);
    const int maker = connectionGroup->GetHerstellerNr();
    const cConnectionCode* code = codes ? codes->findCode(maker, row.getPositionVL(), -1) : nullptr;
    if (code) {
        // Equal positions mean that flow and return share one connection, sketched as a single
        // combined type.
        if (code->GetVLPosition() == code->GetRLPosition()) {
            sketch.Add(cAnschluss(cAnschlussDef::TypVRL, 0, code->GetVLPosition()));
        } else {
            sketch.Add(cAnschluss(cAnschlussDef::TypVL, 0, code->GetVLPosition()));
            sketch.Add(cAnschluss(cAnschlussDef::TypRL, 0, code->GetRLPosition()));
        }
    }
    // Venting and draining are sketched at the first position of their group. A missing list,
    // group or position code just leaves the mark out.
    const auto addPlace = [&](const cVentilationGroupList* list, int number, std::int16_t typ) {
        const int index = list ? list->find(maker, connectionGroup->GetProdukteGruppeNr(), number) : -1;
        if (index < 0 || list->Get(index).Count() <= 0)
            return;
        const cConnectionCode* place = codes ? codes->findCode(maker, list->Get(index).Get(0).GetPosition(), -1) : nullptr;
        if (place)
            sketch.Add(cAnschluss(typ, 0, place->GetVLPosition()));
    };
    if (row.getFlags() & cConnectionData::EntlueftungObligatorisch)
        addPlace(GetQK97Cache().getVentilationGroupList(nullptr, nullptr), row.getEntlueftungPosGruppeNr(),
                 cAnschlussDef::TypEntlueftung);
    if (row.getFlags() & cConnectionData::EntleerungObligatorisch)
        addPlace(GetQK97Cache().getDrainingGroupListe(nullptr, nullptr), row.getEntleerungPosGruppeNr(),
                 cAnschlussDef::TypEntleerung);

    const cConnectionCodeImages* images = GetQK97Cache().getConnectionCodeImages(nullptr, nullptr);
    const QString file = images ? images->find(row.getPositionVL(), row.getPositionsartVL()) : QString();
    // Without a picture assigned to the position code the sketch is drawn. An assigned picture
    // whose file does not exist leaves the icon white without a message; one that exists but
    // cannot be read is reported.
    if (file.isEmpty()) {
        cPrintAttributAnschlussBild(0, {0, 0, 80, 70}, sketch).DrawToBitmap(bitmap, false);
    } else {
        cPictureDealer dealer(125, false);
        const QString path = dealer.GetConnectionPosPicture(maker, row.getPositionVL(), row.getPositionsartVL());
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            QImage loaded;
            // Stretched to the full 80 x 70 without keeping its proportions, so it fills the
            // button's icon like the sketches do.
            if (loaded.load(path))
                bitmap = loaded.convertToFormat(QImage::Format_RGB32).scaled(80, 70);
            else
                cKIVOErrorHandler::GetInstance()->ShowError(QStringLiteral("Fatal error. Cannot load ") + path);
        }
    }
    ImageListAnschlussIcons.push_back(bitmap);
}

// Leaves the definition alone; what choosing the coupled entry means is up to the callback, and
// without one the click has no effect.
void TFrameAnschluesse::NotifyCoupled()
{
    if (changeCallback)
        changeCallback(*this);
}

void TFrameAnschluesse::AnyDirectPosClick(int tag)
{
    // The coupled entry's tag equals Count() and would be turned away here, which is why that
    // entry is connected to NotifyCoupled.
    if (!connectionGroup || tag < 0 || tag >= connectionGroup->Count())
        return;
    const cConnectionData& row = connectionGroup->Get(tag);
    // ApplyConnectionData has a rollback of its own, but it would only return to the definition
    // already emptied below. This copy brings back the connections the user had before the click.
    const cAnschlussDef before = definition;
    definition.ClearConnections();
    try {
        ApplyConnectionData(row);
    } catch (...) {
        definition = before;
        ShowDefinition();
        throw;
    }
    // Set last, so a layout that fails never lends its name to the restored definition.
    definition.SetCode(row.getText());
}

// Has an effect only after a load that found a standard row, and not after FreeObjects.
void TFrameAnschluesse::ApplyStandardData()
{
    if (standardData)
        ApplyConnectionData(*standardData);
}

// Reads the maker and product group from connectionGroup, which must be loaded whenever the
// catalogue's dimension list exists. standardData is set and freed along with the group, so
// ApplyStandardData meets this.
std::int16_t TFrameAnschluesse::StandardDimension(int dimensionGroup) const
{
    const cAnschlDimGroupList* dims = GetQK97Cache().getAnschlDimGroupList(nullptr, nullptr);
    const int index =
        dims ? dims->find(connectionGroup->GetHerstellerNr(), connectionGroup->GetProdukteGruppeNr(), dimensionGroup) : -1;
    return index < 0 ? 0 : dims->Get(index).GetStd().GetDimensionNr();
}

void TFrameAnschluesse::ApplyConnectionData(const cConnectionData& row)
{
    // Built on a copy: a layout the catalogue defines wrongly raises half way, and the user's
    // definition must not be left half replaced.
    const cAnschlussDef before = definition;
    try {
        AddLayout(row);
    } catch (...) {
        definition = before;
        throw;
    }
    ShowDefinition();
}

// Adds flow and return first, then venting and draining, and couplings last, because these take
// the flow's dimension and displace what sits at their ends. It may throw after connections were
// added; ApplyConnectionData undoes that.
void TFrameAnschluesse::AddLayout(const cConnectionData& row)
{
    cQK97Cache& cache = GetQK97Cache();
    const cConnectionCodeListe* codes = cache.getConnectionCodeListe(nullptr, nullptr);
    const int maker = connectionGroup ? connectionGroup->GetHerstellerNr() : row.getHerstellerNr();
    const int group = connectionGroup ? connectionGroup->GetProdukteGruppeNr() : row.getProdukteGruppeNr();
    const auto findCode = [&](int position) { return codes ? codes->findCode(maker, position, -1) : nullptr; };
    std::int16_t flowDim = 0;
    if (const cConnectionCode* code = findCode(row.getPositionVL())) {
        const int F = code->GetVLPosition();
        const int R = code->GetRLPosition();
        flowDim = StandardDimension(row.getDimensionGruppeNrVL());
        // One code names both ends. Ends in different position groups become two connections, each
        // with the standard dimension of its own dimension group. Ends in the same group become
        // one: the valve without a dimension for technique 1, otherwise the combined type with the
        // flow's dimension.
        if (!cAnschlussPos(F).IsSameGroup(cAnschlussPos(R))) {
            definition.Add(cAnschluss(cAnschlussDef::TypVL, flowDim, NormPos(F)));
            definition.Add(cAnschluss(cAnschlussDef::TypRL, StandardDimension(row.getDimensionGruppeNrRL()), NormPos(R)));
        } else if (row.getAnschlussTechnikNr() == 1) {
            definition.Add(cAnschluss(cAnschlussDef::TypTKM, 0, NormPos(F)));
        } else {
            definition.Add(cAnschluss(cAnschlussDef::TypVRL, flowDim, NormPos(F)));
        }
    }
    // The flow's code already names the return's position. A different return code that the
    // catalogue also knows would define a second return, so the layout is rejected.
    if (row.getPositionRL() != row.getPositionVL() && findCode(row.getPositionRL()))
        throw eHKProgError(1, QStringLiteral("fatal: multiple return connection defined"), QStringLiteral("unknown"),
                           QStringLiteral("fatal"));

    // Only obligatory places are added, each at the first position of its group; gaps in the
    // catalogue skip the place silently. The position comes from the shared list, the dimension
    // from the row's own entry for that position, or 0 if it has none.
    const auto addPlace = [&](int flag, int number, const cVentilationGroupList* list, const cVentOrDrainingGroup& ownPlaces,
                              std::int16_t typ) {
        if (!(row.getFlags() & flag) || number <= 0)
            return;
        const int index = list ? list->find(maker, group, number) : -1;
        if (index < 0 || list->Get(index).Count() <= 0)
            return;
        const cConnectionCode* place = findCode(list->Get(index).Get(0).GetPosition());
        if (!place)
            return;
        const int own = ownPlaces.FindPosition(place->GetVLPosition(), false);
        const std::int16_t dimension = own >= 0 ? StandardDimension(ownPlaces.Get(own).GetDimensionGruppeNr()) : 0;
        definition.Add(cAnschluss(typ, dimension, NormPos(place->GetVLPosition())));
    };
    addPlace(cConnectionData::EntlueftungObligatorisch, row.getEntlueftungPosGruppeNr(),
             cache.getVentilationGroupList(nullptr, nullptr), row.getVentilationGroup(), cAnschlussDef::TypEntlueftung);
    addPlace(cConnectionData::EntleerungObligatorisch, row.getEntleerungPosGruppeNr(),
             cache.getDrainingGroupListe(nullptr, nullptr), row.getDrainingGroup(), cAnschlussDef::TypEntleerung);

    const cCouplingGroup& couplings = row.getCouplingGroup();
    int first = 0;
    couplings.forEach([&first](int coded) {
        first = coded;
        return true;
    });
    // With a flow of 3 (1/2") the pairs get dimension 1 (3/8"). A layout without couplings takes
    // the other branch, which removes coupling types still in the definition from before.
    if (couplings.Count() > 0 && first > 0) {
        const std::int16_t dimension = CouplingDimension(flowDim);
        couplings.forEach([this, dimension](int coded) {
            AddCouplingPair(coded, dimension);
            return false;
        });
    } else {
        for (std::int16_t typ = cAnschlussDef::TypKupplung; typ <= cAnschlussDef::TypKupplungLast; ++typ)
            definition.RemoveTyp(typ);
    }
}

// The two ends of a pair get neighbouring types: 8 and 9 if the definition has no first coupling
// type yet, else 10 and 11.
void TFrameAnschluesse::AddCouplingPair(int codedPosition, std::int16_t dimension)
{
    const bool firstPair = definition.FindTyp(cAnschlussDef::TypKupplung) < 0;
    const std::int16_t typ1 = firstPair ? 8 : 10;
    const std::int16_t typ2 = firstPair ? 9 : 11;
    const int p1 = NormPos(cCouplingGroup::FirstEnd(codedPosition));
    const int p2 = NormPos(cCouplingGroup::SecondEnd(codedPosition));
    // A coupling takes its position over from whatever is there. The index is looked up for each
    // end separately, as the first removal can shift the second.
    for (int p : {p1, p2}) {
        const int index = definition.FindPosition(p, true);
        if (index >= 0)
            definition.Remove(definition.Get(index));
    }
    definition.Add(cAnschluss(typ1, dimension, p1));
    // Ends that normalise to the same position make one connection instead of two at one place.
    if (p2 != p1)
        definition.Add(cAnschluss(typ2, dimension, p2));
}

// Looks for layouts that fit the definition. A row whose text equals the code text wins outright
// and ends the search; otherwise the first fitting row supplies the surcharge. If A and B fit and
// the code is "B", B is taken; if the code is "X", A's surcharge is used and "X" stays; if the
// code is empty, it becomes "A". With no fitting row the definition is untouched.
bool TFrameAnschluesse::EvalDefinition()
{
    if (!connectionGroup)
        return true;
    const std::unique_ptr<cConnectionGroup> valid = connectionGroup->CopyValid(definition);
    int misses = 0;
    QString chosen;
    bool found = false;
    const auto take = [&](const cConnectionData& row) {
        // The surcharge for the connection technique has precedence; the one for the arrangement
        // is used only when the former is not active.
        definition.SetAddPrice(row.getMPAnschlusstechnik().IsActive() ? row.getMPAnschlusstechnik()
                                                                      : row.getMPAnschlussAnordnung());
        chosen = row.getText();
    };
    for (int i = 0; i < valid->Count(); ++i) {
        const cConnectionData& row = valid->Get(i);
        if (!row.checkConnections(definition))
            continue;
        const bool named = row.getText() == definition.GetCode();
        if (named) {
            // Resets the count, so rows that fitted before the named one do not make the choice
            // look ambiguous.
            misses = 1;
            take(row);
        } else {
            ++misses;
        }
        if (!found && !named)
            take(row);
        found = true;
        if (named)
            break;
    }
    if (found && (misses == 1 || definition.GetCode().isEmpty()))
        definition.SetCode(chosen);
    return found;
}

QString TFrameAnschluesse::DefinitionToText() const
{
    return AnschlussDefToText(definition);
}

// The buttons are redrawn only after a successful reading.
void TFrameAnschluesse::TextToDefinition(const QString& text)
{
    if (!AnschlussDefFromText(text, definition)) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("Version of accession definition not supported"),
                                                      QStringLiteral("error"));
        return;
    }
    ShowDefinition();
}

void TFrameAnschluesse::ApplyStoredDefinition(const QString& text)
{
    if (text.isEmpty()) {
        ApplyStandardData();
        return;
    }
    // Read into a separate object, so the current definition stays in place until the stored one
    // has been accepted.
    cAnschlussDef stored(true);
    if (!AnschlussDefFromText(text, stored)) {
        TextToDefinition(text); // reports the version
        return;
    }
    // One fitting layout is enough. Without connection data there is nothing to compare with, and
    // the stored definition is taken as it is.
    if (connectionGroup) {
        const std::unique_ptr<cConnectionGroup> valid = connectionGroup->CopyValid(stored);
        bool fits = false;
        for (int i = 0; i < valid->Count() && !fits; ++i)
            fits = valid->Get(i).checkConnections(stored);
        if (!fits) {
            cKIVOErrorHandler::GetInstance()->ShowWarning(
                GetTranslator()->GetText(QStringLiteral("FrameAccessions"), QStringLiteral("StoredDefinitionUnfit"), true));
            ApplyStandardData();
            return;
        }
    }
    definition = stored;
    ShowDefinition();
}

// The evaluation comes first because it also updates surcharge and code text, and the text written
// is made from the definition in that state. Without connection data it returns true and the
// definition is stored unchecked.
bool TFrameAnschluesse::StoreDefault(int produkteGruppeNr)
{
    if (!EvalDefinition())
        return false;
    WriteDefaultAccession(produkteGruppeNr, DefinitionToText());
    return true;
}

void TFrameAnschluesse::RecallDefault(int produkteGruppeNr)
{
    ApplyStoredDefinition(ReadDefaultAccession(produkteGruppeNr));
}
