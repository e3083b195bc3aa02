// Milestones of start-up, printed to standard error with the milliseconds since the process
// began when KERBSIDE_TRACE_START is set: where the time before the first frame goes.
#pragma once

namespace kb::startTrace {

// Notes a milestone; does nothing (and costs a branch) when tracing is off.
void mark(const char* what);

}  // namespace kb::startTrace
