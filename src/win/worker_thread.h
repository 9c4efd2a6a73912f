#pragma once
// Work for a thread of its own that nobody waits for: the thread ends when the work is done.
//
// The thread is the system's own (CreateThread), not a std::thread. Under Wine, MinGW's threads library behind
// std::thread (winpthreads) now and then started a thread without its work when short threads were detached
// while other threads started and ended theirs, on a busy machine: the thread read a null task and the process
// crashed ("page fault on read access to 0000000000000000" in execute_native_thread_routine) and, held by the
// crash dialog, kept every connection it had open.
#include <functional>

namespace tovrek::win {

// Starts `work` on a new thread; false when no thread could be started (the work is then not run).
bool RunOnWorkerThread(std::function<void()> work);

}  // namespace tovrek::win
