/*
 * Checks the string-keyed event bus: listeners run in the order added, may be added twice, and may
 * change the list while it is being raised. The bus is a single shared instance, so the fixture
 * resets it both before and after each test. Listeners write to a log whose order is the evidence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"

namespace {

class EventBus : public ::testing::Test {
protected:
    void SetUp() override { EventMgr::Instance().Reset(); }
    void TearDown() override { EventMgr::Instance().Reset(); }
    EventMgr& bus = EventMgr::Instance();
    std::vector<std::string> log;
};

TEST_F(EventBus, ListenersRunInOrderAndRemovalTakesTheLastOccurrence) {
    EventMgr::allEvent a([this] { log.push_back("a"); });
    EventMgr::allEvent b([this] { log.push_back("b"); });
    bus.AddListener(EventType::WinPanlResetEvent, a);
    bus.AddListener(EventType::WinPanlResetEvent, b);
    bus.AddListener(EventType::WinPanlResetEvent, a);
    bus.Excute(EventType::WinPanlResetEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    log.clear();
    // Of a, b, a the final a goes, leaving a, b. Removing the first one would have left b, a.
    bus.RemoveListener(EventType::WinPanlResetEvent, a);
    bus.Excute(EventType::WinPanlResetEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    bus.RemoveListener(EventType::WinPanlResetEvent, a);
    bus.RemoveListener(EventType::WinPanlResetEvent, b);
    // Once its last listener is gone, the event's key is dropped too.
    EXPECT_FALSE(bus.HasKey(EventType::WinPanlResetEvent));
    log.clear();
    // Raising an event without listeners, or removing from an unknown one, must do nothing.
    bus.Excute(EventType::WinPanlResetEvent);
    bus.RemoveListener("NoSuchEvent", a);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBus, ChangesMadeByAListenerApplyFromTheNextRaise) {
    EventMgr::allEvent late([this] { log.push_back("late"); });
    // Declared before it is assigned so that the lambda can refer to the listener it belongs to
    // and remove it.
    EventMgr::allEvent self;
    self = EventMgr::allEvent([&] {
        log.push_back("self");
        bus.RemoveListener(EventType::ShowNewGuideEvent, self);
        bus.AddListener(EventType::ShowNewGuideEvent, late);
    });
    bus.AddListener(EventType::ShowNewGuideEvent, self);
    // The raise in progress works from the list as it stood at the start, so late stays silent
    // until the second raise.
    bus.Excute(EventType::ShowNewGuideEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    bus.Excute(EventType::ShowNewGuideEvent);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "late"}));
}

}  // namespace
