/*
 * Runs a product-group chooser in which one area is shared by the lists of three tabs and a tree
 * of design groups. LBDesignHK stays hidden here: it is filled through the same filter as the tree
 * and carries the selection that getSelectedProductGroupNr reads through m_current. A click in the
 * tree goes through SelectProductGroup to find that row, while a click in a list moves m_current
 * and clears the other lists. initFrame has to run before FillProductGroups, because the sets it
 * collects decide which design groups FillDesignLists leaves out. Changes reach the owner through
 * m_onChange, with a null sender when code runs the tab change.
 */
#include "kivo/ui/frames/ClsFrameProduktegruppe.h"

#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsDatabase.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "platform/widgets/KeepOneChosen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QListWidget* NewList(QWidget* parent, const char* name, bool placeholder)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    vcl::KeepOneChosen(l);
    QFont f = l->font();
    f.setPixelSize(13);
    l->setFont(f);
    if (placeholder)
        l->addItem(QStringLiteral("No database access"));
    // Sorting moves rows as they are added, so a row number says nothing about fill order; look
    // groups up by their number with IndexOfObject.
    l->setSortingEnabled(true);
    return l;
}

// Searches depth first and tests the node before its children, so the outermost match wins; null
// when the branch has none.
QTreeWidgetItem* FindNode(QTreeWidgetItem* node, qintptr data)
{
    if (cPGFillerKIVO_TreeNodes::NodeData(*node) == data)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindNode(node->child(i), data))
            return found;
    }
    return nullptr;
}

} // namespace

void TFrameProduktegruppe::cPGTypeListFiller::parse(const cProdukteGruppe& group)
{
    if (!m_filter.IsValidProduktegruppe(group))
        return;
    // A group for which both answers are yes, or both no, enters neither set and is therefore
    // listed whether the electric box is ticked or not.
    const bool water = m_kinds.HasWaterOnlyModel(group.getKey());
    const bool electric = m_kinds.HasElectricOnlyModel(group.getKey());
    if (water && !electric)
        m_waterOnly.insert(group.getKey().getProdukteGruppeNr());
    else if (electric && !water)
        m_electricOnly.insert(group.getKey().getProdukteGruppeNr());
}

TFrameProduktegruppe::TFrameProduktegruppe(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    TabControlTyp = new QTabBar(this);
    TabControlTyp->setObjectName(QStringLiteral("TabControlTyp"));
    TabControlTyp->setExpanding(false);
    for (const char* tab : {"Heizkörper nach Mass", "Designheizkörper", "Deckenstrahlplatten"})
        TabControlTyp->addTab(QString::fromUtf8(tab));
    LBMassHK = NewList(this, "LBMassHK", true);
    LBDesignHK = NewList(this, "LBDesignHK", false);
    LBDesignHK->hide();
    LBDeckenstrahler = NewList(this, "LBDeckenstrahler", true);
    // The lists share the client area; tab 0 shows its own until the first tab change.
    LBDeckenstrahler->hide();
    TreeViewDesignHK = new QTreeWidget(this);
    TreeViewDesignHK->setObjectName(QStringLiteral("TreeViewDesignHK"));
    TreeViewDesignHK->setHeaderHidden(true);
    TreeViewDesignHK->setRootIsDecorated(true);
    TreeViewDesignHK->setIndentation(19);
    TreeViewDesignHK->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewDesignHK->setSortingEnabled(true);
    TreeViewDesignHK->sortByColumn(0, Qt::AscendingOrder);
    QFont f = TreeViewDesignHK->font();
    f.setPixelSize(13);
    TreeViewDesignHK->setFont(f);
    TreeViewDesignHK->hide();
    PanelElektrisch = new vcl::Panel(this, QStringLiteral("PanelElektrisch"));
    PanelElektrisch->SetAlign(vcl::Align::Bottom);
    ChkBoxElektro = new QCheckBox(QStringLiteral("Rein elektrische Heizkörper"), PanelElektrisch);
    ChkBoxElektro->setObjectName(QStringLiteral("ChkBoxElektro"));
    auto* panelLayout = new QHBoxLayout(PanelElektrisch);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(ChkBoxElektro);
    PanelElektrisch->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TabControlTyp);
    for (QWidget* w : std::initializer_list<QWidget*>{LBMassHK, LBDesignHK, LBDeckenstrahler, TreeViewDesignHK})
        layout->addWidget(w, 1);
    layout->addWidget(PanelElektrisch);

    // Code sets the tab and the lists' selections with their signals blocked, so these run for
    // the user only; the box and the tree report changes by code too, as the steps below expect.
    connect(TabControlTyp, &QTabBar::currentChanged, this, Guarded([this](int) { TabControlTypChange(TabControlTyp); }));
    for (QListWidget* list : {LBMassHK, LBDesignHK, LBDeckenstrahler})
        // The selection, not the current row: a mouse press moves the current row before it
        // selects, and a list that gets the focus makes its first row current with nothing chosen.
        connect(list, &QListWidget::itemSelectionChanged, this, Guarded([this, list] { AnyHKLBClick(list); }));
    connect(ChkBoxElektro, &QCheckBox::toggled, this, Guarded([this](bool) { ChkBoxElektroClick(ChkBoxElektro); }));
    connect(TreeViewDesignHK, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem*, QTreeWidgetItem*) { TreeViewDesignHKChange(TreeViewDesignHK); }));
}

