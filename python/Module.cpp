// The Python module kelvora: the data file's records and address matcher in-process, answering in
// the fields of the programs' contract (docs/json.md). Docstrings give the Japanese, then the
// English, as the command line's help does.
#include <dlfcn.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"
#include "python/DataHandle.h"

namespace py = pybind11;

namespace kelvora {
namespace {

constexpr int kContractVersion = 1;

// The default data: the installed programs' data file, found from the module's own place (the
// build tree lays the module and the data out as an install does).
std::string DefaultDataFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&DefaultDataFile), &info) == 0 ||
        info.dli_fname == nullptr) {
        throw ServiceError(
            "モジュールの場所がわかりません / the module's own file cannot be found: give data");
    }
    const std::filesystem::path module = std::filesystem::absolute(info.dli_fname);
    return (module.parent_path() / KELVORA_PYTHON_DEFAULT_DATA).lexically_normal().string();
}

struct RecordObject {
    RecordFields fields;
};

// An answer carries its record's fields as a record does.
struct AnswerObject : RecordObject {
    explicit AnswerObject(AddressAnswer answer)
        : RecordObject{std::move(answer.record)},
          input(std::move(answer.input)),
          level(std::move(answer.level)),
          rest(std::move(answer.rest)),
          reason(std::move(answer.reason)),
          formerName(std::move(answer.formerName)),
          candidates(std::move(answer.candidates)) {}
    std::string input, level, rest, reason, formerName;
    std::vector<RecordFields> candidates;
};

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

py::dict AnswerDict(const AnswerObject& answer) {
    py::dict dict;
    dict["version"] = kContractVersion;
    dict["input"] = answer.input;
    PutRecordFields(dict, answer.fields);
    dict["level"] = answer.level;
    dict["rest"] = answer.rest;
    dict["reason"] = answer.reason;
    dict["former_name"] = answer.formerName;
    py::list candidates;
    for (const RecordFields& candidate : answer.candidates) {
        py::dict item;
        PutRecordFields(item, candidate);
        candidates.append(std::move(item));
    }
    dict["candidates"] = std::move(candidates);
    return dict;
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

    static py::exception<ServiceError> error(module, "Error");
    error.doc() =
        "データファイルや住所の索引が読めないときのエラー。メッセージは kelvora-cli と同じです。\n"
        "A data file or address index that is missing or cannot be read; the message is "
        "kelvora-cli's.";
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const ArgumentError& refused) {
            PyErr_SetString(PyExc_ValueError, refused.what());
        } catch (const ServiceError& failed) {
            error(failed.what());
        }
    });

    py::class_<RecordObject> record(module, "Record",
                                    "データファイルの 1 レコード / one record of the data file");
    auto field = [&](const char* name, std::string RecordFields::*text, const char* doc) {
        record.def_property_readonly(
            name, [text](const RecordObject& object) { return object.fields.*text; }, doc);
    };
    field("code", &RecordFields::code, "郵便番号 ddd-dddd / the postal code as ddd-dddd");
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
    record.def(
        "to_dict", [](const RecordObject& object) { return RecordDict(object.fields); },
        "JSON の約束どおりのフィールドの dict / the record's fields as the JSON contract names "
        "them, with \"version\"");
    record.def("__repr__", [](const RecordObject& object) {
        return "<kelvora.Record " + object.fields.code + " " + object.fields.address + ">";
    });

    py::class_<AnswerObject, RecordObject> answer(
        module, "AddressAnswer",
        "住所の照合の答え。決まったレコードのフィールド（なければ \"\"）を Record "
        "と同じく持ちます。\n"
        "What the matcher found for one address, with the decided record's fields (\"\" where "
        "none) as a Record has them.");
    answer.def_readonly("input", &AnswerObject::input, "与えた住所 / the address as given")
        .def_readonly("level", &AnswerObject::level,
                      "\"town\" | \"city\" | \"prefecture\" | \"near\" | \"none\"")
        .def_readonly("rest", &AnswerObject::rest, "地名の後の部分 / the input after the place")
        .def_readonly("reason", &AnswerObject::reason,
                      "郵便番号が決まらない理由（決まれば \"\"） / why no code was given: "
                      "\"no_prefecture\", \"no_city\", \"no_town\", \"undecided\"; \"\" with a "
                      "code")
        .def_readonly("former_name", &AnswerObject::formerName,
                      "読み取りに使った旧市町村名、または \"\" / the municipality's former name "
                      "the address was read by, or \"\"")
        .def_property_readonly(
            "candidates",
            [](const AnswerObject& self) {
                py::list list;
                for (const RecordFields& fields : self.candidates)
                    list.append(RecordObject{fields});
                return list;
            },
            "候補の郵便番号ごとの最初のレコード（ファイル順） / the first record of each "
            "candidate code, in file order")
        .def("to_dict", &AnswerDict,
             "JSON の約束どおりのフィールドの dict / the answer's fields as the JSON contract "
             "names them, with \"version\"")
        .def("__repr__", [](const AnswerObject& self) {
            return "<kelvora.AddressAnswer " + self.level + " " +
                   (self.fields.code.empty() ? self.reason : self.fields.code) + ">";
        });

    auto records = [](std::vector<RecordFields> found) {
        py::list list;
        for (RecordFields& fields : found) list.append(RecordObject{std::move(fields)});
        return list;
    };

    py::class_<DataHandle, std::shared_ptr<DataHandle>>(
        module, "Data",
        "開いたデータファイル。複数のスレッドから使えます。\n"
        "An opened data file; safe to use from several threads.")
        .def_property_readonly("path", &DataHandle::DataFile,
                               "データファイルのパス / the data file's path")
        .def(
            "lookup_code",
            [records](const DataHandle& self, const std::string& code) {
                return records(self.LookupCode(code));
            },
            py::arg("code"),
            "郵便番号（\"1600023\" または \"160-0023\"）のレコードをファイル順に返します。\n"
            "The records of a postal code (\"1600023\" or \"160-0023\"), in file order.\n"
            "ValueError: 7 桁の数字でないとき / when the code is not seven digits.")
        .def(
            "search",
            [records](const DataHandle& self, const std::string& keyword, bool reading) {
                return records(self.Search(keyword, reading));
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
            [](const DataHandle& self, const std::string& address) {
                py::gil_scoped_release released;
                return AnswerObject(self.MatchAddress(address));
            },
            py::arg("address"),
            "住所の郵便番号を探します。決まらないときは code が \"\" で、reason と "
            "candidates が理由と候補を示します。\n"
            "Finds the postal code of an address; where none is decided, code is \"\" and "
            "reason and candidates tell why and which.")
        .def(
            "match_addresses",
            [](const DataHandle& self, const py::iterable& addresses) {
                std::vector<std::string> inputs;
                for (const py::handle address : addresses) {
                    if (!py::isinstance<py::str>(address)) {
                        throw py::type_error("住所は str です / an address is a str, not " +
                                             py::str(py::type::handle_of(address).attr("__name__"))
                                                 .cast<std::string>());
                    }
                    inputs.push_back(address.cast<std::string>());
                }
                std::vector<AnswerObject> answers;
                answers.reserve(inputs.size());
                {
                    py::gil_scoped_release released;
                    for (const std::string& input : inputs)
                        answers.emplace_back(self.MatchAddress(input));
                }
                py::list list(answers.size());
                for (size_t i = 0; i < answers.size(); ++i)
                    list[i] = py::cast(std::move(answers[i]));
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
            const std::string path =
                data.is_none() ? DefaultDataFile()
                               : py::module_::import("os").attr("fspath")(data).cast<std::string>();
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
