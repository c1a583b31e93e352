#pragma once
// What the conditions dialogs may change before the user confirms, taken when a dialog opens and
// put back when it is cancelled: the project's flags, discount data and purchase conditions, each
// record's quantity and position discounts, and the two standard purchase-conditions files (the
// program's and the user's), which the purchase-conditions dialog writes when it is confirmed.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class cDiscounts;
class cKIVOProject;
class cPrjDiscountData;
class cREK;

class cConditionsSnapshot {
public:
    explicit cConditionsSnapshot(cKIVOProject& project);
    ~cConditionsSnapshot();
    cConditionsSnapshot(const cConditionsSnapshot&) = delete;
    cConditionsSnapshot& operator=(const cConditionsSnapshot&) = delete;

    // Records are matched by position; with another number of records they are left alone.
    // A standard file is only written back when it changed; a failure to do so raises the
    // program's error after everything else was put back.
    void Restore();

private:
    struct FileState {
        QString path;
        bool existed = false;
        QByteArray content;
    };
    struct RecordState;
    static FileState Take(const QString& path);
    static void PutBack(const FileState& state);

    cKIVOProject& m_project;
    std::int32_t m_flags;
    std::unique_ptr<cPrjDiscountData> m_discounts;
    std::unique_ptr<cREK> m_rek;
    std::vector<RecordState> m_records;
    std::vector<FileState> m_files;
};
