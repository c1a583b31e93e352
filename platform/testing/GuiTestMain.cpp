/*
 * Runs GoogleTest under a QApplication, inside a test home; a failed state reset makes even a
 * passing run return 1.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kivotest {
void SetUpTestHome();
void TearDownTestHome();
void InstallStateResets();
bool StateResetsFailed();
} // namespace kivotest

int main(int argc, char** argv)
{
    kivotest::SetUpTestHome();
    // QApplication picks its platform while being constructed; a value already set wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kivotest::InstallStateResets();
    int rc = RUN_ALL_TESTS();
    if (kivotest::StateResetsFailed())
        rc = 1;
    kivotest::TearDownTestHome();
    return rc;
}
