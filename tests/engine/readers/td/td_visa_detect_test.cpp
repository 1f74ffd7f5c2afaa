#include <gtest/gtest.h>

#include "engine/readers/card/card_identity.h"
#include "engine/readers/registry.h"
#include "tests/engine/readers/td/td_visa_fixture.h"

namespace cw::testing {
namespace {

WordDocument with_acquisition(WordDocument words, std::string acquisition) {
  words.acquisition = std::move(acquisition);
  return words;
}

// Every word of page 1 with this text moved right by dx points.
WordDocument moved(WordDocument words, std::initializer_list<std::string_view> texts, double dx) {
  for (Word& word : words.pages[0].words) {
    for (std::string_view text : texts) {
      if (word.text == text) {
        word.x0 += dx;
        word.x1 += dx;
      }
    }
  }
  return words;
}

TEST(TdVisaDetectTest, OnlyTheInstanceOfTheDocumentsAcquisitionScores) {
  struct Case {
    std::string_view acquisition;
    double text;
    double ocr;
    double route;
  };
  constexpr Case cases[] = {{"text_layer", 1.0, 0.0, 0.0},
                            {"text_layer_ocr_confirmed", 1.0, 0.0, 0.0},
                            {"ocr", 0.0, 1.0, 0.0},
                            {"ocr_text_layer_refused", 0.0, 0.0, 1.0},
                            {"table", 0.0, 0.0, 0.0}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.acquisition);
    const WordDocument words = with_acquisition(td_visa_words(), std::string(item.acquisition));
    EXPECT_EQ(td_visa::READER.detect(words), item.text);
    EXPECT_EQ(td_visa::OCR_READER.detect(words), item.ocr);
    EXPECT_EQ(td_visa::ROUTE_READER.detect(words), item.route);
  }
  EXPECT_EQ(td_visa::READER.detect(WordDocument{.acquisition = "text_layer"}), 0.0);
}

TEST(TdVisaDetectTest, PartialMatchesStayFarBelowTheThreshold) {
  {
    // No line ends with the box heading: three marks.
    WordDocument words = td_visa_words();
    word_named(words, 1, "CALCULATING").text = "WORKING";
    EXPECT_EQ(td_visa::READER.detect(words), 0.375);
  }
  {
    // ACTIVITYDESCRIPTION run together: no header under detection's caption, and no
    // split, so product and period are sought among all the words.
    WordDocument words = td_visa_words();
    word_named(words, 1, "ACTIVITY").text = "ACTIVITYDESCRIPTION";
    word_named(words, 1, "DESCRIPTION").text = "";
    EXPECT_EQ(td_visa::READER.detect(words), 0.375);
  }
  {
    // The period printed only in the panel column.
    const WordDocument words =
        moved(td_visa_words(), {"STATEMENT", "PERIOD:", "January", "15,", "2024", "to", "February", "14,"}, 360);
    EXPECT_EQ(td_visa::READER.detect(words), 0.375);
  }
  {
    // A period whose start day does not exist is no period.
    WordDocument words = td_visa_words();
    word_named(words, 1, "January").text = "February";
    word_named(words, 1, "15,").text = "30,";
    EXPECT_EQ(td_visa::READER.detect(words), 0.375);
    EXPECT_FALSE(card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0).period_start.has_value());
  }
  {
    // The box heading followed by a word on its line.
    WordDocument words = td_visa_words();
    Word extra = word_named(words, 1, "BALANCE");
    extra.word_id = "extra";
    extra.x0 += 200;
    extra.x1 += 200;
    Word& heading = word_named(words, 1, "CALCULATING");
    extra.y0 = heading.y0;
    extra.y1 = heading.y1;
    words.pages[0].words.push_back(extra);
    EXPECT_EQ(td_visa::READER.detect(words), 0.375);
  }
}

TEST(TdVisaDetectTest, IdentityOfTheDefaultStatement) {
  const WordDocument words = td_visa_words();
  const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
  ASSERT_TRUE(identity.institution && identity.product && identity.account_label && identity.period_start &&
              identity.period_end);
  EXPECT_EQ(identity.institution->value(), "TD");
  EXPECT_EQ(identity.institution->words().size(), 1u);
  EXPECT_EQ(identity.product->value(), "TD Business Travel Visa");
  EXPECT_EQ(identity.account_label->value(), "4520 12XX XXXX 3456");
  EXPECT_EQ(identity.period_start->value(), *make_date(2024, 1, 15));
  EXPECT_EQ(identity.period_end->value(), *make_date(2024, 2, 14));
  EXPECT_EQ(identity.period_start->rule(), "date.td_statement_period");
  EXPECT_EQ(identity.period_start->words(), identity.period_end->words());
  EXPECT_FALSE(identity.currency.has_value());
}

