// What the OCR route reads on the kit's scans (TD Visa and TD Business at their printed
// size and spacing, 200 and 300 dpi, a light and an office degradation), against the
// words each statement prints. Per engine and setting: blanks kept between adjacent
// words of a line, figures (words with a digit) read exactly, character error rate on
// figures, printed words read with a blank inside, seconds per page; then each scan's verdict, and its one-cent twin's, through
// the run's scan route with the default engines.
//
//   scan_accuracy_bench [first|second|run|dump|misread|wealthsimple|layouts|weight=N|scale=N|only=TEXT]...
//   (first, second and run when none is named; the first engine at each weight named, else
//   at 1, 2, 4, 6, 10, 20 and 50; the second at each page scale named, else at 1 and its default;
//   "dump" prints every box both engines read, "wealthsimple" the same for the Wealthsimple
//   Cash statement rendered and as a worn scan, "misread" each engine's figures that
//   differ from the printed ones, "layouts" the verdicts of the other OCR-read card and
//   account layouts, scanned and with a refused text layer; verdicts, dumps, misreads and
//   layouts of the scans whose name holds TEXT only)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_render.h"
#include "engine/ocr/pdf_document.h"
#include "engine/ocr/rapid_ocr.h"
#include "engine/ocr/word_engine.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/fixture_wealthsimple_cash.h"
#include "tests/support/run_roads.h"

namespace {

namespace fs = std::filesystem;
using cw::fixture::Document;

struct Scan {
  std::string name;
  Document document;
  Document one_cent;
  cw::fixture::ScanOptions options;
  std::vector<cw::Render> pages;
};

std::vector<std::string> tokens(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> out;
  for (std::string token; stream >> token;) out.push_back(token);
  return out;
}

bool has_digit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t edit_distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

struct Tally {
  int blanks_kept = 0;
  int blanks_lost = 0;
  int figures = 0;
  int figures_right = 0;
  std::size_t figure_chars = 0;
  std::size_t figure_errors = 0;
  int lower_x = 0;
  int words = 0;
  int words_split = 0;
  double seconds = 0;
  int pages = 0;
  void add(const Tally& other) {
    blanks_kept += other.blanks_kept;
    blanks_lost += other.blanks_lost;
    figures += other.figures;
    figures_right += other.figures_right;
    figure_chars += other.figure_chars;
    figure_errors += other.figure_errors;
    lower_x += other.lower_x;
    words += other.words;
    words_split += other.words_split;
    seconds += other.seconds;
    pages += other.pages;
  }
};

// One page's reading against its printed words. A pair of neighbouring words on one
// baseline, closer than two blanks, is a blank: kept where a line reads "a b", lost
// where it reads "ab".
Tally measure(const cw::fixture::Page& page, const std::vector<cw::PixelBox>& boxes) {
  Tally tally;
  std::vector<std::string> lines;
  std::multiset<std::string> read;
  for (const cw::PixelBox& box : boxes) {
    lines.push_back(" " + box.text + " ");
    for (const std::string& token : tokens(box.text)) {
      read.insert(token);
      // A masked group read with a lower-case x beside a capital ("XxxX", "12XX XXxX").
      if (token.find('x') != std::string::npos && token.find('X') != std::string::npos) ++tally.lower_x;
    }
  }
  std::vector<const cw::fixture::TextItem*> words;
  for (const auto& word : page.words) words.push_back(&word);
  std::sort(words.begin(), words.end(), [](auto* a, auto* b) {
    return a->baseline != b->baseline ? a->baseline > b->baseline : a->x < b->x;
  });
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const auto& a = *words[i];
    const auto& b = *words[i + 1];
    if (a.baseline != b.baseline || a.align != cw::fixture::Align::kLeft || b.align != cw::fixture::Align::kLeft) {
      continue;
    }
    const double end = a.x + cw::fixture::text_width(a.text, a.size, a.face);
    if (b.x - end > 2 * cw::fixture::text_width(" ", a.size, a.face) || b.x < end) continue;
    const std::string kept = " " + a.text + " " + b.text + " ";
    const std::string glued = a.text + b.text;
    bool found_kept = false;
    bool found_glued = false;
    for (const std::string& line : lines) {
      found_kept = found_kept || line.find(kept) != std::string::npos;
      found_glued = found_glued || line.find(glued) != std::string::npos;
    }
    if (found_kept) ++tally.blanks_kept;
    else if (found_glued) ++tally.blanks_lost;
  }
  // A printed word of four letters or more read with a blank inside it ("State ment").
  for (const auto& word : page.words) {
    if (word.text.size() < 4 || word.text.find(' ') != std::string::npos) continue;
    ++tally.words;
    bool whole = false;
    bool split = false;
    for (const std::string& line : lines) {
      whole = whole || line.find(word.text) != std::string::npos;
      for (std::size_t at = 1; at < word.text.size() && !split; ++at) {
        split = line.find(" " + word.text.substr(0, at) + " " + word.text.substr(at)) != std::string::npos;
      }
    }
    if (split && !whole) ++tally.words_split;
  }
  // A phrase printed as one item ("Credits 7") holds its figures as its own tokens.
  for (const auto& word : page.words) {
    for (const std::string& figure : tokens(word.text)) {
      if (!has_digit(figure)) continue;
      ++tally.figures;
      tally.figure_chars += figure.size();
      if (read.count(figure) != 0) {
        ++tally.figures_right;
        continue;
      }
      std::size_t best = figure.size();
      for (const std::string& token : read) best = std::min(best, edit_distance(figure, token));
      tally.figure_errors += best;
    }
  }
  return tally;
}

