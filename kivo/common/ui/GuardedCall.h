#pragma once
// The GUI's guard against exceptions reaching Qt's event loop, which cannot pass one on (the
// program would end or go on in an undefined state). Every slot, action and event handler that
// can raise runs through it:
//
//   connect(button, &QPushButton::clicked, this, Guarded(this, &TFrmMain::ActionOkExecute));
//   connect(action, &QAction::triggered, this, Guarded([this] { Recalculate(); }));
//   void TFrmMain::showEvent(QShowEvent*) { GuardedCall([this] { LoadProject(); }); }
//
// An eHKProgError is shown unless it was shown or marked handled before; any other exception is
// shown as an error through the message handler. The slot is left, the event loop goes on.

#include <functional>
#include <type_traits>
#include <utility>

// Reports the exception being handled as described above. Call it inside a catch handler only;
// it never raises.
void ReportCurrentException() noexcept;

template <class F>
void GuardedCall(F&& f) noexcept
{
    try {
        std::invoke(std::forward<F>(f));
    } catch (...) {
        ReportCurrentException();
    }
}

// A callable that runs `F` through GuardedCall with the arguments it is given. It takes exactly
// the arguments `F` takes, so connect() hands it as many of the signal's arguments as `F` wants.
template <class F>
class cGuarded {
public:
    explicit cGuarded(F f) : m_f(std::move(f)) {}

    template <class... A>
    auto operator()(A&&... args) -> decltype(void(std::invoke(std::declval<F&>(), std::forward<A>(args)...)))
    {
        GuardedCall([&] { std::invoke(m_f, std::forward<A>(args)...); });
    }

private:
    F m_f;
};

template <class F>
cGuarded<std::decay_t<F>> Guarded(F&& f)
{
    return cGuarded<std::decay_t<F>>(std::forward<F>(f));
}

// A member function of `object` as a guarded slot; `object` must outlive the connection (pass it
// as the connection's context too).
template <class O, class M>
auto Guarded(O* object, M method)
{
    return Guarded(
        [object, method](auto&&... args) -> decltype(void(std::invoke(method, object, std::forward<decltype(args)>(args)...))) {
            std::invoke(method, object, std::forward<decltype(args)>(args)...);
        });
}
