/*
 * Lists the lengths of one model and reports the choice to the owner through two optional
 * callbacks. Fill and a user's click call change and then update; stepping with selectNext or
 * selectPrev calls change only, and selectItem calls neither. Selecting by code is silent, so each
 * method makes its own calls.
 */
#include "kivo/ui/frames/ClsFrameLenGlieder.h"

#include "kivo/common/ui/GuardedCall.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/models/ClsModell.h"
#include "kivo/pricing/ClsModellFilter.h"
#include "kivo/ui/frames/ClsListBoxStrings.h"
#include "platform/widgets/KeepOneChosen.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <optional>

TFrameLenGlieder::TFrameLenGlieder(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    LBLenGlieder = new QListWidget(this);
    LBLenGlieder->setObjectName(QStringLiteral("LBLenGlieder"));
    LBLenGlieder->setSelectionMode(QAbstractItemView::SingleSelection);
    vcl::KeepOneChosen(LBLenGlieder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBLenGlieder);
    // Selections by code are made with the list's signals blocked: this is the user's choice.
    // A mouse press moves the current row before it selects it; the owner reads the selection.
    connect(LBLenGlieder, &QListWidget::itemSelectionChanged, this, Guarded([this] { LBLenGliederClick(); }));
}

void TFrameLenGlieder::initFrame()
{
    LBLenGlieder->setFrameShape(QFrame::Box);
    LBLenGlieder->setLineWidth(1);
}

void TFrameLenGlieder::Fill(const cModellKey* key)
{
    cListBoxStrings items(*LBLenGlieder);
    items.Clear();
    if (key) {
        // Stays empty without a limit, and the list is then filled with a null filter. It is
        // declared out here so that it outlives the FillStrings call that points to it.
        std::optional<cHKProgFilterWeight> weight;
        if (m_maxWeight >= 1)
            weight.emplace(m_maxWeight, key);
        // The owner passes models of its model list; one the catalogue no longer holds lists no
        // lengths rather than failing.
        const cModell* model = GetQK97Cache().getModell(*key);
        if (model && model->GetLaengenListe())
            model->GetLaengenListe()->FillStrings(items, weight ? &*weight : nullptr, nullptr);
    }
    // One entry is selected but leaves nothing to choose, so the list is disabled. With five
    // entries it is enabled with none selected, and the callbacks below then find getSelected at
    // -1.
    LBLenGlieder->setEnabled(LBLenGlieder->count() > 1);
    cListBoxStrings::Select(*LBLenGlieder, LBLenGlieder->count() == 1 ? 0 : -1);
    changed();
    if (m_onUpdate)
        m_onUpdate(this);
}

int TFrameLenGlieder::getSelected() const
{
    return int(cListBoxStrings::SelectedObject(*LBLenGlieder, -1));
}

bool TFrameLenGlieder::selectItem(int laengeNr)
{
    // An unknown number gives index -1, which also drops the earlier selection.
    const int index = cListBoxStrings::IndexOfObject(*LBLenGlieder, laengeNr);
    cListBoxStrings::Select(*LBLenGlieder, index);
    return index >= 0;
}

bool TFrameLenGlieder::selectNext()
{
    // Without a selection i is -1, so the step goes to the first entry. In an empty list the test
    // reads -1 >= -1 and nothing happens.
    const int i = selectedIndex();
    if (i >= LBLenGlieder->count() - 1)
        return false;
    cListBoxStrings::Select(*LBLenGlieder, i + 1);
    changed();
    return true;
}

bool TFrameLenGlieder::selectPrev()
{
    // Covers both the first entry and no selection, so unlike selectNext this never starts a
    // selection.
    const int i = selectedIndex();
    if (i < 1)
        return false;
    cListBoxStrings::Select(*LBLenGlieder, i - 1);
    changed();
    return true;
}

void TFrameLenGlieder::exitFrame()
{
    // After this the list can still change, but the owner is no longer called; the weight limit is
    // lifted too.
    m_onChange = nullptr;
    m_onUpdate = nullptr;
    m_maxWeight = 0;
}

void TFrameLenGlieder::LBLenGliederClick()
{
    changed();
    if (m_onUpdate)
        m_onUpdate(this);
}

int TFrameLenGlieder::selectedIndex() const
{
    // Qt can keep a current item that is not selected, so the current row alone would report a
    // choice nobody made.
    const QListWidgetItem* item = LBLenGlieder->currentItem();
    return item && item->isSelected() ? LBLenGlieder->currentRow() : -1;
}

void TFrameLenGlieder::changed()
{
    if (m_onChange)
        m_onChange(this);
}
