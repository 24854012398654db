/*
 * Builds each JSON line with a small JsonObject that appends "name":value members separated by
 * commas and closes the brace in Text(). Every line begins with the version member, followed by
 * the answer's members in the order the calls add them, which is the order of the keys in the
 * output. Strings go through JsonString, and records become nested objects inside arrays.
 */
#include "ui/cli/JsonAnswers.h"

#include "ui/cli/RowFields.h"

namespace kelvora {
namespace {

// The members of one object, written in the order added.
class JsonObject {
public:
    JsonObject& Raw(std::string_view name, std::string_view json) {
        // The first member opens the brace and Text adds the closing one, so an object with no
        // members comes out as {}.
        text_ += text_.empty() ? '{' : ',';
        text_ += JsonString(name);
        text_ += ':';
        // json is inserted as it stands: callers pass a JsonString result, a number's digits or an
        // array built by Records.
        text_ += json;
        return *this;
    }
    JsonObject& String(std::string_view name, std::string_view value) {
        return Raw(name, JsonString(value));
    }
    JsonObject& Number(std::string_view name, size_t value) {
        return Raw(name, std::to_string(value));
    }
    JsonObject& Record(const RecordFields& record) {
        return String("code", record.code)
            .String("prefecture", record.prefecture)
            .String("city", record.city)
            .String("town", record.town)
            .String("prefecture_reading", record.prefectureReading)
            .String("city_reading", record.cityReading)
            .String("town_reading", record.townReading)
            .String("office", record.office)
            .String("address", record.address);
    }
    JsonObject& Records(std::string_view name, const std::vector<RecordFields>& records) {
        // Example: two records give [{...},{...}], and none gives [].
        std::string array = "[";
        for (const RecordFields& record : records) {
            // A size above 1 means an element already follows the opening bracket.
            if (array.size() > 1) array += ',';
            array += JsonObject().Record(record).Text();
        }
        return Raw(name, array + "]");
    }
    std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }
    std::string Line() const { return Text() + "\n"; }

private:
    std::string text_;
};

// Number returns a reference to the temporary; std::move lets the returned object be built by
// moving it.
JsonObject Versioned() { return std::move(JsonObject().Number("version", kJsonVersion)); }

}  // namespace

std::string RecordLine(const RecordFields& record) { return Versioned().Record(record).Line(); }

std::string KeywordAnswerLine(size_t line, std::string_view keyword,
                              const std::vector<RecordFields>& records, std::string_view error) {
    // Every member is written, even an empty one: records as [] and error as "".
    return Versioned()
        .Number("line", line)
        .String("keyword", keyword)
        .Records("records", records)
        .String("error", error)
        .Line();
}

std::string AddressAnswerLine(size_t line, const AddressAnswer& answer, std::string_view error) {
    // The record's members are flattened into the answer's own object, so its code key carries
    // answer.code rather than the matched record's code.
    RecordFields matched = answer.record;  // its code is the answer's, "" when not decided
    matched.code = answer.code;
    return Versioned()
        .Number("line", line)
        .String("input", answer.input)
        .Record(matched)
        .String("level", answer.level)
        .String("rest", answer.rest)
        .String("reason", answer.reason)
        .String("former_name", answer.formerName)
        .Records("candidates", answer.candidates)
        .String("error", error)
        .Line();
}

}  // namespace kelvora
