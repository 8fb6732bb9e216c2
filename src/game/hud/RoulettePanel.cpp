#include "game/hud/RoulettePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/PanelOpener.h"
#include "game/shell/App.h"
#include "game/ui/UIMgr.h"

int RoulettePanel::CalIndex(float x) const {
    for (int i = 0; i < kZones; ++i)
        if (x < selectPos[size_t(i)]) return i;
    return kZones - 1;
}

float RoulettePanel::MarkerX() const {
    auto* rect = selectTra ? selectTra->GetComponent<qe::RectTransform>() : nullptr;
    return rect ? rect->AnchoredPosition().x : 0;
}

void RoulettePanel::SetMarkerX(float x) {
    if (auto* rect = selectTra ? selectTra->GetComponent<qe::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void RoulettePanel::MoveMarker() {
    SetMarkerX(MarkerX() + (toRight ? speed : -speed));
}

void RoulettePanel::ReadZone() {
    float x = MarkerX();
    size_t i = size_t(CalIndex(x));
    getNums = selectTimes[i];
    if (getNumsText) getNumsText->text = "+" + std::to_string(getNums);
    if (rateText) rateText->text = "获得x" + std::to_string(selectTimesNums[i]);
    if (!toRight && x < selectLeft)
        toRight = true;
    else if (toRight && x > selectRight)
        toRight = false;
}

bool RoulettePanel::ShowSkinProgress(int passed, int target) {
    App* app = App::Instance();
    if (!app || target > app->maxSkinLevel) {
        if (skinPar && skinPar->Parent()) skinPar->Parent()->SetActive(false);
        return false;
    }
    if (activeSkinSlider) activeSkinSlider->SetFillAmount(float(passed) / float(target));
    if (keyText) keyText->text = std::to_string(passed) + "/" + std::to_string(target);
    std::string preview = "PackLevelSkin" + std::to_string(target);
    if (!PanelOpener::Ready(preview)) {
        qe::Log::Error(qe::Format("===> 没有皮肤预览 {0}", preview));
        return true;
    }
    qe::Ref<qe::Object> mount = levelSkinParTra;
    App::GetUIMgr()->AsyncLoadUIPopRes(preview, UIType::Panel, [mount](qe::Object* o) {
        if (!mount) return;
        o->SetParent(mount.Get(), false);
        // Under the lock, which stays on top until the skin is earned.
        o->SetAsFirstSibling();
        o->transform().SetLocalPosition({0, 0, 0});
        o->transform().SetLocalScale({1, 1, 1});
    });
    return true;
}
