#pragma once
// The items of a list control as the catalogue code fills them: a text with a pointer-sized
// number as its object (a combined model number, a product-group number, a length number). The
// list and combo boxes of the window side adapt to it; core code and tests use StringList.

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace platform {

class Strings {
public:
    virtual ~Strings() = default;

    // Nested pairs; a control repaints once when the outermost update ends.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void Clear() = 0;
    virtual void AddObject(const QString& text, qintptr object) = 0;
    virtual int Count() const = 0;
    // 0 <= index < Count().
    virtual QString String(int index) const = 0;
    virtual qintptr Object(int index) const = 0;

    void Add(const QString& text) { AddObject(text, 0); }
};

// Begins an update of the strings and ends it with the scope, also when filling them fails.
class StringsUpdate {
public:
    explicit StringsUpdate(Strings& strings) : m_strings(strings) { m_strings.BeginUpdate(); }
    ~StringsUpdate() { m_strings.EndUpdate(); }
    StringsUpdate(const StringsUpdate&) = delete;
    StringsUpdate& operator=(const StringsUpdate&) = delete;

private:
    Strings& m_strings;
};

// Items held in memory.
class StringList : public Strings {
public:
    void Clear() override { m_items.clear(); }
    void AddObject(const QString& text, qintptr object) override { m_items.emplace_back(text, object); }
    int Count() const override { return int(m_items.size()); }
    QString String(int index) const override { return m_items[size_t(index)].first; }
    qintptr Object(int index) const override { return m_items[size_t(index)].second; }

private:
    std::vector<std::pair<QString, qintptr>> m_items;
};

} // namespace platform
