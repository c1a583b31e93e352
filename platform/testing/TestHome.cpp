/*
 * Gives the test process a private directory tree, points the environment at it, and offers small
 * file and environment helpers for tests. SetUpTestHome keeps the path in the string behind
 * HomeStorage; Home, NewFolder and TearDownTestHome read it from there, so setup must come first.
 * Until then Home returns an empty string.
 */
#include "platform/testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace kivotest {

namespace {

QString& HomeStorage()
{
    static QString home;
    return home;
}

} // namespace

// Called by both test mains before the application object exists.
void SetUpTestHome()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so
    // afterwards the pattern holds the real path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kivo-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test home");
    const QString home = QString::fromStdString(pattern);
    HomeStorage() = home;
    const auto set = [&](const char* name, const QString& sub) {
        const QString dir = home + sub;
        QDir().mkpath(dir);
        ::setenv(name, QFile::encodeName(dir).constData(), 1);
    };
    set("HOME", QString());
    set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    set("KIVO_PROGRAMDATA", QStringLiteral("/programdata"));
    // The XDG specification wants the runtime folder accessible to its owner alone (0700),
    // whatever the umask gave it.
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TearDownTestHome()
{
    if (!HomeStorage().isEmpty() && !std::getenv("KIVO_KEEP_TEST_HOME")) {
        // With an error code, a failed removal is ignored instead of throwing at the end of the
        // run.
        std::error_code ec;
        std::filesystem::remove_all(HomeStorage().toStdString(), ec);
    }
}

QString Home()
{
    return HomeStorage();
}

QString WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A write that takes fewer bytes than given also counts as a failure; the test is marked
    // failed but continues.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString NewFolder(const QString& hint)
{
    static std::atomic<int> counter{0};
    // All hints share the counter: "dir" then "ini" give dir1 and ini2.
    const QString dir = Home() + QStringLiteral("/") + hint + QString::number(++counter);
    QDir().mkpath(dir);
    return dir;
}

void SetEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}

void UnsetEnv(const char* name)
{
    ::unsetenv(name);
}

} // namespace kivotest
