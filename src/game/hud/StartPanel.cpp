#include "game/hud/StartPanel.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITween.h"
#include "game/data/DataMgr.h"
#include "game/hud/HomePanel.h"
#include "game/shell/App.h"
#include "game/shell/MyObjectExt.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

void StartPanel::OnCreate() {
    qe::Object* btn = GetObject().FindDeep("StartBtn");
    startBtn = btn ? btn->GetComponent<qe::Button>() : nullptr;
    cardTra = GetObject().FindDeep("Card");
    qe::Object* dim = GetObject().FindDeep("Dim");
    dimImg = dim ? dim->GetComponent<qe::Image>() : nullptr;
    qe::Ref<StartPanel> self(this);
    UIExtend::Excute(startBtn.Get(), [self] {
        if (self) self->Btn_Start();
    });
    if (startBtn) startBtn->SetInteractable(false);
}

void StartPanel::OnStart() {
    if (parText) {
        App* app = App::Instance();
        DataMgr* data = App::DataMgr();
        int par = app && data ? app->GetLevelPar(data->GetPlayLevel()) : 0;
        parText->text = "最少 " + std::to_string(par) + " 步";
        parText->GetObject().SetActive(par > 0);
    }
    qe::Object* btn = startBtn ? &startBtn->GetObject() : nullptr;
    if (btn) btn->SetActive(false);
    if (qe::Image* dim = dimImg.Get()) {
        float alpha = dim->color.a;
        dim->color.a = 0;
        qe::Fade(dim, alpha, kPopSeconds);
    }
    qe::Object* card = cardTra ? cardTra.Get() : &GetObject();
    card->transform().SetLocalScale({beginSize, beginSize, beginSize});
    qe::Ref<StartPanel> self(this);
    qe::Tween::Scale(card, 1.0f, kPopSeconds).OnComplete([self] {
        if (self) MyObjectExt::DelayRun(*self.Get(), kButtonDelay, [self] { self->ShowButton(); });
    });
}

void StartPanel::ShowButton() {
    if (!startBtn) return;
    qe::Object& btn = startBtn->GetObject();
    btn.SetActive(true);
    // The whole button fades, face and label with the lip.
    if (auto* group = btn.GetComponent<qe::CanvasGroup>()) {
        group->alpha = 0;
        qe::Fade(group, 1, kFadeSeconds);
    }
    qe::Ref<qe::Button> button = startBtn;
    MyObjectExt::DelayRun(*this, kUsableAfterShown, [button] {
        if (button) button->SetInteractable(true);
    });
}

void StartPanel::Btn_Start() {
    if (UIMgr* ui = App::GetUIMgr()) ui->HomeIsOpenAndNoVisible(false);
    if (HomePanel* home = HomePanel::Instance) {
        home->isStop = false;
        home->isWaitFirstMove = true;
        if (DataMgr* data = App::DataMgr()) data->CheckAllBuildList();
        home->CheckBuildGuide();
    }
    std::string name = GetObject().Name();
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    if (UIMgr* ui = App::GetUIMgr()) ui->Close(name);
}
