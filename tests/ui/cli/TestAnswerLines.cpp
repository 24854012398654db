/*
 * Checks what happens when the answer for one input line throws. The run stops with status 2 and
 * keeps the answers already given. It reports the command, the file and the line number with the
 * exception's message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "desktop/AnsiCodec.h"
#include "ui/cli/AnswerLines.h"

namespace kelvora {
namespace {

TEST(AnswerLines, AnAnswerThatThrowsEndsTheRunNamingItsLineAfterTheLinesBefore) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "kelvora-answer-lines.txt";
    // The third line shows that the run does not go on after the throw.
    std::ofstream(path, std::ios::binary) << "first\nthrows\nnever\n";
    ByteStream input(path.u16string());
    std::vector<std::string> answered;
    ::testing::internal::CaptureStderr();
    const int status =
        AnswerLines("lookup", input, false, 4096,
                    {[&](size_t, std::string_view text) {
                         if (text == "throws") throw std::out_of_range("stoi");
                         answered.emplace_back(text);
                     },
                     [](size_t, std::string_view) { ADD_FAILURE() << "no line is refused"; }});
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::filesystem::remove(path);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(answered, std::vector<std::string>{"first"});
    EXPECT_EQ(err, "kelvora-cli lookup: " + ToUtf8(path.u16string()) + ", line 2: stoi\n");
}

}  // namespace
}  // namespace kelvora
