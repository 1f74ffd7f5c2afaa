#pragma once
// Call stacks captured cheaply where an error is made and resolved to source
// positions only when a log line needs them.
#include <memory>
#include <string>

namespace cw {

// The return addresses of one thread's stack, innermost first.
class CapturedStack;

// The calling thread's stack, without the frames of this function and the
// `skip` frames above it.
std::shared_ptr<const CapturedStack> capture_stack(int skip = 0);

// "file:line:function" per frame (the file's last path component, the function
// without its parameters), innermost first, joined by " < "; frames without
// debug information name their module instead. The constructors at the top of
// the stack (those of the error being made) are left out. Empty for no stack.
std::string frames_text(const CapturedStack* stack);

}  // namespace cw
