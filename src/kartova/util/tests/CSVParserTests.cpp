#include "kartova/util/CSVParser.hpp"
#include "kartova/util/FileContents.hpp"

#include "LogCapture.hpp"

#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace kartova {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;
using test::LogCapture;

std::vector<Row> allRows(CSVReader& reader) {
    std::vector<Row> rows;
    while (auto row = reader.next()) rows.push_back(std::move(*row));
    return rows;
}

struct CsvCase {
    const char* name;
    std::string text;
    Row header;
    std::vector<Row> rows;
};

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CsvCase>& csvTexts() {
    static const std::vector<CsvCase> cases = {
        CsvCase{"HeaderOnly", "productId,name,action\n", {"productId", "name", "action"}, {}},
        CsvCase{"HeaderWithoutLineFeed", "a,b", {"a", "b"}, {}},
        CsvCase{"Rows", "id,action\n1,insert\n2,delete\n", {"id", "action"}, {{"1", "insert"}, {"2", "delete"}}},
        CsvCase{"LastRowWithoutLineFeed", "id,action\n1,update", {"id", "action"}, {{"1", "update"}}},
        CsvCase{"CrLfLineEnds", "id,action\r\n1,update\r\n", {"id", "action"}, {{"1", "update"}}},
        CsvCase{"QuotedCommasQuotesAndLineBreaks",
                "id,name,note\n7,\"Milk, 1 l\",\"say \"\"hi\"\"\"\n8,\"two\nlines\",\n",
                {"id", "name", "note"},
                {{"7", "Milk, 1 l", "say \"hi\""}, {"8", "two\nlines", ""}}},
        CsvCase{"BlanksAreKept", "a,b\n x , y\n", {"a", "b"}, {{" x ", " y"}}},
        CsvCase{"EmptyFields", "a,b,c\n,,\n", {"a", "b", "c"}, {{"", "", ""}}},
        CsvCase{"Utf8Text", "name\nKäse ✓\n", {"name"}, {{"Käse ✓"}}},
        CsvCase{"EmptyLinesMakeNoRow", "a,b\n\n1,2\r\n\r\n\n3,4\n\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        CsvCase{"CommaBeforeTheEnd", "a,b\n1,", {"a", "b"}, {{"1", ""}}},
        CsvCase{"QuotedCellsAtTheEnds", "a,b\n\"\",\"x\"\"\"", {"a", "b"}, {{"", "x\""}}},
        CsvCase{"QuotedLineBreaksKept", "a\n\"1\r\n2\"\r\n", {"a"}, {{"1\r\n2"}}},
        CsvCase{"LoneCarriageReturnEndsARow", "a\r1\r2", {"a"}, {{"1"}, {"2"}}},
        // Cells longer than a word of the text, their ends at every place within one.
        CsvCase{"LongCellsEndAtAnyByte",
                "identifier,a longer column name\n1234567,12345678\r\n123456789,\"quoted, and long enough\"\n"
                "abcdefghijklmnopq,r\n,abcdefghijklmno\rxyz1234567890abc,",
                {"identifier", "a longer column name"},
                {{"1234567", "12345678"},
                 {"123456789", "quoted, and long enough"},
                 {"abcdefghijklmnopq", "r"},
                 {"", "abcdefghijklmno"},
                 {"xyz1234567890abc", ""}}},
        CsvCase{"LongUtf8Cells", "name,note\nKäsekuchen ✓✓✓ groß,Grüße aus Zürich\n", {"name", "note"},
                {{"Käsekuchen ✓✓✓ groß", "Grüße aus Zürich"}}},
        CsvCase{"EmptyText", "", {}, {}}};
    return cases;
}

class CSVReaderTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CSVReaderTest, ReadsTheHeaderThenEveryDataRow) {
    CSVReader reader(GetParam().text);
    EXPECT_EQ(reader.headerRow(), GetParam().header);
    EXPECT_EQ(allRows(reader), GetParam().rows);
    EXPECT_EQ(reader.next(), std::nullopt) << "stays at the end";
}

