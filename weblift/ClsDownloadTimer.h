#pragma once
// Transfer rates measured by the downloads, kept in the legacy main settings file (section
// "Webrenew": "BytePerSecond" and "DownloadCalcSaveDates", at most five with the day of each),
// and the download-time estimate made from them.

#include <QElapsedTimer>
#include <cstdint>

class cDownloadTimer {
public:
    cDownloadTimer() = default;
    void Start();
    // Records the rate of a transfer of `bytes`; nothing when not started.
    void Stop(int64_t bytes);
    bool IsRunning() const { return m_running; }

    // The rate a transfer of `bytes` in `elapsedMs` records: by whole seconds (half a second
    // rounds up), by milliseconds below half a second, nothing at 0 ms.
    static void RecordElapsed(int64_t bytes, int64_t elapsedMs);

private:
    bool m_running = false;
    QElapsedTimer m_start;
};

// Estimated seconds for `bytes` from the kept rates (50000 bytes per second without any).
// Raises eFileNotFound when the legacy main settings cannot be located at all.
int64_t GetDownloadSeconds(int64_t bytes);
// Keeps a rate: appended while fewer than five are kept, else in place of the oldest one.
void RecordDownloadSpeed(int64_t bytesPerSecond);
void RecordDownloadSpeed(int64_t bytesPerSecond, double today);
