/*
 * Checks which action comes next for one publish item, given its stored state, the current time
 * and the ledger's idempotency window. A table fixes the boundaries of next_step, and a simulation
 * then drives it through dropped answers, crashes and long pauses. In the simulation Sender asks
 * next_step, writes the item to the store before calling FakeLedger, and records the answer only
 * if it arrives. The store and the ledger outlive each Sender, and at the end no key may have more
 * than one created record.
 */
#include "engine/ledger/publish/state_machine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/core/errors.h"
#include "engine/ledger/publish/records.h"

namespace cw::publish {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// The explicit zero offset matters: a moment with an offset cannot be subtracted from one without.
const DateTime kNoon(*make_date(2024, 3, 15), 12, 0, 0, 0, seconds(0));

// The age is counted back from kNoon, so a negative age puts `since` in the future, and no age
// leaves it unset.
ItemState state(std::string text, std::optional<Duration> age = std::nullopt, bool ended = false,
                bool needs_attachment = true) {
  ItemState item{std::move(text)};
  if (age) item.since = kNoon - *age;
  item.ended = ended;
  item.needs_attachment = needs_attachment;
  return item;
}

TEST(NextStep, TheWholeTable) {
  struct Case {
    std::string label;
    ItemState item;
    Duration window;
    std::string_view step;
    // It comes last so that cases using the default bound can leave it out.
    Duration in_flight = IN_FLIGHT;
  };
  const Duration ten = minutes(10);
  // For a sending item the order of the checks shows in the cases. A missing `since` asks a
  // person. An attempt that has not ended and is younger than two minutes waits, even at 90 s with
  // a one-minute window. After that an age below the window resends, and an age equal to it asks.
  // An ended attempt skips the wait, so at 10 s it resends under a ten-minute window but asks
  // under a ten-second one. Attaching never asks, because the window plays no part in it.
  const std::vector<Case> cases = {
      {"planned", state("planned", seconds(1), true, false), ten, CREATE},
      {"sending without since", state("sending"), ten, ASK_PERSON},
      {"sending without since, ended", state("sending", std::nullopt, true), ten, ASK_PERSON},
      {"sending at 1:59", state("sending", seconds(119)), ten, NOTHING},
      {"sending at exactly 2:00, window longer", state("sending", minutes(2)), ten, RESEND},
      {"sending at exactly 2:00, window of 2:00", state("sending", minutes(2)), minutes(2), ASK_PERSON},
      {"sending at 2:00, window shorter", state("sending", minutes(2)), minutes(1), ASK_PERSON},
      {"sending, age equal to the window", state("sending", ten), ten, ASK_PERSON},
      {"sending, just inside the window", state("sending", ten - Duration(1)), ten, RESEND},
      {"ended send after 10 s", state("sending", seconds(10), true), ten, RESEND},
      {"ended send after 10 s, window passed", state("sending", seconds(10), true), seconds(10), ASK_PERSON},
      {"ended send past the window", state("sending", minutes(11), true), ten, ASK_PERSON},
      {"sending from the future", state("sending", -minutes(5)), ten, NOTHING},
      {"ended send from the future", state("sending", -minutes(5), true), ten, RESEND},
      {"ended send from the future, window of zero", state("sending", -minutes(5), true), Duration(0), RESEND},
      {"window no longer than in flight, still in flight", state("sending", seconds(90)), minutes(1), NOTHING},
      {"attaching in flight", state("attaching", seconds(30)), ten, NOTHING},
      {"attaching without since", state("attaching"), ten, ATTACH},
      {"attaching ended", state("attaching", seconds(30), true), ten, ATTACH},
      {"attaching at 2:00", state("attaching", minutes(2)), ten, ATTACH},
      {"attaching long after any window", state("attaching", std::chrono::hours(48)), ten, ATTACH},
      {"created needing its file", state("created", seconds(1), false, true), ten, ATTACH},
      {"created with nothing to attach", state("created", seconds(1), true, false), ten, FINISH},
      {"done", state("done", seconds(1)), ten, NOTHING},
      {"unknown", state("unknown", seconds(1), true), ten, NOTHING},
      {"a state in another case", state("Sending", minutes(5), true), ten, NOTHING},
      {"an empty state", state("", minutes(5), true), ten, NOTHING},
      {"a longer in-flight bound", state("sending", minutes(3)), ten, NOTHING, minutes(4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_step(c.item, kNoon, c.window, c.in_flight), c.step) << c.label;
  }
}

TEST(NextStep, MixedOffsetsCannotBeCompared) {
  ItemState item{"sending"};
  // This moment has no offset while kNoon has one, so their difference is undefined and the call
  // throws.
  item.since = DateTime(*make_date(2024, 3, 15), 11, 0);
  EXPECT_THROW(next_step(item, kNoon, minutes(10)), InvalidValue);
  // Outside the states that read `since`, it is never compared.
  item.state = "created";
  EXPECT_EQ(next_step(item, kNoon, minutes(10)), ATTACH);
}

TEST(DateTime, OffsetsCompareAsUtcAndWriteAsIso) {
  const Date day = *make_date(2024, 3, 1);
  // 07:00 at five hours behind UTC is 12:00 UTC, so the difference from the next value is zero
  // although the written forms differ.
  const DateTime toronto(day, 7, 0, 0, 0, -std::chrono::hours(5));
  const DateTime utc(day, 12, 0, 0, 0, seconds(0));
  EXPECT_EQ(toronto - utc, Duration(0));
  EXPECT_EQ(utc.iso(), "2024-03-01T12:00:00+00:00");
  EXPECT_EQ(toronto.iso(), "2024-03-01T07:00:00-05:00");
  // The last argument is in microseconds and is written with six digits; a zero fraction is left
  // out, as the lines above show.
  EXPECT_EQ(DateTime(day, 9, 5, 7, 120).iso(), "2024-03-01T09:05:07.000120");
  EXPECT_EQ((DateTime(day, 23, 59) + minutes(2)).iso(), "2024-03-02T00:01:00");
  // 2024 is a leap year, so 28 February to 1 March is two days.
  EXPECT_EQ(DateTime(day) - DateTime(*make_date(2024, 2, 28)), std::chrono::duration_cast<Duration>(std::chrono::days(2)));
  EXPECT_THROW(DateTime(day) - utc, InvalidValue);
  EXPECT_THROW(DateTime(day, 24), InvalidValue);
}

// A ledger that keeps created records by key. A key seen within its idempotency window
// is answered with the first record; past it, a send creates a second record.
class FakeLedger {
 public:
  explicit FakeLedger(Duration window) : window_(window) {}
  std::string create(const std::string& key, const DateTime& now) {
    auto at = first_.find(key);
    // The comparison is strict, as in next_step: at an age equal to the window the ledger no
    // longer recognises the key, and next_step has already stopped resending.
    if (at != first_.end() && now - at->second.second < window_) {
      ++repeats_;
      return at->second.first;
    }
    const std::string id = "bill-" + std::to_string(++made_);
    // Counts records made, not calls; a repeat answered from first_ returns before this line.
    ++created_[key];
    // The first moment is kept even if a later send creates another record, so the window is not
    // renewed.
    if (at == first_.end()) first_.emplace(key, std::make_pair(id, now));
    return id;
  }
  void attach(const std::string& id) { ++attached_[id]; }
  const std::map<std::string, int>& created() const { return created_; }
  int repeats() const { return repeats_; }

 private:
  Duration window_;
  int made_ = 0;
  int repeats_ = 0;
  std::map<std::string, std::pair<std::string, DateTime>> first_;
  std::map<std::string, int> created_;
  std::map<std::string, int> attached_;
};

// The sender keeps nothing but the stored item records, so a restart loses nothing;
// an answer it never got leaves the record as it was written before the send.
class Sender {
 public:
  // Holds references, so the store and the ledger must outlive the sender; nothing is lost when it
  // is rebuilt.
  Sender(std::map<std::string, ItemState>& store, FakeLedger& ledger, Duration window)
      : store_(store), ledger_(ledger), window_(window) {}

  // One action for one item; `answered` false drops the ledger's answer (the attempt
  // ends unrecorded, or the process stops mid-call when `crashed`).
  void step(const std::string& key, const DateTime& now, bool answered, bool crashed,
            std::map<std::string, Duration>& unknown_age) {
    // A working copy: changes reach the store only where it is assigned back, which decides what a
    // crash leaves behind.
    ItemState item = store_.at(key);
    const std::string_view step = next_step(item, now, window_);
    if (step == CREATE || step == RESEND) {
      // A resend keeps the first send's moment: the provider's window runs from the
      // first time it saw the key.
      item.state = std::string(SENDING);
      if (step == CREATE) item.since = now;
      // Cleared so that the new attempt counts as in flight; a leftover true would allow another
      // send at once.
      item.ended = false;
      store_[key] = item;  // written before the call goes out
      const std::string id = ledger_.create(key, now);
      if (!answered) {
        // A dropped answer marks the stored attempt as ended, so the next step may resend without
        // waiting. A crash leaves the mark off, and the item must first outlast the in-flight
        // bound.
        if (!crashed) store_[key].ended = true;
        return;
      }
      item.state = std::string(CREATED);
      // The state and the id are stored together, so an item in the created state has the id that
      // attaching dereferences.
      item.ledger_id = id;
      store_[key] = item;
    } else if (step == ATTACH) {
      item.state = std::string(ATTACHING);
      // Attaching times its own attempt. The first send's moment can be overwritten because the id
      // is known and no further create follows.
      item.since = now;
      item.ended = false;
      store_[key] = item;
      ledger_.attach(*item.ledger_id);
      if (!answered) {
        if (!crashed) store_[key].ended = true;
        return;
      }
      item.state = std::string(DONE);
      item.needs_attachment = false;
      store_[key] = item;
    } else if (step == FINISH) {
      item.state = std::string(DONE);
      store_[key] = item;
    } else if (step == ASK_PERSON) {
      // next_step also asks when `since` is missing, but here each sending item got one at its
      // create step, so the dereference holds. The age is kept so the test can show that the
      // window had passed.
      unknown_age[key] = now - *item.since;
      item.state = std::string(UNKNOWN);
      store_[key] = item;
    }
  }

 private:
  std::map<std::string, ItemState>& store_;
  FakeLedger& ledger_;
  Duration window_;
};

TEST(NextStep, FakeLedgerRunNeverCreatesTwice) {
  const Duration window = minutes(10);
  FakeLedger ledger(window);
  std::map<std::string, ItemState> store;
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    keys.push_back(item_key("b1", "document_" + std::to_string(i)));
    store[keys.back()] = ItemState{std::string(PLANNED)};
  }
  // A fixed seed repeats the engine's numbers, but the standard leaves the distributions'
  // algorithms open, so the closing checks use bounds and not exact counts.
  std::mt19937 schedule(80);  // the seeded schedule of dropped answers and clock moves
  std::bernoulli_distribution dropped(0.35);
  std::bernoulli_distribution crashed(0.5);
  std::uniform_int_distribution<int> pause_minutes(0, 6);
  std::bernoulli_distribution sender_down(0.08);  // a long pause, past the window
  DateTime now = kNoon;
  std::map<std::string, Duration> unknown_age;
  bool settled = false;
  // The round limit stops a run that never settles, which the assertion after the loop then
  // reports.
  for (int round = 0; round < 400 && !settled; ++round) {
    Sender sender(store, ledger, window);  // restarted between steps
    // Both draws are made for each key even when the step does nothing.
    for (const std::string& key : keys) sender.step(key, now, !dropped(schedule), crashed(schedule), unknown_age);
    // A normal pause lasts from 0:17 to 6:17, so a crashed send may still be in flight or be ready
    // to resend. A long one lasts 12:17, more than the ten-minute window on its own.
    now = now + minutes(sender_down(schedule) ? 12 : pause_minutes(schedule)) + seconds(17);
    // next_step answers NOTHING for both of these states, so further rounds could change no item.
    settled = std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
      return store[key].state == DONE || store[key].state == UNKNOWN;
    });
  }
  ASSERT_TRUE(settled);
  int done = 0;
  for (const std::string& key : keys) {
    const auto made = ledger.created().find(key);
    if (made != ledger.created().end()) {
      EXPECT_LE(made->second, 1) << key;
    }
    if (store[key].state == DONE) {
      ++done;
      EXPECT_TRUE(store[key].ledger_id.has_value()) << key;
    } else {
      // Must come before the lookup below, since operator[] would insert an entry for a missing
      // key.
      ASSERT_TRUE(unknown_age.count(key)) << key;
      EXPECT_GE(unknown_age[key], window) << key;
    }
  }
  // The schedule drops enough answers that keys are sent again and both endings occur.
  EXPECT_GT(ledger.repeats(), 0);
  EXPECT_GT(done, 0);
  EXPECT_LT(done, 50);
}

}  // namespace
}  // namespace cw::publish
