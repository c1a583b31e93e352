#pragma once
// The progress-handler interface the downloads report to: start with a text, maximum, position,
// end, and whether the user cancelled. The library's handlers drive its progress window and the
// bar of its status window.

#include <QString>

class cUrProgressHndl {
public:
    virtual ~cUrProgressHndl() = default;
    virtual bool IsCancelled() const { return m_cancelled; }
    // Makes a handler of the same kind on the same display; the caller owns it.
    virtual cUrProgressHndl* HandleException() { return nullptr; }
    virtual void Start(const QString&) {}
    virtual void SetMax(int) {}
    virtual void SetPosition(int) {}
    virtual void End() {}
    virtual void SetText(const QString&) {}

protected:
    // Once set, stays set for the life of the handler.
    void MarkCancelled() { m_cancelled = true; }

private:
    bool m_cancelled = false;
};
