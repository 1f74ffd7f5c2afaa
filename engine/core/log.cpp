/*
 * Carries log records from named loggers to a shared list of root writers. An event becomes a
 * LogRecord, passes its logger's level check, and reaches the writers through the ToRoot sink,
 * which also takes messages logged directly through spdlog. A writer runs its filters, renders the
 * template with its arguments and passes the line to its own sink. Levels, loggers and the writer
 * list live in one Hierarchy behind one mutex, and delivery runs on a snapshot of the list,
 * outside that lock.
 */
#include "engine/core/log.h"

#include <map>

#include <spdlog/details/null_mutex.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "engine/core/errors.h"

namespace cw {
namespace {

// Prints the names from level_name where the pattern has its custom flag. spdlog clones a
// formatter together with its flags, hence clone.
class LevelNameFlag final : public spdlog::custom_flag_formatter {
 public:
  void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& dest) override {
    const std::string_view name = level_name(message.level);
    dest.append(name.data(), name.data() + name.size());
  }
  std::unique_ptr<spdlog::custom_flag_formatter> clone() const override { return std::make_unique<LevelNameFlag>(); }
};

std::unique_ptr<spdlog::formatter> line_formatter() {
  auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local,
                                                               spdlog::details::os::default_eol);
  // The flag is added before the pattern is set, because set_pattern compiles the pattern with the
  // flags known at that moment.
  formatter->add_flag<LevelNameFlag>('*').set_pattern(std::string(LINE_FORMAT));
  return formatter;
}

// The hierarchy: levels set by name, the root's writers and the spdlog loggers
// made so far (kept at their effective levels).
struct Hierarchy {
  std::mutex mutex;
  std::map<std::string, LogLevel, std::less<>> levels{
      {"", LogLevel::warn}, {"sheafwright", LogLevel::info}, {"cobblewhistle", LogLevel::info}};
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  std::shared_ptr<const std::vector<std::shared_ptr<LogWriter>>> writers =
      std::make_shared<const std::vector<std::shared_ptr<LogWriter>>>(
          std::vector<std::shared_ptr<LogWriter>>{stderr_writer()});

  // Finds the nearest level set on the name or an ancestor, cutting one dotted part at a time:
  // "a.b.c" tries itself, "a.b", "a" and then the root. The caller must already hold the mutex,
  // which is not recursive.
  LogLevel effective_locked(std::string_view name) const {
    std::string_view probe = name;
    for (;;) {
      if (const auto found = levels.find(probe); found != levels.end()) return found->second;
      if (probe.empty()) return LogLevel::warn;
      const std::size_t dot = probe.rfind('.');
      probe = dot == std::string_view::npos ? std::string_view() : probe.substr(0, dot);
    }
  }
};

Hierarchy& hierarchy() {
  // Never destroyed: threads may log while the process ends.
  static auto* instance = new Hierarchy;
  return *instance;
}

// Only the pointer is copied under the lock. Writers are then called without it, so a slow writer
// does not block other threads from looking up loggers or changing levels.
std::shared_ptr<const std::vector<std::shared_ptr<LogWriter>>> root_writers() {
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  return tree.writers;
}

// Doubles each percent sign so that rendered_message gives the text back unchanged: "50%s" is
// stored as "50%%s" and printed as "50%s".
std::string escape_percent(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

// The record being logged through log_record on this thread, so the sink below
// hands on its template, arguments and exception rather than the rendered text.
thread_local const LogRecord* record_in_flight = nullptr;

// The one sink of every component logger: hands each message to the root's writers.
class ToRoot final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    LogRecord record;
    // The names must match, since another logger may write on this thread while a record is in
    // flight. Its message must then be built from its own payload, not from that record.
    if (record_in_flight != nullptr && record_in_flight->name == std::string_view(message.logger_name.data(),
                                                                                    message.logger_name.size())) {
      record = *record_in_flight;
    } else {
      record.name.assign(message.logger_name.data(), message.logger_name.size());
      record.level = message.level;
      record.msg.assign(message.payload.data(), message.payload.size());
      record.time = message.time;
    }
    // Application text is taken as it stands; only arguments fill "%s" places.
    if (record.args.empty() && record_in_flight == nullptr) record.msg = escape_percent(record.msg);
    const auto writers = root_writers();
    // Each writer takes the record by value, so what one writer's filters strip or rewrite does
    // not reach the next writer.
    for (const auto& writer : *writers) writer->handle(record);
  }
  void flush_() override { flush_root_writers(); }

};

}  // namespace

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::trace:
    case LogLevel::debug:
      return "DEBUG";
    case LogLevel::info:
      return "INFO";
    case LogLevel::warn:
      return "WARNING";
    case LogLevel::err:
      return "ERROR";
    case LogLevel::critical:
      return "CRITICAL";
    case LogLevel::off:
    case LogLevel::n_levels:
      break;
  }
  return "NOTSET";
}

