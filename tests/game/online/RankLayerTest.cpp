/*
 * Opens the leaderboard from the HUD and checks its tabs, its cached list, the reuse of rows while
 * scrolling and the avatars that arrive late. The tests put a list and its receive time into
 * static state before they open the layer, because opening is when the tab decides between showing
 * the list and asking for a new one. Network replies come only when a test hands them out through
 * the held transport, and the fixture resets the static rank state before and after each test. Row
 * indices count from 0 while ranks count from 1.
 */
#include "game/online/RankLayer.h"

#include "engine/render/Texture.h"
#include "engine/ui/ScrollView.h"
#include "game/data/TempLocalData.h"
#include "game/online/FriendRankUI.h"
#include "game/online/OnlineScene.h"
#include "game/online/RankItemUI.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/MyTimeUtils.h"

namespace {

class RankLayerScene : public OnlineScene {
protected:
    // The lookup has no null checks, so the layer must be open and its daily page present.
    DailyRankUI* Daily(RankLayer* layer) {
        return layer->GetObject().Find("Card/PageDaily")->GetComponent<DailyRankUI>();
    }
    /// Caches `data` for the daily tab as received `ageMs` ago.
    void Received(const RankData& data, int64_t ageMs = 0) {
        // Data and stamp go in together: the rows come from the first, and the age of the second
        // decides whether they may be shown. A negative `ageMs` puts the stamp in the future.
        DailyRankUI::sDailyRankData = data;
        TempLocalData::SetLastReceiveDailyRankTimeMs(MyTimeUtils::Now() - ageMs);
    }
    /// Moves the content to `y` and lets the scroll view report it.
    void ScrollTo(DailyRankUI* tab, float y) {
        // The frame is needed because the rows are rearranged when the scroll view reports the
        // move, not by setting the position.
        tab->m_rtScrollViewContent->SetAnchoredPosition({0, y});
        run.Frames(1);
    }
    /// The rows in use cover entries first..first+n-1 in order, each at its own place.
    static void ExpectContiguous(const DailyRankUI* tab, const std::string& when) {
        // The assertion on an empty list leaves only this helper, before rows[0] is read; the
        // calling test goes on. Rows hang downwards from the top of the content, so index 46 with
        // 90 high rows sits at y = -4140.
        const auto& rows = tab->UsedRows();
        ASSERT_FALSE(rows.empty()) << when;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->Index(), rows[0]->Index() + int(i)) << when;
            EXPECT_EQ(rows[i]->RT()->AnchoredPosition().y, -RankLayer::kItemHeight * float(rows[i]->Index()))
                << when;
        }
    }
};

// The list begins three ranks above the player, kept between rank 1 and the sixth from last. Rank
// 50 of 100 begins at 47, rank 98 is held at 94 instead of 95, and rank 5 of 5 gives 1 because the
// list is too short to move.
TEST(CalBeginRankTest, KeepsThePlayersRowNearTheTop) {
    struct Case {
        int myRank, count, begin;
    };
    for (Case c :
         {Case{2, 100, 1}, {50, 100, 47}, {98, 100, 94}, {5, 5, 1}, {3, 100, 1}, {4, 100, 1}, {97, 100, 94}})
        EXPECT_EQ(BaseRankUI::CalBeginRank(c.myRank, c.count), c.begin) << c.myRank << " of " << c.count;
}

TEST_F(RankLayerScene, OpensPausedOnTheDailyTabWhichWaitsForDataThatNeverComes) {
    RankLayer* layer = OpenRank();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(layer->TabIndex(), 0);
    DailyRankUI* daily = Daily(layer);
    EXPECT_TRUE(daily->GetObject().ActiveSelf());
    EXPECT_FALSE(layer->GetObject().Find("Card/PageWorld")->ActiveSelf());
    EXPECT_EQ(daily->GetRankState(), RankState::Loading);
    EXPECT_TRUE(daily->m_ObjLoading->ActiveSelf());
    EXPECT_FALSE(daily->m_ObjLoadSuccess->ActiveSelf());
    EXPECT_TRUE(daily->Requesting());
    // The query is still out here, so a second one must not start and the state must not change
    // during the second that follows.
    daily->Btn_Retry();
    run.Seconds(1);
    EXPECT_EQ(daily->GetRankState(), RankState::Loading) << "retry does nothing while the query is out";
    EXPECT_TRUE(transport->held.empty()) << "the exchange is off: nothing was sent";

    layer->OnTab_WorldSelected();
    EXPECT_EQ(layer->TabIndex(), 1);
    EXPECT_FALSE(daily->GetObject().ActiveSelf());
    EXPECT_TRUE(layer->GetObject().Find("Card/PageWorld")->ActiveSelf());
    layer->OnTab_FriendSelected();
    run.Frames(1);
    auto* friends = layer->GetObject().Find("Card/PageFriend")->GetComponent<FriendRankUI>();
    // An x of 1 or -1 in the quaternion is a half turn about the x axis. Both signs mean the same
    // rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(friends->m_RawImage->GetObject().transform().LocalRotation().x), 1.0f, 1e-4f)
        << "flipped";

    layer->Btn_Close();
    run.Frames(2);
    EXPECT_EQ(Find<RankLayer>(), nullptr);
    EXPECT_EQ(TimeScale(), 1);
}

