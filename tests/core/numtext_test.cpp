#include "core/numtext.h"
#include "test_support.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using testing_support::HomeTest;

class NumTextTest : public HomeTest {
protected:
    // The data the code under test works on by default: the program's.
    Workspace& ws = ProgramWorkspace();
};

TEST_F(NumTextTest, FormatNumberCases) {
    struct Case { uint8_t width, dec; double x; const char* expected; } cases[] = {
        {0, 2, 3.14159, "3.14"},
        {0, 100, 2.25, "2.25"},      // Dec_Places + 1 decimals
        {0, 100, 12.0, "12"},        // a whole number has none
        {8, 1, -2.5, "    -2.5"},
        {6, 1, 1234567.0, " 1.2E+0006"},
        {0, 1, -0.04, "0.0"},        // no "-0.0"
        {0, 0, 2.5, "2"},            // ties to even in the printed digits
        {0, 1, 0.25, "0.2"},
        {12, 3, -1.5e-7, "       0.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.width, c.dec, c.x), c.expected) << c.x;
    }
}

// The fixed form agrees with the exact conversion (std::to_chars) for every
// magnitude and number of decimals, halves and near-halves included, and
// the appending form gives the same text.
TEST_F(NumTextTest, FixedFormAgreesWithTheExactConversion) {
    auto exact = [](double x, int dec) {
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, dec);
        std::string s(buf, r.ptr);
        if (s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
        return s;
    };
    std::vector<double> xs = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 2.675, 1e-9, -1e-9,
                              0.04999999999999999, 123456.785, 99999999999.5, 1e11, 1e15, -1e20,
                              -9.99999999999999e20, 4503599627370497.0, 5e-324};
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 14);
    for (int i = 0; i < 5000; ++i) xs.push_back(mantissa(gen) * std::pow(10.0, exponent(gen)));
    for (int i = -2000; i <= 2000; ++i) xs.push_back(i / 1000.0 + 0.0005);  // near halves
    // A fixed form of more significant digits than a real holds (17) is
    // not printed: such a number takes the scientific form.
    auto significant = [](const std::string& fixed) {
        const size_t first = fixed.find_first_of("123456789");
        if (first == std::string::npos) return size_t(0);
        return size_t(std::count_if(fixed.begin() + long(first), fixed.end(), [](char c) { return c >= '0' && c <= '9'; }));
    };
    for (double x : xs)
        for (int dec = 0; dec <= 12; ++dec) {
            std::string want = exact(x, dec);
            if (significant(want) > 17) {
                want = FormatNumber(0, uint8_t(dec), x);
                ASSERT_NE(want.find("E"), std::string::npos) << x << " " << dec << " " << want;
            }
            ASSERT_EQ(FormatNumber(0, uint8_t(dec), x), want) << x << " " << dec;
            std::string appended = "a";
            AppendNumber(appended, 0, uint8_t(dec), x);
            ASSERT_EQ(appended, "a" + want) << x << " " << dec;
        }
    std::string padded;
    AppendNumber(padded, 10, 2, -3.14159);
    AppendNumber(padded, 6, 1, 1234567.0);  // too wide: the scientific form
    AppendNumber(padded, 7, 1, std::nan(""));  // no value: the missing-value code
    EXPECT_EQ(padded, "     -3.14 1.2E+0006 -999.0");
}

// Near the top of the number range: a number stays a number a reader can
// take in, and what no real holds is the missing-value code, never "INF",
// "NAN" or hundreds of digits; in a field, with automatic decimals, and with
// another missing-value code too.
TEST_F(NumTextTest, HugeAndNonFiniteNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        uint8_t width, dec;
        double x;
        const char* expected;
    } cases[] = {
        {0, 4, 1.6733453666666667e298, "1.67335E+0298"},
        {0, 4, -1.7976931348623157e308, "-1.79769E+0308"},
        {0, 12, 1.7976931348623157e308, "1.797693134862E+0308"},
        {0, 100, 1e300, "1.00000E+0300"},
        {0, 0, 1e21, "1.00000E+0021"},
        // A fixed form of more digits than a real holds (17) would print
        // digits that mean nothing: the scientific form too.
        {0, 2, 9.5e20, "9.50000E+0020"},
        {0, 2, 3681255540152481792.0, "3.68126E+0018"},
        {0, 3, 476977859243115.812, "4.76978E+0014"},
        {0, 3, -16217247214265950.0, "-1.62172E+0016"},
        {0, 2, 123456789012345.67, "123456789012345.67"},  // 17 digits: fixed
        {0, 0, 12345678901234567.0, "12345678901234568"},
        {20, 3, 476977859243115.812, " 4.76977859243E+0014"},
        {12, 3, 1e300, " 1.000E+0300"},  // a field: as before
        {0, 4, inf, "-999.0000"},
        {0, 4, -inf, "-999.0000"},
        {0, 1, std::nan(""), "-999.0"},
        {9, 2, std::nan(""), "  -999.00"},
        {0, 100, inf, "-999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.width, c.dec, c.x, 1), c.expected) << c.x << " " << int(c.dec);
        std::string appended;
        AppendNumber(appended, c.width, c.dec, c.x, 1);
        EXPECT_EQ(appended, c.expected) << c.x;
    }
    // Monthly data print whole numbers without decimals.
    EXPECT_EQ(FormatNumber(0, 4, inf, 11), "-999");
    const double saved = Missing_Values;
    Missing_Values = -9999.5;
    EXPECT_EQ(FormatNumber(0, 2, std::nan(""), 1), "-9999.50");
    Missing_Values = saved;
}

