#pragma once
// Shared sprites and the grey material of disabled buttons, set in the scene by loader key.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class SpriteRes : public qe::Component {
public:
    static inline SpriteRes* Instance = nullptr;

    std::string sp_SkinItemSelectedBg;
    std::string sp_SkinItemUnSelectedBg;
    /// One opened-box image per gift box.
    std::vector<std::string> sp_GiftOpenArr;
    std::string sp_IcVideo;
    std::string sp_IcShare;
    std::string sp_ItemBgNum1;
    std::string sp_ItemBgNum2;
    std::string sp_ItemBgNum3;
    std::string sp_ItemBgDefault;
    std::string sp_ItemBgNumMy;
    std::string sp_avatarDefault;
    std::string mat_UIGray;

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
