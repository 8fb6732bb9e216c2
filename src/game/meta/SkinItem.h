#pragma once
// One skin on the skin screen: its background says whether it is the current one, its lock block what
// unlocks it; a tap selects it or tries to unlock it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/ItemState.h"
#include "game/meta/SkinInfo.h"

class TabContent;

class SkinItem : public qe::Component {
public:
    static constexpr const char* kVideoReason = "解锁皮肤";
    static constexpr const char* kShareText = "分享";

    qe::Ref<qe::Image> m_ImgBg;
    ItemState m_State = ItemState::Locked;
    qe::Ref<qe::Object> m_ObjInfo;
    qe::Ref<qe::Text> m_lbText;
    SkinInfo m_SkinInfo;
    qe::Ref<TabContent> m_TabContent;

    void Init(TabContent* content, ItemState state);
    void SetState(ItemState state);
    bool IsUnlock() const;
    void Btn_Clicked();

    /// Re-skins the running level for `kind`; nothing once the level manager is gone.
    static void ChangeInGame(SkinType kind);
    /// Unlocks `skin`, makes it current and shows it in the level. `item` redraws its list when it is
    /// still there: an advert may answer after the screen has closed.
    static void Unlock(const SkinInfo& skin, SkinItem* item);

    void OnCreate() override;
    void OnStart() override;

private:
    void UpdateByState();
    void TryUnlock();
};
