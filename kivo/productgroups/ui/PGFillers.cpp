/*
 * Fills a string list or a tree with product groups by visiting the cached list, where each filler
 * is itself the visitor. Fill stores the target control and the filter in members, starts the
 * visit, and parse then adds one accepted group per call; a local guard resets those members when
 * Fill ends. In the tree, the structure nodes must stand before the visit starts, because parse
 * looks among them for a group's parent. A separate cache works out which kinds of model a group
 * has and remembers the answer for one maker at a time.
 */
#include "kivo/productgroups/ui/PGFillers.h"

#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppeFilter.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"
#include "kivo/productgroups/ui/ProdukteGruppenStrukturTree.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/ClsModellListe.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "platform/Strings.h"

#include <QTreeWidget>

namespace {

// Walks the cache's product-group list with the parser, if the list can be had.
void VisitCachedGroups(IProdGroupParser& parser)
{
    // Without a list nothing is visited, and the control just cleared stays empty.
    if (const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr))
        groups->VisitAll(parser);
}

// Depth first, with the node itself tested before its children; null when nothing in this branch
// carries the number.
QTreeWidgetItem* FindInTree(QTreeWidgetItem* node, qintptr data)
{
    if (cPGFillerKIVO_TreeNodes::NodeData(*node) == data)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindInTree(node->child(i), data))
            return found;
    }
    return nullptr;
}

} // namespace

// ---- string lists ------------------------------------------------------------------------------

void cPGFillerKIVO_Strings::Fill(platform::Strings& strings, const cHKProgFilter* filter)
{
    const platform::StringsUpdate update(strings);
    struct Forget {
        // The destructor also runs when the visit throws, so the filler never keeps pointers to a
        // list or filter that may be gone afterwards.
        cPGFillerKIVO_Strings& filler;
        ~Forget()
        {
            filler.m_strings = nullptr;
            filler.m_filter = nullptr;
        }
    } forget{*this};
    strings.Clear();
    m_strings = &strings;
    m_filter = filter;
    VisitCachedGroups(*this);
}

void cPGFillerKIVO_Strings::parse(const cProdukteGruppe& group)
{
    // Outside Fill the target is null, so a stray call adds nothing. A null filter accepts every
    // group.
    if (!m_strings || (m_filter && !m_filter->IsValidProduktegruppe(group)))
        return;
    m_strings->AddObject(group.GetProduktName(), qintptr(group.getKey().getProdukteGruppeNr()));
}

// ---- tree views --------------------------------------------------------------------------------

cPGFillerKIVO_TreeNodes::cPGFillerKIVO_TreeNodes(cHKDatabase& database) : m_database(database) {}

// Defined here because the header only declares the structure list, and the unique_ptr needs the
// complete type to delete it.
cPGFillerKIVO_TreeNodes::~cPGFillerKIVO_TreeNodes() = default;

qintptr cPGFillerKIVO_TreeNodes::NodeData(const QTreeWidgetItem& node)
{
    // A node without stored data gives 0.
    return node.data(0, Qt::UserRole).value<qintptr>();
}

void cPGFillerKIVO_TreeNodes::Fill(QTreeWidget& nodes, const cHKProgFilter* filter)
{
    // The previous state is restored at the end, so a tree whose updates the caller had switched
    // off stays that way.
    const bool updates = nodes.updatesEnabled();
    nodes.setUpdatesEnabled(false);
    struct Forget {
        cPGFillerKIVO_TreeNodes& filler;
        QTreeWidget& nodes;
        bool updates;
        ~Forget()
        {
            filler.m_nodes = nullptr;
            filler.m_filter = nullptr;
            nodes.setUpdatesEnabled(updates);
        }
    } forget{*this, nodes, updates};
    nodes.clear();
    if (!m_structures) {
        // The list is loaded into a local first and becomes the member only on success. If the
        // load throws, the next fill tries again and doesn't work with a partial list.
        auto structures = std::make_unique<cProdukteGruppenStrukturListe>();
        structures->load(m_database, nullptr);
        m_structures = std::move(structures);
    }
    m_filter = filter;
    m_nodes = &nodes;
    // This must come before the visit: a group visited without its structure's node in the tree
    // would end up at top level.
    FillTreeNodes(*m_structures, nodes);
    VisitCachedGroups(*this);
}

