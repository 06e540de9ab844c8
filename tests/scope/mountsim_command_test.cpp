// The mountsim command as a user runs it: every protocol, the encoder boxes
// included, takes the same line faults, and each fault shows on the line.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace {

const std::string kMountsim = std::string(ORV_BUILD_DIR) + "/tools/mountsim/mountsim";

// mountsim running with its arguments: its process and the device it serves.
class MountsimRun {
 public:
  explicit MountsimRun(const std::string& arguments) {
    // The shell says its process id, which mountsim keeps.
    const std::string command = "echo $$; exec '" + kMountsim + "' " + arguments + " 2>/dev/null";
    out_ = ::popen(command.c_str(), "r");
    if (!out_) return;
    char line[256];
    if (std::fgets(line, sizeof line, out_)) pid_ = std::atoi(line);
    if (std::fgets(line, sizeof line, out_)) {
      path_ = line;
      if (!path_.empty() && path_.back() == '\n') path_.pop_back();
    }
  }
  ~MountsimRun() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    if (out_) ::pclose(out_);
  }
  MountsimRun(const MountsimRun&) = delete;
  MountsimRun& operator=(const MountsimRun&) = delete;
  const std::string& path() const { return path_; }

 private:
  FILE* out_ = nullptr;
  int pid_ = 0;
  std::string path_;
};

struct Exchange {
  std::string reply;
  bool hungUp = false;  // the line dropped
};

// Writes the query on the device and reads the reply: until `size` bytes
// have come (then a little longer, for a byte too many), until the line
// drops when hangUp, or else until it has been quiet for half a second
// (nothing should come). A minute at most: the bound only keeps a broken
// run from hanging the test.
Exchange Ask(const std::string& path, const std::string& query, size_t size, bool hangUp = false) {
  Exchange e;
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return e;
  termios t{};
  if (::tcgetattr(fd, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
  }
  if (::write(fd, query.data(), query.size()) != static_cast<ssize_t>(query.size())) e.hungUp = true;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!e.hungUp && std::chrono::steady_clock::now() < end) {
    const bool awaited = hangUp || e.reply.size() < size;  // something must still come
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, awaited ? 100 : size > 0 ? 150 : 500) <= 0) {
      if (awaited) continue;
      break;
    }
    char buffer[128];
    const ssize_t k = ::read(fd, buffer, sizeof buffer);
    if (k > 0) {
      e.reply.append(buffer, static_cast<size_t>(k));
    } else {
      e.hungUp = (p.revents & POLLHUP) != 0 || k == 0 || errno == EIO;
      if (!e.hungUp) break;
    }
  }
  ::close(fd);
  return e;
}

// Each protocol (its command line and a query its controllers answer) with
// each fault, against the same query without it.
TEST(MountsimCommand, EveryProtocolTakesTheLineFaults) {
  struct Protocol {
    const char* arguments;
    std::string query;
    size_t size;  // of the reply, by the protocol's format
  } protocols[] = {
      {"lx200", "#:GR#", 9},  // HH:MM:SS#
      {"nexstar", "E", 10},   // XXXX,XXXX#
      {"takahashi", "v\r\n", 16},
      {"servocat", "\r", 14},
      {"siderealtech", "Q\r", 22},
      {"skycommander", "\r", 16},
      {"encoder 3", "Q", 14},  // +NNNNN\t+NNNNN\r
      {"encoder 21", "Q", 14},
      {"encoder 16 --no-cr", "Q", 14},
      {"encoder 4", "y", 4},  // two 16-bit counts
  };
  for (const Protocol& p : protocols) {
    SCOPED_TRACE(p.arguments);
    std::string plain;
    {
      MountsimRun run(p.arguments);
      ASSERT_FALSE(run.path().empty());
      plain = Ask(run.path(), p.query, p.size).reply;
      ASSERT_EQ(plain.size(), p.size) << plain;
    }
    struct Fault {
      const char* option;
      bool answered;
      size_t size;        // of the reply
      bool garbled;       // its second byte is '?'
      const char* tail;   // it ends with
    } faults[] = {
        {"--silent", false, 0, false, ""},
        {"--hang-up 0", false, 0, false, ""},
        {"--garble", true, plain.size(), true, ""},
        {"--short 1", true, plain.size() - 1, false, ""},
        {"--tail '!!'", true, plain.size() + 2, false, "!!"},
        {"--delay 50 --dribble 5", true, plain.size(), false, ""},
    };
    for (const Fault& f : faults) {
      SCOPED_TRACE(f.option);
      MountsimRun run(std::string(p.arguments) + " " + f.option);
      ASSERT_FALSE(run.path().empty()) << "the option was refused";
      const bool hangsUp = std::string(f.option) == "--hang-up 0";
      const Exchange e = Ask(run.path(), p.query, f.answered ? f.size : 0, hangsUp);
      if (!f.answered) {
        EXPECT_EQ(e.reply, "");
        EXPECT_EQ(e.hungUp, hangsUp);
        continue;
      }
      EXPECT_FALSE(e.hungUp);
      ASSERT_EQ(e.reply.size(), f.size) << e.reply;
      if (f.garbled) {
        EXPECT_EQ(e.reply[1], '?');
      }
      EXPECT_EQ(e.reply.substr(e.reply.size() - std::string(f.tail).size()), f.tail);
    }
  }
}

}  // namespace
