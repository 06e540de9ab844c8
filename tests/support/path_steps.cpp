/*
 * Forks the program as a traced child under a seccomp filter that stops it before the path-naming
 * calls of one table. The two sides meet at a SIGSTOP: the parent sets its trace options while the
 * child waits there, and only then does the child install the filter and exec. At each such stop
 * the parent reads the path out of the child's memory, makes it whole through /proc and calls step
 * while the system call has not yet run. The same table builds the filter and decodes the stops,
 * so a new row serves both.
 */
#include "tests/support/path_steps.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

#if defined(__x86_64__)

// The system calls that name a path: which argument is the path, and which
// the folder's descriptor it is relative to (-1: the current folder).
struct PathCall {
  long nr;
  int path, folder;
};

// A call that names two paths has a row for each, such as rename with arguments 0 and 1. symlink
// has only argument 1, the new link's name: its target is stored as text, not looked up. execve
// has no row, so the program's own start is not a step.
constexpr PathCall kPathCalls[] = {
    {SYS_open, 0, -1},       {SYS_creat, 0, -1},       {SYS_stat, 0, -1},          {SYS_lstat, 0, -1},
    {SYS_access, 0, -1},     {SYS_mkdir, 0, -1},       {SYS_rmdir, 0, -1},         {SYS_unlink, 0, -1},
    {SYS_rename, 0, -1},     {SYS_rename, 1, -1},      {SYS_readlink, 0, -1},      {SYS_chmod, 0, -1},
    {SYS_chown, 0, -1},      {SYS_lchown, 0, -1},      {SYS_link, 0, -1},          {SYS_link, 1, -1},
    {SYS_symlink, 1, -1},    {SYS_truncate, 0, -1},    {SYS_chdir, 0, -1},         {SYS_openat, 1, 0},
    {SYS_openat2, 1, 0},     {SYS_mkdirat, 1, 0},      {SYS_newfstatat, 1, 0},     {SYS_statx, 1, 0},
    {SYS_faccessat, 1, 0},   {SYS_faccessat2, 1, 0},   {SYS_readlinkat, 1, 0},     {SYS_unlinkat, 1, 0},
    {SYS_renameat, 1, 0},    {SYS_renameat, 3, 2},     {SYS_renameat2, 1, 0},      {SYS_renameat2, 3, 2},
    {SYS_fchmodat, 1, 0},    {SYS_fchownat, 1, 0},     {SYS_linkat, 1, 0},         {SYS_linkat, 3, 2},
    {SYS_symlinkat, 2, 1},   {SYS_utimensat, 1, 0},    {SYS_mknodat, 1, 0},
};

// Only those calls stop the program (seccomp hands them to the tracer);
// every other goes on at full speed. False when no filter can be set.
bool StopAtPathCalls() {
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (const PathCall& call : kPathCalls) {
    // On a match the jump falls through to the trace return, otherwise it skips that one
    // instruction to the next row's test. With 39 rows the filter has 4 + 78 + 1 = 83
    // instructions.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call.nr), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Without no_new_privs the kernel refuses a filter from an unprivileged process. The filter
  // outlives execv, which is how it reaches the program.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

// A string of the stopped program's memory; empty when it cannot be read.
std::string ReadString(pid_t pid, unsigned long long at) {
  std::string out;
  char buf[256];
  // A path of 300 characters takes two reads: 256 bytes without a NUL, then 44 more up to it.
  while (at != 0 && out.size() < 4096) {
    iovec local{buf, sizeof buf}, remote{reinterpret_cast<void*>(at), sizeof buf};
    const ssize_t n = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (n <= 0) break;
    const void* end = std::memchr(buf, '\0', static_cast<size_t>(n));
    if (end) return out.append(buf, static_cast<const char*>(end) - buf);
    out.append(buf, static_cast<size_t>(n));
    at += static_cast<unsigned long long>(n);
  }
  return out;
}

std::string ReadLink(const std::string& path) {
  char buf[4096];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The path a call names, made whole from the folder its descriptor names.
std::string WholePath(pid_t pid, const std::string& path, long folder) {
  // An empty path stands for what the descriptor itself names. Links and ".." inside the path are
  // not resolved.
  if (!path.empty() && path[0] == '/') return path;
  const std::string proc = "/proc/" + std::to_string(pid);
  const std::string base = ReadLink(folder == AT_FDCWD ? proc + "/cwd" : proc + "/fd/" + std::to_string(folder));
  return path.empty() ? base : base + "/" + path;
}

#endif

}  // namespace

int RunSteppingPaths(const std::vector<std::string>& argv, const std::string& marker, const std::string& errors,
                     const std::function<void(int n, const std::string& path)>& step) {
#if !defined(__x86_64__)
  (void)argv, (void)marker, (void)errors, (void)step;
  return -2;
#else
  std::vector<std::string> args = argv;
  std::vector<char*> list;
  for (std::string& a : args) list.push_back(a.data());
  list.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
    // A leak checker stops the world with ptrace itself, which a traced
    // program may not.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
    ::raise(SIGSTOP);
    if (!StopAtPathCalls()) ::_exit(124);
    ::execv(list[0], list.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return -1;
  // Set before the child goes on: without TRACESECCOMP a call the filter marks for tracing would
  // fail with ENOSYS. EXITKILL ends the child should the test die first.
  if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC) != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -2;
  }
  // Going on with signal 0 drops the SIGSTOP the child raised.
  int n = 0, signal = 0;
  for (;;) {
    if (::ptrace(PTRACE_CONT, pid, nullptr, signal) != 0) break;
    signal = 0;
    if (::waitpid(pid, &status, 0) != pid) break;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 124 ? -2 : WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -1;
    if (!WIFSTOPPED(status)) continue;
    const int stop = WSTOPSIG(status);
    // A signal meant for the program: the next PTRACE_CONT has to hand it over, or the program
    // would never receive it.
    if (stop != SIGTRAP) {
      signal = stop;
      continue;
    }
    if ((status >> 16) != PTRACE_EVENT_SECCOMP) continue;  // the exec
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_SECCOMP)
      continue;
    // No break after a match: a rename whose two names both hold marker gives two steps at one
    // stop.
    for (const PathCall& call : kPathCalls) {
      if (static_cast<long>(info.seccomp.nr) != call.nr) continue;
      const std::string path = ReadString(pid, info.seccomp.args[call.path]);
      // The register may hold the 32-bit descriptor zero-extended: the cast to int turns
      // 0xFFFFFF9C back into -100, which is AT_FDCWD.
      const long folder = call.folder < 0 ? AT_FDCWD : static_cast<int>(info.seccomp.args[call.folder]);
      const std::string whole = WholePath(pid, path, folder);
      if (whole.find(marker) != std::string::npos) step(n++, whole);
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
#endif
}