QTreeWidgetItem* cPGFillerKIVO_TreeNodes::FindStructureNode(const cProdukteGruppeKey& structureKey) const
{
    if (!m_nodes)
        return nullptr;
    const qintptr id = structureKey.getProdukteGruppeNr();
    for (int i = 0; i < m_nodes->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* found = FindInTree(m_nodes->topLevelItem(i), id))
            return found;
    }
    return nullptr;
}

void cPGFillerKIVO_TreeNodes::parse(const cProdukteGruppe& group)
{
    if (!m_nodes || (m_filter && !m_filter->IsValidProduktegruppe(group)))
        return;
    QTreeWidgetItem* structureNode = nullptr;
    // The lookup gives the structure that has this group as a member; its key then leads to the
    // node. A group in no structure gives -1 and goes to top level.
    if (const int index = m_structures->find(group.getKey()); index >= 0)
        structureNode = FindStructureNode(m_structures->at(index).getKey());
    const QString name = group.GetProduktName();
    const QVariant data = QVariant::fromValue<qintptr>(group.getKey().getProdukteGruppeNr());
    if (structureNode) {
        QString text = name;
        // Every occurrence of the caption goes, not just a leading one: below "X", a group "X
        // Kompakt" shows as "Kompakt" once the blank is trimmed.
        text.remove(structureNode->text(0), Qt::CaseSensitive);
        auto* child = new QTreeWidgetItem(structureNode, QStringList{text.trimmed()});
        child->setData(0, Qt::UserRole, data);
        return;
    }
    // Created without a parent, since its position isn't known yet; the insertion below hands it
    // to the tree.
    auto* node = new QTreeWidgetItem(QStringList{name});
    node->setData(0, Qt::UserRole, data);
    // Starts at the end, for a name that sorts after all others. The loop stops at the first
    // greater text, so an equal name goes behind the one already there. The comparison respects
    // case: "a" comes after "X".
    int before = m_nodes->topLevelItemCount();
    for (int i = 0; i < m_nodes->topLevelItemCount(); ++i) {
        if (m_nodes->topLevelItem(i)->text(0).compare(name) > 0) {
            before = i;
            break;
        }
    }
    m_nodes->insertTopLevelItem(before, node);
}

// ---- model kinds -------------------------------------------------------------------------------

int cPGModelKindCache::GetModelKinds(const cProdukteGruppeKey& key)
{
    // The map's key is the group number alone, so entries of two makers would mix if it weren't
    // emptied on a change.
    if (key.getHerstellerNr() != m_herstellerNr) {
        m_kinds.clear();
        m_herstellerNr = key.getHerstellerNr();
    }
    if (const auto it = m_kinds.find(key.getProdukteGruppeNr()); it != m_kinds.end())
        return it->second;
    int bits = 0;
    if (const cModellListe* models = GetQK97Cache().getModellListe(nullptr, key, nullptr)) {
        // Once all three bits are set (1 + 2 + 4 = 7) further models can't change the result. A
        // water-only and a mixed model together give 5.
        for (int i = 0; i < models->Count() && bits != 7; ++i) {
            const cModell& model = *models->GetAt(i);
            if (model.IsOnlyWaterHK())
                bits |= 1;
            if (model.IsOnlyElektro())
                bits |= 2;
            if (model.IsMixedHK())
                bits |= 4;
        }
    }
    // A result of 0 is stored too, also when no model list was returned, so the group isn't
    // examined again until the maker changes.
    m_kinds[key.getProdukteGruppeNr()] = bits;
    return bits;
}

bool cPGModelKindCache::IsSolvaneProdukteGruppe(const cProdukteGruppeKey& key)
{
    // The leading :: picks the free function; without it the method would call itself.
    return ::IsSolvaneProdukteGruppe(key);
}
