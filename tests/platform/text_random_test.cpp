/*
 * Seeds the shared random generator and checks that its draws repeat for a given seed and stay
 * inside their bounds. Fixed seeds make the runs repeatable.
 */
#include "Random.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Random, SameSeedGivesTheSameSequence)
{
    // Mixes both kinds of draw, so the comparison covers fractions and whole numbers from one
    // seeded sequence.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i)
            v.push_back(qv_random::rnd());
        v.push_back(qv_random::between(1, 1000000));
        return v;
    };
    qv_random::seed(1234);
    const auto first = draw();
    qv_random::seed(1234);
    EXPECT_EQ(draw(), first);
    qv_random::seed(4321);
    EXPECT_NE(draw(), first);
}

TEST(Random, RndStaysBelowOne)
{
    qv_random::seed(7);
    for (int i = 0; i < 100000; ++i) {
        const double r = qv_random::rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, BetweenIncludesBothBounds)
{
    qv_random::seed(99);
    QSet<int> seen;
    // With three possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        const int v = qv_random::between(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, QSet<int>({1, 2, 3}));
    EXPECT_EQ(qv_random::between(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        // Bounds given in the wrong order must still yield values between them.
        const int v = qv_random::between(10, -10);
        ASSERT_GE(v, -10);
        ASSERT_LE(v, 10);
    }
}

}  // namespace
