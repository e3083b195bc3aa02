// The checks at the edge of every outside input.
#include "platform/checks/input_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace kb::checks {
namespace {

TEST(InputChecks, QuotedNamesAreCutAndMadePrintable) {
  EXPECT_EQ(checks::quoted("Cash"), "\"Cash\"");
  EXPECT_EQ(checks::quoted(std::string(500, 'a')),
            "\"" + std::string(kMaxQuotedBytes, 'a') + "...\"");
  // The expected text is \x0a followed by the letter b: a control byte and a byte that is not
  // UTF-8 become hex escapes, which keeps a message on one line.
  EXPECT_EQ(checks::quoted("a\nb\xff"), "\"a\\x0ab\\xff\"");
  EXPECT_EQ(checks::quoted("\xc3\xa9t\xc3\xa9"), "\"\xc3\xa9t\xc3\xa9\"");  // UTF-8 stays as it is
}

TEST(InputChecks, Utf8AndPlainText) {
  struct Case {
    const char* text;
    bool utf8;
    bool plain;
  } cases[] = {
      {"Level_Number", true, true},
      {"\xc3\xa9", true, true},
      {"\xc3", false, false},
      {"\xed\xa0\x80", false, false} /* a surrogate */,
      {"\xc0\xaf", false, false} /* overlong */,
      {"\xf4\x90\x80\x80", false, false} /* past U+10FFFF */,
      {"a\tb", true, false},
      {"\x7f", true, false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(isValidUtf8(c.text), c.utf8) << checks::quoted(c.text);
    // An empty result means the text is accepted. Tab and delete are valid UTF-8 but not plain
    // text.
    EXPECT_EQ(checkPlainText(c.text).empty(), c.plain) << checks::quoted(c.text);
  }
}

TEST(InputChecks, NumbersMustFitTheirField) {
  using nlohmann::json;
  // The two types have different limits: 2147483648 is one past the largest int, 3.0 is whole and
  // so fits an int, and -1e39 is past a float's limit of about 3.4e38. 18446744073709551615 would
  // turn into -1 if it were simply cast to a signed type.
  struct Case {
    const char* json;
    bool fitsInt;
    bool fitsFloat;
  } cases[] = {
      {"2147483647", true, true},
      {"-2147483648", true, true},
      {"2147483648", false, true},
      {"1e10", false, true},
      {"3.0", true, true},
      {"3.5", false, true},
      {"18446744073709551615", false, true},
      {"1e300", false, false},
      {"-1e39", false, false},
      {"\"7\"", false, false},
  };
  for (auto& c : cases) {
    const json j = json::parse(c.json);
    int i = 0;
    float f = 0.0f;
    EXPECT_EQ(readInt32(j, i).empty(), c.fitsInt) << c.json;
    EXPECT_EQ(readFloat(j, f).empty(), c.fitsFloat) << c.json;
  }
  // JSON has no way to write these, so the converters are called directly.
  EXPECT_FALSE(toInt32(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(toFiniteFloat(std::numeric_limits<double>::infinity()));
}

// Command-line values, typed settings and prices are read whole: nothing may come before or
// after the number, it must fit its type, and a floating one must be finite.
TEST(InputChecks, NumbersAreReadWholeOrNotAtAll) {
  EXPECT_EQ(parseNumber<int>("1200"), 1200);
  EXPECT_EQ(parseNumber<int>("-3"), -3);
  EXPECT_EQ(parseNumber<long>("100000000"), 100000000L);
  EXPECT_EQ(parseNumber<float>("0.5"), 0.5f);
  EXPECT_EQ(parseNumber<double>("1e6"), 1e6);
  // The whole string has to be used up: 1.5 would leave .5 over, and 2147483648 overflows an int.
  for (const char* bad : {"", " 12", "12 ", "12x", "+12", "0x10", "2147483648", "1.5"})
    EXPECT_FALSE(parseNumber<int>(bad)) << '"' << bad << '"';
  // nan and inf are words a number parser may accept, so they need refusing on their own.
  for (const char* bad : {"", "nan", "inf", "-inf", "1e400", "1.5s", ".5."})
    EXPECT_FALSE(parseNumber<float>(bad)) << '"' << bad << '"';
  EXPECT_FALSE(parseNumber<double>("1e400"));
}

TEST(InputChecks, NamesAndPathsTooLongOrEmptyAreRefused) {
  EXPECT_TRUE(checkFileName("GamePlay.json").empty());
  EXPECT_FALSE(checkFileName(std::string(300, 'x')).empty());
  EXPECT_FALSE(checkFileName("../x").empty());
  EXPECT_FALSE(checkFileName("").empty());
  EXPECT_TRUE(checkPath("/tmp/k").empty());
  EXPECT_FALSE(checkPath("").empty());
  // 305 bytes is modest for a whole path, but the last part alone is too long for a file name.
  EXPECT_FALSE(checkPath("/tmp/" + std::string(300, 'x')).empty());
  EXPECT_FALSE(checkPath(std::string(5000, 'x')).empty());
}

TEST(InputChecks, JsonDepthIsLimitedAndStringsDoNotCount) {
  std::string error;
  // Refused for its depth, as the message shows, and not for the missing closing brackets.
  EXPECT_FALSE(parseJson(std::string(100000, '['), error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // These brackets are inside a string, so the depth is one.
  EXPECT_TRUE(parseJson("[\"" + std::string(1000, '[') + "\"]", error)) << error;
  EXPECT_FALSE(parseJson("[1e309]", error));
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(InputChecks, OnlyRegularFilesAreReadWhole) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char dir[] = "/tmp/kb-checks-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string fifo = std::string(dir) + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {"/proc/self/mem", "cannot be read"},  // a regular file by its mode that refuses reads
      {fifo, "not a regular file"},          // would block forever on open or read
      {dir, "directory"},
      {"/dev/zero", "not a regular file"},  // never ends
      {std::string(dir) + "/missing", "No such file"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(readTextFile(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
  }
  // rmdir removes only an empty directory, so the pipe goes first.
  unlink(fifo.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace kb::checks
