#pragma once
// A world with one canvas, an event system and a runner, for UI tests.
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qe::test {

struct UiScene {
    World world;
    EventSystem& events = EventSystem::Of(world);
    HeadlessRunner run{world};
    Object* canvas = nullptr;

    explicit UiScene(int width = 720, int height = 1280) {
        world.screenWidth = width;
        world.screenHeight = height;
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }

    /// A centred rectangle at `pos` (canvas units from the parent's centre) with an image on it.
    Object* Box(Object* parent, std::string name, Vec2 pos, Vec2 size) {
        Object* o = parent->CreateChild(std::move(name));
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }

    /// Screen pixel of a canvas point given from the canvas centre.
    Vec2 Screen(Vec2 canvasPoint) const {
        float k = float(world.screenWidth) / Canvas::kReferenceWidth;
        return Vec2(world.screenWidth, world.screenHeight) / 2.0f + canvasPoint * k;
    }
};

}  // namespace qe::test
