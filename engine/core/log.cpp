#include "engine/core/log.h"

#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace cw {

std::shared_ptr<spdlog::logger> component_logger(const std::string& name) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (auto existing = spdlog::get(name)) return existing;
  auto logger = spdlog::stderr_color_mt(name);
  logger->set_pattern("%Y-%m-%d %H:%M:%S,%e %l %n %v");
  return logger;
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

void log_event(spdlog::level::level_enum level, const std::string& component, std::string_view event,
               std::initializer_list<LogField> fields) {
  component_logger(component)->log(level, "{}", format_event(event, fields));
}

}  // namespace cw
