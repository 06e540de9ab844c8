// One running copy per user folder: a second copy asks the first to come to
// the front and ends with code 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/instance.h"
#include "tests/platform_dialogs/rig.h"

extern char** environ;

using namespace plat;
namespace fs = std::filesystem;

namespace {

std::string FreshFolder(const char* name) {
  const fs::path p = fs::path(testing::TempDir()) / (std::string(name) + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p.string();
}

TEST(SingleInstance, SecondCopyAsksTheFirstToRaiseAndTheLockGoesWithTheFirst) {
  const std::string folder = FreshFolder("orv_instance");
  {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder), SingleInstance::Result::First);
    EXPECT_TRUE(first.first());
    EXPECT_TRUE(fs::exists(folder + "/orvinelle.lock"));
    EXPECT_EQ(first.PollRaiseRequests(), 0);
    for (int i = 0; i < 2; ++i) {
      SingleInstance second;
      EXPECT_EQ(second.Acquire(folder), SingleInstance::Result::RaisedOther);
      EXPECT_FALSE(second.first());
    }
    EXPECT_EQ(first.PollRaiseRequests(), 2);
    EXPECT_EQ(first.PollRaiseRequests(), 0);
  }
  // The first copy has ended: the next start is first again, over the stale socket file.
  EXPECT_FALSE(fs::exists(folder + "/orvinelle.sock"));
  std::ofstream(folder + "/orvinelle.sock") << "stale";
  SingleInstance again;
  EXPECT_EQ(again.Acquire(folder), SingleInstance::Result::First);
  fs::remove_all(folder);
}

TEST(SingleInstance, ListenerRaisesTheMainWindowFromTheMessageLoop) {
  const std::string folder = FreshFolder("orv_listener");
  Rig rig;
  RegisterWindowClass({"main", DefWindowProc, kWhite});
  CreateParams cp;
  cp.className = "main";
  cp.rect = {0, 0, 240, 320};
  const WindowId main = CreateWindow(cp);  // hidden, as if the user had put it away
  SetMainWindow(main);
  SingleInstance first;
  ASSERT_EQ(first.Acquire(folder), SingleInstance::Result::First);
  int raised = 0;
  StartRaiseListener(first, [&] {
    ++raised;
    RaiseMainWindow();
  });
  SingleInstance second;
  EXPECT_EQ(second.Acquire(folder), SingleInstance::Result::RaisedOther);
  rig.in().Wait(300);
  rig.Settle();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetActiveWindow(), main);
  fs::remove_all(folder);
}

pid_t Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The program itself, on SDL's display-less video driver.
TEST(SingleInstance, SecondStartOfTheProgramEndsWithCodeZero) {
  const std::string exe = std::string(ORV_BUILD_DIR) + "/orvinelle";
  if (!fs::exists(exe)) GTEST_SKIP() << "the program is not built";
  const std::string home = FreshFolder("orv_program");
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  const pid_t first = Start({exe, "--home", home});
  ASSERT_GT(first, 0);
  // Wait until the first copy listens (it starts in well under a second).
  for (int i = 0; i < 200 && !fs::exists(home + "/orvinelle.sock"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool listening = fs::exists(home + "/orvinelle.sock");
  int status = -1;
  const pid_t second = listening ? Start({exe, "--home", home}) : -1;
  if (second > 0) ::waitpid(second, &status, 0);
  const bool firstRunning = ::waitpid(first, nullptr, WNOHANG) == 0;
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::unsetenv("SDL_VIDEODRIVER");
  fs::remove_all(home);
  ASSERT_TRUE(listening);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(firstRunning);
}

}  // namespace
