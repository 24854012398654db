// The Python module kelvora: the data file's records and address matcher in-process, answering in
// the fields of the programs' contract (docs/json.md). Docstrings give the Japanese, then the
// English, as the command line's help does.
#include <dlfcn.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"
#include "python/DataHandle.h"

namespace py = pybind11;

namespace kelvora {
namespace {

// Written as "version" into every to_dict result and exposed as CONTRACT_VERSION, so a caller can
// tell which field set it gets.
constexpr int kContractVersion = 1;

// The default data: the installed programs' data file, found from the module's own place (the
// build tree lays the module and the data out as an install does).
std::string DefaultDataFile() {
    Dl_info info{};
    // dladdr on this function's own address names the shared object it lies in, the module itself;
    // when that fails, the caller must give the data path.
    if (dladdr(reinterpret_cast<const void*>(&DefaultDataFile), &info) == 0 ||
        info.dli_fname == nullptr) {
        throw ServiceError(
            "モジュールの場所がわかりません / the module's own file cannot be found: give data");
    }
    const std::filesystem::path module = std::filesystem::absolute(info.dli_fname);
    // The build-defined relative path is joined to the module's directory, and lexically_normal
    // folds any ".." steps without touching the disk.
    return (module.parent_path() / KELVORA_PYTHON_DEFAULT_DATA).lexically_normal().string();
}

// The text of a Python str as UTF-16, read from the str's own characters. Throws TypeError
// naming what was given instead.
std::u16string Utf16Of(py::handle text) {
    if (!PyUnicode_Check(text.ptr())) {
        throw py::type_error(
            "住所は str です / an address is a str, not " +
            py::str(py::type::handle_of(text).attr("__name__")).cast<std::string>());
    }
    // Code points are read straight from the str's storage, whatever its width per character, with
    // no UTF-8 step between; the reserve is exact unless characters above U+FFFF each need a
    // second unit.
    const Py_ssize_t length = PyUnicode_GET_LENGTH(text.ptr());
    const int kind = PyUnicode_KIND(text.ptr());
    const void* data = PyUnicode_DATA(text.ptr());
    std::u16string utf16;
    utf16.reserve(static_cast<size_t>(length));
    for (Py_ssize_t i = 0; i < length; ++i) {
        const Py_UCS4 c = PyUnicode_READ(kind, data, i);
        if (c < 0x10000) {
            utf16 += static_cast<char16_t>(c);
        } else {
            // Above U+FFFF a surrogate pair is made: U+20BB7 gives 0x10BB7 after the subtraction,
            // then 0xD800 + 0x42 = 0xD842 and 0xDC00 + 0x3B7 = 0xDFB7.
            utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return utf16;
}

using Handle = std::shared_ptr<DataHandle>;

// What the matcher found for one input; its fields are made when first read, so that a batch
// pays only for the fields that are read.
class AnswerObject {
public:
    // match_ is initialized from owner_ and input_ after they are moved in, which holds only while
    // the three fields stay declared in this order; the matching happens here, so match_address
    // and match_addresses pay for it with the GIL released.
    AnswerObject(Handle owner, std::u16string input)
        : owner_(std::move(owner)), input_(std::move(input)), match_(owner_->Match(input_)) {}

    const AddressAnswer& Answer() const {
        // The first read asks the handle for the fields and keeps them; owner_ keeps the handle
        // alive even after the Python Data object is gone.
        if (!answer_) answer_ = owner_->AnswerOf(input_, match_);
        return *answer_;
    }

private:
    Handle owner_;
    std::u16string input_;
    AddressMatch match_;
    mutable std::optional<AddressAnswer> answer_;
};

// The nine record keys shared by Record.to_dict, AddressAnswer.to_dict and each candidate's dict.
void PutRecordFields(py::dict& dict, const RecordFields& fields) {
    dict["code"] = fields.code;
    dict["prefecture"] = fields.prefecture;
    dict["city"] = fields.city;
    dict["town"] = fields.town;
    dict["prefecture_reading"] = fields.prefectureReading;
    dict["city_reading"] = fields.cityReading;
    dict["town_reading"] = fields.townReading;
    dict["office"] = fields.office;
    dict["address"] = fields.address;
}

py::dict RecordDict(const RecordFields& fields) {
    py::dict dict;
    dict["version"] = kContractVersion;
    PutRecordFields(dict, fields);
    return dict;
}

py::dict AnswerDict(const AnswerObject& object) {
    const AddressAnswer& answer = object.Answer();
    py::dict dict;
    dict["version"] = kContractVersion;
    dict["input"] = answer.input;
    PutRecordFields(dict, answer.record);
    // The answer's own code is written after the record's fields so that it replaces the record's
    // "code", empty where no code was decided.
    dict["code"] = answer.code;
    dict["level"] = answer.level;
    dict["rest"] = answer.rest;
    dict["reason"] = answer.reason;
    dict["former_name"] = answer.formerName;
    // Candidates get the record keys only, without "version".
    py::list candidates;
    for (const RecordFields& candidate : answer.candidates) {
        py::dict item;
        PutRecordFields(item, candidate);
        candidates.append(std::move(item));
    }
    dict["candidates"] = std::move(candidates);
    return dict;
}

// The record's fields as read-only properties of a class whose objects give them by fieldsOf.
template <typename Class, typename FieldsOf>
void DefineRecordFields(Class& cls, FieldsOf fieldsOf) {
    using Object = typename Class::type;
    // The getter lambda copies fieldsOf and the member pointer, as pybind11 keeps it after this
    // function returns; each read returns a copy of the string, which becomes a Python str.
    auto field = [&](const char* name, std::string RecordFields::*text, const char* doc) {
        cls.def_property_readonly(
            name, [fieldsOf, text](const Object& object) { return fieldsOf(object).*text; }, doc);
    };
    field("prefecture", &RecordFields::prefecture, "都道府県 / the prefecture");
    field("city", &RecordFields::city, "市区町村 / the city, ward, town or village");
    field("town", &RecordFields::town, "町域（なければ \"\"） / the town area, or \"\"");
    field("prefecture_reading", &RecordFields::prefectureReading,
          "都道府県の読み（カタカナ） / the prefecture's reading in katakana");
    field("city_reading", &RecordFields::cityReading,
          "市区町村の読み（カタカナ） / the city's reading in katakana");
    field("town_reading", &RecordFields::townReading,
          "町域の読み（カタカナ） / the town's reading in katakana");
    field("office", &RecordFields::office,
          "事業所の名前（地域のレコードは \"\"） / the business office's name, \"\" for an area");
    field("address", &RecordFields::address,
          "事業所名を除いた住所 / the record's address without the office's name");
}

py::list RecordList(std::vector<RecordFields> found) {
    // The list is sized first and each slot filled by moving a record into a new Python Record;
    // found is taken by value so its strings can be moved.
    py::list list(found.size());
    for (size_t i = 0; i < found.size(); ++i) list[i] = py::cast(std::move(found[i]));
    return list;
}

}  // namespace
}  // namespace kelvora

PYBIND11_MODULE(kelvora, module) {
    using namespace kelvora;
    module.doc() =
        "日本の郵便番号: 住所から郵便番号、郵便番号から住所、キーワード検索。\n"
        "Japanese postal codes: address to code, code to address and keyword search.\n\n"
        ">>> import kelvora\n"
        ">>> kelvora.open().match_address('東京都新宿区西新宿2-8-1').code\n"
        "'160-0023'";
    module.attr("CONTRACT_VERSION") = kContractVersion;

    // Static, so the Python exception type kelvora.Error stays alive for the translator below,
    // which may run at any later call.
    static py::exception<ServiceError> error(module, "Error");
    error.doc() =
        "データファイルや住所の索引が読めないときのエラー。メッセージは kelvora-cli と同じです。\n"
        "A data file or address index that is missing or cannot be read; the message is "
        "kelvora-cli's.";
    // ArgumentError becomes ValueError and ServiceError becomes kelvora.Error; any other exception
    // is not caught here and goes on to pybind11's other translators.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const ArgumentError& refused) {
            PyErr_SetString(PyExc_ValueError, refused.what());
        } catch (const ServiceError& failed) {
            error(failed.what());
        }
    });

    py::class_<RecordFields> record(module, "Record",
                                    "データファイルの 1 レコード / one record of the data file");
    // code is the one field DefineRecordFields does not define, as AddressAnswer defines code from
    // the answer instead; the identity accessor lets Record share the other properties.
    record.def_readonly("code", &RecordFields::code,
                        "郵便番号 ddd-dddd / the postal code as ddd-dddd");
    DefineRecordFields(record,
                       [](const RecordFields& fields) -> const RecordFields& { return fields; });
    record.def("to_dict", &RecordDict,
               "JSON の約束どおりのフィールドの dict / the record's fields as the JSON contract "
               "names them, with \"version\"");
    record.def("__repr__", [](const RecordFields& fields) {
        return "<kelvora.Record " + fields.code + " " + fields.address + ">";
    });

    py::class_<AnswerObject> answer(
        module, "AddressAnswer",
        "住所の照合の答え。決まったレコードのフィールド（なければ \"\"）を Record "
        "と同じく持ちます。\n"
        "What the matcher found for one address, with the decided record's fields (\"\" where "
        "none) as a Record has them.");
    // Each property read goes through Answer, so the first property read of an answer does the
    // whole AnswerOf call.
    DefineRecordFields(answer, [](const AnswerObject& object) -> const RecordFields& {
        return object.Answer().record;
    });
    auto text = [&](const char* name, std::string AddressAnswer::*member, const char* doc) {
        answer.def_property_readonly(
            name, [member](const AnswerObject& object) { return object.Answer().*member; }, doc);
    };
    text("input", &AddressAnswer::input, "与えた住所 / the address as given");
    text("code", &AddressAnswer::code,
         "郵便番号 ddd-dddd、決まらなければ \"\" / the postal code as ddd-dddd, or \"\"");
    text("level", &AddressAnswer::level,
         "\"town\" | \"city\" | \"prefecture\" | \"near\" | \"none\"");
    text("rest", &AddressAnswer::rest, "地名の後の部分 / the input after the place");
    text("reason", &AddressAnswer::reason,
         "郵便番号が決まらない理由（決まれば \"\"） / why no code was given: \"no_prefecture\", "
         "\"no_city\", \"no_town\", \"undecided\"; \"\" with a code");
    text("former_name", &AddressAnswer::formerName,
         "読み取りに使った旧市町村名、または \"\" / the municipality's former name the address "
         "was read by, or \"\"");
    answer
        .def_property_readonly(
            "candidates",
            [](const AnswerObject& object) { return RecordList(object.Answer().candidates); },
            "候補の郵便番号ごとの最初のレコード（ファイル順） / the first record of each "
            "candidate code, in file order")
        .def("to_dict", &AnswerDict,
             "JSON の約束どおりのフィールドの dict / the answer's fields as the JSON contract "
             "names them, with \"version\"")
        .def("__repr__", [](const AnswerObject& object) {
            const AddressAnswer& answer = object.Answer();
            // Shows the level and the code, or the reason when no code was decided.
            return "<kelvora.AddressAnswer " + answer.level + " " +
                   (answer.code.empty() ? answer.reason : answer.code) + ">";
        });

    // Held by shared_ptr so that every AnswerObject can share ownership of the handle with the
    // Python Data object.
    py::class_<DataHandle, Handle>(module, "Data",
                                   "開いたデータファイル。複数のスレッドから使えます。\n"
                                   "An opened data file; safe to use from several threads.")
        .def_property_readonly("path", &DataHandle::DataFile,
                               "データファイルのパス / the data file's path")
        .def(
            "lookup_code",
            [](const DataHandle& self, const std::string& code) {
                // Unlike match_address, match_addresses and open, lookup_code and search hold the
                // GIL throughout.
                return RecordList(self.LookupCode(code));
            },
            py::arg("code"),
            "郵便番号（\"1600023\" または \"160-0023\"）のレコードをファイル順に返します。\n"
            "The records of a postal code (\"1600023\" or \"160-0023\"), in file order.\n"
            "ValueError: 7 桁の数字でないとき / when the code is not seven digits.")
        .def(
            "search",
            [](const DataHandle& self, const std::string& keyword, bool reading) {
                return RecordList(self.Search(keyword, reading));
            },
            py::arg("keyword"), py::arg("reading") = false,
            "キーワードを含むレコードを kelvora-cli search と同じくファイル順に返します。"
            "reading=True なら地名の読みで見つかるものも加えます。\n"
            "The records that contain the keyword (words separated by a space must all be "
            "there), in file order, as kelvora-cli search finds them; with reading=True also "
            "those whose place reads as the keyword.\n"
            "ValueError: キーワードが空のとき / when the keyword is empty.")
        .def(
            "match_address",
            [](const Handle& self, const py::handle address) {
                // The str is read while the GIL is held; matching then runs without it, and the
                // guard is gone before the returned AnswerObject is turned into a Python object.
                std::u16string input = Utf16Of(address);
                py::gil_scoped_release released;
                return AnswerObject(self, std::move(input));
            },
            py::arg("address"),
            "住所の郵便番号を探します。決まらないときは code が \"\" で、reason と "
            "candidates が理由と候補を示します。\n"
            "Finds the postal code of an address; where none is decided, code is \"\" and "
            "reason and candidates tell why and which.")
        .def(
            "match_addresses",
            [](const Handle& self, const py::iterable& addresses) {
                // In pieces, so that the texts and answers in hand stay few.
                constexpr size_t kPiece = 512;
                // Each piece is converted with the GIL held, matched in one released stretch and
                // appended with the GIL held again; 1100 addresses go as pieces of 512, 512 and
                // 76.
                py::list list;
                std::vector<std::u16string> inputs;
                std::vector<AnswerObject> answers;
                auto matchPiece = [&] {
                    {
                        py::gil_scoped_release released;
                        for (std::u16string& input : inputs)
                            answers.emplace_back(self, std::move(input));
                    }
                    // Moving an answer into a Python object needs the GIL, so it comes after the
                    // released block closes; both vectors are cleared for the next piece.
                    for (AnswerObject& answer : answers) list.append(py::cast(std::move(answer)));
                    inputs.clear();
                    answers.clear();
                };
                // A non-str item throws TypeError from Utf16Of, and the list built so far is
                // dropped with it.
                for (const py::handle address : addresses) {
                    inputs.push_back(Utf16Of(address));
                    if (inputs.size() == kPiece) matchPiece();
                }
                // Matches the last, shorter piece; when the count is a multiple of 512 nothing is
                // left and nothing is added.
                matchPiece();
                return list;
            },
            py::arg("addresses"),
            "多数の住所を一度に照合します（その間 GIL を放します）。答えは入力と同じ順の "
            "list です。\n"
            "Matches many addresses at once, with the GIL released while it works; the "
            "answers come as a list in the inputs' order.");

    module.def(
        "open",
        [](const py::object& data) {
            // None means the installed data beside the module; anything else is passed through
            // os.fspath, so a str or a path-like object may be given.
            const std::string path =
                data.is_none() ? DefaultDataFile()
                               : py::module_::import("os").attr("fspath")(data).cast<std::string>();
            // Loading the records and the index runs with the GIL released, so other Python
            // threads go on meanwhile.
            py::gil_scoped_release released;
            return std::make_shared<DataHandle>(path);
        },
        py::arg("data") = py::none(),
        "データファイル（省略時はインストールされた既定のデータ）と横の住所の索引を開きます。"
        "kelvora-cli と同じく準備済みのレコードをキャッシュから使います。\n"
        "Opens a data file (by default the installed programs' data) and the address index "
        "beside it, through the same cache of prepared records as kelvora-cli.\n"
        "kelvora.Error: ファイルがない、読めないとき / when a file is missing or cannot be "
        "read.");
}
