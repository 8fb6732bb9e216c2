/*
 * Fills a leaderboard row from one entry and fetches its avatar in the background. The texts and
 * background are set at once, while the picture comes later through MyHttp and is accepted only if
 * the row still wants that URL.
 */
#include "game/online/RankItemUI.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/online/MyHttp.h"
#include "game/resources/SpriteRes.h"

void RankItemUI::OnCreate() {
    _rt = GetObject().GetComponent<qe::RectTransform>();
}

void RankItemUI::SetData(const RankItemData& data, int index, int myRank) {
    SpriteRes* sprites = SpriteRes::Instance;
    if (m_imgBg && sprites) {
        const std::string* bg = &sprites->sp_ItemBgDefault;
        if (data.rank == 1) bg = &sprites->sp_ItemBgNum1;
        if (data.rank == 2) bg = &sprites->sp_ItemBgNum2;
        if (data.rank == 3) bg = &sprites->sp_ItemBgNum3;
        // Tested last, so the player's own row gets its own background even in the top three.
        if (data.rank == myRank) bg = &sprites->sp_ItemBgNumMy;
        m_imgBg->sprite = *bg;
    }
    m_Index = index;
    if (m_lbName) m_lbName->text = data.name;
    if (m_lbRank) {
        m_lbRank->text = std::to_string(data.rank);
        // Rank 98 still uses size 30; from 99 on the size is 24.
        m_lbRank->fontSize = data.rank < kSmallRankBelow ? kRankFontSize : kSmallRankFontSize;
    }
    if (m_lbScore) m_lbScore->text = std::to_string(data.score);

    // Set before any download starts, because the callback compares against it. Changing it also
    // makes a download for the previous entry stale.
    _avatarUrl = data.avatarUrl;
    if (data.avatarUrl.empty()) {
        if (m_RImgHead) {
            // Drops the avatar downloaded for the entry this row showed before.
            m_RImgHead->liveTexture.reset();
            if (sprites) m_RImgHead->texture = sprites->sp_avatarDefault;
        }
        return;
    }
    if (!MyHttp::Instance) return;
    qe::Ref<RankItemUI> self(this);
    std::string url = data.avatarUrl;
    MyHttp::Instance->StartRoutine(
        MyHttp::Instance->LoadRemoteTexture(url, [self, url](std::shared_ptr<qe::Texture> texture) {
            // A recycled row may show someone else by now.
            if (!self || !self->GetObject().ActiveInHierarchy() || self->_avatarUrl != url) return;
            if (self->m_RImgHead) self->m_RImgHead->liveTexture = std::move(texture);
        }));
}
