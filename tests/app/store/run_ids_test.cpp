/*
 * Pins the accepted forms of run ids, file ids and `created_at`, and the conversion of
 * `created_at` to UTC. The id checks matter because these ids become folder names or select files,
 * so near misses and path pieces are tried beside valid ones.
 */
#include "app/store/run_ids.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/clock_zone.h"

namespace cw {
namespace {

using namespace std::chrono;

// A local time carries no zone; one comes into play only in the UTC test at the end.
constexpr LocalTime at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return local_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST(RunIds, RunIdValidation) {
  struct Case {
    const char* id;
    bool valid;
  };
  // The valid form is 14 digits, a hyphen and 8 lower-case hex digits, with nothing before or
  // after.
  constexpr Case kCases[] = {
      {"20250314093005-5f0c2a9e", true},
      {"20250314093005-5F0C2A9E", false},     // upper-case hex
      {"2025031409300-5f0c2a9e", false},      // 13 digits
      {"x20250314093005-5f0c2a9e", false},    // a character before
      {"20250314093005-5f0c2a9e/", false},    // a character after
      {"../20250314093005-5f0c2a9e", false},  // a way out of the root
      {"..", false},
      {"", false},
      // Arabic-Indic digits are digits, but never part of a folder name here.
      {"\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA5\xD9\xA0\xD9\xA3\xD9\xA1\xD9\xA4\xD9\xA0\xD9\xA9\xD9\xA3\xD9\xA0\xD9\xA0\xD9"
       "\xA5"
       "-5f0c2a9e",
       false},
      // Bytes that are not UTF-8, as a stray folder name may hold.
      {"20250314093005-5f0c2a9\xFF", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(is_run_id(c.id), c.valid);
  }
}

TEST(RunIds, FileIdValidation) {
  EXPECT_TRUE(is_file_id("document_1"));
  // Four digits is the longest number accepted: 9999 passes and 10000 does not.
  EXPECT_TRUE(is_file_id("document_9999"));
  EXPECT_FALSE(is_file_id("document_10000"));
  EXPECT_FALSE(is_file_id("document_"));
  // Starts with a valid id, so matching only the beginning would let the path through.
  EXPECT_FALSE(is_file_id("document_1/../x"));
  EXPECT_FALSE(is_file_id("document_1\xFF"));
}

TEST(RunIds, IdAndCreatedAtNameTheSameInstant) {
  const NewRunId id = new_run_id(at(2025, 3, 14, 9, 30, 5));
  EXPECT_EQ(id.created_at, "2025-03-14T09:30:05");
  // Just the 14 digits and the hyphen follow from the time; the rest is checked by form alone.
  EXPECT_EQ(id.run_id.substr(0, 15), "20250314093005-");
  EXPECT_TRUE(is_run_id(id.run_id)) << id.run_id;
}

TEST(RunIds, CreatedAtParsesOnlyItsOwnForm) {
  EXPECT_EQ(parse_created_at("2025-03-14T09:30:05"), at(2025, 3, 14, 9, 30, 5));
  EXPECT_EQ(parse_created_at("2024-02-29T23:59:59"), at(2024, 2, 29, 23, 59, 59));
  // The third and fourth texts have the right shape but name no real time: February has no 30th,
  // and hours end at 23.
  for (const char* text :
       {"yesterday", "2025-03-14", "2025-02-30T00:00:00", "2025-03-14T24:00:00", "2025-03-14T09:30:05+01:00", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_created_at(text), std::nullopt);
  }
}

TEST(RunIds, CreatedAtIsTheMomentItsClockNames) {
  struct Case {
    const char* why;
    const char* zone;
    const char* created_at;
    // Empty when the text is not a plain `created_at` and must give no time.
    std::optional<std::string> utc;
  };
  using fixture::ClockZone;
  constexpr const char* toronto = fixture::TORONTO;
  // Toronto is 5 hours behind UTC in winter, so 21:09:32 becomes 02:09:32 the next day, and 4
  // behind in summer, so 12:00 becomes 16:00. In a POSIX zone string the sign is reversed: `-5:45`
  // lies east of Greenwich, so 00:10 goes back to 18:25 the day before.
  const Case cases[] = {
      {"winter, into the next day and year", toronto, "2026-12-31T21:09:32", "2027-01-01T02:09:32Z"},
      {"summer time", toronto, "2026-07-01T12:00:00", "2026-07-01T16:00:00Z"},
      // Kathmandu's clock, a quarter hour off the hour.
      {"a zone a quarter hour off", "<+0545>-5:45", "2026-12-31T00:10:00", "2026-12-30T18:25:00Z"},
      {"the clock at Greenwich", "UTC0", "2024-02-29T23:59:59", "2024-02-29T23:59:59Z"},
      {"no created_at", toronto, "2026-12-31 21:09:32", std::nullopt},
      {"a time with its zone already", toronto, "2026-12-31T21:09:32Z", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // `created_at_utc` is handed only the text, so the zone has to be in place before the call.
    const ClockZone zone(c.zone);
    EXPECT_EQ(created_at_utc(c.created_at), c.utc);
  }
}

}  // namespace
}  // namespace cw
