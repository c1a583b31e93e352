#pragma once
// The executions (options and variants) of a radiator position as a check list: the execution
// assignments the product data offers for the model, colour assignments excepted. The frame ticks
// what the record has, tells its owner of every tick, writes the ticked executions back with the
// comments they had, and builds the texts that ask for details or announce a sketch.

#include "kivo/database/ClsConstructionDispatch.h"
#include "platform/widgets/VclWidgets.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

class QListWidget;

class TFrameExecutions : public vcl::Frame {
    Q_OBJECT
public:
    // A change handler: a method of an object, called with the sender of the tick.
    class cChangeHandler {
    public:
        template <class T>
        cChangeHandler(T* object, void (T::*method)(QObject*))
            : m_object(object), m_call([object, method](QObject* sender) { (object->*method)(sender); })
        {
            static_assert(sizeof(method) <= sizeof(m_method));
            std::memcpy(m_method.data(), &method, sizeof(method));
        }
        void operator()(QObject* sender) const { m_call(sender); }
        bool operator==(const cChangeHandler& other) const { return m_object == other.m_object && m_method == other.m_method; }

    private:
        const void* m_object;
        std::array<unsigned char, 2 * sizeof(void*)> m_method{};
        std::function<void(QObject*)> m_call;
    };

    explicit TFrameExecutions(QWidget* parent = nullptr, const QString& name = QStringLiteral("FrameVariants"));

    // The executions offered for the model, none ticked; no handler is called. A dialog language
    // outside 1 to 5 raises its language error.
    void Fill(const cModellKey& key);
    // Ticks every entry whose assignment a given execution matches; unticks nothing. An execution
    // the model's list does not offer (the catalogue dropped it since it was chosen) gets an entry
    // of its own after the offered ones, marked with the text "NotOffered" and ticked, once.
    void checkExecutions(const cHKProgExecutionList& executions);
    // Rebuilds the list from the ticked entries, in list order; an execution that stays ticked
    // keeps its comment, one no longer offered stays as it was stored, prices included, until the
    // user unticks it. Before the first fill the list is left as it is.
    void getExecutions(cHKProgExecutionList& executions) const;
    // Whether the model's list offers the execution (an entry's assignment matches its key).
    bool isOffered(const cHKProgExecution& execution) const;
    void addChangeHandler(const cChangeHandler& handler);
    void removeChangeHandler(const cChangeHandler& handler);
    void clearChangeHandlers() { m_handlers.clear(); }
    QString getDetailDefinitionText() const;
    QString getSketchDefinitionText() const;

    void LBExecutionsClickCheck(QObject* sender);

    QListWidget* LBExecutions;

private:
    bool ensureDispatchList();
    static int getLanguageIndex();
    QString joinCheckedTexts(bool sketch) const;
    QString definitionText(const QString& key, bool sketch) const;
    bool isChecked(int index) const;

    bool m_filled = false;
    // The listed assignments by entry; copies, so a cache cleared meanwhile leaves them valid.
    std::vector<cConstructionDispatch> m_entries;
    // The stored executions no longer offered, by entry after those of m_entries.
    std::vector<cHKProgExecution> m_kept;
    std::vector<cChangeHandler> m_handlers;
};
