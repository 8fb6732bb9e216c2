/*
 * Checks the reference manager that loads assets by key and hands them to callbacks. A load
 * started by GetRes lands in a later run.Step(), so tests can release or ask again in between.
 * Holds() shows how many holds the loader still has on a key, which reveals double loads and
 * forgotten releases.
 */
#include "game/resources/AssetRefMgrString.h"

#include <gtest/gtest.h>

#include "game/resources/ResFixture.h"

namespace {

class Refs : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        key = Template("ui/Panel.json", "Panel");
        refs = MakeRefs();
    }
    std::string key;
    AssetRefMgrString* refs = nullptr;
};

TEST_F(Refs, ConcurrentRequestsShareOneLoadAndAnswerInRequestOrder) {
    std::vector<std::pair<int, AssetRefMgrString::Asset>> answers;
    refs->GetRes(key, [&](AssetRefMgrString::Asset a) { answers.push_back({1, a}); });
    refs->GetRes(key, [&](AssetRefMgrString::Asset a) { answers.push_back({2, a}); });
    EXPECT_EQ(loader.Holds(key), 1) << "one load for both";
    // Nothing may be answered yet: the load lands in the step below.
    EXPECT_TRUE(answers.empty());

    run.Step();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].first, 1);
    EXPECT_EQ(answers[1].first, 2);
    ASSERT_NE(answers[0].second, nullptr);
    EXPECT_EQ(answers[0].second, answers[1].second);
    EXPECT_TRUE(refs->IsLiving(key));
    EXPECT_FALSE(refs->IsLoading(key));
}

// The first request only makes the key resident; its answer does not matter. The second must be
// answered before GetRes returns, so there is no step before the check.
TEST_F(Refs, AResidentKeyAnswersInsideTheCall) {
    refs->GetRes(key, [](AssetRefMgrString::Asset) {});
    run.Step();

    bool answered = false;
    refs->GetRes(key, [&](AssetRefMgrString::Asset a) { answered = a != nullptr; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(loader.Holds(key), 1) << "no second load";
    EXPECT_NE(refs->SyncGetRes<qe::TemplateAsset>(key), nullptr);
    // A wrong type gives null, while a key that is not loaded throws.
    EXPECT_EQ(refs->SyncGetRes<qe::MaterialAsset>(key), nullptr) << "a template is no material";
}

// A load under way is not broken off. The release drops its waiters at once, and the hold is given
// back when the load lands.
TEST_F(Refs, ReleaseDuringALoadDropsTheWaitersAndLetsTheLoadGoWhenItLands) {
    bool called = false;
    refs->GetRes(key, [&](AssetRefMgrString::Asset) { called = true; });
    refs->Release(key);
    run.Step();

    EXPECT_FALSE(called);
    EXPECT_FALSE(refs->IsLiving(key));
    EXPECT_FALSE(refs->IsLoading(key));
    EXPECT_EQ(loader.Holds(key), 0) << "the loader's hold went as the load landed";
    // This error would mean that a reference was released once too often.
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "should contain at least one!!"), 0);
}

// The second request takes back the pending release and joins the load already under way, so one
// hold remains.
TEST_F(Refs, AKeyAskedForAgainBeforeItsReleasedLoadLandsStays) {
    refs->GetRes(key, [](AssetRefMgrString::Asset) {});
    refs->Release(key);
    AssetRefMgrString::Asset got;
    refs->GetRes(key, [&](AssetRefMgrString::Asset a) { got = a; });
    run.Step();

    EXPECT_NE(got, nullptr);
    EXPECT_TRUE(refs->IsLiving(key));
    EXPECT_EQ(loader.Holds(key), 1);
}

TEST_F(Refs, SyncGetOfAKeyNotLoadedFailsWithItsMessage) {
    EXPECT_THROW(refs->SyncGetRes<qe::TemplateAsset>(key), std::runtime_error);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "resKey:" + key + " 还未被缓存!"), 1);
}

TEST_F(Refs, AFailedLoadAnswersNull) {
    bool called = false;
    // Starts out non-null, so the null at the end must have come from the callback.
    AssetRefMgrString::Asset got = std::make_shared<qe::TextAsset>();
    refs->GetRes("Assets/missing.json", [&](AssetRefMgrString::Asset a) {
        called = true;
        got = a;
    });
    run.Step();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
}

}  // namespace
