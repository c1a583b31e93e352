// Runs a fuzz target over its corpus without libFuzzer: every file named on the command line, and
// every file below a folder named there, goes once through LLVMFuzzerTestOneInput, in name order,
// after the empty input, as a libFuzzer run with -runs=0 does. The normal and the sanitizer build
// link it into each fuzz target, so both replay every corpus as an ordinary test; a clang build
// with KIVO_FUZZ links libFuzzer instead.
//
//   fuzz_<kind> [--timeout=S] [--rss-limit-mb=M] <file or folder>...
//
// An input that runs longer than the timeout, or after which the process holds more memory than
// the limit, fails the run with its name: a reader whose cost runs away on a small input is a
// fault as much as a crash.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The input under way, for the timeout's message; a plain buffer, since the signal handler may
// only write it out.
char current[4096] = "(empty input)";

void OnTimeout(int)
{
    const char head[] = "fuzz replay: TIMEOUT on ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    (void)!write(STDERR_FILENO, current, std::strlen(current));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(70);
}

long PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

bool StartsWith(const char* arg, const char* prefix, const char** rest)
{
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0)
        return false;
    *rest = arg + n;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned timeout = 10;
    long rss_limit_mb = 2048;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (StartsWith(argv[i], "--timeout=", &value))
            timeout = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (StartsWith(argv[i], "--rss-limit-mb=", &value))
            rss_limit_mb = std::strtol(value, nullptr, 10);
        else
            inputs.emplace_back(argv[i]);
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s [--timeout=S] [--rss-limit-mb=M] <file or folder>...\n", argv[0]);
        return 2;
    }

    std::vector<std::filesystem::path> files;
    for (const auto& input : inputs) {
        std::error_code error;
        if (std::filesystem::is_directory(input, error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(input))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(input, error)) {
            files.push_back(input);
        } else {
            std::fprintf(stderr, "fuzz replay: no such corpus: %s\n", input.c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz replay: the corpus is empty\n");
        return 2;
    }

    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::signal(SIGALRM, OnTimeout);

    auto slowest = std::chrono::steady_clock::duration::zero();
    std::string slowest_name;
    const auto run = [&](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        std::snprintf(current, sizeof current, "%s", name.c_str());
        alarm(timeout);
        const auto start = std::chrono::steady_clock::now();
        // libFuzzer hands over a buffer of exactly the input's size; a copy of that size lets the
        // sanitizers see a read past its end.
        std::uint8_t* copy = bytes.empty() ? nullptr : new std::uint8_t[bytes.size()];
        if (copy)
            std::memcpy(copy, bytes.data(), bytes.size());
        LLVMFuzzerTestOneInput(copy, bytes.size());
        delete[] copy;
        const auto took = std::chrono::steady_clock::now() - start;
        alarm(0);
        if (took > slowest) {
            slowest = took;
            slowest_name = name;
        }
        if (PeakRssMb() > rss_limit_mb) {
            std::fprintf(stderr, "fuzz replay: %s left the process at %ld MB, above the limit of %ld MB\n", name.c_str(),
                         PeakRssMb(), rss_limit_mb);
            std::exit(71);
        }
    };

    run({}, "(empty input)");
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
            return 2;
        }
        run(bytes, file.string());
    }
    std::printf("fuzz replay: %zu inputs ran clean; slowest %.3f s (%s), peak %ld MB\n", files.size() + 1,
                std::chrono::duration<double>(slowest).count(), slowest_name.c_str(), PeakRssMb());
    return 0;
}
