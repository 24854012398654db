#include "ui/cli/LookupCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/MainForm.h"
#include "desktop/AnsiCodec.h"
#include "desktop/FileBytes.h"
#include "postal/Search.h"
#include "ui/cli/CliDesktop.h"
#include "ui/cli/LoadData.h"
#include "ui/cli/LookupRows.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kelvora {
namespace {

struct LookupOptions {
    std::optional<std::string> dataFile;
    RowFormat format = RowFormat::Tsv;
    bool cp932 = false;
    std::string input = "-";
};

// Returns an error text, or "" when the arguments are well formed.
std::string ParseLookupOptions(const std::vector<std::string>& arguments, LookupOptions& options) {
    bool inputGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--data" || argument == "--format" || argument == "--encoding") {
            if (i + 1 == arguments.size()) return argument + " needs a value";
            const std::string& value = arguments[++i];
            if (argument == "--data") {
                options.dataFile = value;
            } else if (argument == "--format") {
                if (value == "tsv")
                    options.format = RowFormat::Tsv;
                else if (value == "csv")
                    options.format = RowFormat::Csv;
                else if (value == "json")
                    options.format = RowFormat::Json;
                else
                    return "--format " + value + ": use tsv, csv or json";
            } else {
                if (value != "utf-8" && value != "cp932")
                    return "--encoding " + value + ": use utf-8 or cp932";
                options.cp932 = value == "cp932";
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "unknown option " + argument;
        } else if (inputGiven) {
            return "one input file only (" + options.input + ", " + argument + ")";
        } else {
            options.input = argument;
            inputGiven = true;
        }
    }
    if (options.cp932 && options.format == RowFormat::Json) return "JSON is written in UTF-8 only";
    return "";
}

std::string ReadStandardInput() {
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, got);
    if (std::ferror(stdin)) throw ServiceError("cannot read standard input");
    return bytes;
}

// The rows for one keyword: every matching record in file order, or one row without a code.
std::string RowsFor(const RecordStore& store, RowFormat format, size_t lineNumber,
                    std::string_view keyword) {
    std::u16string key = FromUtf8(keyword);
    key.erase(std::remove(key.begin(), key.end(), u'\r'), key.end());
    std::vector<std::uint32_t> matches;
    if (!key.empty()) matches = FindMatches(store, BuildSearchTerms(key), [](size_t) {});
    if (matches.empty()) return FormatRow(format, {lineNumber, keyword, "", ""});
    std::string rows;
    for (const std::uint32_t index : matches) {
        const std::u16string line = ResultLine(store.Record(index));
        const std::string code = ToUtf8(std::u16string_view(line).substr(0, 8));
        const std::string address =
            line.size() > 9 ? ToUtf8(std::u16string_view(line).substr(9)) : std::string();
        rows += FormatRow(format, {lineNumber, keyword, code, address});
    }
    return rows;
}

class Output {
public:
    explicit Output(bool cp932) : cp932_(cp932) {}
    void Write(const std::string& utf8) {
        const std::string bytes = cp932_ ? EncodeCp932(FromUtf8(utf8)) : utf8;
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }

private:
    bool cp932_;
};

int Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "kelvora-cli lookup: %s\n", message.c_str());
    return 2;
}

}  // namespace

int RunLookupCommand(const std::vector<std::string>& arguments) {
    LookupOptions options;
    if (const std::string error = ParseLookupOptions(arguments, options); !error.empty())
        return Fail(error);
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool fromStdin = options.input == "-";
    const std::string inputName = fromStdin ? "standard input" : options.input;
    std::string input;
    try {
        input = fromStdin ? ReadStandardInput() : ReadFileBytes(FromUtf8(options.input));
    } catch (const ServiceError& error) {
        return Fail(error.what());
    }

    CliDesktop desktop(std::vector<std::string>{});
    MainForm form(desktop);
    if (!LoadDataFile(desktop, form, options.dataFile)) return 2;
    if (form.Records().Count() == 0) return Fail("データファイルがありません");

    Output output(options.cp932);
    if (options.format == RowFormat::Csv && !options.cp932) output.Write("\xEF\xBB\xBF");
    output.Write(HeaderLine(options.format));
    std::string_view rest = input;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    for (size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!IsValidUtf8(line)) {
            return Fail(inputName + ", line " + std::to_string(lineNumber) + ": not valid UTF-8");
        }
        const std::string_view keyword =
            line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
        output.Write(RowsFor(form.Records(), options.format, lineNumber, keyword));
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail("cannot write the rows");
    return 0;
}

}  // namespace kelvora
