#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kivotest {
void SetUpTestHome();
void TearDownTestHome();
}

int main(int argc, char** argv)
{
    kivotest::SetUpTestHome();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    kivotest::TearDownTestHome();
    return rc;
}
