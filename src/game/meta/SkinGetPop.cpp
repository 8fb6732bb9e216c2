/*
 * Shows the skin just earned and lets the player keep it or wear it. Start works out which level
 * target was reached and loads the matching preview asynchronously into the holder found at
 * creation. Both buttons end in the same close step, which raises the reset event, shows the tip
 * and destroys the pop-up; "Use" first stores the last earned skin as the current one.
 */
#include "game/meta/SkinGetPop.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/shell/App.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"
#include "game/ui/UIMgr.h"

void SkinGetPop::OnCreate() {
    qe::Object& root = GetObject();
    auto button = [&root](const char* name) -> qe::Button* {
        qe::Object* o = root.FindDeep(name);
        return o ? o->GetComponent<qe::Button>() : nullptr;
    };
    getBtn = button("Get");
    useBtn = button("Use");
    if (qe::Object* item = root.FindDeep("SkinItem")) skinGetParTra = item->Find("SkinGet");
    qe::Ref<SkinGetPop> self(this);
    if (useBtn)
        useBtn->onClick.AddListener([self] {
            if (self) self->Use();
        });
    if (getBtn)
        getBtn->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

void SkinGetPop::OnStart() {
    App* app = App::Instance();
    DataMgr* data = App::DataMgr();
    UIMgr* ui = App::GetUIMgr();
    if (!app || !data || !ui) return;
    target = float(app->GetTarget(float(data->GetLevel() - 1), true));
    // The target is cut to a whole number for the key: a target of 20 gives "PackLevelSkin20".
    std::string key = qe::Format("PackLevelSkin{0}", int(target));
    if (!PanelOpener::Ready(key)) {
        qe::Log::Error(qe::Format("===> 没有皮肤预览 {0}", key));
        return;
    }
    // The callback holds the preview's parent rather than the pop-up, since that is all it needs
    // once the load ends.
    qe::Ref<qe::Object> holder(skinGetParTra.Get());
    ui->AsyncLoadUIPopRes(key, UIType::Panel, [holder](qe::Object* preview) {
        // The pop-up may close while the preview loads; the preview then has no place to go and is
        // destroyed, or it would stay behind in the world.
        if (!holder) {
            preview->GetWorld()->Destroy(preview);
            return;
        }
        preview->SetParent(holder.Get(), false);
        preview->transform().SetLocalPosition({0, 0, 0});
        preview->transform().SetLocalScale({kPreviewScale, kPreviewScale, kPreviewScale});
    });
}

void SkinGetPop::Use() {
    if (DataMgr* data = App::DataMgr()) {
        // The kind picks which of the three stored indices changes; the other two skins stay as
        // they are.
        switch (data->GetLastType()) {
            case SkinType::Particle:
                data->SetParticleIndex(data->GetLastId());
                break;
            case SkinType::Person:
                data->SetPersonIndex(data->GetLastId());
                break;
            case SkinType::Car:
                data->SetCarIndex(data->GetLastId());
                break;
            default:
                qe::Log::Error("error skinType");
        }
    }
    Close();
}

void SkinGetPop::Close() {
    EventMgr::Instance().Excute(EventType::WinPanlResetEvent);
    PanelOpener::Tip(kGotTip);
    GetWorld().Destroy(&GetObject());
}
