#pragma once
// QPDF hands a dictionary's keys back sorted; the order they stand in the file is
// recovered by tokenising the dictionary's own source again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>

namespace cw {

// Scanning stops here: a real dictionary's source is far shorter.
inline constexpr std::size_t DICTIONARY_SCAN_MAX_TOKENS = 100000;
// Object streams decoded again to find dictionaries' sources, in all.
inline constexpr std::size_t OBJECT_STREAMS_MAX_BYTES = 256u << 20;

class DictionaryOrder {
 public:
  // `file` must outlive this object.
  DictionaryOrder(QPDF& pdf, const std::string& file);
  // The keys in file order where the source can be found and agrees with the
  // parsed dictionary; otherwise QPDF's order.
  std::vector<std::string> keys(QPDFObjectHandle dictionary);

 private:
  struct Source {
    std::string data;  // empty for the file itself, which is not copied
    std::unique_ptr<Buffer> buffer;
    std::shared_ptr<BufferInputSource> input;
  };
  void load_object_streams();

  QPDF& pdf_;
  std::vector<Source> sources_;
  bool object_streams_loaded_ = false;
};

// The top-level keys of the dictionary that starts at `offset`, in order, or none
// when no dictionary starts there. Exposed for tests.
std::optional<std::vector<std::string>> dictionary_keys_at(BufferInputSource& input, qpdf_offset_t offset);

}  // namespace cw
