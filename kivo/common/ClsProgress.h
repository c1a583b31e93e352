#pragma once
// Progress reporting for long work, in layers so that services know nothing of windows:
//   cUrProgressHndl   the display: start with a title, maximum, position, end, cancelled?
//   cProgress         a holder that owns a display (or none) and counts steps
//   cProgressCreator  a factory a service keeps to make holders; this one makes silent holders.
// The program's window display and its factory derive from these (progress window).
//
// Ownership: a holder owns its display; the caller owns what Clone and CreateProgress return.
// Everything runs on the thread of the window message loop; a display may process pending
// messages inside SetPosition, through ProcessEventsDue, which lets them through at most every
// 50 ms: the loads advance a display once per row, and handling messages per row would cost more
// than the row.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QObject;

class cUrProgressHndl {
public:
    virtual ~cUrProgressHndl() = default;

    // Once set, cancelled stays set for the rest of the display's life, across End and Start.
    virtual bool IsCancelled() const { return m_cancelled; }
    // For use inside a handler of a failure during the work: raises that failure again so that
    // it reaches the caller of the work. Outside a handler it does nothing.
    virtual void HandleException();

    void Start(const QString& title) { DoStart(title); }
    void SetMax(int max) { DoSetMax(max); }
    void SetPosition(int position) { DoSetPosition(position); }
    void End() { DoEnd(); }
    // Has no effect in every display of the program.
    virtual void SetText(const QString&) {}

protected:
    virtual void DoStart(const QString&) {}
    virtual void DoSetMax(int) {}
    virtual void DoSetPosition(int) {}
    virtual void DoEnd() {}
    // For displays that offer cancelling.
    void SetCancelled() { m_cancelled = true; }
    // Processes pending window messages when the last time is at least EventInterval ago (the
    // first call always); true when it did.
    bool ProcessEventsDue();

public:
    static constexpr int EventInterval = 50; // ms

private:
    bool m_cancelled = false;
    QElapsedTimer m_sinceEvents;
};

class cProgress {
public:
    // `owner` is the window the work belongs to (not owned, may be null); `textId` the number of
    // the title text, used by the variants that show a window.
    cProgress(QObject* owner, int textId);
    // Ends and deletes the display, also when the work failed.
    virtual ~cProgress();
    cProgress(const cProgress&) = delete;
    cProgress& operator=(const cProgress&) = delete;

    // Passes the current count to the display and counts one; without a display nothing happens.
    void Step();
    cUrProgressHndl* GetDisplay() const { return m_display.get(); }
    int GetCount() const { return m_count; }
    // Null once the owner is gone: a window closed during the work is not used after.
    QObject* GetOwner() const { return m_owner; }

protected:
    void SetDisplay(std::unique_ptr<cUrProgressHndl> display);

private:
    std::unique_ptr<cUrProgressHndl> m_display;
    int m_count = 0;
    QPointer<QObject> m_owner;
};

class cProgressCreator {
public:
    virtual ~cProgressCreator() = default;
    virtual std::unique_ptr<cProgressCreator> Clone() const;
    virtual std::unique_ptr<cProgress> CreateProgress(QObject* owner, int textId) const;
};
