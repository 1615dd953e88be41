/*
 * Checks the JSON layer from raw text to typed values. ParseJson turns text into a tree or throws
 * a DataError that starts with the given file name; JsonReader then walks the tree and extends
 * that name with each member and index, so a failed read tells where the bad value sits. The tests
 * run mostly through ErrorOf, which turns the expected exception into a string to compare. The
 * last test feeds a folder of sample files through the same parser.
 */
#include "runtime/io/json_read.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using rt::DataError;
using rt::JsonReader;

// The message of the DataError the call throws, or "" when it throws none.
std::string ErrorOf(const std::function<void()>& call) {
  // Only DataError is caught. An exception of another type leaves the helper and fails the test,
  // so these checks also pin down the error type.
  try {
    call();
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(JsonRead, NumbersAreCheckedForKindAndRange) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // A number with a zero fraction counts as whole, so 3.0 reads as 3. The last two rows lie beyond
  // int64: 9223372036854775808 is one past its maximum, and 18446744073709551615 is the largest
  // uint64.
  const Case cases[] = {
      {"5", true, 5},          {"-7", true, -7},       {"3.0", true, 3},
      {"2147483647", true, INT32_MAX},                 {"-2147483648", true, INT32_MIN},
      {"5000000000", false, 0},  // would wrap to 705032704
      {"3.99", false, 0},        // would truncate to 3
      {"true", false, 0},        // would read as 1
      {"\"4\"", false, 0},       {"null", false, 0},
      {"18446744073709551615", false, 0},  // would wrap to -1
      {"9223372036854775808", false, 0},
  };
  for (const Case& c : cases) {
    rt::Json doc = rt::ParseJson(std::string("{\"n\":") + c.text + "}", "t.json");
    JsonReader r(doc, "t.json");
    if (c.ok) {
      EXPECT_EQ(r["n"].Int(), c.value) << c.text;
    } else {
      EXPECT_NE(ErrorOf([&] { r["n"].Int(); }).find("t.json.n: "), std::string::npos) << c.text;
    }
  }
  rt::Json doc = rt::ParseJson("{\"n\":12,\"f\":0.5,\"big\":1e31}", "t.json");
  JsonReader r(doc, "t.json");
  EXPECT_EQ(ErrorOf([&] { r["n"].Int(1, 10); }), "t.json.n: value 12 outside 1..10");
  EXPECT_FLOAT_EQ(r["f"].Float(0, 1), 0.5f);
  // 1e31 is well within what a float can hold, so this expects default limits tighter than those
  // of the type.
  EXPECT_NE(ErrorOf([&] { r["big"].Float(); }), "");
  EXPECT_NE(ErrorOf([&] { r["f"].Float(0.75, 1); }), "");
}

TEST(JsonRead, ErrorsNameTheFieldPath) {
  rt::Json doc = rt::ParseJson(R"({"plates":[{"layer":1},{"layer":"x"}],"name":7})", "levels/003.json");
  JsonReader r(doc, "levels/003.json");
  // Each step adds to the path: a member adds a dot and its name, an index adds brackets. A failed
  // lookup names the container it looked in, not the element that was not found.
  EXPECT_EQ(r["plates"][0]["layer"].Int(), 1);
  EXPECT_EQ(ErrorOf([&] { r["plates"][1]["layer"].Int(); }),
            "levels/003.json.plates[1].layer: expected a whole number, found a string");
  EXPECT_EQ(ErrorOf([&] { r["plates"][2]; }), "levels/003.json.plates: index 2 out of range (2 elements)");
  EXPECT_EQ(ErrorOf([&] { r["holes"]; }), "levels/003.json: missing member \"holes\"");
  EXPECT_EQ(ErrorOf([&] { r["name"].String(); }), "levels/003.json.name: expected a string, found a number");
  EXPECT_EQ(ErrorOf([&] { r["name"]["x"]; }), "levels/003.json.name: expected an object, found a number");
  EXPECT_EQ(ErrorOf([&] { r["plates"].Bool(); }),
            "levels/003.json.plates: expected true or false, found an array");
}

TEST(JsonRead, OptionalMembersFallBackOnlyWhenAbsent) {
  rt::Json doc = rt::ParseJson(R"({"on":true,"count":"3","list":[1]})", "s.json");
  JsonReader r(doc, "s.json");
  EXPECT_TRUE(r.Bool("on", false));
  EXPECT_EQ(r.Int("missing", 9), 9);
  EXPECT_EQ(r.String("missing", "x"), "x");
  EXPECT_FLOAT_EQ(r.Float("missing", 1.5f), 1.5f);
  // Present but wrong: an error, not the fallback.
  EXPECT_NE(ErrorOf([&] { r.Int("count", 0); }), "");
  // Asked of a value that is not an object: an error, not "absent".
  EXPECT_EQ(ErrorOf([&] { r["list"].Int("count", 0); }), "s.json.list: expected an object, found an array");
}

TEST(JsonRead, NestingIsLimitedBeforeTheTreeIsBuilt) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The limit itself is allowed and one level more is refused, so a change from > to >= in the
  // depth check would show here.
  EXPECT_NO_THROW(rt::ParseJson(nested(rt::kMaxJsonDepth), "d.json"));
  EXPECT_NE(ErrorOf([&] { rt::ParseJson(nested(rt::kMaxJsonDepth + 1), "d.json"); }).find("d.json: nested deeper"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { rt::ParseJson(std::string(100000, '['), "d.json"); }), "");
  // Brackets inside strings, escaped quotes included, are text.
  std::string text = "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]";
  // The backslash and quote in the text decode to one character, so the string holds 200 + 1 + 200
  // = 401. Had the escaped quote ended the string, the braces after it would count as nesting.
  EXPECT_EQ(rt::ParseJson(text, "s.json")[0].get<std::string>().size(), 401u);
}

