/*
 * Runs eligible, route_detail and confirm_with over small in-memory documents, with a scripted
 * functor standing in for OCR. The helpers build tokens, a blocking font finding and a numbered
 * document, and the confirmation tests hand these to confirm_with with a page reader. Tokens and
 * finding are tied together by the resource ref they share, so changing that one string takes a
 * token out of what is to be confirmed. The tests then check the returned status, counts and
 * unconfirmed ids, and often which pages were read.
 */
#include "engine/confirm/confirmation.h"

#include <gtest/gtest.h>

#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr const char* kRefused = "document_1.font_0001";

// The box is 40 by 10 whatever the text, so tokens on one page must be placed at least that far
// apart to keep their boxes from overlapping.
PrimitiveToken token(std::string id, int page, std::string text, double x0, double y0,
                     const char* resource = kRefused) {
  PrimitiveToken t{.token_id = std::move(id), .text = text, .box = {x0, y0, x0 + 40, y0 + 10}, .page_number = page,
                   .font_name = "F", .font_size = 10, .document_ref = "document_1"};
  for (char32_t c : to_code_points(text)) {
    // Each character's code is its own code point, so equal characters share a code across tokens:
    // the 5 in "15", "25" and "5" is code 53 each time. The conflict test depends on this.
    t.chars.push_back(CharEvidence{.text = encode_utf8(c), .box = t.box, .font_name = "F", .font_size = 10,
                                   .advance = 5, .font_resource_ref = resource,
                                   .code = static_cast<std::int64_t>(c), .upright = true});
  }
  return t;
}

// Passing std::nullopt leaves the finding without a ref, while "" gives it one that is present but
// empty.
ExtractionAssessment refused(const char* reason = "mapping_absent", std::optional<std::string> ref = kRefused) {
  return ExtractionAssessment{.document_ref = "document_1",
                              .findings = {ExtractionFinding{.category = "font_mapping", .reason = reason,
                                                             .blocking = true, .resource_ref = std::move(ref)}}};
}

// Page numbers come from position, starting at 1, so an empty inner list still takes a number. The
// page number given to token() is separate and has to match.
TokenDocument pages_of(std::vector<std::vector<PrimitiveToken>> pages) {
  TokenDocument document{.document_ref = "document_1", .content_digest = "d", .pages = {},
                         .extraction_path = "text_layer", .extractor = "x"};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    document.pages.push_back(TokenPage{static_cast<int>(i) + 1, 612, 792, std::move(pages[i])});
  }
  return document;
}

// OCR that reads each token's box with the text given for its id, or the token's own text.
struct ScriptedOcr {
  // Held by reference, so the document must be a named object that outlives the functor.
  const TokenDocument& document;
  std::map<std::string, std::string> misreads = {};
  std::vector<int> asked = {};

  // A misread changes only the text and leaves the box in place. A number that matches no page
  // gives a page without boxes.
  OcrPage operator()(int number) {
    asked.push_back(number);
    OcrPage page{.number = number, .width = 612, .height = 792, .boxes = {}};
    for (const TokenPage& tokens : document.pages) {
      if (tokens.number != number) continue;
      for (const PrimitiveToken& t : tokens.tokens) {
        const auto misread = misreads.find(std::string(t.token_id));
        const std::string text = misread == misreads.end() ? t.text : misread->second;
        page.boxes.push_back(OcrBox{.x0 = t.box.x0, .y0 = t.box.y0, .x1 = t.box.x1, .y1 = t.box.y1, .text = text,
                                    .raw_text = text, .confidence = 1});
      }
    }
    return page;
  }
};

TEST(EligibleTest, OnlyUnverifiableMappingsNamingTheirResource) {
  EXPECT_TRUE(eligible(refused()));
  EXPECT_FALSE(eligible(refused("mapping_malformed")));
  EXPECT_FALSE(eligible(refused("mapping_absent", std::nullopt)));
  // An empty ref still counts as naming a resource; only an absent one disqualifies the finding.
  EXPECT_TRUE(eligible(refused("mapping_absent", "")));
  ExtractionAssessment mixed = refused();
  // One blocking finding of another category is enough to make the whole assessment ineligible.
  mixed.findings.push_back({.category = "word_segmentation", .reason = "x", .blocking = true});
  EXPECT_FALSE(eligible(mixed));
  // Confirmation judges a font's codes wherever they are drawn: the same digits seen
  // elsewhere would vouch for a figure nobody sees, so an invisible figure is never put
  // to it, alone or beside a confirmable mapping.
  const ExtractionFinding invisible{.category = "text_visibility", .reason = "money_figure_invisible", .blocking = true,
                                    .page_number = 1, .detail = "words=1;hidden_by=render_mode"};
  ExtractionAssessment hidden = refused();
  hidden.findings.push_back(invisible);
  EXPECT_FALSE(eligible(hidden));
  EXPECT_FALSE(eligible(ExtractionAssessment{.document_ref = "d", .findings = {invisible}}));
  // Category, reason and ref all fit here, so the non-blocking flag alone decides the result.
  EXPECT_FALSE(eligible(ExtractionAssessment{.document_ref = "d", .findings = {{.category = "font_mapping",
                                                                                  .reason = "mapping_absent",
                                                                                  .blocking = false,
                                                                                  .resource_ref = "r"}}}));
}

