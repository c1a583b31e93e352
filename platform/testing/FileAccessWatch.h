#pragma once
// Test support for work that must not touch the file system: the work runs on a thread of its
// own, and from the moment it says so, a seccomp filter on that thread turns every system call
// that names, reads or writes a file into a trap. The trap notes the call and lets it fail
// (EPERM), so the work goes on and the test can say what it reached for. The filter goes with the
// thread. Linux on x86-64 only: elsewhere, or where the kernel refuses filters, `watched` stays
// false and the test skips.

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__) && defined(__x86_64__)
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#define KIVO_FILE_ACCESS_WATCH 1
#endif

namespace kivotest {

struct FileAccesses {
    bool watched = false;           // the filter stood while the work ran
    std::vector<std::string> calls; // the system calls it trapped, in order (the first 64)
};

#ifdef KIVO_FILE_ACCESS_WATCH
namespace fileaccess {

struct Call {
    long number;
    const char* name;
};

#define KIVO_CALL(name)   \
    Call                  \
    {                     \
        SYS_##name, #name \
    }
inline constexpr Call kCalls[] = {
    KIVO_CALL(read),       KIVO_CALL(write),    KIVO_CALL(open),       KIVO_CALL(stat),      KIVO_CALL(fstat),
    KIVO_CALL(lstat),      KIVO_CALL(pread64),  KIVO_CALL(pwrite64),   KIVO_CALL(readv),     KIVO_CALL(writev),
    KIVO_CALL(access),     KIVO_CALL(truncate), KIVO_CALL(ftruncate),  KIVO_CALL(getdents),  KIVO_CALL(getcwd),
    KIVO_CALL(chdir),      KIVO_CALL(rename),   KIVO_CALL(mkdir),      KIVO_CALL(rmdir),     KIVO_CALL(creat),
    KIVO_CALL(link),       KIVO_CALL(unlink),   KIVO_CALL(symlink),    KIVO_CALL(readlink),  KIVO_CALL(chmod),
    KIVO_CALL(fchmod),     KIVO_CALL(chown),    KIVO_CALL(statfs),     KIVO_CALL(fstatfs),   KIVO_CALL(getdents64),
    KIVO_CALL(openat),     KIVO_CALL(mkdirat),  KIVO_CALL(newfstatat), KIVO_CALL(unlinkat),  KIVO_CALL(renameat),
    KIVO_CALL(readlinkat), KIVO_CALL(fchmodat), KIVO_CALL(faccessat),  KIVO_CALL(utimensat), KIVO_CALL(renameat2),
    KIVO_CALL(statx),
#ifdef SYS_openat2
    KIVO_CALL(openat2),
#endif
#ifdef SYS_faccessat2
    KIVO_CALL(faccessat2),
#endif
};
#undef KIVO_CALL

inline std::atomic<int>& Count()
{
    static std::atomic<int> count{0};
    return count;
}

inline std::array<std::atomic<long>, 64>& Numbers()
{
    static std::array<std::atomic<long>, 64> numbers{};
    return numbers;
}

inline void OnTrap(int, siginfo_t* info, void* context)
{
    const int n = Count().fetch_add(1);
    if (n < int(Numbers().size()))
        Numbers()[size_t(n)] = info->si_syscall;
    static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RAX] = -EPERM;
}

inline bool InstallFilter()
{
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (const Call& call : kCalls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call.number), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

inline const char* NameOf(long number)
{
    for (const Call& call : kCalls) {
        if (call.number == number)
            return call.name;
    }
    return "?";
}

} // namespace fileaccess
#endif

// Runs work(watchFromHere) on a new thread and waits for it; the work calls watchFromHere() once
// it has done what may read files (a first read of the settings), and every file access after
// that is trapped. An exception of the work passes to the caller.
inline FileAccesses FileAccessesOf(const std::function<void(const std::function<void()>& watchFromHere)>& work)
{
    FileAccesses result;
#ifdef KIVO_FILE_ACCESS_WATCH
    struct sigaction trap {
    }, previous{};
    trap.sa_sigaction = fileaccess::OnTrap;
    trap.sa_flags = SA_SIGINFO;
    sigemptyset(&trap.sa_mask);
    ::sigaction(SIGSYS, &trap, &previous);
    fileaccess::Count() = 0;
    std::exception_ptr failure;
    std::thread([&] {
        try {
            work([&] { result.watched = fileaccess::InstallFilter(); });
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    ::sigaction(SIGSYS, &previous, nullptr);
    const int count = std::min(fileaccess::Count().load(), int(fileaccess::Numbers().size()));
    for (int i = 0; i < count; ++i)
        result.calls.emplace_back(fileaccess::NameOf(fileaccess::Numbers()[size_t(i)]));
    if (failure)
        std::rethrow_exception(failure);
#else
    (void)work;
#endif
    return result;
}

} // namespace kivotest
