#pragma once
// The process-wide message handler and the display it shows through. Core code never opens a
// window and never talks to the display: every message and every question goes through the
// handler, so a target installed there (cKIVOErrorHandlerNoMsg) keeps all of them off the screen.
// The handler hands what no target takes to the installed message display, which the GUI sets at
// start-up (message boxes) and tests replace by a recording one. Until one is installed the texts
// go to standard error. Only the handler and the GUI call MessageDisplay().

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

// True on the thread that may open windows: the thread of the application object, or the
// program's main thread while there is none. Messages are shown on that thread only.
bool OnGuiThread();

class cKIVOErrorHandler {
public:
    virtual ~cKIVOErrorHandler() = default;
    virtual void ShowInfo(const QString& text);
    virtual void ShowWarning(const QString& text);
    virtual void ShowError(const QString& text);
    // A box with no icon and `caption` as its title (the plain box of an error's own text).
    virtual void ShowMessage(const QString& text, const QString& caption);
    // A question with Yes and No, and Cancel when asked for; the target answers while installed.
    virtual iMessageDisplay::Answer Ask(const QString& text, bool withCancel);

    // Created on first use, lives until the program ends.
    static cKIVOErrorHandler* GetInstance();

    // Messages go to `target` instead of the screen until it is removed (null). No stack: a second
    // target replaces the first. The handler never owns its target.
    void SetTarget(cKIVOErrorHandler* target) { m_target = target; }
    cKIVOErrorHandler* Target() const { return m_target; }

private:
    cKIVOErrorHandler* m_target = nullptr;
};

// Swallows every message, for work that must not reach the screen. A question is answered as if
// the user had closed the box: Cancel when it offers Cancel, else No, so silenced work never goes
// ahead with something it would have asked about.
class cKIVOErrorHandlerNoMsg : public cKIVOErrorHandler {
public:
    void ShowInfo(const QString&) override {}
    void ShowWarning(const QString&) override {}
    void ShowError(const QString&) override {}
    void ShowMessage(const QString&, const QString&) override {}
    iMessageDisplay::Answer Ask(const QString&, bool withCancel) override
    {
        return withCancel ? iMessageDisplay::Cancel : iMessageDisplay::No;
    }
};
