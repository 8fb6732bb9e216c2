// The UI's per-frame and per-touch walks over a panel-heavy canvas: the draw list and the ray cast.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// `panels` panels, each a backdrop with four buttons holding a label: 1 + 9 graphics a panel.
void BuildCanvas(qe::World& world, int panels) {
    // Every button and label gets its own RectTransform, and the stretched ones follow their
    // parent, so the walks meet a three-deep hierarchy of panel, button and label.
    qe::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    canvas->AddComponent<qe::RectTransform>();
    for (int p = 0; p < panels; ++p) {
        qe::Object* panel = canvas->CreateChild("Panel" + std::to_string(p));
        panel->AddComponent<qe::RectTransform>()->StretchOverParent();
        panel->AddComponent<qe::Image>();
        for (int b = 0; b < 4; ++b) {
            qe::Object* button = panel->CreateChild("Btn");
            auto* rt = button->AddComponent<qe::RectTransform>();
            rt->SetSizeDelta({200, 90});
            // For b = 0 to 3 the offsets are -300, -150, 0 and 150; a step of 150 is more than the
            // 90 in the size delta, so neighbouring buttons don't cover each other.
            rt->SetAnchoredPosition({0, -300.0f + 150.0f * float(b)});
            button->AddComponent<qe::Image>();
            button->AddComponent<qe::Button>();
            qe::Object* label = button->CreateChild("Label");
            label->AddComponent<qe::RectTransform>()->StretchOverParent();
            label->AddComponent<qe::Text>()->text = "开始游戏";
        }
    }
}

// The canvas is built before the timed loop, so only the collecting is measured. The list is made
// afresh in every iteration, which puts its allocation inside the figure.
void BM_UiDrawList(benchmark::State& state) {
    qe::World world;
    BuildCanvas(world, int(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        auto list = qe::CollectDrawList(world);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    // Holds the size of the last list, so a change in the workload shows up beside the timing.
    state.counters["graphics"] = double(items);
}

void BM_UiRaycast(benchmark::State& state) {
    qe::World world;
    BuildCanvas(world, int(state.range(0)));
    size_t hits = 0;
    for (auto _ : state) {
        // The same point is cast each time, so iterations differ only by noise.
        auto all = qe::RaycastUIAll(world, {360, 640});
        hits = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["hits"] = double(hits);
}

// One wrapped line of the city guide, as the front end lays it out every frame.
void BM_TextLayout(benchmark::State& state) {
    qe::TextSettings s;
    s.fontSize = 45;
    // Looked up once outside the loop, which keeps the font's first use out of the timing.
    const qe::Font* font = qe::Font::Default();
    for (auto _ : state) {
        auto layout =
            qe::LayoutText(font, "市长！欢迎来到您的城市，让我们建造第一座建筑吧！", s, {0, 0, 500, 300});
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}

}  // namespace

BENCHMARK(BM_TextLayout);
// The argument is the panel count: 4 panels give 16 buttons, 20 give 80, enough to see how the
// cost grows.
BENCHMARK(BM_UiDrawList)->Arg(4)->Arg(20);
BENCHMARK(BM_UiRaycast)->Arg(4)->Arg(20);
BENCHMARK_MAIN();
