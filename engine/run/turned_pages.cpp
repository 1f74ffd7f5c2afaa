/*
 * Collects the pages recognised at a non-zero rotation and adds one finding to a statement that
 * claims some of them. The statement is taken by value and returned, so the caller must use the
 * result.
 */
#include "engine/run/turned_pages.h"

#include <algorithm>

#include "engine/run/vocabulary.h"

namespace cw::run {

std::vector<int> turned_pages(const std::vector<OcrPage>& pages) {
  std::vector<int> turned;
  for (const OcrPage& page : pages) {
    if (page.rotation != 0) turned.push_back(page.number);
  }
  return turned;
}

StatementResult note_turned(StatementResult statement, const std::vector<int>& claimed,
                            const std::vector<int>& turned) {
  std::vector<int> own;
  for (int page : turned) {
    // Walking turned keeps its order: turned 2, 5 and claimed 5, 2 print as [2, 5].
    if (std::find(claimed.begin(), claimed.end(), page) != claimed.end()) own.push_back(page);
  }
  if (own.empty()) return statement;
  statement.findings.push_back(Finding{.check_id = std::string(ACQUISITION_CHECK),
                                       .reason = std::string(PAGE_TURNED_UPSIDE_DOWN),
                                       .detail = "pages=" + page_list(own)});
  return statement;
}

}  // namespace cw::run
