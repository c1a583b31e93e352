/*
 * Copies a project's conditions and the two standard files when constructed, and writes them back
 * in Restore. The project's own data goes back first and the files last, because PutBack can
 * throw. Take reads a file's state both for the snapshot and for the comparison before a file is
 * rewritten.
 */
#include "kivo/ui/output/ClsConditionsSnapshot.h"

#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/pricing/ClsPrjDiscountData.h"
#include "kivo/pricing/conditions/ClsREK.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/document/ClsKIVOProject.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

struct cConditionsSnapshot::RecordState {
    double quantity;
    cDiscounts discounts;
};

cConditionsSnapshot::cConditionsSnapshot(cKIVOProject& project)
    : m_project(project), m_flags(project.GetFlags()), m_discounts(std::make_unique<cPrjDiscountData>(project.GetDiscountData())),
      m_rek(std::make_unique<cREK>(project.GetREK()))
{
    for (int i = 0; i < project.GetCount(); ++i) {
        const cHKProgProjectElement* record = project.GetElement(i);
        m_records.push_back({record->GetQuantity(), record->GetDiscounts()});
    }
    m_files.push_back(Take(cREK::GetDefaultFileName()));
    m_files.push_back(Take(cREK::GetUserFileName()));
}

// Defined here because the header only forward-declares RecordState, cPrjDiscountData and cREK;
// destroying the vector and the unique_ptrs needs the complete types.
cConditionsSnapshot::~cConditionsSnapshot() = default;

cConditionsSnapshot::FileState cConditionsSnapshot::Take(const QString& path)
{
    FileState state;
    state.path = path;
    QFile file(path);
    state.existed = file.exists();
    if (state.existed && file.open(QIODevice::ReadOnly))
        state.content = file.readAll();
    return state;
}

void cConditionsSnapshot::PutBack(const FileState& state)
{
    // The file is read again, and an unchanged one is not written at all.
    const FileState now = Take(state.path);
    if (now.existed == state.existed && now.content == state.content)
        return;
    bool ok = true;
    // A file that was missing at the snapshot and differs now has been created since, so it is
    // removed.
    if (!state.existed) {
        ok = QFile::remove(state.path);
    } else {
        // QSaveFile replaces the target only in commit, so a failed write leaves the present file
        // whole.
        QSaveFile file(state.path);
        ok = file.open(QIODevice::WriteOnly) && file.write(state.content) == state.content.size() && file.commit();
    }
    if (!ok)
        throw eHKProgError(textid::FileNotCreated, QStringLiteral("cannot restore ") + state.path, QString(), QString());
}

void cConditionsSnapshot::Restore()
{
    m_project.SetFlags(m_flags);
    m_project.SetDiscountData(*m_discounts);
    m_project.GetREK() = *m_rek;
    if (int(m_records.size()) == m_project.GetCount()) {
        for (int i = 0; i < m_project.GetCount(); ++i) {
            cHKProgProjectElement* record = m_project.GetElement(i);
            // The setters mark a record changed; one that is back as it was is left untouched.
            if (record->GetQuantity() != m_records[size_t(i)].quantity)
                record->SetQuantity(m_records[size_t(i)].quantity);
            const cDiscounts& before = m_records[size_t(i)].discounts;
            const cDiscounts& now = record->GetDiscounts();
            // Discounts 0 and 1 are compared; if either differs, the whole set goes back.
            if (now.get(0) != before.get(0) || now.get(1) != before.get(1))
                record->SetDiscounts(before);
        }
    }
    for (const FileState& state : m_files)
        PutBack(state);
}