// Page 1 with one more left-column line of words at this baseline height.
WordDocument with_line(WordDocument words, double y0, std::vector<std::string> texts) {
  double x0 = 40;
  for (const std::string& text : texts) {
    Word word = words.pages[0].words.front();
    word.word_id = "extra" + std::to_string(x0);
    word.text = text;
    word.set_raw(std::nullopt);
    word.x0 = x0;
    word.x1 = x0 + 4.0 * static_cast<double>(text.size());
    word.y0 = y0;
    word.y1 = y0 + 8;
    words.pages[0].words.push_back(word);
    x0 = word.x1 + 3;
  }
  return words;
}

TEST(TdVisaDetectTest, FirstReadableProductAndPeriodWin) {
  {
    // An impossible period above a valid one: the valid one is the statement's.
    const WordDocument words = with_line(
        td_visa_words(), 740, {"STATEMENT", "PERIOD:", "February", "30,", "2023", "to", "March", "1,", "2023"});
    const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
    EXPECT_EQ(identity.period_start.value().value(), *make_date(2024, 1, 15));
  }
  {
    // A second product line below the first does not replace it.
    const WordDocument words = with_line(td_visa_words(), 700, {"TD", "Other", "Visa"});
    const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
    EXPECT_EQ(identity.product.value().value(), "TD Business Travel Visa");
    EXPECT_EQ(identity.institution.value().words().front().y0, identity.product.value().words().front().y0);
  }
}

TEST(TdVisaDetectTest, IdentityPartsNotFound) {
  {
    // Period in the panel: not found; an account number there still is.
    WordDocument words = moved(td_visa_words(),
                               {"STATEMENT", "PERIOD:", "January", "15,", "2024", "to", "February", "14,", "Account",
                                "Number:", "4520", "12XX", "XXXX", "3456"},
                               360);
    const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
    EXPECT_FALSE(identity.period_start.has_value());
    EXPECT_FALSE(identity.period_end.has_value());
    EXPECT_TRUE(identity.account_label.has_value());
  }
  {
    // The issuer's token in another letter case: a product, no institution.
    WordDocument words = td_visa_words();
    word_named(words, 1, "TD").text = "Td";
    const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
    EXPECT_TRUE(identity.product.has_value());
    EXPECT_FALSE(identity.institution.has_value());
  }
  {
    // One OCR box holding the token and the next word: the value is the token alone.
    WordDocument words = td_visa_words();
    word_named(words, 1, "TD").text = "TD Business";
    word_named(words, 1, "Business").text = "";
    const ReadIdentity identity = card::identity(td_visa::TD_VISA_LAYOUT, words.pages[0], 4.0);
    ASSERT_TRUE(identity.institution.has_value());
    EXPECT_EQ(identity.institution->value(), "TD");
    EXPECT_EQ(identity.institution->words().front().text, "TD Business");
  }
}

}  // namespace
}  // namespace cw::testing

namespace cw::testing {
namespace {

TEST(TdVisaDetectTest, AmongEveryRegisteredReaderOnlyItsOwnInstanceIsChosen) {
  struct Case {
    std::string_view acquisition;
    std::string_view chosen;
  };
  constexpr Case cases[] = {{"text_layer", "td-visa-statement-text-g1"},
                            {"text_layer_ocr_confirmed", "td-visa-statement-text-g1"},
                            {"ocr", "td-visa-statement-ocr-g1"},
                            {"ocr_text_layer_refused", "td-visa-statement-refused-text-ocr-g1"}};
  for (const Case& item : cases) {
    SCOPED_TRACE(item.acquisition);
    WordDocument words = td_visa_words();
    words.acquisition = std::string(item.acquisition);
    std::vector<double> scores;
    for (const Reader* reader : READERS) scores.push_back(detection_score(*reader, words));
    const std::optional<std::size_t> chosen = choose_reader(scores);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(READERS[*chosen].id, item.chosen);
  }
}

}  // namespace
}  // namespace cw::testing
