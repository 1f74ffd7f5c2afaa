/*
 * Turns the checks read off a document into one disposition, and words the refusal of a file that
 * holds more than its one document. The checks come from compare and from the readers; all_checks
 * gathers them into one list, and disposition reduces that list to a verdict with its reason.
 * Record lookups go through get, so money and text share its rule for repeated names. Nothing here
 * keeps state between calls, and the results are built fresh from the arguments.
 */
#include "engine/documents/model.h"

#include "engine/core/unicode.h"

namespace cw::documents {

std::optional<Decimal> DocCheck::delta() const {
  // An absent side gives none, not zero, so a figure that was not read cannot pass for a
  // difference. Printed 100.00 against computed 98.50 gives -1.50.
  if (!printed || !computed) return std::nullopt;
  return *computed - *printed;
}

const Value* Record::get(std::string_view name) const {
  for (const Value& value : values) {
    // The pointer leads into this record's own values, so adding to them or destroying the record
    // can leave it dangling.
    if (value.name == name) return &value;
  }
  return nullptr;
}

std::optional<Decimal> Record::money(std::string_view name) const {
  const Value* found = get(name);
  // A missing name and a value of the other type both come back as none; the holds-decimal test
  // must come first because std::get throws on the wrong type.
  if (found == nullptr || !found->is_money()) return std::nullopt;
  return std::get<Decimal>(found->value);
}

std::optional<std::string> Record::text(std::string_view name) const {
  const Value* found = get(name);
  if (found == nullptr || found->is_money()) return std::nullopt;
  return std::get<std::string>(found->value);
}

std::vector<DocCheck> DocumentResult::all_checks() const {
  // Order matters to disposition, which reports the first failing check it meets.
  std::vector<DocCheck> all = checks;
  for (const Record& record : records) all.insert(all.end(), record.checks.begin(), record.checks.end());
  return all;
}

namespace {

// The sentence of one cause: what the line's page prints, the line quoted, and a doubt where
// the second reading disputed it.
std::string cause_words(const HeadLine& line, TailCause cause, const std::string& noun) {
  const std::string page = "Page " + std::to_string(line.page);
  // This cause has no line worth quoting, so it returns before the shared quoting below; its label
  // in the switch is there only to name every cause.
  if (cause == TailCause::kNothingTies) {
    return page + " prints nothing that ties it to this " + noun + ": not its number, its name or its page mark.";
  }
  std::string said;
  switch (cause) {
    case TailCause::kUnexplained:
      said = " prints a figure that no sum of this " + noun + "'s own figures explains: ";
      break;
    case TailCause::kPaidAgain:
      said = " prints money paid after this " + noun + "'s total was paid: ";
      break;
    case TailCause::kUnsettled:
      said = " prints money after this " + noun + "'s total that nothing after it settles: ";
      break;
    case TailCause::kSecondBlock:
      said = " prints a second totals block: ";
      break;
    case TailCause::kShowsAnother:
    case TailCause::kNothingTies:
      said = " prints a line that is not this " + noun + "'s: ";
      break;
  }
  std::string text = page + said + "\u201c" + std::string(strip(line.text)) + "\u201d.";
  if (!line.confirmed) text += " The second reading did not read it the same.";
  return text;
}

}  // namespace

std::optional<std::string> foreign_words(const DocumentResult& result) {
  // foreign_cause has a default value, so it means something only when foreign_line is set.
  if (!result.foreign_line) return std::nullopt;
  const std::string noun = result.kind == DocumentKind::kInvoice ? "invoice" : "document";
  std::string text = cause_words(*result.foreign_line, result.foreign_cause, noun);
  for (const FurtherCause& further : result.further_causes) text += " " + cause_words(further.line, further.cause, noun);
  if (result.split_after.empty()) text += " There is no split to take.";
  return text;
}

DispositionResult disposition(const std::vector<DocCheck>& checks) {
  // Failures are sought through the whole list before a pass is considered: a pass followed by a
  // failing paystub.net_ytd with reason "difference" gives kFailed and
  // "paystub.net_ytd:difference".
  for (const DocCheck& check : checks) {
    if (check.status != CheckStatus::kFail && check.status != CheckStatus::kNotRun) continue;
    std::string why;
    if (check.reason && !check.reason->empty()) {
      why = *check.reason;
    } else {
      why = check.status == CheckStatus::kFail ? "fail" : "not_run";
    }
    return {DocDisposition::kFailed, check.check_id + ":" + why};
  }
  bool standing_aside = false;
  // Starts true and counts only together with standing_aside, so an empty list ends as
  // NO_PRINTED_CONTROLS.
  bool all_for_want_of_figures = true;
  for (const DocCheck& check : checks) {
    if (check.status == CheckStatus::kPass) return {DocDisposition::kPass, std::nullopt};
    if (check.status == CheckStatus::kNotApplicable) {
      standing_aside = true;
      // An absent reason compares unequal here, so it also rules out kNoControls.
      if (check.reason != NOTHING_PRINTED_TO_CHECK) all_for_want_of_figures = false;
    }
  }
  if (standing_aside && all_for_want_of_figures) {
    return {DocDisposition::kNoControls, std::string(NOTHING_PRINTED_TO_CHECK)};
  }
  return {DocDisposition::kFailed, std::string(NO_PRINTED_CONTROLS)};
}

DocCheck compare(std::string_view check_id, const std::optional<Decimal>& printed,
                 const std::optional<Decimal>& computed) {
  // Printed is tested first, so when both are absent the reason names the printed value.
  if (!printed) {
    return DocCheck{
        .check_id = std::string(check_id), .status = CheckStatus::kNotRun, .reason = "printed_value_not_read"};
  }
  if (!computed) {
    return DocCheck{.check_id = std::string(check_id), .status = CheckStatus::kNotRun, .reason = "parts_not_read"};
  }
  const bool equal = *printed == *computed;
  return DocCheck{.check_id = std::string(check_id),
                  .status = equal ? CheckStatus::kPass : CheckStatus::kFail,
                  .reason = equal ? std::nullopt : std::optional<std::string>("difference"),
                  .printed = printed,
                  .computed = computed};
}

}  // namespace cw::documents
