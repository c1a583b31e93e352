#pragma once
// Test support: process-wide state (singletons, installed displays and hooks, overrides) is put
// back after every test, so no test sees what an earlier one left behind. Each layer's testing
// target registers the resets of its own state; the test mains run them all after each test, in
// the reverse order of registration (higher layers first).

#include <functional>

namespace kivotest {

void AddStateReset(const char* name, std::function<void()> reset);
void RunStateResets();

// Registers at static initialisation; testing targets are object libraries so that their
// registrars are always linked.
struct StateResetRegistrar {
    StateResetRegistrar(const char* name, std::function<void()> reset) { AddStateReset(name, std::move(reset)); }
};

} // namespace kivotest
