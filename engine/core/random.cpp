// xorshift128+ seeded through splitmix64, with our own mapping to ranges so a seed gives the same
// numbers with every compiler and standard library.

#include "engine/core/random.h"

#include "engine/core/director.h"

namespace eng {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed_(uint64_t s) {
    state_[0] = splitmix64(s);
    state_[1] = splitmix64(s);
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;  // the all-zero state never leaves zero
}

uint64_t Random::next() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    const uint64_t result = s0 + s1;
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5);
    return result;
}

int Random::randomInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely: drop the top sliver that would favour the
    // low values.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = next();
    while (r >= limit) r = next();
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

double Random::randomReal(double a, double b) {
    // 53 random bits over 2^53 - 1 so that both ends can come up.
    const double u = static_cast<double>(next() >> 11) / 9007199254740991.0;
    return a + (b - a) * u;
}

int random(int a, int b) {
    if (Director::exists()) return Director::get().random().randomInt(a, b);
    static Random fallback;
    return fallback.randomInt(a, b);
}

}  // namespace eng