TFrameProduktegruppe::~TFrameProduktegruppe() = default;

void TFrameProduktegruppe::initFrame()
{
    // Without a group list the sets stay as they are, and the tab change below still runs to set
    // up the visible widgets.
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr)) {
        // The filler keeps only a reference to this filter, so it has to be a named object that
        // outlives VisitAll, not a temporary in the call.
        const cProdukteGruppeFilterKIVOTyp design(cProdukteGruppeFilterKIVOTyp::Design);
        cPGTypeListFiller filler(m_waterOnly, m_electricOnly, design);
        groups->VisitAll(filler);
    }
    // List rows follow the font, which Qt already scales for the screen.
    TabControlTypChange(nullptr);
}

void TFrameProduktegruppe::FillProductGroups()
{
    const cProdukteGruppeFilterHKProdNo mass(50, 199);
    cListBoxStrings massItems(*LBMassHK);
    cPGFillerKIVO_Strings().Fill(massItems, &mass);
    const cProdukteGruppeFilterKIVOTyp dsp(cProdukteGruppeFilterKIVOTyp::DSP);
    cListBoxStrings dspItems(*LBDeckenstrahler);
    cPGFillerKIVO_Strings().Fill(dspItems, &dsp);
    FillDesignLists();
}

void TFrameProduktegruppe::FillDesignLists()
{
    cProdukteGruppeFilterHKProdNo filter(200, 699);
    // The box excludes the opposite kind instead of picking its own: ticked drops the water-only
    // groups, unticked the electric-only ones. A group 250 held in m_electricOnly thus appears
    // only with the box ticked.
    for (int nr : ChkBoxElektro->isChecked() ? m_waterOnly : m_electricOnly)
        filter.Exclude(nr);
    // Made on the first fill that finds a database and kept for later ones. With no database both
    // design views are left untouched, and the next fill tries again.
    if (!m_treeFiller) {
        cHKDatabase* database = cHKDatabase::GetInstance();
        if (!database)
            return;
        m_treeFiller = std::make_unique<cPGFillerKIVO_TreeNodes>(*database);
    }
    {
        // Refilling moves the current item; unblocked, that would run TreeViewDesignHKChange and
        // select a group nobody chose.
        const QSignalBlocker block(TreeViewDesignHK);
        m_treeFiller->Fill(*TreeViewDesignHK, &filter);
        TreeViewDesignHK->sortByColumn(0, Qt::AscendingOrder);
        TreeViewDesignHK->setCurrentItem(nullptr);
    }
    cListBoxStrings designItems(*LBDesignHK);
    cPGFillerKIVO_Strings().Fill(designItems, &filter);
    cListBoxStrings::Select(*LBDesignHK, -1);
}

void TFrameProduktegruppe::SetTabIndex(int index)
{
    // The blocked signal means TabControlTypChange does not run by itself; SelectProductGroup
    // calls it once the tab is set.
    const QSignalBlocker block(TabControlTyp);
    TabControlTyp->setCurrentIndex(index);
}

void TFrameProduktegruppe::SelectTreeNode(int number)
{
    for (int i = 0; i < TreeViewDesignHK->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* node = FindNode(TreeViewDesignHK->topLevelItem(i), number)) {
            // A new selection reports itself, as a click on the node would.
            TreeViewDesignHK->setCurrentItem(node);
            return;
        }
    }
    // Clearing the current node is harmless to the selection: TreeViewDesignHKChange returns at
    // once on a null node.
    TreeViewDesignHK->setCurrentItem(nullptr);
}

bool TFrameProduktegruppe::NeedsElectricSwitch(int number)
{
    if (!m_electricOnly.count(number))
        return false;
    // Only a tick still to come is noted. TreeViewDesignHKChange later takes back a noted tick,
    // while a box found ticked adds no note.
    if (!ChkBoxElektro->isChecked())
        m_autoTicked = true;
    return true;
}

