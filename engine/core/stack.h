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

// One frame: "file:line:function" (the file's last path component, the
// function without its parameters; "(anonymous namespace)" is part of a name).
// Without a line table (no file) the function alone, and without a function
// name either, the module's file name.
std::string frame_entry(const std::string& file, unsigned line, const std::string& function,
                        const std::string& module);

// frame_entry per frame, innermost first, joined by " < ". The constructors at the top of
// the stack (those of the error being made) are left out. Empty for no stack.
std::string frames_text(const CapturedStack* stack);

}  // namespace cw
