/*
 * Draws random numbers from one Mersenne Twister engine, created with a clock seed on first use.
 * rnd() and between() advance the same engine, so after seed() the order of calls to both decides
 * the results.
 */
#include "Random.h"

#include <chrono>
#include <random>
#include <utility>

namespace qv_random {

namespace {

std::mt19937& generator()
{
    static std::mt19937 gen(quint32(std::chrono::system_clock::now().time_since_epoch().count()));
    return gen;
}

}  // namespace

void seed(quint32 s) { generator().seed(s); }

double rnd()
{
    std::uniform_real_distribution<double> d(0.0, 1.0);
    double r = d(generator());
    while (r >= 1.0)  // rounding can reach the upper bound
        r = d(generator());
    return r;
}

int between(int lo, int hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    std::uniform_int_distribution<int> d(lo, hi);
    return d(generator());
}

}  // namespace qv_random
