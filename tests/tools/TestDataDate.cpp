#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <functional>
#include <iostream>

#include "ToolsTestSupport.h"
#include "prepare/DataDate.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

using namespace std::chrono;
using DataTime = std::filesystem::file_time_type;

TEST(DataDateTest, NewestStatedDate) {
    const struct {
        std::u16string_view text;
        std::optional<year_month_day> expected;
    } cases[] = {
        {u"ver2.13 2025-09-25 2025-09-30", 2025y / 9 / 30},
        {u"2025-09-30 2025-09-25", 2025y / 9 / 30},
        {u"x2024-02-29y", 2024y / 2 / 29},
        {u"2025-02-29 2025-13-01 2025-9-30", std::nullopt},
        {u"ver2.13", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewestStatedDate(c.text), c.expected) << ToUtf8(c.text);
    }
}

TEST(DataDateTest, JpostalDataDayIsTheStatedDay) {
    EXPECT_EQ(JpostalDataDay(test::Fixture("jpostal")), 2025y / 9 / 30);
}

// A file that is removed afterwards, on tmpfs where there is one: tmpfs keeps 64-bit times, where
// other file systems (ext4 with small inodes) cut them to 32 bits.
class ScratchFile {
public:
    ScratchFile() {
#ifndef _WIN32
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path folder =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
#else
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
#endif
        path_ = folder / ("KEN_ALL-" + std::to_string(std::random_device{}()) + ".CSV");
        test::WriteBytes(path_, "");
    }
    ~ScratchFile() { std::filesystem::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const InputError& error) {
        return error.what();
    }
    return "no error";
}

// A forged date overflowed the conversion to a file time, or wrapped to another century.
TEST(DataDateTest, JpostalDatesOutsideTheSaneRangeAreErrorsNamingTheDate) {
    for (const std::string date :
         {"9999-12-31", "2262-04-12", "2108-01-01", "1000-01-01", "1979-12-31"}) {
        test::TemporaryFolder folder;
        test::WriteBytes(
            folder / "000.json",
            "jQuery_jpostal_callback(\n[[\"_000info\",\"\",\"ver2.13 " + date + "\"]]\n);\n");
        const std::string error = ErrorOf([&] { JpostalDataDay(folder.Path()); });
        EXPECT_NE(error.find("000.json"), std::string::npos) << error;
        EXPECT_NE(error.find(date + ", is not a date from 1980-01-01 to 2107-12-31"),
                  std::string::npos)
            << error;
    }
}

TEST(DataDateTest, FileDayIsTheDaySetInEveryTimeZoneNearJapan) {
    test::TemporaryFolder folder;
    const auto file = folder / "KEN_ALL.CSV";
    test::WriteBytes(file, "");
    for (const DataDay day : {kFirstDataDay, DataDay{2026y / 5 / 26}, kLastDataDay}) {
        SetDataDay(file, day);
        EXPECT_EQ(FileDataDay(file), day) << DateText(day);
    }
}

#ifndef _WIN32
// Sets the modified time in seconds after 1970, as the system keeps it (std::filesystem's own
// conversion wraps beyond 2262); false when the file system does not keep that time.
bool SetModifiedSeconds(const std::filesystem::path& file, time_t seconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    struct stat info {};
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0 && ::stat(file.c_str(), &info) == 0 &&
           info.st_mtime == seconds;
}

// A file dated 2262 or later made prepare fail with "Value too large for defined data type".
TEST(DataDateTest, FileDatesOutsideTheSaneRangeAreErrorsNamingTheDate) {
    for (const DataDay day : {DataDay{1975y / 1 / 1}, DataDay{2300y / 1 / 1}}) {
        const ScratchFile scratch;
        const auto& file = scratch.Path();
        const sys_seconds noon = sys_days{day} + hours{12};
        if (!SetModifiedSeconds(file, noon.time_since_epoch().count())) {
            std::cout << "the file system does not keep the time of " << DateText(day) << "\n";
            continue;
        }
        const std::string message = ErrorOf([&] { FileDataDay(file); });
        EXPECT_NE(message.find(file.string() + " (its modified time): the date of its data, " +
                               DateText(day) + ", is not a date from 1980-01-01 to 2107-12-31"),
                  std::string::npos)
            << message;
    }
}

// A time stamp that has no date on this platform (the year overflows) gave "-1126091476/1/0".
TEST(DataDateTest, FileTimeWithoutALocalDateIsAnError) {
    const ScratchFile scratch;
    const auto& file = scratch.Path();
    if (!SetModifiedSeconds(file, 99999999999999999)) {
        GTEST_SKIP() << "the file system here does not keep such a time";
    }
    const std::string error = ErrorOf([&] { FileDataDay(file); });
    EXPECT_NE(error.find("the modified time of " + file.string() +
                         " (99999999999999999 s after 1970) has no date"),
              std::string::npos)
        << error;
}
#endif

}  // namespace
}  // namespace kelvora
