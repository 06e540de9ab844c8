// One running copy per user folder: a second copy asks the first to come to
// the front, a headless one is told the folder is held. The program's own
// runs are in tests/app/two_copies_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/instance.h"
#include "tests/platform_dialogs/rig.h"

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

// A headless copy neither asks nor answers: whichever of the two holds the
// folder, the other is Held and told who holds it.
TEST(SingleInstance, AHeadlessCopyIsNeverRaisedNorRaises) {
  const std::string folder = FreshFolder("orv_headless");
  const std::string pid = std::to_string(::getpid());
  ::setenv("DISPLAY", ":5", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  struct Case {
    bool firstWindowed, secondWindowed;
    std::string holder, reason;
  } cases[] = {
      {true, false, "process " + pid + " on display :5", ""},
      {false, true, "process " + pid + ", headless", "it runs without a window"},
      {false, false, "process " + pid + ", headless", ""},
  };
  for (const Case& c : cases) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(folder, nullptr, c.firstWindowed), SingleInstance::Result::First);
    SingleInstance second;
    EXPECT_EQ(second.Acquire(folder, nullptr, c.secondWindowed), SingleInstance::Result::Held);
    EXPECT_FALSE(second.first());
    EXPECT_EQ(second.holder(), c.holder);
    EXPECT_EQ(second.heldReason(), c.reason);
    EXPECT_EQ(first.PollRaiseRequests(), 0);
  }
  ::unsetenv("DISPLAY");
  fs::remove_all(folder);
}

}  // namespace
