#include "GuardedApplication.h"
#include "MessageBox.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

// A handler that fails stops its action with a message; the program and the next action go on.
TEST(GuardedApplication, FailingHandlerShowsMessageAndProgramGoesOn)
{
    ui::script::begin();
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw std::runtime_error("Lost connection to server during query");
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ui::script::shown(), QStringList{"The action stopped: Lost connection to server during query"});
    ui::script::end();
}

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
