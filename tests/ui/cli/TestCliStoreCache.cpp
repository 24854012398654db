// The cache of prepared records: a second run takes it up, and an image that is damaged, stale,
// foreign, planted or cannot be written changes nothing but speed.
#include <algorithm>
#include <cstring>
#include <functional>

#include "CliRun.h"
#include "desktop/AnsiCodec.h"
#include "desktop/CacheFiles.h"
#include "postal/ArrayImage.h"
#include "postal/StoreCache.h"
#include "postal/StoreImage.h"
#include "ui/cli/CliDesktop.h"
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

class CliStoreCache : public test::CliRun {
protected:
    Outcome Search(const std::string& data, const std::string& keyword) {
        return RunCommand("search --data " + Quoted(PathOf(data)) + " " + Quoted(keyword));
    }
    fs::path CacheFolder() const { return folder_ / "cache" / "kelvora"; }
    // The cache files, by name.
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        if (fs::exists(CacheFolder())) {
            for (const auto& entry : fs::directory_iterator(CacheFolder()))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    // The one image the cache folder holds.
    fs::path OnlyImage() const {
        const auto files = CacheFiles();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files[0];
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

#ifndef _WIN32

struct timespec ChangeTime(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ctim;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A corrected data file of the same size and modified time (as the preparation tool gives it the
// date of its data) is loaded again: its change time or its identity tells it from the old one.
TEST_F(CliStoreCache, AChangeAtTheSameSizeAndModifiedTimeIsLoadedAgain) {
    const std::string before = test::DataFile({test::Record(u"1000001", u"東京都千代田区千代田")});
    const std::string after = test::DataFile({test::Record(u"1000001", u"東京都八代田区八代田")});
    ASSERT_EQ(before.size(), after.size());
    for (const bool inPlace : {true, false}) {
        Write("data.csv", before);
        const auto modified = fs::last_write_time(PathOf("data.csv"));
        EXPECT_EQ(Search("data.csv", "代田").out, "100-0001 東京都千代田区千代田\n");
        const timespec changed = ChangeTime(PathOf("data.csv"));
        // The file system's clock may be coarse: write until the change time moves.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            if (inPlace) {
                Write("data.csv", after);
            } else {
                Write("new.csv", after);
                fs::rename(PathOf("new.csv"), PathOf("data.csv"));
            }
            fs::last_write_time(PathOf("data.csv"), modified);
            if (!SameTime(ChangeTime(PathOf("data.csv")), changed)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(fs::file_size(PathOf("data.csv")), before.size());
        ASSERT_EQ(fs::last_write_time(PathOf("data.csv")), modified);
        EXPECT_EQ(Search("data.csv", "代田").out, "100-0001 東京都八代田区八代田\n")
            << (inPlace ? "rewritten in place" : "replaced by another file");
    }
}

// 3,000 records whose text differs from one letter to another only in that letter: the images of
// two letters' records have the same size.
std::vector<std::u16string> LetterRecords(char16_t letter) {
    std::vector<std::u16string> records;
    for (int i = 0; i < 3000; ++i) {
        const std::u16string number = FromUtf8(std::to_string(1000000 + i));
        records.push_back(
            test::Record(number, u"東京都千代田区" + std::u16string(8, letter) + u"町" + number));
    }
    return records;
}

// A running command whose image another process cuts short or rewrites in place (an older
// version, a backup or sync tool) goes on with its data file's rows: never a signal, never a row
// of the other image, though the blocks it checked first came from the image as it was.
TEST_F(CliStoreCache, AnImageChangedUnderARunningCommandGivesOnlyTheDataFilesRows) {
    const std::vector<std::u16string> records = LetterRecords(u'あ');
    Write("data.csv", test::DataFile(records));
    RecordStore other;
    other.Load(DecodeCp932(test::DataFile(LetterRecords(u'い'))), "other");
    CliDesktop desktop({"kelvora-cli"});
    const std::u16string data = FromUtf8(PathOf("data.csv"));
    const auto Cache = [&] {
        return std::shared_ptr<kelvora::CacheFiles>(
            OpenCacheFolder(FromUtf8(CacheFolder().string())));
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& image)> change;
    } changes[] = {
        {"rewritten in place with another sound image of the same size",
         [&](const fs::path& image) {
             const std::string bytes = Read(image.lexically_relative(folder_).string());
             std::string rewritten;
             WriteStoreImage(other,
                             StoreImageKey({reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size()}),
                             [&](const void* part, size_t size) {
                                 rewritten.append(static_cast<const char*>(part), size);
                             });
             ASSERT_EQ(rewritten.size(), bytes.size());
             std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
             file.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
         }},
        {"cut short", [](const fs::path& image) { fs::resize_file(image, 0); }},
    };
    for (const auto& change : changes) {
        fs::remove_all(CacheFolder());
        fs::create_directories(CacheFolder().parent_path());
        LoadRecordsThroughCache(desktop, Cache(), data);  // writes the image
        const RecordStore store = LoadRecordsThroughCache(desktop, Cache(), data);
        ASSERT_EQ(store.Record(0), records[0]) << change.what;  // checks the first blocks
        change.change(OnlyImage());
        ASSERT_EQ(store.Count(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(store.Record(i), records[i]) << change.what << ", record " << i;
        }
    }
}

// A pipe planted at the image's name would block an open for reading until a writer comes.
TEST_F(CliStoreCache, APipePlantedAtTheImageNameIsPassedOver) {
    Search("data.csv", "千代田");
    const fs::path image = OnlyImage();
    fs::remove(image);
    ASSERT_EQ(::mkfifo(image.c_str(), 0600), 0);
    const Outcome outcome =
        RunCommand("search --data " + Quoted(PathOf("data.csv")) + " 千代田", "timeout 60 env ");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, kChiyoda);
}

// A cache folder or an image that another user owns, or that others may write to, may hold a
// forged image: it is neither taken up nor written into.
TEST_F(CliStoreCache, AFolderOrImageOthersMayWriteIsNotUsed) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        bool folder;  // else the image
        mode_t mode;
        bool foreignOwner;
    } cases[] = {
        {"folder writable by others", true, 0777, false},
        {"folder writable by the group", true, 0770, false},
        {"folder owned by another user", true, 0700, true},
        {"image writable by others", false, 0606, false},
        {"image writable by the group", false, 0660, false},
        {"image owned by another user", false, 0600, true},
    };
    for (const auto& c : cases) {
        if (c.foreignOwner && !root) continue;  // only root can give a file away
        fs::remove_all(folder_ / "cache");
        Search("data.csv", "千代田");
        const fs::path image = OnlyImage();
        const fs::path target = c.folder ? CacheFolder() : image;
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        if (c.foreignOwner) {
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        }
        if (c.folder) fs::remove(image);

        const Outcome outcome = Search("data.csv", "千代田");
        EXPECT_EQ(outcome.out, kChiyoda) << c.what;
        struct stat info {};
        if (c.folder) {
            EXPECT_TRUE(CacheFiles().empty()) << c.what << ": nothing written into it";
        } else {
            ASSERT_EQ(::stat(image.c_str(), &info), 0) << c.what;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what << ": written anew";
            EXPECT_EQ(info.st_uid, ::geteuid()) << c.what << ": written anew";
        }
    }
}

// 100 MB of address space.
const std::string kMemoryLimit = test::MemoryLimit("100000");

// The sizes in an image's head are never taken at their word: neither those of the earlier
// format, read before its checksum, nor those of a forged head whose checksum is right.
TEST_F(CliStoreCache, HugeSizesInAnImageHeadNeverExhaustMemory) {
    Search("data.csv", "千代田");
    const fs::path image = OnlyImage();
    const std::string sound = Read(image.lexically_relative(folder_).string());
    ArrayImageHead head;
    std::memcpy(&head, sound.data(), sizeof head);
    const std::string key = sound.substr(sizeof head, head.keySize);

    // The earlier format: its magic, the key (the path, then the size and the modified time
    // alone), then the arrays' sizes.
    std::string earlier = "KVSTORE1";
    struct stat data {};
    ASSERT_EQ(::stat(PathOf("data.csv").c_str(), &data), 0);
    const std::string earlierKey =
        "kelvora record store\n" + fs::canonical(PathOf("data.csv")).string() + "\n" +
        std::to_string(data.st_size) + " " + std::to_string(data.st_mtim.tv_sec) + "." +
        std::to_string(data.st_mtim.tv_nsec);
    const auto put = [](std::string& bytes, std::uint64_t number) {
        bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
    };
    put(earlier, earlierKey.size());
    earlier += earlierKey;
    for (int array = 0; array < 6; ++array) put(earlier, std::uint64_t{1} << 40);

    ArrayImageHead forged = head;
    for (auto& array : forged.arrays) array[1] = std::uint64_t{1} << 40;
    forged.imageSize = std::uint64_t{1} << 46;
    forged.sumsOffset = std::uint64_t{1} << 45;
    forged.headSum = ArrayImageHeadSum(forged, key);
    std::string forgedImage = sound;
    std::memcpy(forgedImage.data(), &forged, sizeof forged);

    for (const std::string* damaged : {&earlier, &forgedImage}) {
        std::ofstream(image, std::ios::binary) << *damaged;
        const Outcome outcome =
            RunCommand("search --data " + Quoted(PathOf("data.csv")) + " 千代田", kMemoryLimit);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, kChiyoda);
    }
}

// Each data file has its image; those of files that are gone or changed are removed, and the
// folder keeps at most a few.
TEST_F(CliStoreCache, TheFolderKeepsAFewImagesOfDataFilesThatAreStillThere) {
    Write("gone.csv", test::DataFile({test::Record(u"0600000", u"北海道札幌市中央区")}));
    Search("gone.csv", "札幌");
    fs::remove(PathOf("gone.csv"));
    Search("data.csv", "千代田");
    EXPECT_EQ(CacheFiles().size(), 1u) << "the image of a data file that is gone is removed";

    for (int file = 0; file < 12; ++file) {
        const std::string name = "data" + std::to_string(file) + ".csv";
        Write(name, test::DataFile({test::Record(u"0600000", u"北海道札幌市中央区")}));
        EXPECT_EQ(Search(name, "札幌").out, "060-0000 北海道札幌市中央区\n");
    }
    EXPECT_EQ(CacheFiles().size(), kMaxImages);
}

#endif

}  // namespace
}  // namespace kelvora
