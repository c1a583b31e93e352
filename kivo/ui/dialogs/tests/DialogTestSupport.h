#pragma once
// Driving modal dialogs as a user does: a script of steps, each run on the next modal window of
// its kind once that window is shown. A window the script does not expect within a few seconds
// is closed and the test fails, so a test never hangs on a forgotten box.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace dlgtest {

class ModalScript {
public:
    ModalScript() : m_alive(std::make_shared<bool>(true)) {}
    ~ModalScript() { *m_alive = false; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class T>
    ModalScript& Then(std::function<void(T&)> step)
    {
        m_steps.push_back(
            {[](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }, [step](QWidget* w) { step(*qobject_cast<T*>(w)); }});
        if (m_steps.size() == 1)
            Schedule();
        return *this;
    }
    // Steps left when the test ends were never reached.
    std::size_t Pending() const { return m_steps.size(); }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> run;
    };
    void Schedule()
    {
        m_waiting.start();
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (auto a = alive.lock(); a && *a)
                Poll();
        });
    }
    void Poll()
    {
        if (m_steps.empty())
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (w && m_steps.front().matches(w)) {
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            // The step may open further modal windows; the next poll must run inside them.
            if (!m_steps.empty())
                Schedule();
            step.run(w);
            return;
        }
        if (m_waiting.elapsed() > 8000) {
            ADD_FAILURE() << "the expected modal window did not come; " << (w ? w->metaObject()->className() : "no window")
                          << " was shown";
            m_steps.clear();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (auto a = alive.lock(); a && *a)
                Poll();
        });
    }

    std::deque<Step> m_steps;
    std::shared_ptr<bool> m_alive;
    QElapsedTimer m_waiting;
};

} // namespace dlgtest
