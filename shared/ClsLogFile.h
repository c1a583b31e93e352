#pragma once
// The log sinks. cLogObject filters by level and offers one entry per level; cLogFile appends
// time-stamped lines to the monthly file Log_yymm.log in the folder "Log" beside the per-user
// settings file. The file is opened and closed for every line and locked exclusively (flock) while
// it is written, so other programs may read it in between; a second writer waits once, 3 seconds.
//
// Levels: 1 debug, 2 info, 3 warn, 4 error, 5 fatal; a line is written when its level is at least
// the threshold (99 writes nothing).

#include "platform/Exception.h"

#include <QDateTime>
#include <QString>

class cLogObject {
public:
    explicit cLogObject(int threshold);
    virtual ~cLogObject() = default;

    virtual void Log(int level, const QString& text);
    virtual void Debug(const QString& text);
    virtual void Info(const QString& text);
    virtual void Warn(const QString& text);
    virtual void Error(const QString& text);
    virtual void Fatal(const QString& text);
    virtual void SetLevel(int threshold);
    // A value for the owner of the sink; the log classes never interpret it.
    virtual void SetState(int value);
    virtual int GetState();
    virtual void Write(int level, const QString& text) = 0;

    int Level() const { return m_threshold; }

protected:
    int m_threshold;
    int m_state = 0;
};

class cLogFile : public cLogObject {
public:
    // Threshold 1, or 99 when the per-user settings say "Logging" "Disabled".
    cLogFile();

    // A log the user disabled stays silent whatever level its owner sets.
    void SetLevel(int threshold) override;

    // Appends one line; raises EInOutError when the file cannot be opened or written. The object
    // stays usable for the next line.
    void Write(int level, const QString& text) override;

    // The current file name, built (and its folder created) when empty.
    QString GetFileName();
    // Moves to this month's file, in the same folder, at a change of month.
    void CheckMonth();
    // The time stamp, the level word and the two TABs that start a line.
    QString MakeLinePrefix(int level);

protected:
    // The clock; tests move it.
    virtual QDateTime Now() const;

private:
    int m_month;
    bool m_disabled = false;
    QString m_fileName;
};