std::vector<Scan> kit_scans() {
  struct Degradation {
    const char* name;
    double skew;
    double noise;
    int blur;
    int quality;
  };
  const Degradation degradations[] = {{"light", 0.15, 3.0, 1, 90}, {"office", 0.3, 6.0, 3, 75}};
  std::vector<Scan> scans;
  const Document visa = cw::fixture::td_visa_statement(cw::fixture::default_td_visa_ledger());
  const cw::fixture::CardLedger visa_ledger = cw::fixture::default_td_visa_ledger();
  const std::string visa_amount = cw::fixture::money_text(visa_ledger.transactions.front().amount);
  // The statement as its OCR reader's page prints it: the bank's name on page 1 beside
  // the logo, the barcode's tall bars.
  cw::fixture::TdBusinessLedger business_ledger = cw::fixture::td_business_ledger();
  business_ledger.ocr_boxes = true;
  const Document business = cw::fixture::td_business_statement(business_ledger);
  struct Layout {
    const char* name;
    const Document* document;
    std::size_t page;
    std::string amount;
  };
  const Layout layouts[] = {{"td-visa", &visa, 0, visa_amount}, {"td-business", &business, 1, "83.57"}};
  for (const Layout& layout : layouts) {
    Document twin = *layout.document;
    for (std::size_t i = 0; i < twin.pages[layout.page].words.size(); ++i) {
      if (twin.pages[layout.page].words[i].text == layout.amount) {
        twin = cw::fixture::with_text(twin, layout.page, i, cw::fixture::one_cent_more(layout.amount));
        break;
      }
    }
    for (double dpi : {200.0, 300.0}) {
      for (const Degradation& degradation : degradations) {
        Scan scan{.name = std::string(layout.name) + " " + std::to_string(static_cast<int>(dpi)) + " " + degradation.name,
                  .document = *layout.document,
                  .one_cent = twin,
                  .options = {.dpi = dpi,
                              .skew_degrees = degradation.skew,
                              .noise_sigma = degradation.noise,
                              .blur_kernel = degradation.blur,
                              .jpeg_quality = degradation.quality},
                  .pages = {}};
        const auto pdf = cw::PdfDocument::open(cw::fixture::to_scan_pdf(cw::fixture::to_pdf(scan.document), scan.options));
        for (int page = 0; page < static_cast<int>(scan.document.pages.size()); ++page) {
          scan.pages.push_back(cw::render_page(*pdf, page, cw::DEFAULT_DPI, std::nullopt));
        }
        scans.push_back(std::move(scan));
      }
    }
  }
  return scans;
}

