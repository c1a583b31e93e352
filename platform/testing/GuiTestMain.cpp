#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kivotest {
void SetUpTestHome();
void TearDownTestHome();
}

int main(int argc, char** argv)
{
    kivotest::SetUpTestHome();
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    kivotest::TearDownTestHome();
    return rc;
}
