/*
 * Checks how the data folder is chosen and then prepared on disk. The choice works on a plain
 * struct of four strings, so precedence can be tested without touching the environment; one test
 * fills that struct from real variables. The disk tests work below a temporary folder that is
 * removed before and after each of them.
 */
#include "runtime/io/data_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

// An empty string counts as not given. The option and the variable are used as they stand, even a
// relative option, while the XDG and home paths get the application name appended: /xdg becomes
// /xdg/boltfall.
TEST(DataDir, PrecedenceOptionThenVariableThenXdgThenHome) {
  struct Case {
    rt::DataDirInputs inputs;
    const char* expected;
  };
  const Case cases[] = {
      {{"/opt/d", "/env/d", "/xdg", "/home/p"}, "/opt/d"},
      {{"", "/env/d", "/xdg", "/home/p"}, "/env/d"},
      {{"", "", "/xdg", "/home/p"}, "/xdg/boltfall"},
      {{"", "", "", "/home/p"}, "/home/p/.local/share/boltfall"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {{"", "", "rel/xdg", "/home/p"}, "/home/p/.local/share/boltfall"},
      {{"relative/opt", "", "", ""}, "relative/opt"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::ChooseDataDir("boltfall", c.inputs), c.expected);
}

TEST(DataDir, NothingToChooseFromIsAClearError) {
  EXPECT_THROW(rt::ChooseDataDir("boltfall", {}), std::runtime_error);
}

TEST(DataDir, ReadsTheEnvironment) {
  setenv("BOLTFALL_TEST_DATA_DIR", "/from/env", 1);
  setenv("XDG_DATA_HOME", "/from/xdg", 1);
  rt::DataDirInputs inputs = rt::DataDirInputsFromEnvironment("", "BOLTFALL_TEST_DATA_DIR");
  // Unset before the checks, so the inputs must hold their own copies and later tests do not see
  // these values.
  unsetenv("BOLTFALL_TEST_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(inputs.envOverride, "/from/env");
  EXPECT_EQ(inputs.xdgDataHome, "/from/xdg");
  EXPECT_EQ(rt::ChooseDataDir("boltfall", inputs), "/from/env");
}

class DataDirOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("boltfall_data_dir_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(DataDirOnDisk, CreatesMissingFoldersAndKeepsExistingContent) {
  auto folder = root_ / "a" / "b";
  rt::EnsureDataDir(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::ofstream(folder / "prefs.db") << "x";
  rt::EnsureDataDir(folder);
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.db"));
}

TEST_F(DataDirOnDisk, AFileInTheWayIsAClearError) {
  std::filesystem::create_directories(root_);
  std::ofstream(root_ / "taken") << "x";
  // Caught by hand because the message must name the offending path, which a check of the
  // exception type alone would not show.
  try {
    rt::EnsureDataDir(root_ / "taken");
    ADD_FAILURE() << "accepted a file as the data folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((root_ / "taken").string()), std::string::npos) << e.what();
  }
}

}  // namespace
