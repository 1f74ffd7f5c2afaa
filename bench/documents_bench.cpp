// The invoice readers over hostile 20,000-character lines; each should answer
// well within 50 ms a line. Then each page's route chosen as a document file is acquired.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/documents/card_tail.h"
#include "engine/documents/invoice_text.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/invoices.h"
#include "engine/documents/reading/acquire_file.h"
#include "engine/documents/registration.h"
#include "tests/engine/documents/hostile_lines.h"
#include "tests/engine/documents/invoice_lines.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_raster.h"

namespace {

using namespace cw::documents;

// Runs one reader over the hostile line that range(0) picks. The reader gets the line both as raw
// text and as a vector of Line, and uses whichever its function takes. Both are built before the
// loop, so only the reading is timed. The reader must return something drawn from its result,
// which DoNotOptimize then keeps alive.
template <typename Read>
void over_hostile_lines(benchmark::State& state, Read read) {
  // Held in a local because what and text below are references into it.
  const auto hostile = testing::hostile_lines();
  const auto& [what, text] = hostile[static_cast<std::size_t>(state.range(0))];
  const std::vector<Line> lines = testing::lines_of({text});
  state.SetLabel(what);
  for (auto _ : state) benchmark::DoNotOptimize(read(text, lines));
}

void BM_FindTotal(benchmark::State& state) {
  over_hostile_lines(state, [](const std::string&, const std::vector<Line>& lines) {
    // Times both calls together; adding the size and the index only makes one value that depends
    // on each.
    return printed_totals(lines, true).size() + find_total(lines, true).index();
  });
}
void BM_FindSubtotals(benchmark::State& state) {
  over_hostile_lines(
      state, [](const std::string&, const std::vector<Line>& lines) { return find_subtotals(lines, {}).size(); });
}
void BM_FindTaxes(benchmark::State& state) {
  over_hostile_lines(
      state, [](const std::string&, const std::vector<Line>& lines) { return find_taxes(lines, {}).bound.size(); });
}
void BM_UnlabelledBlock(benchmark::State& state) {
  over_hostile_lines(
      state, [](const std::string&, const std::vector<Line>& lines) { return UnlabelledBlock{}(lines).has_value(); });
}
void BM_InvoiceNumber(benchmark::State& state) {
  // Works from the raw text, so the Line vector goes unused here.
  over_hostile_lines(state, [](const std::string& text, const std::vector<Line>&) { return find_invoice_no(text); });
}
void BM_InvoiceDate(benchmark::State& state) {
  over_hostile_lines(state, [](const std::string&, const std::vector<Line>& lines) { return find_date(lines).date; });
}
void BM_IdentityMarks(benchmark::State& state) {
  over_hostile_lines(
      state, [](const std::string&, const std::vector<Line>& lines) { return identity_marks(lines).dates.size(); });
}
void BM_PageMarks(benchmark::State& state) {
  over_hostile_lines(state,
                     [](const std::string&, const std::vector<Line>& lines) { return page_marks(lines).figures; });
}
void BM_Classify(benchmark::State& state) {
  over_hostile_lines(state, [](const std::string&, const std::vector<Line>& lines) { return classify(lines); });
}
void BM_Registration(benchmark::State& state) {
  over_hostile_lines(state,
                     [](const std::string& text, const std::vector<Line>&) { return read_registration({text}); });
}

// Runs of mask characters not followed by four digits: a backtracking pattern splits
// them into groups in exponentially many ways.
void BM_CardTails(benchmark::State& state) {
  // The third text does have digits after its mask characters, but five of them, so a match on
  // exactly four must still fail at the end of a long run.
  const std::vector<std::string> texts = {std::string(50'000, '*'), testing::repeated("** ", 50'000),
                                          testing::repeated("*x#-", 50'000) + "12345"};
  const std::string& text = texts[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(card_tails(text));
}
// The range is the indexes of texts above; a fourth text needs an upper bound of 3.
BENCHMARK(BM_CardTails)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Registers one case for each hostile line, so a line added to hostile_lines() is measured without
// a change here. The argument is the line's index, which over_hostile_lines reads back as
// range(0). This runs during static initialisation, when the BENCHMARK lines below register, so
// hostile_lines() is called before main.
void each_line(benchmark::internal::Benchmark* bench) {
  for (std::size_t i = 0; i < testing::hostile_lines().size(); ++i) bench->Arg(static_cast<long>(i));
  bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FindTotal)->Apply(each_line);
BENCHMARK(BM_FindSubtotals)->Apply(each_line);
BENCHMARK(BM_FindTaxes)->Apply(each_line);
BENCHMARK(BM_UnlabelledBlock)->Apply(each_line);
BENCHMARK(BM_InvoiceNumber)->Apply(each_line);
BENCHMARK(BM_InvoiceDate)->Apply(each_line);
BENCHMARK(BM_IdentityMarks)->Apply(each_line);
BENCHMARK(BM_PageMarks)->Apply(each_line);
BENCHMARK(BM_Classify)->Apply(each_line);
BENCHMARK(BM_Registration)->Apply(each_line);

}  // namespace

namespace {

// A long invoice's pages: a heading, rows of items and, on every page or on the last
// page only, its total; its totals block on the last page.
std::vector<cw::documents::Line> long_invoice(int page_count, bool total_on_every_page) {
  // A page has 4 heading lines, 30 item rows and a page number, 35 in all, plus the total where it
  // is printed; the last page adds two more. At 1,000 pages that makes 36,002 lines with a total
  // on every page, or 35,003 with one total.
  testing::Pages pages;
  for (int page = 1; page <= page_count; ++page) {
    std::vector<std::string> lines = {"Westbrook Timber Supply Ltd.", "Invoice No: INV-20417",
                                      "Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001"};
    // The rows are identical and their amounts are not meant to add up to the total; they are
    // there for bulk.
    for (int row = 0; row < 30; ++row) lines.push_back("2024-03-01 Cedar decking boards 12 ft 40 18.75 750.00");
    lines.push_back("Page " + std::to_string(page) + " of " + std::to_string(page_count));
    // Comes before the total is added, so the last page reads Subtotal, GST, Total, and the
    // figures agree: 100.00 + 5.00 = 105.00.
    if (page == page_count) {
      lines.push_back("Subtotal 100.00");
      lines.push_back("GST 5% 5.00");
    }
    if (total_on_every_page || page == page_count) lines.push_back("Total 105.00");
    pages.push_back(std::move(lines));
  }
  return testing::lines_of_pages(pages);
}

// Whether a thousand pages that each print one total are one document: each page is
// compared with what the pages before it print, which should cost about as much as
// reading the pages once.
void BM_SeveralDocuments(benchmark::State& state) {
  // range(0) is the number of pages; range(1) is 1 for a total on every page and 0 for one on the
  // last page only.
  const std::vector<Line> lines = long_invoice(static_cast<int>(state.range(0)), state.range(1) == 1);
  state.SetLabel(state.range(1) == 1 ? "total on every page" : "total printed once");
  for (auto _ : state) benchmark::DoNotOptimize(several_documents(lines));
}
// The whole invoice reader over the same pages.
void BM_ReadLongInvoice(benchmark::State& state) {
  // Filled in by hand, with no file behind it, so the timing leaves out acquisition and covers
  // only what read does with the lines.
  const Acquired acquired{.lines = long_invoice(static_cast<int>(state.range(0)), state.range(1) == 1),
                          .mode = AcquisitionMode::kTextLayer,
                          .page_count = static_cast<int>(state.range(0))};
  state.SetLabel(state.range(1) == 1 ? "total on every page" : "total printed once");
  for (auto _ : state) benchmark::DoNotOptimize(invoices::read(acquired, "doc").disposition);
}
// Gives four cases: 100 and 1,000 pages, each with both ways of printing the total. Going from 100
// to 1,000 pages should take about ten times as long if the work is linear; nearer a hundred times
// means each page is being compared with all those before it.
BENCHMARK(BM_SeveralDocuments)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongInvoice)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

// Choosing each page's route as a file is acquired: the text layer read, the pictures
// looked at where a file draws any, and OCR asked of the pages that need it (an engine
// standing in that answers at once, so what is measured is the choosing, not the reading).
namespace routes {

cw::fixture::Document lines_document(const std::vector<std::vector<std::string>>& pages) {
  return cw::fixture::printed_lines(pages);
}

// The figures agree, 100.00 + 5.00 = 105.00, as do the receipt's below, 30.00 + 1.50 = 31.50.
const std::vector<std::string> kInvoice = {"Harbour Plumbing", "INVOICE", "Invoice No: 1001",
                                           "Invoice Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                           "GST 5.00", "Total 105.00", "Thank you for your business."};
const std::vector<std::string> kReceipt = {"Marco's Pizza", "Receipt No: 4471", "Date: 2024-05-17",
                                           "Large pizza 30.00", "Subtotal 30.00", "GST 1.50", "Total 31.50"};

// Lays a page of stamp text over each scanned page. The stamp is drawn as text while the invoice
// and receipt go through the scanner fixture, so a page can carry some text and still have its
// real content in a picture.
std::string stamped_scan() {
  const cw::fixture::Document printed = lines_document({kInvoice, kReceipt});
  cw::fixture::Document stamps;
  // Makes one stamp sheet for each printed page, so the two documents passed to to_pdf_over have
  // matching page counts.
  for (std::size_t page = 0; page < printed.pages.size(); ++page) {
    cw::fixture::Page sheet;
    // Four lines, each 9 lower than the last: baselines 776, 767, 758 and 749.
    double baseline = 776;
    for (const char* line : {"Scanned by KM-C308 scanner", "Westbrook office - accounts payable", "2024-05-12 09:14",
                             "Page 1"}) {
      cw::fixture::phrase(sheet, line, 24, baseline, 7);
      baseline -= 9;
    }
    stamps.pages.push_back(std::move(sheet));
  }
  return cw::fixture::to_pdf_over(stamps, cw::fixture::FontMode::kBase14,
                                  cw::fixture::scanned_pages(cw::fixture::to_pdf(printed),
                                                             cw::fixture::office_scanner()));
}

// Builds the file for one case. The numbers must stay in step with label_of, which names the same
// cases, and with the range registered for BM_AcquireRoute.
std::string file_of(int kind) {
  switch (kind) {
    case 0: return cw::fixture::to_pdf(lines_document({kInvoice}));
    case 1: {
      cw::fixture::Document logo = lines_document({kInvoice});
      // The text is the same as in case 0, so the difference between the two timings is what one
      // drawn picture adds.
      logo.pages[0].images.push_back(cw::fixture::ImageItem{cw::fixture::ImageKind::kLogo, 400, 720, 560, 770});
      return cw::fixture::to_pdf(logo);
    }
    case 2: return cw::fixture::to_scan_pdf(cw::fixture::to_pdf(lines_document({kInvoice, kReceipt})),
                                            cw::fixture::office_scanner());
    case 3: return stamped_scan();
    default:
      // The invoice is the first page and the receipt the second; by its label, this case keeps
      // the first as text and scans the second, so one file needs both routes.
      return cw::fixture::joined_with_scans(lines_document({kInvoice, kReceipt}), {1}, cw::fixture::office_scanner());
  }
}

const char* label_of(int kind) {
  switch (kind) {
    case 0: return "a text invoice";
    case 1: return "a text invoice with its logo";
    case 2: return "a scan of two pages";
    case 3: return "a scan of two pages, each under a four-line stamp";
    default: return "a text invoice and a scanned receipt";
  }
}

void BM_AcquireRoute(benchmark::State& state) {
  // The file is written once before the loop and acquired again from the same path in each
  // iteration; the process id keeps concurrent runs from sharing it.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("documents_bench_" + std::to_string(::getpid()) + ".pdf");
  cw::fixture::write_bytes(path, file_of(static_cast<int>(state.range(0))));
  cw::documents::AcquireEngines engines;
  // Stands in for the OCR engine and never opens the file.
  engines.ocr_pages = [](const std::filesystem::path&, const cw::OcrPagesOptions& options) {
    std::vector<cw::OcrPage> pages;
    // Answers just the pages asked for: a request for page 2 gets one result, numbered 2. With no
    // list given it answers pages 1 and 2, which fits the two-page files above.
    for (const int page : options.pages.value_or(std::vector<int>{1, 2})) {
      // One word a page, so there is little text to handle after the route is chosen.
      pages.push_back(cw::OcrPage{.number = page, .width = 612, .height = 792,
                                  .boxes = {cw::OcrBox{72, 690, 110, 700, "Total", "Total", 0.9}}});
    }
    return pages;
  };
  state.SetLabel(label_of(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(cw::documents::acquire(path, "bench", engines).lines.size());
  std::filesystem::remove(path);
}
// Covers the five kinds of file_of. A number above 4 would fall to the default case there and
// measure the mixed file again.
BENCHMARK(BM_AcquireRoute)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace routes