template <typename Read>
Tally tally_scan(const Scan& scan, Read read) {
  Tally total;
  for (std::size_t page = 0; page < scan.pages.size(); ++page) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<cw::PixelBox> boxes = read(scan.pages[page].image);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Tally tally = measure(scan.document.pages[page], boxes);
    tally.seconds = seconds;
    tally.pages = 1;
    total.add(tally);
  }
  return total;
}

void print_row(const std::string& setting, const std::string& scan, const Tally& t) {
  const int blanks = t.blanks_kept + t.blanks_lost;
  std::printf("| %-22s | %-22s | %5.1f%% (%d/%d) | %3d/%-3d | %5.2f%% | %2d | %d/%d | %5.2f |\n", setting.c_str(), scan.c_str(),
              blanks == 0 ? 0.0 : 100.0 * t.blanks_kept / blanks, t.blanks_kept, blanks, t.figures_right, t.figures,
              t.figure_chars == 0 ? 0.0 : 100.0 * static_cast<double>(t.figure_errors) / t.figure_chars, t.lower_x,
              t.words_split, t.words,
              t.pages == 0 ? 0.0 : t.seconds / t.pages);
}

void print_header() {
  std::printf("| setting | scan | blanks kept | figures right | figure CER | masked x | words split | s/page |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
}

void first_engine(const std::vector<Scan>& scans, const std::vector<float>& weights) {
  std::printf("\nFirst engine, 4 threads, by space weight\n\n");
  print_header();
  for (float weight : weights) {
    const cw::RapidOcr engine(cw::models_dir(), 4, weight);
    Tally all;
    for (const Scan& scan : scans) {
      const Tally tally = tally_scan(scan, [&](const cv::Mat& image) { return engine.read(image); });
      print_row("weight " + std::to_string(static_cast<int>(weight)), scan.name, tally);
      all.add(tally);
    }
    print_row("weight " + std::to_string(static_cast<int>(weight)), "all", all);
    std::fflush(stdout);
  }
}

// The second engine by model and mode, each page brought up by `scale` first (cubic,
// the boxes mapped back).
void second_engine(const std::vector<Scan>& scans, double scale) {
  std::printf("\nSecond engine, by model and page segmentation mode, pages scaled by %.2f\n\n", scale);
  print_header();
  struct Model {
    const char* name;
    std::optional<fs::path> folder;
  };
  const Model models[] = {{"system fast", fs::path("/usr/share/tesseract-ocr/5/tessdata")},
                          {"best_int", cw::pinned_tessdata_dir()}};
  for (const Model& model : models) {
    for (int mode : {6, 4, 11}) {
      const cw::WordEngine engine(model.folder, mode, scale);
      const std::string setting = std::string(model.name) + " psm " + std::to_string(mode);
      Tally all;
      for (const Scan& scan : scans) {
        const Tally tally = tally_scan(scan, [&](const cv::Mat& image) { return engine.read(image); });
        print_row(setting, scan.name, tally);
        all.add(tally);
      }
      print_row(setting, "all", all);
      std::fflush(stdout);
    }
  }
}

// The first statement's verdict of a PDF through the scan route's services, with the
// checks that did not pass and its findings.
std::string verdict_of(const std::string& pdf, std::size_t pages, double& seconds, bool declared_route = false) {
  const fs::path path = fs::temp_directory_path() / ("scan_accuracy_" + std::to_string(::getpid()) + ".pdf");
  cw::fixture::write_bytes(path, pdf);
  const auto start = std::chrono::steady_clock::now();
  const cw::RunResult result =
      cw::run::parse_run_with({cw::InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                              declared_route ? cw::testing::text_layer_services()
                                             : cw::testing::scan_road_services(static_cast<int>(pages)));
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(pages);
  fs::remove(path);
  if (result.statements.empty()) return "no statement";
  const cw::StatementResult& statement = result.statements.front();
  std::string out = statement.profile_id.value_or("-") + " " + statement.disposition;
  for (const cw::CheckResult& check : statement.checks) {
    if (check.status != "PASS" && check.status != "NOT_APPLICABLE") out += " " + check.check_id + "=" + check.status;
  }
  for (const cw::Finding& finding : statement.findings) {
    out += " " + finding.as_text() + (finding.detail ? "(" + *finding.detail + ")" : "");
  }
  return out;
}

std::string verdict(const Document& document, const cw::fixture::ScanOptions& options, double& seconds) {
  return verdict_of(cw::fixture::to_scan_pdf(cw::fixture::to_pdf(document), options), document.pages.size(), seconds);
}

// The other card and account layouts read by OCR: a 200 dpi scan with the kit's default
// wear on the OCR route, and the text layer refused for its conflicting font map on the
// declared route.
void layouts(const std::string& only) {
  std::vector<std::pair<std::string, Document>> documents = {
      {"atb-card", cw::fixture::atb_card_statement(cw::fixture::atb_card_ledger())},
      {"bmo-card g1", cw::fixture::bmo_card_statement(cw::fixture::bmo_card_ledger())},
      {"bmo-card g2", cw::fixture::bmo_card_statement(cw::fixture::bmo_card_g2_ledger())},
      {"cibc-account", cw::fixture::cibc_account_statement(cw::fixture::cibc_account_ledger())},
      {"cibc-card", cw::fixture::cibc_card_statement(cw::fixture::cibc_card_ledger())},
      {"rbc-business", cw::fixture::rbc_business_statement(cw::fixture::rbc_business_ledger())},
      {"rbc-card", cw::fixture::rbc_card_statement(cw::fixture::default_rbc_card_ledger())},
  };
  std::printf("\n| layout | 200 dpi scan | s/page | refused text layer |\n|---|---|---|---|\n");
  for (const auto& [name, document] : documents) {
    if (name.find(only) == std::string::npos) continue;
    double seconds = 0;
    double refused_seconds = 0;
    const std::string scan = verdict_of(cw::fixture::to_scan_pdf(document, cw::fixture::ScanOptions{.dpi = 200}),
                                        document.pages.size(), seconds);
    const std::string refused = verdict_of(cw::fixture::to_pdf(document, cw::fixture::FontMode::kEmbeddedConflicting),
                                           document.pages.size(), refused_seconds, true);
    std::printf("| %s | %s | %.2f | %s |\n", name.c_str(), scan.c_str(), seconds, refused.c_str());
    std::fflush(stdout);
  }
}

void verdicts(const std::vector<Scan>& scans, const std::string& only) {
  std::printf("\nThe scan route (both engines and the confirmation), default settings\n\n");
  std::printf("| scan | statement | s/page | one-cent twin |\n|---|---|---|---|\n");
  for (const Scan& scan : scans) {
    if (scan.name.find(only) == std::string::npos) continue;
    double seconds = 0;
    double twin_seconds = 0;
    const std::string clean = verdict(scan.document, scan.options, seconds);
    const std::string twin = verdict(scan.one_cent, scan.options, twin_seconds);
    std::printf("| %s | %s | %.2f | %s |\n", scan.name.c_str(), clean.c_str(), seconds, twin.c_str());
    std::fflush(stdout);
  }
}

// Every box each engine reads on the scans a name picks, to see why a scan fails.
void dump(const std::vector<Scan>& scans, const std::string& only) {
  const cw::WordEngine second;
  for (const Scan& scan : scans) {
    if (scan.name.find(only) == std::string::npos) continue;
    for (std::size_t page = 0; page < scan.pages.size(); ++page) {
      const cv::Mat& image = scan.pages[page].image;
      for (const auto& [engine, boxes] : {std::pair{"first", cw::first_engine()->read(image)},
                                          std::pair{"second", second.read(image)}}) {
        std::printf("\n%s page %zu, %s engine\n", scan.name.c_str(), page + 1, engine);
        for (const cw::PixelBox& box : boxes) {
          std::printf("  %6.0f %6.0f %6.0f %6.0f  %s\n", *std::min_element(box.xs.begin(), box.xs.end()),
                      *std::min_element(box.ys.begin(), box.ys.end()), *std::max_element(box.xs.begin(), box.xs.end()),
                      *std::max_element(box.ys.begin(), box.ys.end()), box.text.c_str());
        }
      }
    }
  }
}

// Per page of the scans a name picks, the printed figures each engine did not read
// as printed, with the figure-bearing tokens it read that nothing printed: which
// engine a lost PASS or a confirmation disagreement comes from.
void misread(const std::vector<Scan>& scans, const std::string& only) {
  const cw::WordEngine second;
  const auto figures_of = [](const std::vector<cw::PixelBox>& boxes) {
    std::multiset<std::string> out;
    for (const cw::PixelBox& box : boxes) {
      for (const std::string& token : tokens(box.text)) {
        if (has_digit(token)) out.insert(token);
      }
    }
    return out;
  };
  const auto minus = [](const std::multiset<std::string>& a, const std::multiset<std::string>& b) {
    std::multiset<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    std::string text;
    for (const std::string& token : out) text += (text.empty() ? "" : " ") + token;
    return text.empty() ? std::string("-") : text;
  };
  std::printf("\n| scan | page | engine | printed, not read | read, not printed |\n|---|---|---|---|---|\n");
  for (const Scan& scan : scans) {
    if (scan.name.find(only) == std::string::npos) continue;
    for (std::size_t page = 0; page < scan.pages.size(); ++page) {
      std::multiset<std::string> printed;
      for (const auto& word : scan.document.pages[page].words) {
        for (const std::string& token : tokens(word.text)) {
          if (has_digit(token)) printed.insert(token);
        }
      }
      const cv::Mat& image = scan.pages[page].image;
      for (const auto& [engine, boxes] : {std::pair{"first", cw::first_engine()->read(image)},
                                          std::pair{"second", second.read(image)}}) {
        const std::multiset<std::string> read = figures_of(boxes);
        std::printf("| %s | %zu | %s | %s | %s |\n", scan.name.c_str(), page + 1, engine, minus(printed, read).c_str(),
                    minus(read, printed).c_str());
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> parts;
  std::vector<float> weights;
  std::vector<double> scales;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("weight=", 0) == 0) weights.push_back(std::stof(argument.substr(7)));
    else if (argument.rfind("scale=", 0) == 0) scales.push_back(std::stod(argument.substr(6)));
    else if (argument.rfind("only=", 0) == 0) only = argument.substr(5);
    else parts.insert(argument);
  }
  if (weights.empty()) weights = {1.0F, 2.0F, 4.0F, 6.0F, 10.0F, 20.0F, 50.0F};
  if (scales.empty()) scales = {1.0, cw::kWordScale};
  if (parts.empty()) parts = {"first", "second", "run"};
  const std::vector<Scan> scans = kit_scans();
  if (parts.count("first") != 0) first_engine(scans, weights);
  if (parts.count("second") != 0) {
    for (double scale : scales) second_engine(scans, scale);
  }
  if (parts.count("run") != 0) verdicts(scans, only);
  if (parts.count("dump") != 0) dump(scans, only);
  if (parts.count("misread") != 0) misread(scans, only);
  if (parts.count("layouts") != 0) layouts(only);
  if (parts.count("wealthsimple") != 0) {
    // The Cash statement's header prints its captions 16 points apart at 7 points bold.
    const Document cash = cw::fixture::wealthsimple_cash_statement(cw::fixture::wealthsimple_cash_ledger());
    std::vector<Scan> forms;
    for (const auto& [name, form] : {std::pair{"wealthsimple-cash rendered", cash},
                                     std::pair{"wealthsimple-cash worn", cw::fixture::as_worn_scan_under_text_layer(cash)}}) {
      Scan scan{.name = name, .document = cash, .one_cent = cash, .options = {}, .pages = {}};
      const auto pdf = cw::PdfDocument::open(cw::fixture::to_pdf(form));
      for (int page = 0; page < static_cast<int>(cash.pages.size()); ++page) {
        scan.pages.push_back(cw::render_page(*pdf, page, cw::DEFAULT_DPI, std::nullopt));
      }
      forms.push_back(std::move(scan));
    }
    dump(forms, only);
  }
  return 0;
}
