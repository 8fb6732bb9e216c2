/*
 * Checks the callback-based Promise: All starts its promises together and counts their finishes,
 * Sequence starts one after another, and misuse throws. A promise wraps a worker that does not run
 * until it is executed and that reports its end by calling the Finish it was given. Most tests
 * park that Finish so they can end the workers in any order they like.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/Promise.h"

namespace {

// A promise whose worker parks its finish callback so the test decides when it ends.
struct Parked {
    std::vector<std::string>* log;
    std::string name;
    Promise::Finish finish;
    // The worker captures this, so a Parked must stay where it was built. Its finish is filled in
    // only once the promise has been started.
    Promise::Ptr promise = Promise::Make([this](Promise::Finish f) {
        log->push_back("start " + name);
        finish = std::move(f);
    });
};

TEST(PromiseJoin, CallbackRunsOnceAfterTheLastFinishWhateverTheOrder) {
    std::vector<std::string> log;
    Parked p1{&log, "1"}, p2{&log, "2"}, p3{&log, "3"};
    int done = 0;
    Promise::All({p1.promise, p2.promise, p3.promise}, [&] { ++done; });
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 2", "start 3"})) << "all start at once";
    // Finishing out of order shows that only the number of finishes matters.
    p3.finish();
    p1.finish();
    EXPECT_EQ(done, 0);
    p2.finish();
    EXPECT_EQ(done, 1);
}

TEST(PromiseJoin, CountsFinishCallsNotPromises) {
    std::vector<std::string> log;
    Parked p1{&log, "1"}, p2{&log, "2"};
    int done = 0;
    Promise::All({p1.promise, p2.promise}, [&] { ++done; });
    p1.finish();
    // With a total of 2, the second call from the same worker completes the join. The call from p2
    // is the third and runs the callback again.
    p1.finish();
    EXPECT_EQ(done, 1) << "a worker finishing twice reaches the total alone";
    p2.finish();
    EXPECT_EQ(done, 2);
}

TEST(PromiseSequence, StartsEachPromiseAfterThePreviousFinished) {
    std::vector<std::string> log;
    Parked p1{&log, "1"}, p2{&log, "2"}, p3{&log, "3"};
    Promise::Sequence({p1.promise, p2.promise, p3.promise}, [&] { log.push_back("done"); });
    // Only the first worker has started, so p2.finish and p3.finish are not set yet.
    EXPECT_EQ(log, (std::vector<std::string>{"start 1"}));
    p1.finish();
    EXPECT_EQ(log.back(), "start 2");
    p2.finish();
    p3.finish();
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "start 2", "start 3", "done"}));
}

TEST(PromiseSequence, ImmediateWorkersChainWithinTheCall) {
    std::vector<int> order;
    auto now = [&](int i) {
        return Promise::Make([&order, i](Promise::Finish f) {
            order.push_back(i);
            // Finishing inside the worker makes the next one start at once, so done is already
            // true when Sequence returns.
            f();
        });
    };
    bool done = false;
    Promise::Sequence({now(1), now(2)}, [&] { done = true; });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(done);
}

struct ErrorCase {
    const char* label;
    std::function<void()> call;
    const char* message;
};

TEST(PromiseErrors, ProgrammingErrorsThrowWithTheirMessages) {
    auto twice = [] {
        // The empty worker never finishes; being started once is enough to make the second Execute
        // throw.
        auto p = Promise::Make([](Promise::Finish) {});
        p->Execute({});
        p->Execute({});
    };
    const ErrorCase cases[] = {
        {"execute twice", twice, "===>当前promise已经执行过了,请不要重新执行!"},
        {"empty join", [] { Promise::All({}, [] {}); }, "===>promises数量为0!"},
        {"empty sequence", [] { Promise::Sequence({}, [] {}); }, "promises 数量 < 1"},
    };
    for (const ErrorCase& c : cases) {
        try {
            c.call();
            // Records the failure without leaving the loop, so the remaining rows are still
            // checked.
            ADD_FAILURE() << c.label << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.label;
        }
    }
}

}  // namespace
