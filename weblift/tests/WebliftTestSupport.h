#pragma once
// Test support of the update library: its settings file and the legacy main settings file in the
// test home, recorded messages, and the reset of the library's process-wide state after each test.

#include <QString>
#include <QStringList>

namespace weblifttest {

// Writes the library's settings file (section "weblift") and makes the library read it.
void UseSettings(const QString& lines);
// The legacy main settings file TXINIT.INI where the data-folder search finds it in the test home;
// returns its path.
QString WriteMainSettings(const QByteArray& content);
// The messages the library showed since the test began ("caption: text").
const QStringList& Messages();

} // namespace weblifttest
