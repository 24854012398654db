#pragma once
// Runs kelvora-cli through the shell in a scratch folder that holds the sample data file and the
// user's cache folder, and collects its exit status, standard output and standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kelvora::test {

// A bound on a command's address space ("ulimit -v KiB; "), for a shell prefix of RunCommand.
// AddressSanitizer's shadow memory alone needs far more than any such bound, so its builds run
// without it.
inline std::string MemoryLimit([[maybe_unused]] const char* kibibytes) {
#if defined(__SANITIZE_ADDRESS__)
    return "";
#else
    return std::string("ulimit -v ") + kibibytes + "; ";
#endif
}

struct Outcome {
    int status;
    std::string out, err;
};

// Tells the scratch folders of test programs that run at the same time apart.
inline unsigned long ProcessId() {
#ifdef _WIN32
    return static_cast<unsigned long>(_getpid());
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

class CliRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("kelvora-cli-" + std::to_string(ProcessId()) + "-" + std::to_string(std::rand()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        Write("data.csv", DataFile(SampleRecords()));
        cacheHome_ = PathOf("cache");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs the shell command: prefix (such as a pipe into it), kelvora-cli, then the arguments as
    // written (quoted where needed), with its output collected (or sent to output, such as
    // /dev/full).
    Outcome RunCommand(const std::string& arguments, const std::string& prefix = "",
                       const std::string& output = "") const {
#ifdef _WIN32
        const std::string environment;
#else
        const std::string environment = "XDG_CACHE_HOME=" + Quoted(cacheHome_) + " ";
#endif
        const std::string command = prefix + environment + "\"" + KELVORA_CLI + "\" " + arguments +
                                    " >\"" + (output.empty() ? PathOf("out") : output) + "\" 2>\"" +
                                    PathOf("err") + "\"";
        int status = std::system(command.c_str());
#ifndef _WIN32
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
        return {status, Read("out"), Read("err")};
    }
    // Runs kelvora-cli with the arguments, each quoted.
    Outcome Run(const std::vector<std::string>& arguments) const {
        std::string line;
        for (const auto& argument : arguments) line.append(" ").append(Quoted(argument));
        return RunCommand(line);
    }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    std::filesystem::path folder_;
    std::string cacheHome_;
};

}  // namespace kelvora::test
