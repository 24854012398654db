#include "prepare/PrepareCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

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

using Reader = void (*)(const std::filesystem::path&, std::vector<PostalRecord>&);

struct Input {
    Reader read;
    std::filesystem::path path;
};

struct PrepareOptions {
    std::vector<Input> inputs;
    std::optional<std::filesystem::path> output;
};

// Returns an error text, or "" when the arguments are well formed.
std::string ParsePrepareOptions(const std::vector<std::string>& arguments,
                                PrepareOptions& options) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        Reader reader = option == "--ken-all"        ? ReadKenAllFile
                        : option == "--jigyosyo"     ? ReadJigyosyoFile
                        : option == "--jpostal-json" ? ReadJpostalJsonFolder
                                                     : nullptr;
        if (reader == nullptr && option != "-o") return "unknown argument " + option;
        if (i + 1 == arguments.size()) return option + " needs a value";
        const std::filesystem::path value = PathFromUtf8(arguments[++i]);
        if (reader != nullptr) {
            options.inputs.push_back({reader, value});
        } else {
            options.output = value;
        }
    }
    if (options.inputs.empty()) return "no input: give --ken-all, --jigyosyo or --jpostal-json";
    if (!options.output) return "no output: give -o FILE";
    return "";
}

void CreateParentFolders(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        throw InputError("cannot create the folder " + DisplayName(path.parent_path()) + ": " +
                         error.message());
    }
}

// The date of the newest input's data.
DataTime NewestDataTime(const std::vector<Input>& inputs) {
    DataTime newest = DataTime::min();
    for (const Input& input : inputs) {
        const DataTime time = input.read == ReadJpostalJsonFolder ? JpostalDataTime(input.path)
                                                                  : FileDataTime(input.path);
        newest = std::max(newest, time);
    }
    return newest;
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

int RunPrepareCommand(const std::vector<std::string>& arguments) {
    PrepareOptions options;
    if (const std::string error = ParsePrepareOptions(arguments, options); !error.empty()) {
        std::fprintf(stderr, "kelvora-cli prepare: %s\n", error.c_str());
        return 2;
    }
    try {
        CheckOutputReplaceable(*options.output);
        std::vector<PostalRecord> records;
        for (const Input& input : options.inputs) input.read(input.path, records);
        const size_t read = records.size();
        const PreparedData prepared = PrepareRecords(std::move(records));
        const DataTime dataTime = NewestDataTime(options.inputs);
        const std::filesystem::path index = AddressIndexPath(*options.output);
        CheckOutputReplaceable(index);
        const std::string dataBytes = EncodePreparedFile(prepared.lines);
        const std::string indexBytes = EncodeAddressIndex(prepared, DataDay(dataTime));
        CreateParentFolders(*options.output);
        ReplaceFileBytes(options.output->u16string(), dataBytes);
        SetDataTime(*options.output, dataTime);
        ReplaceFileBytes(index.u16string(), indexBytes);
        SetDataTime(index, dataTime);
        std::fprintf(stderr,
                     "kelvora-cli prepare: %zu records written to %s (%zu duplicates dropped), "
                     "their address index to %s\n",
                     prepared.lines.size(), DisplayName(*options.output).c_str(),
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