TEST_F(NumTextTest, MonthlyAndDailyModesUseAutomaticDecimals) {
    for (uint8_t mode : {11, 13, 31, 33}) {
        ws.SeriesMode = mode;
        EXPECT_EQ(FormatNumber(0, 4, 5.0), "5");
        EXPECT_EQ(FormatNumber(0, 4, 5.25), "5.25");
    }
    ws.SeriesMode = 1;
    EXPECT_EQ(FormatNumber(0, 4, 5.0), "5.0000");
}

TEST_F(NumTextTest, RoundingHalvesToEven) {
    EXPECT_DOUBLE_EQ(RoundToDigits(-1, 2.25), 2.2);
    EXPECT_DOUBLE_EQ(RoundToDigits(-1, 2.35), 2.4);
    EXPECT_DOUBLE_EQ(RoundToDigits(2, 1234), 1200);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, 2.5), 2);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, 3.5), 4);
    EXPECT_DOUBLE_EQ(RoundToStep(1, 0.25), 0.2);
    EXPECT_DOUBLE_EQ(RoundToStep(2, 0.125), 0.1);
}

TEST_F(NumTextTest, StrToValueIgnoresTheDesktopLocale) {
    // A desktop locale with a decimal comma must not change parsing or
    // printing. The locale test run builds de_DE.UTF-8 and sets LOCPATH.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(StrToValue("  3.14159 ", -2), 3.14);
    EXPECT_EQ(StrToValue("abc", -2), Missing_Values);
    EXPECT_EQ(StrToValue("3,5", -2), Missing_Values);
    EXPECT_EQ(FormatNumber(0, 2, 1.5), "1.50");
    EXPECT_EQ(FormatNumber(10, 1, -2.25), "      -2.2");
    EXPECT_EQ(FormatNumber(6, 1, 1234567.0), " 1.2E+0006");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(NumTextTest, StringHelpers) {
    std::string r;
    Str_Smaz_Po(true, '\\', "C:\\data\\a.txt", r);
    EXPECT_EQ(r, "data\\a.txt");
    Str_Smaz_Po(false, '\\', "C:\\data\\a.txt", r);
    EXPECT_EQ(r, "C:\\");
    Str_Smaz_Po(true, '\\', "", r);
    EXPECT_EQ(r, "");
    StrCutTimes(true, 2, '/', "/home/u/a.txt", r);
    EXPECT_EQ(r, "u/a.txt");
    StrCutTimes(true, 5, '/', "/home/u/a.txt", r);
    EXPECT_EQ(r, "");
    Str_Mezery_Po(5, "ab", r);
    EXPECT_EQ(r, "ab   ");
    Str_Mezery_Po(1, "abc", r);
    EXPECT_EQ(r, "abc");
    EXPECT_EQ(Str_poc_vyskytu("a,b,,c", ','), 3);
    StrField(DefaultSeasonsDefinition, ";", 2, r);
    EXPECT_EQ(r, " 10-12,1-3");
    StrField("a;b", ";", 4, r);
    EXPECT_EQ(r, "");
}

TEST_F(NumTextTest, Str_poc_vyskytuRefusesCode250) {
    desk.expect("Cannot use Str_poc_vyskytu procedure ...", platform::Answer::OK);
    EXPECT_EQ(Str_poc_vyskytu("abc", char(250)), 0);
}

TEST_F(NumTextTest, StrReplaceN) {
    std::string r;
    StrReplaceN("a,b,c", ",", " ", 1, r);
    EXPECT_EQ(r, "a b,c");
    StrReplaceN("a,b,c", ",", " ", 0, r);
    EXPECT_EQ(r, "a b c");
    // A replacement that contains the searched text ends after one pass.
    StrReplaceN("a-a", "a", "aa", 0, r);
    EXPECT_EQ(r, "aa-aa");
}

// The scientific form of the largest numbers still reads back as a number:
// rounding 1.797...e308 up to 1.8E+0308 would overflow.
TEST(NumTextEdges, ScientificFormOfHugeValuesReadsBack) {
    const double max = std::numeric_limits<double>::max();
    for (double x : {max, -max, 9.99e307, 1.7e308}) {
        for (uint8_t width : {6, 9, 12, 20}) {
            const std::string text = FormatNumber(width, 1, x);
            auto back = ParseReal(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_LE(std::fabs(*back), max) << text;
            EXPECT_NEAR(*back / x, 1.0, 0.1) << text;
        }
    }
    EXPECT_EQ(FormatNumber(9, 1, max), " 1.7E+0308");
}

// Every typed field reads through one routine: what it takes, or a refusal
// that quotes the text, names the field and says what it takes. Nothing is
// wrapped, clamped or taken from the part of a text that is a number.
TEST(TypedFields, ReadOrRefuse) {
    struct Case {
        const char* text;
        FieldRule rule;
        std::optional<double> read;
        const char* refusal;
    };
    const FieldRule year = FieldRule::Whole("Year");
    const FieldRule period = FieldRule::Whole("Period", 1);
    const FieldRule multiplier = FieldRule::Real("Multiply", 1.0, std::numeric_limits<double>::infinity(), true);
    const FieldRule any = FieldRule::Real("Value");
    const std::vector<Case> cases = {
        {" 1975 ", year, 1975.0, ""},
        {"+7", period, 7.0, ""},
        {"2147483647", year, 2147483647.0, ""},
        {"-2147483648", year, -2147483648.0, ""},
        {"abc", year, std::nullopt,
         " \"abc\" is not a valid value for Year \r (a whole number from -2147483648 to 2147483647). "},
        {"", period, std::nullopt, " \"\" is not a valid value for Period \r (a whole number from 1 to 2147483647). "},
        {"12abc", period, std::nullopt, " \"12abc\" is not a valid value for Period \r (a whole number from 1 to 2147483647). "},
        {"-5", period, std::nullopt, " \"-5\" is not a valid value for Period \r (a whole number from 1 to 2147483647). "},
        {"0", period, std::nullopt, " \"0\" is not a valid value for Period \r (a whole number from 1 to 2147483647). "},
        {"-2147483649", year, std::nullopt,
         " \"-2147483649\" is not a valid value for Year \r (a whole number from -2147483648 to 2147483647). "},
        {"2147483648", year, std::nullopt,
         " \"2147483648\" is not a valid value for Year \r (a whole number from -2147483648 to 2147483647). "},
        {"99999999999999999999", year, std::nullopt,
         " \"99999999999999999999\" is not a valid value for Year \r (a whole number from -2147483648 to 2147483647). "},
        {"20.5", period, std::nullopt, " \"20.5\" is not a valid value for Period \r (a whole number from 1 to 2147483647). "},
        {"1.5", multiplier, 1.5, ""},
        {"1", multiplier, std::nullopt,
         " \"1\" is not a valid number for Multiply \r (a number above 1; use \".\" as the decimal point). "},
        {"1,5", multiplier, std::nullopt,
         " \"1,5\" is not a valid number for Multiply \r (a number above 1; use \".\" as the decimal point). "},
        {"-2147483649", any, -2147483649.0, ""},
        {"1e400", any, std::nullopt, " \"1e400\" is not a valid number for Value \r (use \".\" as the decimal point). "},
        {"nan", any, std::nullopt, " \"nan\" is not a valid number for Value \r (use \".\" as the decimal point). "},
        {"0.5x", any, std::nullopt, " \"0.5x\" is not a valid number for Value \r (use \".\" as the decimal point). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" for " + c.rule.name);
        std::string refusal = "stale";
        const std::optional<double> v = ReadTypedField(c.text, c.rule, refusal);
        EXPECT_EQ(v, c.read);
        EXPECT_EQ(refusal, c.refusal);
    }
}

TEST(TypedFields, RefusalsQuoteTheTextOnOneShortLine) {
    std::string refusal;
    EXPECT_FALSE(ReadTypedField("a\rb\nc", FieldRule::Whole("N", 0, 9), refusal));
    EXPECT_EQ(refusal, " \"a b c\" is not a valid value for N \r (a whole number from 0 to 9). ");
    // A long paste is cut, between characters (the text is UTF-8).
    const std::string longText = std::string(39, 'x') + "\xC3\xA9" + std::string(100, 'y');
    EXPECT_FALSE(ReadTypedField(longText, FieldRule::Whole("N"), refusal));
    EXPECT_EQ(refusal.substr(0, 45), " \"" + std::string(39, 'x') + "...\"");
    EXPECT_EQ(FieldRuleText(FieldRule::Real("T", 0.5, 10)), "a number from 0.5 to 10; use \".\" as the decimal point");
    EXPECT_EQ(FieldRuleText(FieldRule::Real("T", 0, 10, true)), "a number above 0 and at most 10; use \".\" as the decimal point");
    EXPECT_EQ(FieldRuleText(FieldRule::Real("T", -1e300)), "a number of at least -1e+300; use \".\" as the decimal point");
    EXPECT_EQ(FieldRuleText(FieldRule::Whole("N", -5LL, 1LL << 40)), "a whole number from -5 to 2147483647");
}

// The integer read of a Pascal-style conversion: the whole number a text
// begins with.
TEST(TypedFields, LeadingInteger) {
    const std::vector<std::pair<const char*, std::optional<long long>>> cases = {
        {"2.5", 2}, {"abc", std::nullopt}, {"", std::nullopt}, {"3x", 3}, {" 4", 4}, {"-2.5", -2},
        {"+12 ", 12}, {"-", std::nullopt}, {"- 3", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, read] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LeadingInteger(text), read);
    }
}