INSTANTIATE_TEST_SUITE_P(Texts, CSVReaderTest, ::testing::ValuesIn(csvTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same texts read whole from a file, in one pass, as the catalogue's table passes read them.
class CSVTableTest : public test::KartovaTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CSVTableTest, AFileReadWholeGivesTheReadersHeaderAndRows) {
    const auto path = makeTempDir("csv") / "table.csv";
    std::ofstream(path, std::ios::binary) << GetParam().text;
    const auto table = CSVParser::table(path);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->header, GetParam().header);
    EXPECT_EQ(table->rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, CSVTableTest, ::testing::ValuesIn(csvTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same texts split where they stand, as a delta's table file is read.
class CSVCellsTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CSVCellsTest, SplitInPlaceGivesTheReadersHeaderAndRows) {
    // Moved before it is read: a short text's views still see its cells.
    CSVCells split(GetParam().text);
    const CSVCells cells = std::move(split);
    const auto strings = [](CSVCells::Row row) { return Row(row.begin(), row.end()); };
    EXPECT_EQ(strings(cells.header()), GetParam().header);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) rows.push_back(strings(cells[i]));
    EXPECT_EQ(rows, GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Texts, CSVCellsTest, ::testing::ValuesIn(csvTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSVCellsNulls, ANullWithinTheTextIsACellsByte) {
    const CSVCells cells(std::string("a,b\n1,x\0y\n\0,2", 13));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(Row(cells[0].begin(), cells[0].end()), (Row{"1", std::string("x\0y", 3)}));
    EXPECT_EQ(Row(cells[1].begin(), cells[1].end()), (Row{std::string(1, '\0'), "2"}));
}

TEST(CSVReaderErrors, MalformedOrNonUtf8TextIsRefused) {
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"unclosed quote", "a,b\n\"open,quote\n"},
        {"quote inside a plain cell", "a,b\n1,x\"y\n"},
        {"quote deep inside a long plain cell", "a,b\n1,abcdefghijk\"lmnopqrstu\n"},
        {"quote in a long plain cell's last word", "a,b\n1,abcdefghijklmnopqrstuvw\"\n"},
        {"text after a closing quote", "a,b\n\"x\"y,2\n"},
        {"blank after a closing quote", "a,b\n\"x\" ,2\n"},
        {"quote after a blank", "a,b\n \"x\",2\n"},
        {"quote closed by the end", "a\n\"x\"\""},
        {"not UTF-8", "a\n\xff\xfe\n"},
        {"overlong form", "a\n\xc0\xaf\n"},
    };
    for (const auto& [what, text] : bad) {
        EXPECT_THROW(CSVReader{text}, CSVError) << what;
        EXPECT_THROW(CSVCells{text}, CSVError) << what;
    }
}

TEST(CSVReaderLarge, RowsAcrossReadChunksComeOutWhole) {
    std::string text = "id,name\n";
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + ",\"Product, number " + std::to_string(i) + "\"\n";
    CSVReader reader(std::move(text));
    int count = 0;
    while (auto row = reader.next()) {
        ASSERT_EQ(*row, (Row{std::to_string(count), "Product, number " + std::to_string(count)}));
        ++count;
    }
    EXPECT_EQ(count, 20000);
}

class CSVParserFileTest : public test::KartovaTest {
protected:
    static void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(CSVParserFileTest, OpensAFileAndLogsTheTimeItTook) {
    const auto path = makeTempDir("csv") / "update1.csv";
    write(path, "id,price,action\n10,\"1,99\",update\n");
    LogCapture capture;
    auto reader = CSVParser::csv(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->headerRow(), (Row{"id", "price", "action"}));
    EXPECT_EQ(reader->next(), (Row{"10", "1,99", "update"}));
    EXPECT_THAT(capture.lines(),
                ::testing::ElementsAre(::testing::MatchesRegex(R"(\[Core\] \[\["Time for read CSV[0-9.e+-]+ seconds"\]\])")));
}

TEST_F(CSVParserFileTest, MissingOrBadFilesGiveNoneAndOneErrorLine) {
    const auto folder = makeTempDir("csv");
    write(folder / "bad.csv", "a\n\"never closed\n");
    for (const auto& path : {folder / "missing.csv", folder / "bad.csv"}) {
        LogCapture capture;
        EXPECT_EQ(CSVParser::csv(path), nullptr) << path;
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_THAT(lines[0], ::testing::StartsWith("[Core] [\"Message: csv(filePath:) with error: "));
    }
}

TEST_F(CSVParserFileTest, AFileReadWholeIsRefusedWholeForABadRowAnywhere) {
    const auto folder = makeTempDir("csv");
    std::string lateBadRow = "id,name\n";
    for (int i = 0; i < 20000; ++i) lateBadRow += std::to_string(i) + ",\"Product, number " + std::to_string(i) + "\"\n";
    write(folder / "late.csv", lateBadRow + "20000,x\"y\n");
    write(folder / "unclosed.csv", "a\n\"never closed\n");
    write(folder / "latin1.csv", "name\nK\xe4se\n");
    for (const auto& path : {folder / "missing.csv", folder / "late.csv", folder / "unclosed.csv", folder / "latin1.csv"}) {
        LogCapture capture;
        EXPECT_EQ(CSVParser::table(path), std::nullopt) << path;
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_THAT(lines[0], ::testing::StartsWith("[Core] [\"Message: csv(filePath:) with error: "));
    }
    write(folder / "good.csv", lateBadRow);
    LogCapture capture;
    const auto table = CSVParser::table(folder / "good.csv");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->rows.size(), 20000u);
    EXPECT_EQ(table->rows.back(), (Row{"19999", "Product, number 19999"}));
    EXPECT_THAT(capture.lines(),
                ::testing::ElementsAre(::testing::MatchesRegex(R"(\[Core\] \[\["Time for read CSV[0-9.e+-]+ seconds"\]\])")));
}

// --- File contents --------------------------------------------------------------------------

// A file's bytes come back exactly, whatever its size against the read buffer's; a folder or a
// missing file gives an error and no bytes.
TEST_F(CSVParserFileTest, FileContentsAreReadWholeOrNotAtAll) {
    const auto folder = makeTempDir("contents");
    std::string large;
    for (int i = 0; large.size() < 200 * 1024; ++i) large += std::to_string(i) + (i % 7 ? ',' : '\n');
    large += std::string(1, '\0') + "after a zero byte";
    for (const std::string& text : {std::string(), std::string("one line"), large}) {
        write(folder / "file.bin", text);
        std::string bytes = "left over";
        EXPECT_FALSE(readFileContents(folder / "file.bin", bytes));
        EXPECT_EQ(bytes, text);
    }
    for (const auto& path : {folder, folder / "missing.bin"}) {
        std::string bytes;
        EXPECT_TRUE(readFileContents(path, bytes)) << path;
        EXPECT_TRUE(bytes.empty()) << path;
    }
}

// --- Directory size -------------------------------------------------------------------------

class DirectorySizeTest : public test::KartovaTest {
protected:
    static std::uint64_t allocated(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0);
        return static_cast<std::uint64_t>(info.st_blocks) * 512u;
    }
};

