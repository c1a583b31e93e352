/*
 * Keeps a project's records in order and reports what happens to them. A record entering goes
 * through Hold, which points it back to this list, and one leaving goes through Release; both
 * raise the change count. Listeners hear of a removal or replacement before it happens, while the
 * old record is still in place, and of an append or swap afterwards. The sorts attach a key to
 * each record, partly found by visitors, and raise the count only when the order really changed.
 */
#include "kivo/project/ClsHKPrgPrjEleLst.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/project/ClsHKProgEleVisitor.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"

#include <algorithm>
#include <limits>

cHKPrgPrjEleLst::~cHKPrgPrjEleLst()
{
    // Listeners still registered are called from here, so they must be alive at this point.
    Clear();
}

int cHKPrgPrjEleLst::IndexOf(const cHKProgProjectElement* record) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].get() == record)
            return int(i);
    }
    return -1;
}

void cHKPrgPrjEleLst::Hold(cHKProgProjectElement* record)
{
    record->m_list = this;
    ++m_changes;
}

void cHKPrgPrjEleLst::Release(cHKProgProjectElement* record)
{
    // The link is cleared only if it still points here, so a record that already belongs to
    // another list keeps its link.
    if (record && record->m_list == this)
        record->m_list = nullptr;
    ++m_changes;
}

void cHKPrgPrjEleLst::Add(std::unique_ptr<cHKProgProjectElement> record)
{
    // Taken before the move, which leaves the unique_ptr empty.
    cHKProgProjectElement* added = record.get();
    m_records.push_back(std::move(record));
    Hold(added);
    Notify(added, Appended, nullptr);
}

void cHKPrgPrjEleLst::AddClones(const cHKPrgPrjEleLst& other)
{
    // Counted first, so that cloning a list into itself ends.
    const int count = other.GetCount();
    for (int i = 0; i < count; ++i) {
        m_records.push_back(other.GetAt(i)->Clone());
        Hold(m_records.back().get());
    }
}

void cHKPrgPrjEleLst::Delete(cHKProgProjectElement* record)
{
    const int index = IndexOf(record);
    if (index < 0)
        return;
    // The index was found before this call, so a listener must not shift the records while it
    // handles Removing.
    Notify(record, Removing, nullptr);
    // Moved out first: the record outlives both the erase and the last notification, and dies on
    // return.
    std::unique_ptr<cHKProgProjectElement> removed = std::move(m_records[size_t(index)]);
    m_records.erase(m_records.begin() + index);
    Release(removed.get());
    Notify(nullptr, AfterRemoval, nullptr);
}

void cHKPrgPrjEleLst::Replace(cHKProgProjectElement* oldRecord, std::unique_ptr<cHKProgProjectElement> newRecord)
{
    const int index = IndexOf(oldRecord);
    if (index < 0) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(QStringLiteral("object replace failed"), QStringLiteral("fatal error"));
        return;
    }
    Notify(oldRecord, Replacing, newRecord.get());
    // Must come before the assignment below, which destroys the old record.
    Release(oldRecord);
    m_records[size_t(index)] = std::move(newRecord);
    Hold(m_records[size_t(index)].get());
}

void cHKPrgPrjEleLst::Swap(cHKProgProjectElement* a, cHKProgProjectElement* b)
{
    const int ia = IndexOf(a);
    const int ib = IndexOf(b);
    if (ia < 0 || ib < 0 || ia == ib)
        return;
    std::swap(m_records[size_t(ia)], m_records[size_t(ib)]);
    ++m_changes;
    // The places are already exchanged, so the first call reports b, now at a's old index, and the
    // second reports a.
    Notify(m_records[size_t(ia)].get(), Moved, nullptr);
    Notify(m_records[size_t(ib)].get(), Moved, nullptr);
}

void cHKPrgPrjEleLst::Clear()
{
    for (std::unique_ptr<cHKProgProjectElement>& record : m_records) {
        // The order matters: the listener and Release both need the record alive, so the reset
        // comes last.
        Notify(record.get(), Removing, nullptr);
        Release(record.get());
        record.reset();
    }
    Notify(nullptr, AfterRemoval, nullptr);
    m_records.clear();
}

