#pragma once
// Logging: an event word followed by key=value pairs of ids, counts and type
// names. Values are only numbers, booleans and `LogId`s, so a document's text or
// a file name can reach a log only by someone deliberately wrapping it as an id.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <spdlog/spdlog.h>

namespace cw {

// An identifier that is safe to log: a document reference, a run id, a type name.
struct LogId {
  explicit LogId(std::string_view text) : text(text) {}
  std::string text;
};

struct LogField {
  LogField(std::string_view key, LogId value) : key(key), value(std::move(value.text)) {}
  LogField(std::string_view key, std::int64_t value) : key(key), value(std::to_string(value)) {}
  LogField(std::string_view key, int value) : key(key), value(std::to_string(value)) {}
  LogField(std::string_view key, std::size_t value) : key(key), value(std::to_string(value)) {}
  LogField(std::string_view key, bool value) : key(key), value(value ? "true" : "false") {}
  // Plain text is not a log value.
  LogField(std::string_view key, const std::string& value) = delete;
  LogField(std::string_view key, const char* value) = delete;
  LogField(std::string_view key, std::string_view value) = delete;

  std::string key;
  std::string value;
};

// The logger of a component ("cobblewhistle.engine", "cobblewhistle.app", ...).
std::shared_ptr<spdlog::logger> component_logger(const std::string& name);
// "event key=value key=value".
std::string format_event(std::string_view event, std::initializer_list<LogField> fields);
void log_event(spdlog::level::level_enum level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields = {});

}  // namespace cw
