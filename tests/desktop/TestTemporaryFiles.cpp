/*
 * Checks how temporary file names are formed from a target name and a writer id, and that
 * TemporaryFileWriter recovers the id only from names built on exactly that target.
 */
#include <gtest/gtest.h>

#include "desktop/TemporaryFiles.h"

namespace kelvora {
namespace {

TEST(TemporaryFiles, TheStemNamesTheTargetAndTheWriter) {
    // The stem is the target, .tmp, the writer id and a dot, and a random suffix follows.
    EXPECT_EQ(TemporaryFileStem("rvt.ini", 4711), "rvt.ini.tmp4711.");
    EXPECT_EQ(TemporaryFileWriter(TemporaryFileStem("rvt.ini", 4711) + "aZ09xy", "rvt.ini"), 4711u);
}

TEST(TemporaryFiles, TheWriterOfEitherFormAndNoneForOtherNames) {
    const struct {
        const char* fileName;
        unsigned long writer;
    } rows[] = {
        {"rvt.ini.tmp4711", 4711},            // the older form
        {"rvt.ini.tmp4711.Qx3k9Z", 4711},     // mkstemp's six characters
        {"rvt.ini.tmp4711.Qx3k9ZabC", 4711},  // the Windows form's eight or more
        {"rvt.ini", 0},
        {"rvt.ini.tmp", 0},
        {"rvt.ini.tmp.abcdef", 0},
        {"rvt.ini.tmp0", 0},
        {"rvt.ini.tmp047", 0},
        {"rvt.ini.tmp4711.", 0},
        {"rvt.ini.tmp4711.abcde", 0},
        {"rvt.ini.tmp4711.ab/cd", 0},
        {"rvt.ini.tmp4711x", 0},
        {"rvt.ini.tmp99999999999999999999999", 0},
        {"rvtC.sys.tmp4711", 0},
        {"xrvt.ini.tmp4711", 0},
        {"rvt.ini.bak.tmp4711", 0},
    };
    // 0 means not a temporary file of this target. Zero or leading-zero ids, overflowing ids,
    // suffixes shorter than six characters or holding a slash, other targets and extra text all
    // give 0.
    for (const auto& row : rows) {
        EXPECT_EQ(TemporaryFileWriter(row.fileName, "rvt.ini"), row.writer) << row.fileName;
    }
    // An empty target does not make a bare .tmp name match.
    EXPECT_EQ(TemporaryFileWriter(".tmp4711", ""), 0u);
}

}  // namespace
}  // namespace kelvora