void TFrameProduktegruppe::SelectProductGroup(int number, bool elektroOnly)
{
    // The design lists hold either the water or the electric groups: they show the kind asked
    // for before the group is looked up. A group of electric radiators only is listed with the
    // switch on, as a click on it ticks it; asked for by its model's code it would be in no list.
    if (!elektroOnly && NeedsElectricSwitch(number))
        elektroOnly = true;
    if (ChkBoxElektro->isChecked() != elektroOnly) {
        {
            // With the signal blocked ChkBoxElektroClick stays out, so the owner hears nothing yet
            // and the refill has to be done by hand below.
            const QSignalBlocker block(ChkBoxElektro);
            ChkBoxElektro->setChecked(elektroOnly);
        }
        FillDesignLists();
    }
    // The hidden list answers for the tree too, since both were filled through one filter.
    const int d = cListBoxStrings::IndexOfObject(*LBDesignHK, number);
    if (d >= 0) {
        m_current = LBDesignHK;
        SetTabIndex(1);
        cListBoxStrings::Select(*LBDesignHK, d);
        // Outside a refill, a new current node raises TreeViewDesignHKChange, which calls this
        // method again with the same number. With the box unchanged, that inner call finds the
        // node already current, so no further signal comes and the recursion stops.
        SelectTreeNode(number);
    } else if (cListBoxStrings::IndexOfObject(*LBMassHK, number) >= 0) {
        SetTabIndex(0);
        m_current = LBMassHK;
    } else {
        // Also the fallback for a number found in no list: the tab then stays where it was and no
        // row gets selected.
        m_current = LBDeckenstrahler;
        if (cListBoxStrings::IndexOfObject(*LBDeckenstrahler, number) >= 0)
            SetTabIndex(2);
    }
    // This clears the selection of every list, so the final Select has to come after it.
    TabControlTypChange(nullptr);
    // Unlike above, the signal is live. For a group in LBMassHK asked for with elektroOnly true,
    // tab 0 hides the panel, the box is unticked here and the design lists are refilled. That is
    // why the row is looked up afresh below and the earlier index is not reused.
    ChkBoxElektro->setChecked(!PanelElektrisch->isHidden() && elektroOnly);
    cListBoxStrings::Select(*m_current, cListBoxStrings::IndexOfObject(*m_current, number));
}

int TFrameProduktegruppe::getSelectedProductGroupNr() const
{
    // m_current is null until a first choice is made, which gives 0. For the design tab it is the
    // hidden list, not the tree, that is read.
    return m_current ? int(cListBoxStrings::SelectedObject(*m_current, 0)) : 0;
}

bool TFrameProduktegruppe::isDSPTab() const
{
    return TabControlTyp->currentIndex() == 2;
}

bool TFrameProduktegruppe::isElektroOnly() const
{
    return ChkBoxElektro->isChecked() && !PanelElektrisch->isHidden();
}

bool TFrameProduktegruppe::isAirConsoleSelected() const
{
    return IsSolvaneProdukteGruppe(cProdukteGruppeKey(1, getSelectedProductGroupNr()));
}

void TFrameProduktegruppe::TabControlTypChange(QObject* sender)
{
    const int tab = TabControlTyp->currentIndex();
    TreeViewDesignHK->setVisible(tab == 1);
    LBMassHK->setVisible(tab == 0);
    LBDeckenstrahler->setVisible(tab == 2);
    for (QListWidget* list : {LBMassHK, LBDesignHK, LBDeckenstrahler})
        cListBoxStrings::Select(*list, -1);
    // isHidden looks at the widget's own flag. isVisible would also be false while the window is
    // not yet shown, and the panel would then stay hidden on the design tab.
    PanelElektrisch->setVisible(!LBDesignHK->isHidden() || !TreeViewDesignHK->isHidden());
    if (m_onChange)
        m_onChange(sender);
}

void TFrameProduktegruppe::AnyHKLBClick(QListWidget* sender)
{
    m_current = sender;
    for (QListWidget* list : {LBMassHK, LBDesignHK, LBDeckenstrahler}) {
        // Select raises no selection signal, so clearing the other lists does not call this
        // handler again.
        if (list != sender)
            cListBoxStrings::Select(*list, -1);
    }
    if (m_onChange)
        m_onChange(sender);
}

void TFrameProduktegruppe::ChkBoxElektroClick(QObject* sender)
{
    // The flag covers the owner's callback as well: a box toggled from there does not start a
    // second refill, and tree changes are ignored meanwhile.
    if (m_refilling)
        return;
    m_refilling = true;
    // Resets the flag on every way out, including an exception from the fill or the callback;
    // otherwise box and tree would stay deaf.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_refilling};
    FillDesignLists();
    if (m_onChange)
        m_onChange(sender);
}

void TFrameProduktegruppe::TreeViewDesignHKChange(QObject* sender)
{
    QTreeWidgetItem* node = TreeViewDesignHK->currentItem();
    if (!node || m_refilling)
        return;
    cListBoxStrings::Select(*LBMassHK, -1);
    cListBoxStrings::Select(*LBDeckenstrahler, -1);
    m_current = LBDesignHK;
    // The number is read before the box is touched: toggling it refills the tree, after which the
    // node may no longer exist.
    const int n = int(cPGFillerKIVO_TreeNodes::NodeData(*node));
    if (NeedsElectricSwitch(n)) {
        ChkBoxElektro->setChecked(true);
    } else if (m_autoTicked) {
        // Undoes a tick that was set for an electric-only group once another kind of group is
        // chosen; the toggle refills the design lists for the unticked state.
        ChkBoxElektro->setChecked(false);
        m_autoTicked = false;
    }
    // Finds the node's group again in the refilled lists and selects its hidden row, from which
    // the owner's query is answered.
    SelectProductGroup(n, ChkBoxElektro->isChecked());
    if (m_onChange)
        m_onChange(sender);
}
