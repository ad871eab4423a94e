// The worker threads of asynchronous requests, kept between requests: a job
// goes to an idle worker, or to a new one when all are busy. Started and
// joined on the user-interface thread; a worker touches no object of the
// host but the plain data it was given and the upload stream it sends.
#pragma once

#include <functional>

namespace NetWorkers {

// Runs aWork on a worker thread; false when no thread could be started.
bool Start(std::function<void()> aWork);
// Joins every worker (at shutdown), waiting at most aWaitMs for those still
// running; a worker that takes longer is left to end on its own.
void JoinAll(unsigned aWaitMs);

}  // namespace NetWorkers