TEST(RouteDetailTest, CountsOnOneLine) {
  EXPECT_EQ(route_detail(RouteConfirmation{.status = "route_not_eligible"}),
            "pages=0;boxes=0;conflicting_codes=0;conflicting_observations=0;letter_agreement=1.0000;"
            "codes_confirmed=0/0;tokens_confirmed=0/0;signs_missing=0;signs_shared=0");
  // 1 - 7/120 is 0.94166..., which must print as 0.9417; cutting off the digits would give 0.9416.
  // The 2/3 case below checks the same rounding.
  const RouteConfirmation counted{.status = "route_confirmed_by_ocr", .pages_compared = {1, 2},
                                  .letter_agreement = 1 - 7.0 / 120, .codes_subject = 42, .codes_confirmed = 40,
                                  .tokens_subject = 120, .tokens_confirmed = 118};
  const std::string detail = route_detail(counted);
  EXPECT_NE(detail.find("pages=2;"), std::string::npos);
  EXPECT_NE(detail.find("letter_agreement=0.9417;"), std::string::npos);
  EXPECT_NE(detail.find("codes_confirmed=40/42;tokens_confirmed=118/120;"), std::string::npos);
  EXPECT_NE(route_detail(RouteConfirmation{.status = "x", .letter_agreement = 2.0 / 3}).find("=0.6667;"),
            std::string::npos);
}

TEST(ConfirmTest, NothingIsReadWithoutSomethingToConfirm) {
  const TokenDocument document = pages_of({{token("a", 1, "12.50", 100, 700, "document_1.font_0000")}});
  // std::ref makes the calls land in this object; a copied functor would record its pages
  // elsewhere and leave asked empty whatever happened.
  ScriptedOcr ocr{document};
  EXPECT_EQ(confirm_with(document, refused("mapping_malformed"), std::ref(ocr)).status, "route_not_eligible");
  // The assessment is eligible, but the only token is drawn with font_0000, so no token uses the
  // refused font and the status differs from the one above.
  EXPECT_EQ(confirm_with(document, refused(), std::ref(ocr)).status, "route_not_confirmable");
  EXPECT_TRUE(ocr.asked.empty());
}

TEST(ConfirmTest, StopsOnceEveryFigureCodeIsSettled) {
  // Page 1 has no tokens and is skipped. Page 3 repeats the "12.50" of page 2, so reading page 2
  // already covers its codes.
  const TokenDocument document = pages_of({{}, {token("p2a", 2, "12.50", 100, 700), token("p2b", 2, "Total", 200, 700)},
                                           {token("p3a", 3, "12.50", 100, 700)}});
  ScriptedOcr ocr{document};
  const RouteConfirmation result = confirm_with(document, refused(), std::ref(ocr));
  EXPECT_EQ(ocr.asked, std::vector<int>{2});
  EXPECT_EQ(result.status, "route_confirmed_by_ocr");
  EXPECT_EQ(result.pages_compared, std::vector<int>{2});
  // The page-3 token was never read, but all its entries were confirmed on page 2.
  EXPECT_TRUE(result.unconfirmed_token_ids.empty());
  EXPECT_EQ(result.tokens_confirmed, 3);
  EXPECT_TRUE(result.accepted());
}

TEST(ConfirmTest, ADigitReadAsAnotherDigitTwiceIsADisagreement) {
  const TokenDocument document =
      pages_of({{token("a", 1, "15", 100, 700), token("b", 1, "25", 100, 650), token("c", 1, "5", 100, 600)}});
  // The entry drawing 5 is read as 8 twice and as 5 once.
  ScriptedOcr ocr{document, {{"a", "18"}, {"b", "28"}}};
  const RouteConfirmation result = confirm_with(document, refused(), std::ref(ocr));
  EXPECT_EQ(result.status, "route_disagreement");
  EXPECT_EQ(result.conflicting_codes, 1);
  EXPECT_GE(result.conflicting_observations, 2);
  // Token c was read correctly, yet it stays unconfirmed because it is drawn with the same
  // disputed code as a and b.
  EXPECT_EQ(result.unconfirmed_token_ids, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(result.accepted());
}

TEST(ConfirmTest, OneMissingSignIsEnough) {
  const TokenDocument document = pages_of({{token("a", 1, "12.50", 100, 700), token("b", 1, "Total", 200, 700)}});
  // Every digit agrees here; only the trailing minus, which the token's text lacks, causes the
  // disagreement. "Total" is unaffected and stays off the unconfirmed list.
  ScriptedOcr ocr{document, {{"a", "12.50-"}}};
  const RouteConfirmation result = confirm_with(document, refused(), std::ref(ocr));
  EXPECT_EQ(result.status, "route_disagreement");
  EXPECT_EQ(result.signs_missing, 1);
  EXPECT_EQ(result.unconfirmed_token_ids, std::vector<std::string>{"a"});
}

TEST(ConfirmTest, NoBoxesMeansNotConfirmable) {
  const TokenDocument document = pages_of({{token("a", 1, "12.50", 100, 700)}});
  const RouteConfirmation result = confirm_with(document, refused(), [](int number) {
    return OcrPage{.number = number, .width = 612, .height = 792, .boxes = {}};
  });
  EXPECT_EQ(result.status, "route_not_confirmable");
  // With nothing compared the agreement keeps its full value of 1.0, so it can't be taken as
  // evidence without the status.
  EXPECT_EQ(result.letter_agreement, 1.0);
  // Each subject token is either counted as confirmed or listed as unconfirmed, even when OCR
  // returns nothing.
  EXPECT_EQ(result.tokens_confirmed + static_cast<int>(result.unconfirmed_token_ids.size()), result.tokens_subject);
}

}  // namespace
}  // namespace cw
