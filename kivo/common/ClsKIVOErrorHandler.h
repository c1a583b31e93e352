#pragma once
// The process-wide message handler and the display it shows through. Core code never opens a
// window: the handler hands its texts to the installed message display, which the GUI sets at
// start-up (message boxes) and tests replace by a recording one. Until one is installed the texts
// go to standard error.

#include <QString>

// Where texts finally appear.
class iMessageDisplay {
public:
    enum class Kind { Plain, Information, Warning, Error };
    // The results of a question, as the standard message dialog reports them.
    enum Answer { Yes = 6, No = 7, Cancel = 2 };

    virtual ~iMessageDisplay() = default;
    // A modal box with a single OK button. Plain: no icon, `caption` as the title; the other kinds
    // use their standard title when `caption` is empty.
    virtual void Show(Kind kind, const QString& text, const QString& caption) = 0;
    // A modal confirmation with Yes and No, and Cancel when asked for.
    virtual Answer Ask(const QString& text, bool withCancel) = 0;
};

// The installed display (never null); installing null restores the standard-error one. Not owned.
iMessageDisplay& MessageDisplay();
void SetMessageDisplay(iMessageDisplay* display);

class cKIVOErrorHandler {
public:
    virtual ~cKIVOErrorHandler() = default;
    virtual void ShowInfo(const QString& text);
    virtual void ShowWarning(const QString& text);
    virtual void ShowError(const QString& text);

    // Created on first use, lives until the program ends.
    static cKIVOErrorHandler* GetInstance();

    // Messages go to `target` instead of the screen until it is removed (null). No stack: a second
    // target replaces the first. The handler never owns its target.
    void SetTarget(cKIVOErrorHandler* target) { m_target = target; }
    cKIVOErrorHandler* Target() const { return m_target; }

private:
    cKIVOErrorHandler* m_target = nullptr;
};

// Swallows every message, for work that must not reach the screen.
class cKIVOErrorHandlerNoMsg : public cKIVOErrorHandler {
public:
    void ShowInfo(const QString&) override {}
    void ShowWarning(const QString&) override {}
    void ShowError(const QString&) override {}
};
