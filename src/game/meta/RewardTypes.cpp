/*
 * Binds the names used in templates to C++ components: each registration ties a type name to its
 * class and the listed field names to the members that receive the template's objects. The single
 * function keeps no state of its own and works only on the registry it is given.
 */
#include "game/meta/RewardTypes.h"

#include "game/meta/AddCoinPanel.h"
#include "game/meta/RandomCoin.h"
#include "game/meta/SettingPanel.h"

void RewardTypes::Register(qe::TypeRegistry& types) {
    // The strings are what a template is matched against, so they must keep their exact spelling,
    // subcribeBtn included; a member can be renamed in C++ as long as its string stays.
    types.RegisterComponent<RandomCoin>("RandomCoin")
        .Field("m_obj", &RandomCoin::m_obj)
        .Field("m_lbTime", &RandomCoin::m_lbTime);
    types.RegisterComponent<AddCoinPanel>("AddCoinPanel")
        .Field("videoBtn", &AddCoinPanel::videoBtn)
        .Field("giveUpBtn", &AddCoinPanel::giveUpBtn)
        .Field("m_ImgIc", &AddCoinPanel::m_ImgIc);
    types.RegisterComponent<SettingPanel>("SettingPanel")
        .Field("backBtn", &SettingPanel::backBtn)
        .Field("soundOpenBtn", &SettingPanel::soundOpenBtn)
        .Field("soundCloseBtn", &SettingPanel::soundCloseBtn)
        .Field("vibrateOpenBtn", &SettingPanel::vibrateOpenBtn)
        .Field("vibrateCloseBtn", &SettingPanel::vibrateCloseBtn)
        .Field("colorBlindOpenBtn", &SettingPanel::colorBlindOpenBtn)
        .Field("colorBlindCloseBtn", &SettingPanel::colorBlindCloseBtn)
        .Field("replayOpenBtn", &SettingPanel::replayOpenBtn)
        .Field("replayCloseBtn", &SettingPanel::replayCloseBtn)
        .Field("shareBtn", &SettingPanel::shareBtn)
        .Field("subcribeBtn", &SettingPanel::subcribeBtn)
        .Field("yinsiBtn", &SettingPanel::yinsiBtn)
        .Field("fuwuBtn", &SettingPanel::fuwuBtn)
        .Field("debugAddCoinBtn", &SettingPanel::debugAddCoinBtn);
}
