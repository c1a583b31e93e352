#pragma once
// Holds the lock of the per-user settings file for as long as it lives, so that a counter kept
// there (element ids, quote numbers) is read, incremented and written back by one program at a
// time. The lock is a file beside the settings file ("<settings file>.lock"), since the settings
// file itself is replaced on every write; it is taken with flock, which also keeps two threads of
// one program apart. Reads inside the scope see the file as it is now (the ini object compares
// the content), and a write is on disk when its WriteBatch ends, before the lock goes.

#include <QString>

class cUserSettingsLock {
public:
    // Blocks until the lock is held. A lock file that cannot be created raises eHKProgError; the
    // counter is then not touched.
    cUserSettingsLock();
    ~cUserSettingsLock();
    cUserSettingsLock(const cUserSettingsLock&) = delete;
    cUserSettingsLock& operator=(const cUserSettingsLock&) = delete;

    static QString LockFileName();

private:
    int m_fd = -1;
};
