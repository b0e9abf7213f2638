// The fuzz property over a bounded set of random inputs, so that every test
// run covers it without a fuzzer.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

#include "../fuzz/number_text_property.h"

TEST(NumberTextProperty, RandomTextsGiveANumberOrOverflow) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261215);
    const std::string alphabet = "0123456789 +-.eE,x\t";
    // Both bounds are inclusive, hence size() - 1.
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        // A drawn length of 0 leaves the text empty, which is checked as well.
        for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
        ASSERT_NO_THROW(number_text_property::CheckText(text)) << "[" << text << "]";
    }
}

TEST(NumberTextProperty, RandomDoublesReadBackFromTwoDecimals) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> modest(-1e6, 1e6);
    for (int i = 0; i < 200000; ++i) {
        // Random bits also form infinities, NaNs and subnormals, but only about one in a hundred
        // has a magnitude from 1 to 1e6, so the modest range is drawn separately.
        const double anyBits = std::bit_cast<double>(random());
        ASSERT_NO_THROW(number_text_property::CheckRoundTrip(anyBits)) << anyBits;
        ASSERT_NO_THROW(number_text_property::CheckRoundTrip(modest(random)));
    }
}
