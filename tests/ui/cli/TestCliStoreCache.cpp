// The cache of prepared records: a second run takes it up, and an image that is damaged, stale,
// foreign or cannot be written changes nothing but speed.
#include <algorithm>

#include "CliRun.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

class CliStoreCache : public test::CliRun {
protected:
    Outcome Search(const std::string& data, const std::string& keyword) {
        return RunCommand("search --data " + Quoted(PathOf(data)) + " " + Quoted(keyword));
    }
    // The cache files, by name.
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(folder_ / "cache" / "kelvora")) {
            for (const auto& entry : fs::directory_iterator(folder_ / "cache" / "kelvora"))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

const std::string kChiyoda =
    "100-0001 東京都千代田区千代田\n100-0002 東京都千代田区皇居外苑\n"
    "100-6890 東京都千代田区丸の内ＪＰタワー　チヨダ\n";

TEST_F(CliStoreCache, ASecondRunTakesUpTheImageTheFirstWrote) {
    EXPECT_EQ(Search("data.csv", "千代田").out, kChiyoda);
    const auto files = CacheFiles();
    ASSERT_EQ(files.size(), 1u);
    const auto written = fs::last_write_time(files[0]);
    EXPECT_EQ(Search("data.csv", "千代田").out, kChiyoda);
    EXPECT_EQ(fs::last_write_time(files[0]), written) << "taken up, not written again";
}

TEST_F(CliStoreCache, ADamagedOrForeignImageIsReplacedSilently) {
    Write("other.csv", test::DataFile({test::Record(u"0600000", u"北海道札幌市中央区")}));
    Search("other.csv", "札幌");
    const auto otherImage = CacheFiles().at(0);
    Search("data.csv", "千代田");
    ASSERT_EQ(CacheFiles().size(), 2u);
    fs::path image;
    for (const auto& file : CacheFiles()) {
        if (file != otherImage) image = file;
    }
    const auto size = fs::file_size(image);

    const struct {
        const char* what;
        std::string bytes;
    } damages[] = {
        {"cut short", Read(image.lexically_relative(folder_).string()).substr(0, 100)},
        {"garbage", std::string(5000, 'x')},
        {"another data file's image", Read(otherImage.lexically_relative(folder_).string())},
    };
    for (const auto& damage : damages) {
        std::ofstream(image, std::ios::binary) << damage.bytes;
        const Outcome outcome = Search("data.csv", "千代田");
        EXPECT_EQ(outcome.status, 0) << damage.what;
        EXPECT_EQ(outcome.out, kChiyoda) << damage.what;
        EXPECT_EQ(outcome.err, "検索終了  3 件 見つかりました\n") << damage.what;
        EXPECT_EQ(fs::file_size(image), size) << damage.what << ": written anew";
    }
}

TEST_F(CliStoreCache, AChangedDataFileIsLoadedAgain) {
    EXPECT_EQ(Search("data.csv", "千代田").out, kChiyoda);
    Write("data.csv", test::DataFile({test::Record(u"1000003", u"東京都千代田区新しい町")}));
    const Outcome outcome = Search("data.csv", "千代田");
    EXPECT_EQ(outcome.out, "100-0003 東京都千代田区新しい町\n");
}

TEST_F(CliStoreCache, ACacheFolderThatCannotBeWrittenOnlyCostsTime) {
    Write("not-a-folder", "x");
    cacheHome_ = PathOf("not-a-folder");
    for (int run = 0; run < 2; ++run) {
        const Outcome outcome = Search("data.csv", "千代田");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, kChiyoda);
    }
}

}  // namespace
}  // namespace kelvora