namespace {

using Record = std::unique_ptr<cHKProgProjectElement>;

// The order number of a record's kind, found by a visit so that no kind is tested by hand.
class cTypeOrder : public cHKProgEleVisitor {
public:
    int Of(cHKProgProjectElement& record)
    {
        // Stays 3 for an accessory, whose visit is not overridden here and ends in the empty
        // visitElement.
        m_order = 3;
        record.accept(*this);
        return m_order;
    }
    void visitRad(cHKProgPrjEleRad&) override { m_order = 1; }
    void visitDSP(cHKProgPrjEleDSP&) override { m_order = 2; }
    void visitCustom(cHKProgPrjEleCustom&) override { m_order = 4; }

private:
    int m_order = 3;
};

// Radiators with data by product group, then radiators without data, then everything else.
class cProductGroupOrder : public cHKProgEleVisitor {
public:
    long long Of(cHKProgProjectElement& record)
    {
        m_order = std::numeric_limits<long long>::max();
        record.accept(*this);
        return m_order;
    }
    void visitRad(cHKProgPrjEleRad& record) override
    {
        cHKProgRadData* data = record.PeekRadData();
        // Product-group numbers have 16 bits, so they stay far below the two largest values, which
        // place radiators without data second to last and the other kinds last.
        m_order = data && data->HasData() ? data->GetCalcData().ProductGroup : std::numeric_limits<long long>::max() - 1;
    }

private:
    long long m_order = 0;
};

} // namespace

namespace {

// Orders the records by the key each gives, the user's order kept among equal keys: sorting by
// model must not shuffle the rooms of one model each time. Each key is worked out once, not once
// per comparison (a caption is a visit).
template <class Owned, class KeyOf>
void SortStable(std::vector<Owned>& records, KeyOf keyOf)
{
    using Key = decltype(keyOf(*records.front()));
    std::vector<std::pair<Key, Owned>> keyed;
    keyed.reserve(records.size());
    for (Owned& record : records) {
        // Earlier slots are already empty at this point, so keyOf may look only at the record it
        // is given.
        Key key = keyOf(*record);
        keyed.emplace_back(std::move(key), std::move(record));
    }
    // Compares keys only; comparing whole pairs would order equal keys by pointer address and lose
    // the user's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        records[i] = std::move(keyed[i].second);
}

} // namespace

// A sort that leaves every record where it stood is no change.
template <class KeyOf>
void cHKPrgPrjEleLst::SortBy(KeyOf keyOf)
{
    if (m_records.empty())
        return;
    std::vector<const cHKProgProjectElement*> before;
    before.reserve(m_records.size());
    for (const Record& record : m_records)
        before.push_back(record.get());
    SortStable(m_records, keyOf);
    // Only addresses are compared, old order against new, and the count rises once however many
    // records moved.
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != m_records[i].get()) {
            ++m_changes;
            return;
        }
    }
}

void cHKPrgPrjEleLst::SortByCaption()
{
    cHKProgEleVisitorCaption caption;
    SortBy([&](cHKProgProjectElement& record) { return caption.GetCaption(record); });
}

void cHKPrgPrjEleLst::SortByRoomNo()
{
    SortBy([](cHKProgProjectElement& record) { return record.GetRoomNo(); });
}

void cHKPrgPrjEleLst::SortByType()
{
    SortBy([](cHKProgProjectElement& record) { return cTypeOrder().Of(record); });
}

void cHKPrgPrjEleLst::SortByProductGroup()
{
    SortBy([](cHKProgProjectElement& record) { return cProductGroupOrder().Of(record); });
}

void cHKPrgPrjEleLst::Notify(cHKProgProjectElement* record, int code, cHKProgProjectElement* newRecord)
{
    if (m_listeners.empty())
        return;
    // Copied, so that a listener may remove itself during the call.
    const std::vector<IPrjEleLstListener*> listeners(m_listeners.begin(), m_listeners.end());
    // The set yields each distinct order once, ascending: orders 5, 1, 5 give a pass for 1, then
    // one for 5. Listeners of the same order have no dependable sequence, as m_listeners sorts
    // them by address.
    std::set<int> orders;
    for (IPrjEleLstListener* listener : listeners)
        orders.insert(listener->GetNotifyOrder());
    if (orders.size() < 2) {
        for (IPrjEleLstListener* listener : listeners)
            listener->OnPrjEleLstChanged(this, record, code, newRecord);
        return;
    }
    for (int order : orders) {
        for (IPrjEleLstListener* listener : listeners) {
            if (listener->GetNotifyOrder() == order)
                listener->OnPrjEleLstChanged(this, record, code, newRecord);
        }
    }
}
