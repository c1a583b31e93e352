/*
 * Fills a check list with the dispatch assignments that fit a model and turns the ticks back into
 * a record's execution list. The first rows stand for m_entries in order and the rows after them
 * for m_kept, so the widget and both vectors must grow and be cleared together. Fill comes first,
 * checkExecutions then ticks what the record has, and getExecutions reads the ticks back. The
 * user's ticks go through LBExecutionsClickCheck to the registered handlers.
 */
#include "kivo/ui/frames/ClsFrameExecutions.h"

#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ui/FormFitting.h"
#include "kivo/common/ui/GuardedCall.h"
#include "kivo/ui/frames/ClsFrameText.h"
#include "kivo/database/ClsAusfModGrp.h"
#include "kivo/database/ClsQK97Cache.h"

#include <QListWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The order and equality of execution keys: keys of the same number count as equal.
long long KeyNumber(const cConstructionDispatchKey& key)
{
    // Product group 12, model group 3 and fourth key 7 give 120307. The manufacturer number takes
    // no part in the comparison.
    return 10000LL * key.getProdukteGruppeNr() + 100LL * key.getAusfModellGruppeNr() + key.GetKey4();
}

} // namespace

TFrameExecutions::TFrameExecutions(QWidget* parent, const QString& name) : vcl::Frame(parent, name)
{
    resize(320, 240);
    LBExecutions = new QListWidget(this);
    LBExecutions->setObjectName(QStringLiteral("LBExecutions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LBExecutions);
    // Ticks by code block the list's signals; only the user's ticks reach the handlers.
    connect(LBExecutions, &QListWidget::itemChanged, this,
            Guarded([this](QListWidgetItem*) { LBExecutionsClickCheck(LBExecutions); }));
}

int TFrameExecutions::getLanguageIndex()
{
    // Languages 1 to 3 become the text indexes 0 to 2. Languages 4 and 5 have no index of their
    // own here and fall back to 0.
    const int index = int(cDialogSprache()) - 1;
    return index < 0 || index > 2 ? 0 : index;
}

bool TFrameExecutions::ensureDispatchList()
{
    return GetQK97Cache().getConstructionDispatchList(nullptr, nullptr) != nullptr;
}

void TFrameExecutions::Fill(const cModellKey& key)
{
    const QSignalBlocker block(LBExecutions);
    const cRepaintLock repaint(LBExecutions);
    LBExecutions->clear();
    m_entries.clear();
    m_kept.clear();

    cAusfModGrpLstIntern groups;
    if (const cAusfModGrpLstIntern* all = GetQK97Cache().getAusfModGrpLstIntern(nullptr, nullptr))
        all->filterByModel(groups, key);
    const int language = getLanguageIndex();
    if (!ensureDispatchList())
        return;
    const cConstructionDispatchList& dispatches = *GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
    // Set only once the dispatch list is at hand, because getExecutions leaves the record's list
    // alone until then. A model without a single fitting assignment still counts as filled.
    m_filled = true;
    for (int i = 0; i < dispatches.size(); ++i) {
        const cConstructionDispatch& dispatch = dispatches.get(i);
        const cConstructionDispatchKey& k = dispatch.getKey();
        if (!k.isOfProdukteGruppe(key.GetProdukteGruppeKey()))
            continue;
        if (dispatch.getAusfuehrungsTyp() == 1 || dispatch.getAusfuehrungsTyp() == 5)
            continue;
        // An empty group list puts no limit on the assignments. Otherwise the assignment's group
        // must be among those filtered for the model and must contain the model itself.
        if (!groups.isEmpty()) {
            const int at = groups.indexOf(k.getHerstellerNr(), k.getProdukteGruppeNr(), k.getAusfModellGruppeNr());
            if (at < 0 || !groups.get(at).isModelInGroup(key))
                continue;
        }
        // Passing the list to the constructor appends the row at once, so row number and index in
        // m_entries agree after the push_back below.
        auto* item = new QListWidgetItem(dispatch.getText(language), LBExecutions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_entries.push_back(dispatch);
    }
    FitListToItems(LBExecutions);
}

// The index is a row: i for m_entries[i], m_entries.size() + k for m_kept[k]. The row must exist,
// since item() returns null outside the list and the result is dereferenced.
bool TFrameExecutions::isChecked(int index) const
{
    return LBExecutions->item(index)->checkState() == Qt::Checked;
}

void TFrameExecutions::checkExecutions(const cHKProgExecutionList& executions)
{
    if (!ensureDispatchList())
        return;
    const QSignalBlocker block(LBExecutions);
    for (int i = 0; i < int(m_entries.size()); ++i)
        for (const cHKProgExecution& execution : executions)
            if (m_entries[size_t(i)].getKey().matches(execution.getKey()))
                LBExecutions->item(i)->setCheckState(Qt::Checked);
    // Before a fill m_entries is empty, and every execution would wrongly look like one the
    // catalogue has dropped.
    if (!m_filled)
        return;
    // Dropping what the catalogue no longer offers would take the execution and its price out of
    // the position without a word; it stays, shown as such, for the user to untick.
    for (const cHKProgExecution& execution : executions) {
        if (isOffered(execution))
            continue;
        // The search by number keeps a duplicate in the given list, or a second call with the same
        // executions, from adding another row.
        bool listed = false;
        for (const cHKProgExecution& kept : m_kept)
            listed = listed || KeyNumber(kept.getKey()) == KeyNumber(execution.getKey());
        if (listed)
            continue;
        const QString marker = GetTranslator()->GetText(objectName(), QStringLiteral("NotOffered"), true);
        auto* item = new QListWidgetItem(execution.getCaption() + u' ' + marker, LBExecutions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_kept.push_back(execution);
    }
}

void TFrameExecutions::getExecutions(cHKProgExecutionList& executions) const
{
    // Without a fill the frame never offered anything: emptying the list would lose the record's
    // executions without the user having seen them.
    if (!m_filled)
        return;
    // The comments are collected before the list is cleared, as it is both source and target. If
    // two executions share a number, emplace keeps the comment of the first.
    std::map<long long, QString> comments;
    for (const cHKProgExecution& execution : executions)
        comments.emplace(KeyNumber(execution.getKey()), execution.getComment());
    executions.clear();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (!isChecked(i))
            continue;
        const cConstructionDispatch& dispatch = m_entries[size_t(i)];
        const auto it = comments.find(KeyNumber(dispatch.getKey()));
        executions.emplace_back(dispatch, it == comments.end() ? QString() : it->second);
    }
    const int offered = int(m_entries.size());
    for (int k = 0; k < int(m_kept.size()); ++k)
        if (isChecked(offered + k))
            executions.push_back(m_kept[size_t(k)]);
}

bool TFrameExecutions::isOffered(const cHKProgExecution& execution) const
{
    for (const cConstructionDispatch& entry : m_entries)
        if (entry.getKey().matches(execution.getKey()))
            return true;
    return false;
}

void TFrameExecutions::addChangeHandler(const cChangeHandler& handler)
{
    for (const cChangeHandler& h : m_handlers)
        if (h == handler)
            return;
    m_handlers.push_back(handler);
}

void TFrameExecutions::removeChangeHandler(const cChangeHandler& handler)
{
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (*it == handler) {
            // Erasing invalidates the iterator, so the loop ends here; addChangeHandler lets no
            // handler in twice, so one removal is enough.
            m_handlers.erase(it);
            return;
        }
    }
}

void TFrameExecutions::LBExecutionsClickCheck(QObject* sender)
{
    // A handler may change the registrations; the ones registered at the tick are called.
    const std::vector<cChangeHandler> handlers = m_handlers;
    // A handler removed by an earlier one in this round is still called, so its object must live
    // until the loop ends.
    for (const cChangeHandler& handler : handlers)
        handler(sender);
}

QString TFrameExecutions::joinCheckedTexts(bool sketch) const
{
    const int language = getLanguageIndex();
    QStringList texts;
    // Rows of m_kept are not visited and add no text. Two ticked texts A and B give "A / B"; empty
    // texts are left out so that no stray separator appears.
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const cConstructionDispatch& dispatch = m_entries[size_t(i)];
        if (!isChecked(i) || !(sketch ? dispatch.isSkizzeNoetig() : dispatch.isZusatzInfoNoetig()))
            continue;
        const QString text = dispatch.getText(language);
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QStringLiteral(" / "));
}

QString TFrameExecutions::definitionText(const QString& key, bool sketch) const
{
    const QString joined = joinCheckedTexts(sketch);
    if (joined.isEmpty())
        return QString();
    // The translated text carries @ as its placeholder: "X @ Y" with the joined texts "A / B"
    // becomes "X A / B Y".
    QString text = GetTranslator()->GetText(objectName(), key, true);
    text.replace(u'@', joined);
    return text;
}

QString TFrameExecutions::getDetailDefinitionText() const
{
    return definitionText(QStringLiteral("DetailDefinitionText"), false);
}

QString TFrameExecutions::getSketchDefinitionText() const
{
    return definitionText(QStringLiteral("SketchDefinitionText"), true);
}
