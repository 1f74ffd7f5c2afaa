#pragma once
// Threads of this process. An exception that leaves a thread's body would end
// the whole process; spawn_thread records it as one crash line instead, by type
// and frames only, and lets the thread end and the process live. Each such thread
// has a signal stack of its own, so a fault handler runs even when its stack ran out.
#include <exception>
#include <functional>
#include <string_view>
#include <thread>

namespace cw {

// The logger of the crash lines.
inline constexpr std::string_view CRASH_LOGGER = "sheafwright.desktop";

// Logs at ERROR "crash type=<type name> at=<frames>"; never the exception's message.
void log_crash(const std::exception_ptr& error) noexcept;

std::thread spawn_thread(std::function<void()> body);

}  // namespace cw
