#pragma once
// A stop asked for (SIGTERM, SIGINT) in the first moments of a start, before the
// window's loop can answer it, would end the process with no stop of its own: the
// signals are held from the first line of main() and let through where a handler waits.
namespace cw {

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread; every thread started after it
// inherits the mask, so a held stop can only reach the thread that releases it.
void hold_stop_signals();

// Unblocks them in the calling thread, once its handler is in place: a stop held so
// far is delivered to that handler now.
void release_stop_signals();

// Where nothing is left to stop but the process (a box shown before anything
// started): their default action, which ends it, and lets them through.
void end_on_stop_signals();

}  // namespace cw