TEST(JsonRead, BadTextAndFilesAreDataErrors) {
  // The bytes 0xff and 0xfe occur in no valid UTF-8 text.
  EXPECT_NE(ErrorOf([] { rt::ParseJson("{\"a\":\"\xff\xfe\"}", "u.json"); }).find("u.json: "), std::string::npos);
  EXPECT_NE(ErrorOf([] { rt::ParseJson("{\"a\":1,}", "c.json"); }).find("c.json: "), std::string::npos);
  EXPECT_NE(ErrorOf([] { rt::ParseJson("", "e.json"); }), "");
  // 1e400 is valid JSON syntax but too large for a double, so it must be refused, not read as
  // infinity.
  EXPECT_NE(ErrorOf([] { rt::ParseJson("[1e400]", "o.json"); }).find("o.json: "), std::string::npos);
  // Text after a zero byte must not be silently dropped.
  EXPECT_EQ(ErrorOf([] { rt::ParseJson(std::string("{}\0{\"x\"", 7), "z.json"); }), "z.json: contains a zero byte");
  EXPECT_EQ(ErrorOf([] { rt::ReadJsonFile("/nonexistent/boltfall.json"); }),
            "/nonexistent/boltfall.json: cannot be read: No such file or directory");
}

// The public conformance corpus: accepted files parse, rejected ones are DataErrors, and none of
// the parser's own-choice files may crash.
TEST(JsonRead, ConformanceCorpus) {
  namespace fs = std::filesystem;
  const char* override = std::getenv("BOLTFALL_JSON_CORPUS");
  fs::path dir = override ? fs::path(override) : fs::path(BOLTFALL_SOURCE_DIR) / ".." / "shared" / "corpus" / "json-test-suite";
  // The corpus is optional: without the folder the test is skipped, not failed.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    // For an empty file this sets the stream's fail bit, but str() still returns an empty string,
    // which is then parsed like the others.
    ss << in.rdbuf();
    std::string error = ErrorOf([&] {
      // The dump visits the whole parsed tree, so a damaged one would show up here. The replace
      // handler keeps bad UTF-8 in strings from throwing.
      rt::Json doc = rt::ParseJson(ss.str(), name);
      (void)doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    // The first letter gives the expected outcome: y must parse and n must be refused. Other files
    // may do either, as long as they do not crash or throw a different exception.
    if (name[0] == 'y') {
      EXPECT_EQ(error, "") << name;
    } else if (name[0] == 'n') {
      EXPECT_NE(error, "") << name;
    }
  }
  // Keeps an empty or half-copied corpus folder from passing without having tested much.
  EXPECT_GT(files, 300);
}

}  // namespace