TEST_F(DirectorySizeTest, EmptyFolderIsZero) { EXPECT_EQ(allocatedSizeOfDirectory(makeTempDir("empty")), 0u); }

TEST_F(DirectorySizeTest, CountsAllocatedBlocksOfRegularFilesAtAnyDepthOnly) {
    const auto folder = makeTempDir("videos");
    fs::create_directories(folder / "a" / "b");
    std::ofstream(folder / "a" / "b" / "small.mp4") << "0123456789";
    std::ofstream(folder / ".hidden") << std::string(5000, 'x');
    const auto big = makeTempDir("outside") / "big.bin";
    std::ofstream(big) << std::string(100000, 'y');
    fs::create_symlink(big, folder / "link.mp4");

    const auto expected = allocated(folder / "a" / "b" / "small.mp4") + allocated(folder / ".hidden");
    EXPECT_GT(allocated(folder / "a" / "b" / "small.mp4"), 10u) << "whole blocks, not the 10 bytes";
    EXPECT_EQ(allocatedSizeOfDirectory(folder), expected);
}

TEST_F(DirectorySizeTest, AMissingFolderThrows) {
    EXPECT_THROW(allocatedSizeOfDirectory(root() / "absent"), fs::filesystem_error);
}

}  // namespace
}  // namespace kartova
