#include "prepare/PrepareCommand.h"

#include <algorithm>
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

}  // namespace

int RunPrepareCommand(const std::vector<PrepareInput>& inputs,
                      const std::filesystem::path& output) {
    try {
        CheckOutputReplaceable(output);
        std::vector<PostalRecord> records;
        DataDay newest = kFirstDataDay;  // the date of the newest input's data
        for (const PrepareInput& input : inputs) {
            newest = std::max(newest, ReaderOf(input.kind)(input.path, records));
        }
        const size_t read = records.size();
        const PreparedData prepared = PrepareRecords(std::move(records));
        const std::filesystem::path index = AddressIndexPath(output);
        CheckOutputReplaceable(index);
        const std::string dataBytes = EncodePreparedFile(prepared.lines);
        const std::string indexBytes = EncodeAddressIndex(prepared, newest);
        CreateParentFolders(output);
        ReplaceFileBytes(output.u16string(), dataBytes);
        SetDataDay(output, newest);
        ReplaceFileBytes(index.u16string(), indexBytes);
        SetDataDay(index, newest);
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
