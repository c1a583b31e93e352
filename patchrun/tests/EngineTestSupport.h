#pragma once
// The engine's test fixture: an installation in a fresh folder (the updater in bin/, the legacy
// main settings at their default place), a log that records every line, and an engine access to
// the user that answers from a script and never waits.

#include "patchrun/ClsExeUpdater.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

class cRecordingLog;

namespace patchruntest {

// One parameter-file line as the update library writes it; the digest of the source is added
// unless `digest` is given ("-" for none).
QByteArray ParamLine(int kind, const QString& source, const QString& target, const QByteArray& digest = QByteArray());
QString WriteParamFile(const QString& path, const std::vector<QByteArray>& lines);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    cUpdaterUi Ui();
    std::unique_ptr<cExeUpdater> Engine(const QStringList& arguments);
    // The recorded lines "level text".
    QStringList Lines() const;
    bool Logged(int level, const QString& start) const;
    int LogState() const;
    QString MainSettings() const;

    QString m_root;
    QString m_bin;
    // The maker's program of this test's table: a name no other program has.
    QString m_program;
    std::shared_ptr<cRecordingLog> m_log;
    std::deque<cUpdaterUi::eChoice> m_answers;
    QStringList m_asked;
    QStringList m_shown;
    int m_paused = 0;
    std::deque<std::pair<qint64, qint64>> m_posted;
};

} // namespace patchruntest
