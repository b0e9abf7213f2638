// UTF-8 text: checking it, counting its characters, breaking prose into lines.
#include "rotaxis/engine/text.h"

#include <gtest/gtest.h>

#include <string>

using namespace rotaxis;

namespace {

// The label becomes part of the test's name through NameOf. The input is a std::string so that a
// NUL can stand inside it.
struct Bytes {
    const char* what;
    std::string bytes;
    bool utf8;
};

class Utf8Table : public testing::TestWithParam<Bytes> {};

struct Paragraph {
    const char* what;
    std::string text;
    int width;
    std::string indent;
    std::string wrapped;
};

class Paragraphs : public testing::TestWithParam<Paragraph> {};

// GoogleTest takes only letters, digits and underscores in these names, so "a NUL" becomes a_NUL.
// Names must differ within a suite, so two labels may not differ in punctuation alone. The cast
// keeps a negative char away from isalnum.
std::string NameOf(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace

TEST_P(Utf8Table, TellsWellFormedText) {
    EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().utf8);
}

// The length 3 keeps "a\0b" whole. Several cases stand at a limit: F4 8F BF BF is U+10FFFF and F4
// 90 80 80 the value after it, C0 AF would spell the slash 2F in two bytes, and ED A0 80 would be
// the surrogate U+D800.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Table,
    testing::Values(Bytes{"empty", "", true}, Bytes{"ASCII", "EditA1=3", true},
                    Bytes{"a NUL", std::string("a\0b", 3), true}, Bytes{"two bytes", "caf\xc3\xa9", true},
                    Bytes{"three bytes", "A\xe2\x80\xb2", true}, Bytes{"four bytes", "\xf0\x9f\x98\x80", true},
                    Bytes{"the largest", "\xf4\x8f\xbf\xbf", true}, Bytes{"Latin-1", "caf\xe9", false},
                    Bytes{"a lone continuation", "\x80", false}, Bytes{"cut short", "\xe2\x80", false},
                    Bytes{"overlong slash", "\xc0\xaf", false}, Bytes{"overlong three", "\xe0\x80\xaf", false},
                    Bytes{"a surrogate", "\xed\xa0\x80", false}, Bytes{"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
                    Bytes{"five bytes", "\xf8\x88\x80\x80\x80", false}, Bytes{"0xFF", "\xff", false}),
    [](const testing::TestParamInfo<Bytes>& info) { return NameOf(info.param.what); });

TEST(Text, CountsCharactersNotBytes) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("abc"), 3u);
    // Five characters in 1 + 3 + 1 + 2 + 2 = 9 bytes.
    EXPECT_EQ(CharacterCount("A\u2032 \u03c6\u03b8"), 5u);
    EXPECT_EQ(CharacterCount("\xf0\x9f\x98\x80"), 1u);
}

TEST_P(Paragraphs, BreakBetweenWords) {
    const Paragraph& c = GetParam();
    EXPECT_EQ(WrappedParagraph(c.text, c.width, c.indent), c.wrapped);
}

// The indent counts towards the width: "  aa bb" is exactly 7. A word wider than the line stays
// whole on a line of its own, and a text of blanks gives no line at all, not an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Paragraphs,
    testing::Values(Paragraph{"one line", "a bb ccc", 10, "", "a bb ccc\n"},
                    Paragraph{"exactly the width", "aaaa bbbbb", 10, "", "aaaa bbbbb\n"},
                    Paragraph{"one more", "aaaa bbbbbb", 10, "", "aaaa\nbbbbbb\n"},
                    Paragraph{"indented", "aa bb cc dd", 7, "  ", "  aa bb\n  cc dd\n"},
                    Paragraph{"a long word alone", "a abcdefghijkl b", 5, "", "a\nabcdefghijkl\nb\n"},
                    Paragraph{"blanks run together", "  a   b  ", 10, "", "a b\n"},
                    Paragraph{"nothing", "   ", 10, "", ""},
                    // Characters, not bytes: each of these words is 3 wide.
                    Paragraph{"characters", "\u03c6\u03c6\u03c6 \u03b8\u03b8\u03b8 abc", 7, "",
                              "\u03c6\u03c6\u03c6 \u03b8\u03b8\u03b8\nabc\n"}),
    [](const testing::TestParamInfo<Paragraph>& info) { return NameOf(info.param.what); });

TEST(Text, EveryLineOfProseFitsItsWidth) {
    std::string text;
    // Word lengths run from 1 to 13 and start again, so the breaks fall at many different
    // distances from the margin.
    for (int i = 0; i < 200; ++i) text += std::string(static_cast<size_t>(i % 13 + 1), 'w') + " ";
    const std::string wrapped = WrappedParagraph(text, kProseWidth, "    ");
    size_t start = 0, lines = 0;
    while (start < wrapped.size()) {
        const size_t end = wrapped.find('\n', start);
        EXPECT_LE(end - start, size_t(kProseWidth));
        EXPECT_EQ(wrapped.compare(start, 4, "    "), 0);
        start = end + 1;
        ++lines;
    }
    // Without this an empty result would pass, since the loop above would check nothing.
    EXPECT_GT(lines, 20u);
}
