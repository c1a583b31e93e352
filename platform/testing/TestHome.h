#pragma once
// Test support: every test process runs in its own temporary home. The test main creates it
// before anything else runs and points HOME, the XDG folders and KIVO_PROGRAMDATA into it.

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace kivotest {

// The temporary home of this test process (no trailing "/").
QString Home();

// Writes a file (creating its folders), returning its path; fails the test on error.
QString WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// A fresh, empty folder under the home, unique per call.
QString NewFolder(const QString& hint = QStringLiteral("dir"));

// Sets (or with a null value unsets) an environment variable for the rest of the test.
void SetEnv(const char* name, const QString& value);
void UnsetEnv(const char* name);

// The default locale for the life of the object.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_saved;
};

} // namespace kivotest
