#include "prepare/PrepareCommand.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "desktop/DesktopServices.h"
#include "desktop/FileBytes.h"
#include "postal/AddressIndexFormat.h"
#include "prepare/AddressIndex.h"
#include "prepare/DataDate.h"
#include "prepare/InputError.h"
#include "prepare/InputText.h"
#include "prepare/JigyosyoReader.h"
#include "prepare/JpostalJsonReader.h"
#include "prepare/KenAllReader.h"
#include "prepare/PreparedFile.h"

namespace kelvora {
namespace {

using Reader = DataDay (*)(const std::filesystem::path&, std::vector<PostalRecord>&);

Reader ReaderOf(PrepareInput::Kind kind) {
    switch (kind) {
        case PrepareInput::KenAll:
            return ReadKenAllFile;
        case PrepareInput::Jigyosyo:
            return ReadJigyosyoFile;
        case PrepareInput::JpostalJson:
            return ReadJpostalJsonFolder;
    }
    return ReadKenAllFile;
}

void CreateParentFolders(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw InputError("cannot create the folder " + DisplayName(path.parent_path()) + ": " +
                         error.message());
    }
}

// The output is replaced by renaming a new file over it, which must never happen to a device, a
// pipe, a socket, a folder or a link: only a regular file, or nothing, may stand there.
void CheckOutputReplaceable(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
    if (type == std::filesystem::file_type::regular ||
        type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) {
        return;  // an unknown state is reported by the write itself
    }
    throw InputError(DisplayName(path) +
                     " exists and is not a regular file (a device, pipe, socket, folder or link); "
                     "it was left as it is: give -o a file");
}

// A data file without one town area would only ever find offices: such inputs are empty, cut
// short or not the files meant.
void CheckAreasRead(const std::vector<PostalRecord>& records,
                    const std::vector<PrepareInput>& inputs) {
    if (std::any_of(records.begin(), records.end(),
                    [](const PostalRecord& record) { return record.kind == RecordKind::Area; })) {
        return;
    }
    std::string names;
    for (const PrepareInput& input : inputs) {
        names += (names.empty() ? "" : ", ") + DisplayName(input.path);
    }
    throw InputError("no town area record in " + names +
                     " (an empty file or a file of headers or blank lines?); the output was "
                     "left as it was");
}

}  // namespace

int RunPrepareCommand(const std::vector<PrepareInput>& inputs,
                      const std::filesystem::path& output) {
#ifdef SIGXFSZ
    // A file-size limit (ulimit -f) then fails the write, which is reported, instead of ending
    // the program with the temporary files behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    try {
        CheckOutputReplaceable(output);
        std::vector<PostalRecord> records;
        DataDay newest = kFirstDataDay;  // the date of the newest input's data
        for (const PrepareInput& input : inputs) {
            newest = std::max(newest, ReaderOf(input.kind)(input.path, records));
        }
        CheckAreasRead(records, inputs);
        const size_t read = records.size();
        const PreparedData prepared = PrepareRecords(std::move(records));
        const std::filesystem::path index = AddressIndexPath(output);
        CheckOutputReplaceable(index);
        CreateParentFolders(output);
        // Both files are written whole before either is replaced. The data file is renamed last:
        // a crash between the renames leaves the new index beside the old data file, which the
        // address commands refuse as an index of other data until prepare runs again (and removes
        // the temporary file left behind).
        PendingFile newIndex =
            WritePendingFile(index.u16string(), EncodeAddressIndex(prepared, newest));
        SetDataDay(newIndex.TemporaryPath(), newest);
        PendingFile newData =
            WritePendingFile(output.u16string(), EncodePreparedFile(prepared.lines));
        SetDataDay(newData.TemporaryPath(), newest);
        newIndex.Commit();
        newData.Commit();
        std::fprintf(stderr,
                     "kelvora-cli prepare: %zu records written to %s (%zu duplicates dropped), "
                     "their address index to %s\n",
                     prepared.lines.size(), DisplayName(output).c_str(),
                     read - prepared.lines.size(), DisplayName(index).c_str());
        return 0;
    } catch (const InputError& error) {
        std::fprintf(stderr, "kelvora-cli prepare: %s\n", error.what());
        return 2;
    } catch (const ServiceError& error) {
        std::fprintf(stderr, "kelvora-cli prepare: %s\n", error.what());
        return 2;
    }
}

}  // namespace kelvora
