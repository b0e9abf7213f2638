#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotaxis {

// Numbers as the program writes and reads them in its messages, reports and
// options: the same text on every machine, whatever the locale.

// x rounded half away from zero to `decimals` decimals ("0.13" for 0.125 and
// 2), on its exact binary value; "-" for every negative x, "nan", "inf", "-inf".
std::string Decimals(double x, int decimals);

// x rounded half away from zero to `digits` significant digits, without
// trailing zeros, in the shorter of the two forms that C's %g chooses:
// "0.0001", "1e-05", "123456", "1.23457e+06" for 6 digits.
std::string SignificantDigits(double x, int digits);

// At most `decimals` decimals, without trailing zeros: "32.5", "30"; never "-0".
std::string ShortDecimal(double x, int decimals);

// The shortest text that the edit fields' TextToNumber and a correctly
// rounded reading both read back to x: "12.3456789", "40", "1e+300".
std::string ShortestNumberText(double x);

// A whole number, between blanks, with an optional sign: " 3", "+3", "-12";
// none for any other text or one beyond the range of int.
std::optional<int> ReadWholeNumber(std::string_view text);

// A number with nothing around it: an optional sign, digits with an
// optional point (at least one digit) and an optional exponent with digits:
// "-15", "2.5", ".5", "+1e3"; not "-15 ", "1,5", "-" or "".
bool IsPlainNumber(std::string_view text);

// The text without the blanks (spaces, tabs, line ends) around it.
std::string_view Trimmed(std::string_view text);

// A finite number, between blanks, with an optional sign, digits with an
// optional point and an optional exponent: "2.5", ".5", "-1e3"; none for any
// other text, one beyond the double range or one so small that it reads as 0.
std::optional<double> ReadFiniteNumber(std::string_view text);

}  // namespace rotaxis
