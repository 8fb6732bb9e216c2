#pragma once
// One leaderboard row; rows are recycled as the list scrolls, so a row only takes an avatar that arrives
// for the entry it still shows.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/RankItemData.h"

class RankItemUI : public qe::Component {
public:
    static constexpr int kSmallRankBelow = 99;
    static constexpr int kRankFontSize = 30;
    static constexpr int kSmallRankFontSize = 24;

    qe::Ref<qe::Text> m_lbRank, m_lbName, m_lbScore;
    qe::Ref<qe::Image> m_imgBg;
    qe::Ref<qe::RawImage> m_RImgHead;

    int Index() const { return m_Index; }
    qe::RectTransform* RT() const { return _rt.Get(); }
    /// The avatar URL the row shows or waits for; empty for the default avatar.
    const std::string& AvatarUrl() const { return _avatarUrl; }

    /// Fills the row with entry `index`; `myRank` marks the player's own row.
    void SetData(const RankItemData& data, int index, int myRank);

    void OnCreate() override;

private:
    int m_Index = -1;
    qe::Ref<qe::RectTransform> _rt;
    std::string _avatarUrl;
};
