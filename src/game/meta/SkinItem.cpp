/*
 * Handles one skin tile, from drawing its state to paying for it. The page assigns the skin's data
 * and state; a tap then either selects an unlocked skin or starts the unlocking its type asks for.
 * Video and share unlock through a callback, coins at once, and these routes meet in Unlock, which
 * stores the skin, makes it current and re-skins the level. Because an answer may come late, that
 * last step can work without the tile.
 */
#include "game/meta/SkinItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/level/LevelMgr.h"
#include "game/meta/TabContent.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"

void SkinItem::OnCreate() {
    if (auto* button = GetComponent<qe::Button>()) {
        qe::Ref<SkinItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->Btn_Clicked();
        });
    }
}

// Fills in the hint once, from the skin data, so the page must assign that data before start.
// Level skins show progress: at level 8 with 20 to pass, the text is "7/20", as the current level
// is not passed yet.
void SkinItem::OnStart() {
    if (!m_lbText) return;
    switch (m_SkinInfo.unlockType) {
        case UnlockType::Level:
            if (DataMgr* data = App::DataMgr())
                m_lbText->text = qe::Format("{0}/{1}", data->GetLevel() - 1, m_SkinInfo.count);
            break;
        case UnlockType::Coin:
            m_lbText->text = std::to_string(m_SkinInfo.count);
            break;
        case UnlockType::Share:
            m_lbText->text = kShareText;
            break;
        default:
            break;  // the template's own hint stays
    }
}

void SkinItem::Init(TabContent* content, ItemState state) {
    m_TabContent = content;
    SetState(state);
}

void SkinItem::SetState(ItemState state) {
    m_State = state;
    UpdateByState();
}

bool SkinItem::IsUnlock() const {
    DataMgr* data = App::DataMgr();
    return data && data->IsUnlocked(m_SkinInfo.skinType, m_SkinInfo.id);
}

void SkinItem::UpdateByState() {
    // Fetched on first use, so a state can be set whether or not the template assigned the
    // background.
    if (!m_ImgBg) m_ImgBg = GetComponent<qe::Image>();
    bool selected = m_State == ItemState::UnlockAndSelected;
    if (m_ImgBg && SpriteRes::Instance)
        m_ImgBg->sprite = selected ? SpriteRes::Instance->sp_SkinItemSelectedBg
                                   : SpriteRes::Instance->sp_SkinItemUnSelectedBg;
    if (m_ObjInfo) m_ObjInfo->SetActive(m_State == ItemState::Locked);
}

void SkinItem::Btn_Clicked() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    switch (m_State) {
        case ItemState::UnlockAndSelected:
            return;
        case ItemState::UnlockButUnSelected:
            // The page stores the choice and re-marks its tiles first; the level is re-skinned
            // afterwards, from the new index.
            if (m_TabContent) m_TabContent->Selecte(m_SkinInfo.skinType, m_SkinInfo.id);
            ChangeInGame(m_SkinInfo.skinType);
            return;
        case ItemState::Locked:
            TryUnlock();
            return;
    }
    qe::Log::Error("====> error m_state!");
}

void SkinItem::TryUnlock() {
    SkinInfo skin = m_SkinInfo;
    qe::Ref<SkinItem> self(this);
    // Captures a copy of the skin and a Ref to the tile, so a late answer still knows what to
    // unlock and passes null if the tile is gone.
    auto unlock = [skin, self] { Unlock(skin, self.Get()); };
    switch (skin.unlockType) {
        case UnlockType::Level:
            // Level skins cannot be bought; a tap on a locked one does nothing.
            return;
        case UnlockType::Video:
            MyAndroid::PlayVideo(kVideoReason, unlock);
            return;
        case UnlockType::Coin: {
            DataMgr* data = App::DataMgr();
            if (!data) return;
            // Having exactly the price is enough: with a price of 300, 300 coins buy the skin and
            // leave 0, while 299 open the coin shop and nothing is charged.
            if (data->GetCoin() < skin.count) {
                PanelOpener::Open("AddCoinPanel", UIType::Pop);
                return;
            }
            data->AddCoin(-skin.count);
            unlock();
            if (DontDestroy::Instance) DontDestroy::Instance->ExecuteCoinChangeEvent();
            return;
        }
        case UnlockType::Share:
            MyAndroid::Share(unlock);
            return;
        default:
            qe::Log::Error("unknow unlock type!");
    }
}

void SkinItem::Unlock(const SkinInfo& skin, SkinItem* item) {
    DataMgr* data = App::DataMgr();
    if (!data) return;
    data->Unlock(skin.skinType, skin.id);
    // With a live tile its page stores the index and redraws the tiles; otherwise the index is
    // stored directly, so the skin becomes current either way.
    if (item && item->m_TabContent)
        item->m_TabContent->Selecte(skin.skinType, skin.id);
    else
        TabContent::SetCurrentIndex(skin.skinType, skin.id);
    ChangeInGame(skin.skinType);
}

void SkinItem::ChangeInGame(SkinType kind) {
    LevelMgr* level = App::GetLevelMgr();
    if (!level) return;
    switch (kind) {
        case SkinType::Car:
            level->SetAllCar();
            return;
        case SkinType::Person:
            level->SetAllPerson();
            return;
        case SkinType::Particle:
            level->SetAllCarParticle();
            return;
    }
    qe::Log::Error("error skinType");
}
