#include "engine/textlayer/pages.h"

#include <set>

#include "engine/textlayer/internal/pdf_values.h"

namespace cw {
namespace {

// Page trees are shallow; a longer chain is a hostile file, refused before the walk
// (one frame a level) runs out of stack.
constexpr int kMaxTreeDepth = 256;

// `path` holds the nodes from the root down to this one: reaching one of them again is
// a cycle, which is not followed; reaching any other node again means the tree lists
// it twice, and every viewer shows its pages twice.
void walk(QPDFObjectHandle node, int depth, std::set<const void*>& path, std::set<const void*>& visited,
          std::vector<QPDFObjectHandle>& pages) {
  if (!node.isDictionary()) return;
  if (depth > kMaxTreeDepth) throw PageTreeTooDeep();
  const void* id = node.getObjectPtr();
  if (path.count(id)) return;
  if (!visited.insert(id).second) throw RepeatedPage();
  auto type = literal_text(resolved_key(node, "/Type"));
  if (type == "Page") {
    pages.push_back(node);
    return;
  }
  QPDFObjectHandle kids = resolved_key(node, "/Kids");
  if (type != "Pages" || !kids.isArray()) return;
  path.insert(id);
  for (int index = 0; index < kids.getArrayNItems(); ++index) walk(kids.getArrayItem(index), depth + 1, path, visited, pages);
  path.erase(id);
}

}  // namespace

std::vector<QPDFObjectHandle> enumerate_pages(QPDF& pdf) {
  std::vector<QPDFObjectHandle> pages;
  std::set<const void*> path;
  std::set<const void*> visited;
  walk(resolved_key(pdf.getRoot(), "/Pages"), 0, path, visited, pages);
  if (!pages.empty()) return pages;
  for (QPDFObjectHandle& object : pdf.getAllObjects()) {
    try {
      if (object.isDictionary() && literal_text(resolved_key(object, "/Type")) == "Page") pages.push_back(object);
    } catch (const std::exception&) {
      // An object that cannot be loaded is passed over.
    }
  }
  return pages;
}

QPDFObjectHandle inherited_attribute(QPDFObjectHandle page, const std::string& key) {
  std::set<const void*> seen;
  for (int depth = 0; depth < kMaxTreeDepth && page.isDictionary(); ++depth) {
    if (!seen.insert(page.getObjectPtr()).second) break;
    if (page.hasKey(key)) return page.getKey(key);
    page = page.getKey("/Parent");
  }
  return QPDFObjectHandle::newNull();
}

std::array<double, 4> page_media_box(QPDFObjectHandle page) {
  QPDFObjectHandle box = inherited_attribute(page, "/MediaBox");
  if (!box.isArray() || box.getArrayNItems() != 4) return DEFAULT_MEDIA_BOX;
  std::array<double, 4> values{};
  for (int i = 0; i < 4; ++i) {
    auto number = number_value(box.getArrayItem(i));
    if (!number) return DEFAULT_MEDIA_BOX;
    values[i] = *number;
  }
  return values;
}

int page_rotation(QPDFObjectHandle page) {
  QPDFObjectHandle rotate = inherited_attribute(page, "/Rotate");
  if (!rotate.isInteger()) return 0;
  long long degrees = rotate.getIntValue() % 360;
  return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

Matrix page_matrix(const std::array<double, 4>& box, int rotation) {
  auto [x0, y0, x1, y1] = box;
  switch (rotation) {
    case 90:
      return {0, -1, 1, 0, -y0, x1};
    case 180:
      return {-1, 0, 0, -1, x1, y1};
    case 270:
      return {0, 1, -1, 0, y1, -x0};
    default:
      return {1, 0, 0, 1, -x0, -y0};
  }
}

}  // namespace cw
