/*
 * Lets one holder at a time work on the settings by waiting for an exclusive flock on a separate
 * file, which stays on disk after release.
 */
#include "kivo/project/ClsUserSettingsLock.h"

#include "kivo/common/ClsHKProgError.h"
#include "shared/ClsProgIniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString cUserSettingsLock::LockFileName()
{
    return cProgIniFileUAC::BuildPath(false) + QStringLiteral(".lock");
}

// Each object opens the file anew and flock treats the openings as rivals, so a second lock taken
// while the same thread holds one waits forever.
cUserSettingsLock::cUserSettingsLock()
{
    const QString name = LockFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw eHKProgError(0, QStringLiteral("cUserSettingsLock: cannot open ") + name,
                           name + QStringLiteral(": the settings cannot be locked"), QStringLiteral("KIVO"));
    int rc;
    // A signal may interrupt the wait; that is no failure, so the call is repeated.
    do {
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
        throw eHKProgError(0, QStringLiteral("cUserSettingsLock: cannot lock ") + name,
                           name + QStringLiteral(": the settings cannot be locked"), QStringLiteral("KIVO"));
    }
}

cUserSettingsLock::~cUserSettingsLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}