// The limit is three minutes, 180000 ms, so 180001 is just too old. An age of -5000 is not taken
// as fresh either, so a clock set back cannot keep an old list on show.
TEST_F(RankLayerScene, FreshCacheShowsAtOnceOtherwiseTheTabAsksAgain) {
    struct Case {
        const char* why;
        int64_t ageMs;
        bool force;
        bool cached;
    };
    for (Case c :
         {Case{"fresh", 1000, false, true}, Case{"three minutes old", 180001, false, false},
          Case{"a level was won", 1000, true, false}, Case{"stamp in the future", -5000, false, false}}) {
        Received(List(20, 5), c.ageMs);
        // The flag has to be set before the layer opens, since the choice between cache and query
        // is made then.
        if (c.force) RankLayer::NeedRefresh();
        RankLayer* layer = OpenRank();
        ASSERT_NE(layer, nullptr) << c.why;
        DailyRankUI* daily = Daily(layer);
        EXPECT_EQ(daily->GetRankState(), c.cached ? RankState::LoadSuccess : RankState::Loading) << c.why;
        EXPECT_EQ(daily->UsedRows().size(), c.cached ? 11u : 0u) << c.why;
        layer->Btn_Close();
        // The next round taps the same button again, so the guard time has to run out first.
        run.Seconds(HomePanel::kDialogGuard + 0.1f);
        // Cleared by hand so that the forced round cannot decide the outcome of the one after it.
        RankLayer::sForceReqDailyRankData = false;
    }
}

// With the player at rank 50 the list begins at rank 47, which is index 46. The content is 100
// rows of 90, so 9000 high, and is scrolled by 46 rows, 4140, to bring that row to the top.
TEST_F(RankLayerScene, ShowsElevenRowsFromTheBeginRankWithTheOwnRowMarked) {
    Received(List(100, 50));
    RankLayer* layer = OpenRank();
    DailyRankUI* daily = Daily(layer);
    ASSERT_EQ(daily->UsedRows().size(), 11u);
    EXPECT_EQ(daily->UsedRows().front()->Index(), 46);
    EXPECT_EQ(daily->m_rtScrollViewContent->SizeDelta().y, 9000);
    EXPECT_EQ(daily->m_rtScrollViewContent->AnchoredPosition().y, 90 * 46);
    ExpectContiguous(daily, "opened");
    const SpriteRes& sprites = *SpriteRes::Instance;
    for (const auto& row : daily->UsedRows()) {
        // Rank 50 is index 49.
        bool mine = row->Index() == 49;
        EXPECT_EQ(row->m_imgBg->sprite, mine ? sprites.sp_ItemBgNumMy : sprites.sp_ItemBgDefault)
            << row->Index();
        EXPECT_EQ(row->m_lbRank->text, std::to_string(row->Index() + 1));
    }
    EXPECT_FALSE(daily->m_ObjMe->ActiveSelf());
}

// The player holds rank 2, so the list begins at rank 1 and rows[0] to rows[3] are ranks 1 to 4.
TEST_F(RankLayerScene, RowBackgroundsAndRankSizesFollowTheRank) {
    Received(List(120, 2));
    RankLayer* layer = OpenRank();
    DailyRankUI* daily = Daily(layer);
    const SpriteRes& s = *SpriteRes::Instance;
    const auto& rows = daily->UsedRows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0]->m_imgBg->sprite, s.sp_ItemBgNum1);
    EXPECT_EQ(rows[1]->m_imgBg->sprite, s.sp_ItemBgNumMy) << "the own row even in the top three";
    EXPECT_EQ(rows[2]->m_imgBg->sprite, s.sp_ItemBgNum3);
    EXPECT_EQ(rows[3]->m_imgBg->sprite, s.sp_ItemBgDefault);
    EXPECT_EQ(rows[0]->m_lbRank->fontSize, 30);

    // This brings index 105, rank 106, to the top, where the labels need the smaller font. Rank 98
    // is the last to get size 30; rank 99 already gets 24.
    ScrollTo(daily, 90 * 105);
    for (const auto& row : daily->UsedRows())
        EXPECT_EQ(row->m_lbRank->fontSize, row->Index() + 1 < 99 ? 30 : 24) << row->Index();
}

