// Milestones of start-up, printed to standard error with the milliseconds since the process
// began when KERBSIDE_TRACE_START is set: where the time before the first frame goes. The
// process start is known to the kernel's tick (10 ms); each line also gives the monotonic
// clock in milliseconds, for a caller that timed the spawn itself (bench/start_up.cpp).
#pragma once

namespace kb::startTrace {

// Notes a milestone; does nothing (and costs a branch) when tracing is off.
void mark(const char* what);

}  // namespace kb::startTrace
