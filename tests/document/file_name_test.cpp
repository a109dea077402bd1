// Names of files proposed to a teacher, as file systems take them.
#include "file_name.h"

#include <gtest/gtest.h>

namespace quarnel::document {
namespace {

// Each case's name becomes the test's suffix through the lambda at the end of the suite; words is
// the proposed name and file the expected file name.
struct NameCase {
    const char* name;
    const char* words;
    const char* file;
};

class SafeFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNames, EveryFileSystemTakesThem) {
    // The input is decoded from UTF-8 and the result is compared as a std::string, so expectations
    // written as UTF-8 literals with guillemets and accents compare byte for byte.
    EXPECT_EQ(safeFileName(QString::fromUtf8(GetParam().words)).toStdString(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Document, SafeFileNames,
    testing::Values(NameCase{"a_print_job",
                             "« Bonjour » : 9600 bit/s, 7 bits de données, parité paire",
                             "« Bonjour » - 9600 bit-s, 7 bits de données, parité paire"},
                    NameCase{"windows_refusals", "a\\b*c?d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
                    NameCase{"line_breaks_and_tabs", "« A\nB »\t:\r1", "« A B » - 1"},
                    NameCase{"control_characters",
                             "a\x01"
                             "b\x7F"
                             "c",
                             "a-b-c"},
                    NameCase{"trailing_dots_and_spaces", "fin. . ", "fin"},
                    NameCase{"already_safe", "trames.vcd", "trames.vcd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Document, SafeFileNameKeepsWithinAHundredCharacters) {
    // There are 99 letters, then an emoji that takes two UTF-16 units, then three more letters:
    // 104 units in all. A cut at 100 would fall between the pair's halves.
    const QString longName = QString(99, QLatin1Char('a')) + QString::fromUtf8("😀") + "zzz";
    const QString file = safeFileName(longName);
    EXPECT_EQ(file, QString(99, QLatin1Char('a'))); // the emoji's pair is not split
    // Plain letters are cut at exactly 100 units: 150 becomes 100.
    EXPECT_EQ(safeFileName(QString(150, QLatin1Char('b'))).size(), 100);
}

} // namespace
} // namespace quarnel::document
