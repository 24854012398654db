/*
 * Decides once, at construction, whether a Japan Post input is a plain CSV file or a zip archive.
 * It records the display name and data date, and holds the whole archive in memory when the input
 * is zipped. Each ForEachLine call reopens the source through Open, so a zip entry is extracted
 * again from the held bytes.
 */
#include "prepare/JapanPostInput.h"

#include "prepare/ZipEntry.h"

namespace kelvora {
namespace {

bool HasZipName(const std::filesystem::path& path) {
    std::string extension = DisplayName(path.extension());
    // OR-ing 0x20 lowers ASCII capitals, so ".ZIP" and ".Zip" both compare equal to ".zip".
    for (char& c : extension) c = static_cast<char>(c | 0x20);
    return extension == ".zip";
}

}  // namespace

JapanPostFile::JapanPostFile(const std::filesystem::path& path, std::string_view expected)
    : path_(path), expected_(expected), sourceName_(DisplayName(path)) {
    FilePieces file(path);
    zip_ = HasZipName(path) || LooksLikeZip(file.Head());
    if (!zip_) {
        day_ = FileDataDay(path);
        return;
    }
    archive_ = ReadAllBytes(file);
    const ZipEntryPieces entry(archive_, sourceName_, expected_, kMaxInputBytes);
    sourceName_ += " (" + entry.EntryName() + ")";
    day_ = CheckedDataDay(entry.Written(), sourceName_);
}

std::unique_ptr<InputPieces> JapanPostFile::Open() const {
    if (!zip_) return std::make_unique<FilePieces>(path_);
    // The plain path name is passed here, because sourceName_ already has the entry name appended.
    return std::make_unique<ZipEntryPieces>(archive_, DisplayName(path_), expected_,
                                            kMaxInputBytes);
}

void JapanPostFile::ForEachLine(const InputLineVisitor& onLine) const {
    ForEachStreamedLine([this] { return Open(); }, sourceName_, onLine);
}

}  // namespace kelvora
