/*
 * Recovers the written order of a dictionary's keys by reading its source text again at the offset
 * QPDF parsed it from. That offset does not say which buffer it belongs to, so keys() tries it in
 * the file first and then in the decoded object streams, taking the first buffer where
 * dictionary_keys_at() finds a dictionary holding all the parsed keys. The object streams are
 * decoded at most once, when the file itself gives no match, and the sorted keys are returned when
 * no buffer does.
 */
#include "engine/textlayer/internal/dictionary_order.h"

#include <algorithm>
#include <set>

#include <qpdf/QPDFTokenizer.hh>

#include "engine/textlayer/internal/pdf_values.h"

namespace cw {
namespace {

using Token = QPDFTokenizer::Token;

bool opens(const Token& token) {
  return token.getType() == QPDFTokenizer::tt_dict_open || token.getType() == QPDFTokenizer::tt_array_open;
}
bool closes(const Token& token) {
  return token.getType() == QPDFTokenizer::tt_dict_close || token.getType() == QPDFTokenizer::tt_array_close;
}

}  // namespace

std::optional<std::vector<std::string>> dictionary_keys_at(BufferInputSource& input, qpdf_offset_t offset) {
  // An empty owner makes this pointer only an alias: readToken() wants a shared_ptr, but the
  // caller keeps ownership and nothing is deleted here.
  std::shared_ptr<InputSource> source(std::shared_ptr<InputSource>{}, &input);
  input.seek(offset, SEEK_SET);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  if (tokenizer.readToken(source, "dictionary", true).getType() != QPDFTokenizer::tt_dict_open) return std::nullopt;
  // Items at depth one: a nested structure counts as one item.
  std::vector<Token> items;
  int depth = 1;
  for (std::size_t count = 0; count < DICTIONARY_SCAN_MAX_TOKENS; ++count) {
    Token token = tokenizer.readToken(source, "dictionary", true);
    if (token.getType() == QPDFTokenizer::tt_eof || token.getType() == QPDFTokenizer::tt_bad) return std::nullopt;
    if (opens(token)) {
      // Only the opening token of a nested value is kept, so its inner names cannot be mistaken
      // for keys.
      if (depth++ == 1) items.push_back(token);
      continue;
    }
    if (closes(token)) {
      if (--depth == 0) break;
      continue;
    }
    if (depth == 1) items.push_back(token);
  }
  // Still open here means the token limit ran out, and a partial key list is not returned.
  if (depth != 0) return std::nullopt;
  std::vector<std::string> keys;
  std::size_t index = 0;
  while (index < items.size()) {
    if (items[index].getType() != QPDFTokenizer::tt_name) return std::nullopt;
    keys.push_back(items[index].getValue());
    ++index;
    if (index >= items.size()) return std::nullopt;
    // A reference "n g R" is three items; anything else is one.
    bool reference = items[index].isInteger() && index + 2 < items.size() && items[index + 1].isInteger() &&
                     items[index + 2].isWord("R");
    // With "/A 5 0 R /B 7" the value at index 1 is a reference, so the index moves to 4, the name
    // /B; stepping by one would land on 0 and reject the dictionary.
    index += reference ? 3 : 1;
  }
  return keys;
}

DictionaryOrder::DictionaryOrder(QPDF& pdf, const std::string& file) : pdf_(pdf) {
  Source source;
  // The buffer only reads; QPDF's constructor merely wants a mutable pointer.
  source.buffer = std::make_unique<Buffer>(reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())), file.size());
  source.input = std::make_shared<BufferInputSource>("file", source.buffer.get());
  sources_.push_back(std::move(source));
}

void DictionaryOrder::load_object_streams() {
  // Set before any decoding, so streams that fail are not tried again for the next dictionary.
  object_streams_loaded_ = true;
  std::set<int> numbers;
  for (const auto& [object, entry] : pdf_.getXRefTable()) {
    // Type 2 entries are objects kept inside an object stream; the set leaves each stream to be
    // decoded once however many objects it holds.
    if (entry.getType() == 2) numbers.insert(entry.getObjStreamNumber());
  }
  std::size_t loaded = 0;
  for (int number : numbers) {
    if (loaded >= OBJECT_STREAMS_MAX_BYTES) break;  // the rest keep QPDF's order
    try {
      Source source;
      // The cap is what remains of the shared budget, so a stream too large for it throws and is
      // skipped while smaller ones after it may still fit.
      source.data = stream_data(pdf_.getObjectByID(number, 0), OBJECT_STREAMS_MAX_BYTES - loaded);
      loaded += source.data.size();
      source.input = std::make_shared<BufferInputSource>("object stream", source.data);
      sources_.push_back(std::move(source));
    } catch (const std::exception&) {
      // An object stream that cannot be read again cannot give an order either.
    }
  }
}

std::vector<std::string> DictionaryOrder::keys(QPDFObjectHandle dictionary) {
  std::set<std::string> parsed = dictionary.getKeys();
  std::vector<std::string> sorted(parsed.begin(), parsed.end());
  qpdf_offset_t offset = dictionary.getParsedOffset();
  // A negative offset means there is no source position to read, and fewer than two keys have only
  // one order.
  if (offset < 0 || parsed.size() < 2) return sorted;
  auto agrees = [&](const std::vector<std::string>& found) {
    return std::all_of(parsed.begin(), parsed.end(),
                       [&](const std::string& key) { return std::find(found.begin(), found.end(), key) != found.end(); });
  };
  for (std::size_t index = 0;; ++index) {
    if (index == sources_.size()) {
      if (object_streams_loaded_) break;
      load_object_streams();
      if (index == sources_.size()) break;
    }
    auto found = dictionary_keys_at(*sources_[index].input, offset);
    if (!found || !agrees(*found)) continue;
    std::vector<std::string> ordered;
    for (const std::string& key : *found) {
      // Names the parsed dictionary lacks are dropped and a repeated key keeps its first place:
      // "/B 1 /A 2 /B 3" gives /B, /A.
      if (parsed.count(key) && std::find(ordered.begin(), ordered.end(), key) == ordered.end()) ordered.push_back(key);
    }
    return ordered;
  }
  return sorted;
}

}  // namespace cw
