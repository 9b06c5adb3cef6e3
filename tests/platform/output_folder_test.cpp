// Where debug.log and screenshots go: the working folder while files can be
// made there, else one per-user folder.

#include "platform/output_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.h"
#include "support/scratch_folder.h"

namespace vantorix {
namespace {

using testing::ScratchFolder;

// Sets or unsets one environment variable for the life of the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PerUserDataFolder, FollowsXdgDataHomeElseTheHomeFolder) {
  const struct {
    std::optional<std::string> data_home;
    std::string expected;
  } cases[] = {
      {"/tmp/data-home", "/tmp/data-home/Vantorix/"},
      {"/tmp/data-home/", "/tmp/data-home/Vantorix/"},
      {std::nullopt, "/home/player/.local/share/Vantorix/"},
      {"", "/home/player/.local/share/Vantorix/"},
      {"relative/data", "/home/player/.local/share/Vantorix/"},  // not absolute: ignored
  };
  EnvironmentVariable home("HOME", "/home/player");
  for (const auto& c : cases) {
    EnvironmentVariable data("XDG_DATA_HOME", c.data_home);
    EXPECT_EQ(PerUserDataFolder(), c.expected) << c.data_home.value_or("(unset)");
  }
}

TEST(ChooseOutputFolder, TheWorkingFolderWhileItTakesFiles) {
  ScratchFolder work, user;
  const std::string per_user = user / "share/Vantorix/";
  EXPECT_EQ(ChooseOutputFolder(work.Path(), per_user), work.Path());
  // Without the trailing separator the answer still takes a file name.
  const std::string bare = work.Path().substr(0, work.Path().size() - 1);
  EXPECT_EQ(ChooseOutputFolder(bare, per_user), work.Path());
  // The test leaves nothing behind, and the per-user folder is not made.
  EXPECT_TRUE(ListFolder(work.Path(), "").empty());
  EXPECT_FALSE(FolderExists(per_user));
}

TEST(ChooseOutputFolder, ThePerUserFolderWhenTheWorkingFolderTakesNoFiles) {
  ScratchFolder work, user;
  const std::string per_user = user / "deep/share/Vantorix/";
  const std::string removed = work / "gone/";
  const struct {
    const char* what;
    std::string working;
  } cases[] = {
      // Not even root can make a file here.
      {"a folder of /proc", "/proc/"},
      {"a folder that no longer exists", removed},
      {"a file, not a folder", work.Write("file", "x")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseOutputFolder(c.working, per_user), per_user) << c.what;
    EXPECT_TRUE(FolderExists(per_user)) << c.what;
  }
  // A per-user folder given without its separator gets one.
  EXPECT_EQ(ChooseOutputFolder("/proc", user / "other"), user / "other/");
}

}  // namespace
}  // namespace vantorix
