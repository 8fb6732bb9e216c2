#pragma once
// A callback-style promise: a worker that is told how to report its end, run at most once.
#include <functional>
#include <memory>
#include <vector>

class Promise {
public:
    using Finish = std::function<void()>;
    using Worker = std::function<void(Finish finish)>;
    using Ptr = std::shared_ptr<Promise>;

    explicit Promise(Worker worker) : _workerAction(std::move(worker)) {}
    static Ptr Make(Worker worker) { return std::make_shared<Promise>(std::move(worker)); }

    /// Starts the worker; `finishAction` runs each time the worker reports its end.
    /// Throws std::invalid_argument when called a second time.
    void Execute(Finish finishAction);
    bool HasExecuted() const { return _hasExecute; }

    /// Starts every promise at once; `callback` runs from the finish call that brings the count to the total.
    /// Throws std::invalid_argument for an empty list.
    static void All(const std::vector<Ptr>& promises, Finish callback);
    /// Starts each promise when the one before it has finished, then runs `callback`.
    /// Throws std::invalid_argument for an empty list.
    static void Sequence(const std::vector<Ptr>& promises, Finish callback);

private:
    Worker _workerAction;
    // The finish action lives in the worker's hands only: a chain's finish holds the chain's promises.
    bool _hasExecute = false;
};
