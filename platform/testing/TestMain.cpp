/*
 * Runs the linked tests under a QCoreApplication, between creating and removing the temporary
 * home.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kivotest {
void SetUpTestHome();
void TearDownTestHome();
void InstallStateResets();
bool StateResetsFailed();
} // namespace kivotest

int main(int argc, char** argv)
{
    kivotest::SetUpTestHome();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kivotest::InstallStateResets();
    int rc = RUN_ALL_TESTS();
    // This turns the exit code to 1 even if every test passed.
    if (kivotest::StateResetsFailed())
        rc = 1;
    kivotest::TearDownTestHome();
    return rc;
}
