/*
 * Runs callback-style workers, either all at once behind a shared counter or one after another.
 * The state of a join or a chain is held by the finish callbacks given to the workers, so it lives
 * as long as one of them does. A worker that never reports its end keeps the final callback from
 * running.
 */
#include "game/shell/Promise.h"

#include <stdexcept>

void Promise::Execute(Finish finishAction) {
    if (_hasExecute) throw std::invalid_argument("===>当前promise已经执行过了,请不要重新执行!");
    // Set before the worker starts, so a worker that executes its own promise again gets the
    // exception, not a recursion.
    _hasExecute = true;
    Finish finish = [action = std::move(finishAction)] {
        if (action) action();
    };
    if (_workerAction) _workerAction(std::move(finish));
}

void Promise::All(const std::vector<Ptr>& promises, Finish callback) {
    if (promises.empty()) throw std::invalid_argument("===>promises数量为0!");
    struct Join {
        size_t total = 0;
        size_t complete = 0;
        Finish callback;
    };
    auto join = std::make_shared<Join>(Join{promises.size(), 0, std::move(callback)});
    for (const Ptr& p : promises) {
        p->Execute([join] {
            // Counts reports, not distinct promises, so each worker should report once.
            join->complete += 1;
            if (join->complete >= join->total && join->callback) join->callback();
        });
    }
}

namespace {
// Each finish starts the next index; workers that report at once nest these calls on the stack.
void RunFrom(std::shared_ptr<const std::vector<Promise::Ptr>> list, size_t index,
             std::shared_ptr<Promise::Finish> callback) {
    if (index >= list->size()) {
        if (*callback) (*callback)();
        return;
    }
    (*list)[index]->Execute([list, index, callback] { RunFrom(list, index + 1, callback); });
}
}  // namespace

void Promise::Sequence(const std::vector<Ptr>& promises, Finish callback) {
    if (promises.size() < 1) throw std::invalid_argument("promises 数量 < 1");
    // The list is copied, so the caller's vector may go away while the chain waits.
    RunFrom(std::make_shared<const std::vector<Ptr>>(promises), 0,
            std::make_shared<Finish>(std::move(callback)));
}
