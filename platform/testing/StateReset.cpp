/*
 * Keeps a process-wide list of named reset functions and runs it after each test through a
 * GoogleTest listener; a reset that throws is reported and remembered, so that the test main can
 * fail the run.
 */
#include "platform/testing/StateReset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace kivotest {

namespace {

struct Reset {
    std::string name;
    std::function<void()> run;
};

// Built on first use, so that static initializers in other files can already register resets.
std::vector<Reset>& Resets()
{
    static std::vector<Reset> resets;
    return resets;
}

bool& ResetFailed()
{
    static bool failed = false;
    return failed;
}

void Report(const std::string& name, const char* what)
{
    std::fprintf(stderr, "state reset %s failed: %s\n", name.c_str(), what);
    ResetFailed() = true;
}

// After each test, whatever its outcome.
class StateResetListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { RunStateResets(); }
};

} // namespace

void AddStateReset(const char* name, std::function<void()> reset)
{
    Resets().push_back({name, std::move(reset)});
}

void RunStateResets()
{
    auto& resets = Resets();
    // Newest first: A then B registered run as B, A. Each has its own try, so one that throws does
    // not stop the rest.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
        try {
            it->run();
        } catch (const std::exception& e) {
            Report(it->name, e.what());
        } catch (...) {
            Report(it->name, "unknown exception");
        }
    }
}

// Called by both test mains after InitGoogleTest; a reset that failed fails the run.
void InstallStateResets()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateResetListener);
}

bool StateResetsFailed()
{
    return ResetFailed();
}

} // namespace kivotest
