#pragma once
// The product-group chooser: custom-size radiators, design radiators (a tree by product-group
// structure, with the choice of the purely electric ones) and ceiling radiant panels on three
// tabs. The owner hears of every change through one callback and asks for the chosen group.

#include "kivo/database/ClsQK97Cache.h"
#include "kivo/productgroups/ui/PGFillers.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "platform/widgets/VclWidgets.h"

#include <memory>
#include <set>

class QCheckBox;
class QListWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class cHKProgFilter;

class TFrameProduktegruppe : public vcl::Frame {
    Q_OBJECT
public:
    // Sorts the design groups into those with water-only models and those with electric-only
    // models (groups with both or neither go into neither set).
    class cPGTypeListFiller : public IProdGroupParser {
    public:
        cPGTypeListFiller(std::set<int>& waterOnly, std::set<int>& electricOnly, const cHKProgFilter& designFilter)
            : m_waterOnly(waterOnly), m_electricOnly(electricOnly), m_filter(designFilter)
        {
        }
        void parse(const cProdukteGruppe& group) override;

    private:
        std::set<int>& m_waterOnly;
        std::set<int>& m_electricOnly;
        const cHKProgFilter& m_filter;
        cPGModelKindCache m_kinds;
    };

    explicit TFrameProduktegruppe(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameProductGroup"));
    ~TFrameProduktegruppe() override;

    // Classifies the design groups (loading their models) and runs the tab change without sender.
    void initFrame();
    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }
    // Refills every list from the product-data cache; no notification, nothing selected.
    void FillProductGroups();
    void SelectProductGroup(int number, bool elektroOnly);
    int getSelectedProductGroupNr() const;
    bool isDSPTab() const;
    bool isElektroOnly() const;
    bool isAirConsoleSelected() const;
    void exitFrame() {}

    const std::set<int>& waterOnlyDesignGroups() const { return m_waterOnly; }
    const std::set<int>& electricOnlyDesignGroups() const { return m_electricOnly; }

    // The user's events.
    void TabControlTypChange(QObject* sender);
    void AnyHKLBClick(QListWidget* sender);
    void ChkBoxElektroClick(QObject* sender);
    void TreeViewDesignHKChange(QObject* sender);

    QTabBar* TabControlTyp;
    QListWidget* LBMassHK;
    QListWidget* LBDesignHK;
    QListWidget* LBDeckenstrahler;
    vcl::Panel* PanelElektrisch;
    QCheckBox* ChkBoxElektro;
    QTreeWidget* TreeViewDesignHK;

private:
    void FillDesignLists();
    void SetTabIndex(int index);
    void SelectTreeNode(int number);
    // True for a group of electric radiators only, which the lists show with the electric switch
    // on; notes that the switch is ticked for the group when it is not on yet.
    bool NeedsElectricSwitch(int number);

    QListWidget* m_current = nullptr;
    TNotifyEvent m_onChange;
    std::set<int> m_waterOnly;
    std::set<int> m_electricOnly;
    bool m_autoTicked = false;
    bool m_refilling = false;
    std::unique_ptr<cPGFillerKIVO_TreeNodes> m_treeFiller;
};
