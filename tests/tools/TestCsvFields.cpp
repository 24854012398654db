/*
 * Tests the CSV handling of Japan Post rows. SplitCsvFields returns the fields, or nothing for a
 * malformed line. IsSevenDigitCode checks postal codes. ParsePostalCsvRow applies both and throws
 * InputError with a message naming the file, the line and the fault.
 */
#include <gtest/gtest.h>

#include "desktop/AnsiCodec.h"
#include "prepare/CsvFields.h"
#include "prepare/InputError.h"

namespace kelvora {
namespace {

// Turns a malformed line into the single field <malformed>, so one vector comparison covers both
// outcomes.
std::vector<std::string> Fields(std::u16string_view line) {
    std::vector<std::string> out;
    const auto fields = SplitCsvFields(line);
    if (!fields) return {"<malformed>"};
    for (const auto& field : *fields) out.push_back(ToUtf8(field));
    return out;
}

TEST(CsvFieldsTest, SplitsQuotedAndPlainFields) {
    EXPECT_EQ(Fields(u"13101,\"100  \",\"1000001\",0"),
              (std::vector<std::string>{"13101", "100  ", "1000001", "0"}));
    // A doubled quote inside quotes becomes one quote, a comma inside quotes stays in the field,
    // and an empty quoted field reads like an empty unquoted one.
    EXPECT_EQ(Fields(u"\"a,b\",\"say \"\"hi\"\"\",,\"\""),
              (std::vector<std::string>{"a,b", "say \"hi\"", "", ""}));
    // A trailing comma gives a final empty field.
    EXPECT_EQ(Fields(u"x,"), (std::vector<std::string>{"x", ""}));
}

TEST(CsvFieldsTest, RejectsUnclosedQuotesAndTextAfterAQuote) {
    EXPECT_FALSE(SplitCsvFields(u"1,\"open").has_value());
    EXPECT_FALSE(SplitCsvFields(u"\"closed\"tail,2").has_value());
}

TEST(CsvFieldsTest, SevenDigitCodesOnly) {
    EXPECT_TRUE(IsSevenDigitCode(u"0600000"));
    EXPECT_FALSE(IsSevenDigitCode(u"060000"));
    EXPECT_FALSE(IsSevenDigitCode(u"06000000"));
    EXPECT_FALSE(IsSevenDigitCode(u"060-000"));
    // Full-width digits are refused; only ASCII digits count.
    EXPECT_FALSE(IsSevenDigitCode(u"０６０００００"));
}

TEST(CsvFieldsTest, RowErrorsNameFileLineAndFault) {
    struct Case {
        std::u16string_view line;
        const char* message;
    };
    const Case cases[] = {
        {u"1,2,3", "a.csv, line 7: 3 columns where X has 4"},
        {u"1,2,\"100001\",4", "a.csv, line 7: the postal code \"100001\" is not 7 digits"},
        {u"1,2,\"1000001,4", "a.csv, line 7: a quoted field is not closed"},
    };
    for (const Case& c : cases) {
        try {
            ParsePostalCsvRow(c.line, 4, 2, "X", "a.csv", 7);
            ADD_FAILURE() << "no error for " << ToUtf8(c.line);
        } catch (const InputError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // An unquoted seven-digit code is accepted as well.
    EXPECT_EQ(ParsePostalCsvRow(u"1,2,1000001,4", 4, 2, "X", "a.csv", 7).size(), 4u);
}

}  // namespace
}  // namespace kelvora