// The offsets cover half a row, a little over one row, jumps far longer than the eleven rows in
// use, and the way back up. After a long jump no row in use is still in view, so moving rows one
// step at a time from the old place must not leave holes.
TEST_F(RankLayerScene, ScrollingRecyclesElevenRowsAndAFastScrollLeavesNoGap) {
    Received(List(200, -1));
    RankLayer* layer = OpenRank();
    DailyRankUI* daily = Daily(layer);
    ASSERT_EQ(daily->UsedRows().size(), 11u);
    for (float y : {45.0f, 100.0f, 400.0f, 3000.0f, 17370.0f, 9000.0f, 300.0f, 0.0f}) {
        ScrollTo(daily, y);
        // Read back instead of using `y`, so that the expected slots follow from where the content
        // really ended up.
        float top = daily->m_rtScrollViewContent->AnchoredPosition().y;
        const std::string when = "at " + std::to_string(y);
        EXPECT_LE(daily->UsedRows().size(), 11u) << when;
        ExpectContiguous(daily, when);
        // Every visible slot of the view has its row.
        int firstVisible = int(top / RankLayer::kItemHeight);
        // One unit is taken off so that a slot which merely touches the lower edge does not count
        // as visible. Index 199 is the last of the 200 entries.
        int lastVisible =
            std::min(199, int((top + 90 * RankLayer::kCountPerPage - 1) / RankLayer::kItemHeight));
        EXPECT_LE(daily->UsedRows().front()->Index(), firstVisible) << when;
        EXPECT_GE(daily->UsedRows().back()->Index(), lastVisible) << when;
    }
    // Rows in use and rows put aside together may exceed the eleven on show by one at most,
    // however far the list was scrolled.
    EXPECT_LE(layer->CachedRowCount() + daily->UsedRows().size(), 12u) << "rows are reused, not made";
}

TEST_F(RankLayerScene, ASixEntryListNeverRecycles) {
    Received(List(6, -1));
    RankLayer* layer = OpenRank();
    DailyRankUI* daily = Daily(layer);
    std::vector<RankItemUI*> before;
    for (const auto& r : daily->UsedRows()) before.push_back(r.Get());
    ASSERT_EQ(before.size(), 6u);
    // Without this the scroll view could pull so short a list back, and the two moves would test
    // nothing.
    daily->m_ScrollView->clamped = false;
    ScrollTo(daily, 200);
    ScrollTo(daily, -200);
    std::vector<RankItemUI*> after;
    for (const auto& r : daily->UsedRows()) after.push_back(r.Get());
    EXPECT_EQ(after, before);
    // The last move went to -200, so a value still at zero shows that the scroll handling left a
    // short list alone before it recorded anything.
    EXPECT_EQ(daily->lastPosition, (qe::Vec2{0, 0}));
}

// The two avatars differ in size, 4 and 6 pixels wide, so the width tells which download ended up
// in a row.
TEST_F(RankLayerScene, ARecycledRowTakesOnlyTheAvatarOfTheEntryItStillShows) {
    RankData data = List(30, -1);
    data.rankList[0].avatarUrl = "https://127.0.0.1/a.png";
    data.rankList[15].avatarUrl = "https://127.0.0.1/b.png";
    Received(data);
    RankLayer* layer = OpenRank();
    DailyRankUI* daily = Daily(layer);
    RankItemUI* first = daily->UsedRows().front().Get();
    ASSERT_EQ(first->AvatarUrl(), "https://127.0.0.1/a.png");
    EXPECT_EQ(first->m_RImgHead->liveTexture, nullptr) << "keeps its image until the download arrives";

    // Scrolled on so that the first row is reused for a later entry before its avatar came.
    ScrollTo(daily, 90 * 12);
    // Makes sure the row really was reused; otherwise the check on the late avatar would prove
    // nothing.
    ASSERT_NE(first->AvatarUrl(), "https://127.0.0.1/a.png");
    // The request is still open although its row has moved on, so the reply does arrive and has to
    // be turned away by the row.
    ASSERT_TRUE(transport->Answer("https://127.0.0.1/a.png", Png(4, 4)));
    run.Frames(2);
    EXPECT_EQ(first->m_RImgHead->liveTexture, nullptr) << "the late avatar belongs to another entry";

    // After twelve rows of scrolling index 15 is in view, but which row object shows it depends on
    // the recycling, so it is searched for by index.
    RankItemUI* sixteenth = nullptr;
    for (const auto& r : daily->UsedRows())
        if (r->Index() == 15) sixteenth = r.Get();
    ASSERT_NE(sixteenth, nullptr);
    ASSERT_TRUE(transport->Answer("https://127.0.0.1/b.png", Png(6, 6)));
    run.Frames(2);
    ASSERT_NE(sixteenth->m_RImgHead->liveTexture, nullptr);
    EXPECT_EQ(sixteenth->m_RImgHead->liveTexture->width, 6);
}

}  // namespace
