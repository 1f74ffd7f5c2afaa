#pragma once
// Logging: an event word followed by key=value pairs of ids, counts and type
// names. Values are only numbers, booleans and `LogId`s, so a document's text or
// a file name can reach a log only by someone deliberately wrapping it as an id.
//
// Loggers have dotted names in one hierarchy under a root ("" here): a logger
// without a level of its own takes its nearest ancestor's, and a record below
// it is not made at all. Every record made travels to the writers attached at
// the root; each writer runs its filters and then writes one line. Until the
// process sets up its own, the root has one writer to standard error behind
// `PrivacyFilter`.
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/stack.h"

namespace cw {

using LogLevel = spdlog::level::level_enum;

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

// "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL" (trace shows as DEBUG).
std::string_view level_name(LogLevel level);

// The exception logged with a record: its type's own name (empty when it has
// none) and where it was made (null when unknown).
struct LogException {
  std::string type;
  std::shared_ptr<const CapturedStack> stack;
};
// The type name and stack of a caught exception; an exception that is not an
// Error has no stack.
LogException log_exception_of(const std::exception_ptr& error);

struct LogRecord {
  std::string name;
  LogLevel level = LogLevel::info;
  // The template, with a "%s" place per argument ("%%" for a percent sign).
  std::string msg;
  std::vector<std::string> args;
  std::optional<LogException> exc_info;
  // Text a writer may carry beside the message: an exception's rendering, a stack.
  std::optional<std::string> exc_text;
  std::optional<std::string> stack_info;
  std::chrono::system_clock::time_point time = std::chrono::system_clock::now();
};

// The template with the arguments put into its "%s" places.
std::string rendered_message(const LogRecord& record);

// The application's own loggers: these names and every name below them.
inline constexpr std::array<std::string_view, 2> APP_LOGGERS{"sheafwright", "cobblewhistle"};
bool is_app_logger(std::string_view name);

class LogFilter {
 public:
  virtual ~LogFilter() = default;
  // False: the record is not written. May rewrite the record in place.
  virtual bool filter(LogRecord& record) const = 0;
};

// What may reach a log line: the application's records with their messages; a
// library's only from WARNING up and only as "library_event"; an exception
// only as " exc=<type> at=<frames>", never its message or any attached text.
class PrivacyFilter final : public LogFilter {
 public:
  bool filter(LogRecord& record) const override;
};

// "<local time YYYY-MM-DD HH:MM:SS,mmm> <LEVEL> <logger> <message>".
inline constexpr std::string_view LINE_FORMAT = "%Y-%m-%d %H:%M:%S,%e %* %n %v";

// A writer: filters, then one formatted line to its sink, whose own lock
// serialises writing. A failure to write loses the record and nothing else.
class LogWriter {
 public:
  explicit LogWriter(spdlog::sink_ptr sink);
  void add_filter(std::shared_ptr<const LogFilter> filter);
  void handle(LogRecord record) noexcept;
  void flush() noexcept;

 private:
  spdlog::sink_ptr sink_;
  std::vector<std::shared_ptr<const LogFilter>> filters_;
};

// A writer to standard error behind a PrivacyFilter.
std::shared_ptr<LogWriter> stderr_writer();

// The level of `name` itself ("" is the root); nullopt takes the ancestor's.
void set_logger_level(const std::string& name, std::optional<LogLevel> level);
LogLevel effective_level(std::string_view name);
// Replaces every writer attached at the root.
void set_root_writers(std::vector<std::shared_ptr<LogWriter>> writers);
// One writer more at the root, or one fewer. Safe while other threads log: a record
// already on its way goes to the writers there were when it left.
void attach_root_writer(std::shared_ptr<LogWriter> writer);
void detach_root_writer(const std::shared_ptr<LogWriter>& writer);
void flush_root_writers() noexcept;

// The spdlog logger of a component ("cobblewhistle.engine", "cobblewhistle.app",
// ...), at its effective level; what it logs travels to the root's writers.
std::shared_ptr<spdlog::logger> component_logger(const std::string& name);

// Logs a record on its logger, if its level is not below the logger's.
void log_record(LogRecord record);
// "event key=value key=value".
std::string format_event(std::string_view event, std::initializer_list<LogField> fields);
void log_event(LogLevel level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields = {});
// The same with the exception being handled (or any caught one) attached.
void log_event(LogLevel level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields, const std::exception_ptr& error);

}  // namespace cw
