#pragma once
// The ordered records of a project. The list owns its records: whatever leaves it (Delete,
// Replace, Clear) is deleted. Every change is announced to the registered listeners with a change
// code; listeners are called in ascending order of their GetNotifyOrder.

#include <memory>
#include <set>
#include <vector>

class cHKPrgPrjEleLst;
class cHKProgProjectElement;

class IPrjEleLstListener {
public:
    virtual ~IPrjEleLstListener() = default;
    // `record` and `newRecord` as the change code says; both are still alive during the call.
    virtual void OnPrjEleLstChanged(cHKPrgPrjEleLst* list, cHKProgProjectElement* record, int code,
                                    cHKProgProjectElement* newRecord) = 0;
    virtual int GetNotifyOrder() = 0;
};

class cHKPrgPrjEleLst {
public:
    enum ChangeCode {
        Appended = 1,     // record: the new one
        Replacing = 2,    // record: the old one, newRecord: its replacement
        Removing = 4,     // record: the one about to be deleted
        Moved = 8,        // record: one that changed its position
        AfterRemoval = 16 // no record
    };

    cHKPrgPrjEleLst() = default;
    // Clears the list with its notifications.
    virtual ~cHKPrgPrjEleLst();
    cHKPrgPrjEleLst(const cHKPrgPrjEleLst&) = delete;
    cHKPrgPrjEleLst& operator=(const cHKPrgPrjEleLst&) = delete;

    int GetCount() const { return int(m_records.size()); }
    // 0 <= index < GetCount(); not checked.
    cHKProgProjectElement* GetAt(int index) const { return m_records[size_t(index)].get(); }
    // By identity; -1 when the record is not in the list.
    int IndexOf(const cHKProgProjectElement* record) const;

    // The list owns the record from now on.
    void Add(std::unique_ptr<cHKProgProjectElement> record);
    // Appends clones (without relations) of the other list's records; no notification.
    void AddClones(const cHKPrgPrjEleLst& other);
    // A record that is not in the list is left alone (and not deleted).
    void Delete(cHKProgProjectElement* record);
    // The new record takes the old one's place and the old one is deleted. When the old record is
    // not in the list, the message "object replace failed" is shown and the new one is deleted.
    void Replace(cHKProgProjectElement* oldRecord, std::unique_ptr<cHKProgProjectElement> newRecord);
    // Nothing happens when either is not in the list or both are the same.
    void Swap(cHKProgProjectElement* a, cHKProgProjectElement* b);
    void Clear();

    // Stable: records of equal keys keep the order they had; no notification.
    void SortByCaption();
    void SortByRoomNo();
    // Radiator, ceiling panel, accessory, custom article.
    void SortByType();
    // Radiators first, ordered by the product group of their calculated data (radiators without
    // data after those with data); the order of the other records is not defined.
    void SortByProductGroup();

    void Notify(cHKProgProjectElement* record, int code, cHKProgProjectElement* newRecord);

    // Counts every change of the list and of the records it holds (their setters report here):
    // whoever needs to know whether anything changed since a moment notes the count then.
    unsigned long long Changes() const { return m_changes; }
    void RecordChanged() { ++m_changes; }
    // Listeners are not owned; remove one before it goes.
    void AddListener(IPrjEleLstListener* listener) { m_listeners.insert(listener); }
    void RemoveListener(IPrjEleLstListener* listener) { m_listeners.erase(listener); }

private:
    void Hold(cHKProgProjectElement* record);
    void Release(cHKProgProjectElement* record);
    template <class KeyOf>
    void SortBy(KeyOf keyOf);

    std::vector<std::unique_ptr<cHKProgProjectElement>> m_records;
    unsigned long long m_changes = 0;
    std::set<IPrjEleLstListener*> m_listeners;
};
