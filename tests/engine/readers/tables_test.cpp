#include "engine/readers/tables.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/core/errors.h"

namespace cw {
namespace {

// Loads CSV bytes as a file named `name` would be loaded.
WordDocument load_csv(std::string_view bytes, std::string_view name = "export.csv") {
  return load_table_bytes(bytes, name, "document_3");
}

std::vector<std::string> texts(const PageWords& page) {
  std::vector<std::string> out;
  for (const Word& word : page.words) out.push_back(word.text);
  return out;
}

template <typename Load>
std::string table_refusal(Load load) {
  try {
    load();
  } catch (const TableError& error) {
    return error.what();
  }
  return "loaded";
}

TEST(TablesTest, EmptyCsvIsOnePageWithoutWords) {
  for (const std::string_view bytes : {std::string_view(""), std::string_view("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(bytes.size());
    const WordDocument document = load_csv(bytes);
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(document.pages[0], (PageWords{.number = 1, .width = 0.0, .height = 0.0, .words = {}}));
    EXPECT_EQ(document.acquisition, "table");
    EXPECT_TRUE(document.masthead.empty());
  }
}

TEST(TablesTest, CellWordsNameTheirCellAndStandOnTheirGridSquare) {
  const WordDocument document = load_csv("a,b,c\n");
  EXPECT_EQ(document.content_digest, "facf7c7ae315fc177ccc74b3d837762f7257b6ded1e1f906b7d034f25590263d");
  const Word& third = document.pages[0].words.at(2);
  EXPECT_EQ(third.word_id, "document_3.s1.r0.c2");
  EXPECT_EQ(third.text, "c");
  EXPECT_EQ(third.raw_text(), "c");
  EXPECT_EQ(third.page, 1);
  EXPECT_EQ(third.x0, 2.0);
  EXPECT_EQ(third.x1, 3.0);
  EXPECT_EQ(third.y0, -1.0);
  EXPECT_EQ(third.y1, 0.0);
  EXPECT_TRUE(std::signbit(third.y1));  // the first row's top is a negative zero
  EXPECT_EQ(third.source, WordSource::kText);
  EXPECT_EQ(third.confidence, 1.0);
  EXPECT_TRUE(third.repairs().empty());
  EXPECT_TRUE(third.confirmed);
}

TEST(TablesTest, CsvDecodingIsUtf8ElseWindows1252) {
  // The byte-order mark is not part of the first cell.
  EXPECT_EQ(texts(load_csv("\xEF\xBB\xBF" "Date,Caf\xC3\xA9\n").pages[0]),
            (std::vector<std::string>{"Date", "Caf\xC3\xA9"}));
  // Latin-1 letters are no UTF-8, so the file reads as Windows-1252.
  EXPECT_EQ(texts(load_csv("Caf\xE9,\x80" "5\n").pages[0]),
            (std::vector<std::string>{"Caf\xC3\xA9", "\xE2\x82\xAC" "5"}));
  // One of the five bytes Windows-1252 leaves undefined refuses the file.
  EXPECT_EQ(table_refusal([] { (void)load_csv("Caf\xE9,\x81\n"); }), "the CSV is not UTF-8 or Windows-1252 text");
  // A UTF-16 export is no exception: it decodes as Windows-1252 text.
  EXPECT_EQ(load_csv(std::string_view("\xFF\xFE" "a\0", 4)).pages[0].words.size(), 1u);
}

TEST(TablesTest, RowsKeepTheirTrueIndicesAndWidthCountsEmptyCells) {
  const WordDocument document = load_csv("a\n\n,,\n  ,  \n 0 ,x\n");
  const PageWords& page = document.pages[0];
  EXPECT_EQ(page.height, 5.0);
  EXPECT_EQ(page.width, 3.0);
  ASSERT_EQ(page.words.size(), 3u);
  EXPECT_EQ(page.words[1].word_id, "document_3.s1.r4.c0");
  EXPECT_EQ(page.words[1].text, "0");
  EXPECT_EQ(page.words[2].word_id, "document_3.s1.r4.c1");
}

TEST(TablesTest, CsvDialectIsLenient) {
  const struct {
    std::string_view bytes;
    std::vector<std::string> cells;
  } cases[] = {
      // A quoted field over two lines: nothing stands for the line break.
      {"\"x\ny\",z\n", {"xy", "z"}},
      {"\"x\r\ny\"", {"xy"}},
      {"\"a,b\",\"say \"\"hi\"\"\"\n", {"a,b", "say \"hi\""}},
      // A quote inside an unquoted field stays; text after a closing quote joins the field.
      {"ab\"c,\"d\"e\n", {"ab\"c", "de"}},
      // A quoted field still open at the end of the file ends there.
      {"a,\"open", {"a", "open"}},
      // Every Unicode line boundary ends a line.
      {"a\vb\fc\x1C" "d\xC2\x85" "e\xE2\x80\xA8" "f", {"a", "b", "c", "d", "e", "f"}},
      // Fields are trimmed of Unicode whitespace, no-break and ideographic spaces included.
      {"\t a \xC2\xA0,\xE3\x80\x80" "b", {"a", "b"}},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(std::string(example.bytes));
    EXPECT_EQ(texts(load_csv(example.bytes).pages[0]), example.cells);
  }
  EXPECT_EQ(load_csv("a\rb\r\nc\n").pages[0].height, 3.0);
}

TEST(TablesTest, CsvSizeAndExtentAreCappedLikeAWorksheet) {
  const TableLimits small{.max_part_bytes = 64, .max_sheet_cells = 12, .max_rows = 4, .max_columns = 5};
  const struct {
    std::string bytes;
    std::string outcome;
  } cases[] = {
      {std::string(64, 'a'), "loaded"},
      {std::string(65, 'a'), "the table is larger than the loader accepts"},
      {"a,b,c,d,e\n", "loaded"},
      {"a,b,c,d,e,f\n", "the table is larger than the loader accepts"},
      // Empty fields span the sheet as much as filled ones.
      {",,,,,\n", "the table is larger than the loader accepts"},
      {"a\nb\nc\nd\n", "loaded"},
      {"a\nb\nc\nd\ne\n", "the table is larger than the loader accepts"},
      {",,\n,,\n,,\n,,\n", "loaded"},
      {",,,\n,,,\n,,,\n,\n", "the table is larger than the loader accepts"},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.bytes);
    EXPECT_EQ(table_refusal([&] { (void)load_table_bytes(example.bytes, "x.csv", "document_1", small); }),
              example.outcome);
  }
}

// The peak resident memory, in bytes, of a child process that runs `work`.
template <typename Work>
long child_peak_bytes(Work work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    ::_exit(0);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return usage.ru_maxrss * 1024L;
}

TEST(TablesTest, FiftyMegabytesOfCommasAreRefusedOrReadInLittleMemory) {
  // A line of commas ends every thousand bytes.
  std::string commas(50L << 20, ',');
  for (std::size_t end = 999; end < commas.size(); end += 1000) commas[end] = '\n';
  EXPECT_EQ(table_refusal([&] { (void)load_csv(commas); }), "the table is larger than the loader accepts");
  // Read whole when the caps allow it: the sheet holds nothing per empty field.
  const long peak = child_peak_bytes([&] {
    const WordDocument document = load_table_bytes(
        commas, "x.csv", "document_1", TableLimits{.max_sheet_cells = 1ull << 40, .max_rows = 1ull << 40});
    if (document.pages.at(0).height != 52429.0 || !document.pages[0].words.empty()) ::_exit(1);
  });
  EXPECT_LT(peak, 200L << 20);
}

TEST(TablesTest, SuffixDecidesTheFormatAfterTheFileIsRead) {
  EXPECT_EQ(load_csv("a\n", "EXPORT.CSV").pages[0].words.size(), 1u);
  EXPECT_EQ(load_csv("a\n", "export.Csv").pages[0].words.size(), 1u);
  for (const std::string_view name : {"export.xls", "export.tsv", "export.txt", ".csv", "csv", "export.csv."}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(table_refusal([&] { (void)load_csv("a\n", name); }), "not a table file");
  }
  // A missing file fails with the file error before its suffix is looked at.
  EXPECT_THROW((void)load_table("/nonexistent/statement.xls", "document_1"), IoError);
}

TEST(TablesTest, LoadTableReadsTheFileFromDisk) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "cw_readers_tables_test.csv";
  {
    std::ofstream out(path, std::ios::binary);
    out << "a,b\n";
  }
  const WordDocument document = load_table(path, "document_9");
  std::filesystem::remove(path);
  EXPECT_EQ(document.content_digest, "5be08c9684a1d25efcee09318204824278b08bbfb4aef973ffefd0b9d7478313");
  EXPECT_EQ(document.pages[0].words[1].word_id, "document_9.s1.r0.c1");
}

TEST(TablesTest, TableRowsSkipRowsWithoutWords) {
  const WordDocument document = load_csv("a,b\nc\n\nd,,e\n");
  const std::vector<std::vector<Word>> rows = table_rows(document.pages[0]);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[2].size(), 2u);
  EXPECT_EQ(rows[2][0].word_id, "document_3.s1.r3.c0");
  EXPECT_EQ(column(rows[2][1]), 2);
}

TEST(TablesTest, HeaderIndexMatchesFoldedHeadersExactly) {
  const std::vector<Word> header = table_rows(load_csv("DATE,Description,\"amount \",Stra\xC3\x9F" "e,Amount\n").pages[0])[0];
  const std::optional<HeaderIndex> found = header_index(header, {"Date", "amount", "Date", "STRASSE"});
  ASSERT_TRUE(found.has_value());
  // The rightmost of two equal headers counts; a name asked twice is listed once.
  EXPECT_EQ(found->columns, (std::vector<std::pair<std::string, int>>{{"Date", 0}, {"amount", 4}, {"STRASSE", 3}}));
  EXPECT_EQ(found->find("amount"), 4);
  EXPECT_EQ(header_index(header, {" Date"}), std::nullopt);  // names are not trimmed
  EXPECT_EQ(header_index(header, {"Date", "Balance"}), std::nullopt);
  EXPECT_EQ(header_index(header, {}), HeaderIndex{});
}

}  // namespace
}  // namespace cw