// Rethrows the exception to learn its type. Only the type name and, for an Error, the stack are
// kept; the exception's message is left out, so it cannot reach the log from here.
LogException log_exception_of(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const Error& own) {
    return {std::string(own.type_name()), own.stack()};
  } catch (const std::exception& other) {
    return {std::string(exception_type_name(other)), nullptr};
  } catch (...) {
    return {"Exception", nullptr};
  }
}

// Fills the template in one pass, so a "%s" inside an argument is not expanded again. A "%s" with
// no argument left stays as it is: "a=%s 5%% %s" with the single argument "x" gives "a=x 5% %s".
std::string rendered_message(const LogRecord& record) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t pos = 0; pos < record.msg.size(); ++pos) {
    const char c = record.msg[pos];
    if (c == '%' && pos + 1 < record.msg.size()) {
      const char kind = record.msg[pos + 1];
      if (kind == '%') {
        out.push_back('%');
        ++pos;
        continue;
      }
      if (kind == 's' && next < record.args.size()) {
        out += record.args[next++];
        ++pos;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

bool is_app_logger(std::string_view name) {
  for (const std::string_view prefix : APP_LOGGERS) {
    if (name == prefix) return true;
    // The dot keeps a mere shared beginning from matching: under a prefix "app", "app.io" belongs
    // and "apple" does not.
    if (name.size() > prefix.size() && name.starts_with(prefix) && name[prefix.size()] == '.') return true;
  }
  return false;
}

// Returns false to drop the record, and otherwise rewrites it in place. Records from other
// libraries are dropped below warning; from there on, their text and arguments are replaced by a
// fixed word plus the exception's type and frames, if there are any. Application records keep
// their text.
bool PrivacyFilter::filter(LogRecord& record) const {
  const bool app = is_app_logger(record.name);
  if (!app && record.level < LogLevel::warn) return false;
  std::string exc;
  if (record.exc_info && !record.exc_info->type.empty()) {
    exc = " exc=" + record.exc_info->type + " at=" + frames_text(record.exc_info->stack.get());
  }
  // The exception has been reduced to the text in `exc` by now. Clearing these fields leaves later
  // filters and the writer nothing more detailed to print.
  record.exc_info.reset();
  record.exc_text.reset();
  record.stack_info.reset();
  if (!app) {
    record.msg = "library_event" + escape_percent(exc);
    record.args.clear();
    return true;
  }
  if (!exc.empty()) {
    // The arguments are merged into the text here, so the result is escaped again. Otherwise a "%"
    // that came from an argument would be read as part of a template.
    record.msg = escape_percent(rendered_message(record) + exc);
    record.args.clear();
  }
  return true;
}

LogWriter::LogWriter(spdlog::sink_ptr sink) : sink_(std::move(sink)) { sink_->set_formatter(line_formatter()); }

// Filters run in the order they were added. Add them before the writer is attached, as handle
// walks the list without a lock.
void LogWriter::add_filter(std::shared_ptr<const LogFilter> filter) { filters_.push_back(std::move(filter)); }

void LogWriter::handle(LogRecord record) noexcept {
  try {
    for (const auto& filter : filters_) {
      if (!filter->filter(record)) return;
    }
    const std::string message = rendered_message(record);
    // The spdlog message only views the name and the text, so `record` and `message` must both
    // outlive the sink call.
    const spdlog::details::log_msg line(record.time, spdlog::source_loc{}, record.name, record.level, message);
    sink_->log(line);
  } catch (...) {
    // A record that cannot be written is lost; the code that logged it goes on.
  }
}

void LogWriter::flush() noexcept {
  try {
    sink_->flush();
  } catch (...) {
  }
}

std::shared_ptr<LogWriter> stderr_writer() {
  auto writer = std::make_shared<LogWriter>(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  writer->add_filter(std::make_shared<PrivacyFilter>());
  return writer;
}

// With no level given, the name loses its own entry and inherits from its ancestors again; the
// root has none, so its level can be replaced but not removed.
void set_logger_level(const std::string& name, std::optional<LogLevel> level) {
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  if (level) {
    tree.levels[name] = *level;
  } else if (!name.empty()) {
    tree.levels.erase(name);
  }
  // Loggers hold a copy of their effective level, and a change may reach any descendant of the
  // name, so all are worked out again.
  for (const auto& [logger_name, logger] : tree.loggers) logger->set_level(tree.effective_locked(logger_name));
}

LogLevel effective_level(std::string_view name) {
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  return tree.effective_locked(name);
}

void set_root_writers(std::vector<std::shared_ptr<LogWriter>> writers) {
  auto replacement = std::make_shared<const std::vector<std::shared_ptr<LogWriter>>>(std::move(writers));
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  tree.writers = std::move(replacement);
}

namespace {

// The root's writers changed as a whole new list, so a record already on its way
// keeps the list it started with.
template <typename Change>
void change_root_writers(const Change& change) {
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  // Copying, changing and replacing happen under one hold of the lock, so two changes at once
  // cannot lose one another.
  auto replacement = std::make_shared<std::vector<std::shared_ptr<LogWriter>>>(*tree.writers);
  change(*replacement);
  tree.writers = std::move(replacement);
}

}  // namespace

void attach_root_writer(std::shared_ptr<LogWriter> writer) {
  change_root_writers([&writer](auto& writers) { writers.push_back(std::move(writer)); });
}

void detach_root_writer(const std::shared_ptr<LogWriter>& writer) {
  change_root_writers([&writer](auto& writers) { std::erase(writers, writer); });
}

void flush_root_writers() noexcept {
  const auto writers = root_writers();
  for (const auto& writer : *writers) writer->flush();
}

// Lookup and creation share one hold of the lock, so threads asking for the same name at once get
// the same logger.
std::shared_ptr<spdlog::logger> component_logger(const std::string& name) {
  Hierarchy& tree = hierarchy();
  std::lock_guard hold(tree.mutex);
  if (const auto found = tree.loggers.find(name); found != tree.loggers.end()) return found->second;
  auto logger = std::make_shared<spdlog::logger>(name, std::make_shared<ToRoot>());
  logger->set_level(tree.effective_locked(name));
  // An error or worse is flushed at once: spdlog flushes the ToRoot sink, which flushes the root
  // writers.
  logger->flush_on(LogLevel::err);
  tree.loggers.emplace(name, logger);
  return logger;
}

void log_record(LogRecord record) {
  const auto logger = component_logger(record.name);
  if (!logger->should_log(record.level)) return;
  const std::string message = rendered_message(record);
  // The pointer refers to this call's own record. That works because the logger delivers
  // synchronously on this thread; handing over to another thread would lose it.
  record_in_flight = &record;
  // The text is passed as an argument to "{}", so braces inside it are not taken for format
  // fields.
  logger->log(record.level, "{}", message);
  record_in_flight = nullptr;
}

std::string format_event(std::string_view event, std::initializer_list<LogField> fields) {
  std::string text(event);
  for (const auto& field : fields) {
    text += ' ';
    text += field.key;
    text += '=';
    text += field.value;
  }
  return text;
}

namespace {

LogRecord event_record(LogLevel level, const std::string& component, std::string_view event,
                       std::initializer_list<LogField> fields) {
  LogRecord record{.name = component, .level = level, .msg = escape_percent(event)};
  for (const auto& field : fields) {
    // Values stay in the arguments and only keys enter the template: event "done" with pages=3
    // gives "done pages=%s" and the argument "3".
    record.msg += ' ' + escape_percent(field.key) + "=%s";
    record.args.push_back(field.value);
  }
  return record;
}

}  // namespace

void log_event(LogLevel level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields) {
  log_record(event_record(level, component, event, fields));
}

void log_event(LogLevel level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields, const std::exception_ptr& error) {
  LogRecord record = event_record(level, component, event, fields);
  if (error) record.exc_info = log_exception_of(error);
  log_record(std::move(record));
}

}  // namespace cw
