// The puzzle screen as a phone shows it, drawn by the real renderer offscreen at 9:16 and 9:20: the
// tutorial's arrow on its car, and in the densest ice and beach lots every car and pedestrian standing out
// from the ground. What a probe looks at is found by drawing the frame twice, once with that thing hidden:
// the pixels that change are its own, whatever colours the art gives it. Each picture is kept in screens/
// under the test's folder.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/PrefsFolder.h"
#include "game/hud/HomePanel.h"
#include "game/hud/StartPanel.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/traffic/ArrowPop.h"
#include "game/traffic/Car.h"

namespace {

using qe::Vec2;
using qe::Vec3;

struct Screen {
    int width, height;
    const char* name;
};
const Screen kScreens[] = {{720, 1280, "9x16"}, {720, 1600, "9x20"}};
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first

    // Channels 0..1 of a pixel by its row from the top.
    Vec3 Pixel(int x, int row) const {
        const uint8_t* px = &rgba[(size_t(row) * width + x) * 4];
        return Vec3(px[0], px[1], px[2]) / 255.0f;
    }
    // The pixel under a screen point (origin bottom-left); false off the frame.
    bool At(Vec2 p, Vec3* out) const {
        int x = int(p.x), row = height - 1 - int(p.y);
        if (p.x < 0 || p.y < 0 || x >= width || row < 0) return false;
        *out = Pixel(x, row);
        return true;
    }
};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// Relative luminance of a screen colour, and the contrast ratio of two (1 to 21).
float Luminance(const Vec3& c) {
    return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z);
}
float Contrast(const Vec3& a, const Vec3& b) {
    float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
    return std::max(la, lb) / std::min(la, lb);
}

// How far apart two colours are: the largest channel difference.
float Apart(const Vec3& a, const Vec3& b) {
    Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

struct Box2 {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void Add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool Contains(Vec2 p, float margin = 0) const {
        return p.x >= lo.x - margin && p.y >= lo.y - margin && p.x <= hi.x + margin && p.y <= hi.y + margin;
    }
    Vec2 Size() const { return hi - lo; }
};

// Pixels that changed between two frames by more than `tolerance`, as screen points (origin bottom-left).
std::vector<Vec2> Changed(const Frame& a, const Frame& b, float tolerance, const Box2* within = nullptr) {
    std::vector<Vec2> out;
    for (int row = 0; row < a.height; ++row)
        for (int x = 0; x < a.width; ++x) {
            Vec2 p(x + 0.5f, a.height - 1 - row + 0.5f);
            if (within && !within->Contains(p)) continue;
            if (Apart(a.Pixel(x, row), b.Pixel(x, row)) > tolerance) out.push_back(p);
        }
    return out;
}

// The game booted on a phone-sized offscreen screen, drawn at high quality.
class PuzzleScreen : public ::testing::Test {
protected:
    void Boot(const Screen& s) {
        qe::Log::SetQuiet(true);
        screen = s;
        world.screenWidth = s.width;
        world.screenHeight = s.height;
        std::string error;
        context = qe::GlContext::OpenOffscreen(s.width, s.height, &error);
        ASSERT_TRUE(context) << error;
        renderer = std::make_unique<qe::GlRenderer>(*context);
        ASSERT_TRUE(renderer->Init(&error)) << error;
        renderer->SetQuality(qe::RenderQuality::High());
        qe::EventSystem::Of(world);
        GameBoot::Start(world, loader);
        ASSERT_TRUE(run.Until([] { return App::GetLevelMgr() && App::GetLevelMgr()->nowLevelObj; }, 6.0f))
            << "the first level stands";
    }
    void TearDown() override {
        GameBoot::Uninstall();
        renderer.reset();
        context.reset();
        qe::Log::SetQuiet(false);
    }

    static LevelMgr& Mgr() { return *App::GetLevelMgr(); }

    // Builds `level` in place of the tutorial and presses its start panel's button.
    void OpenLevel(int level) {
        App::DataMgr()->SetLevel(level);
        ASSERT_TRUE(HomePanel::Instance);
        HomePanel::Instance->RefreshLevel(true, false);
        StartPanel* panel = nullptr;
        ASSERT_TRUE(run.Until([&] { return (panel = world.FindComponent<StartPanel>()) != nullptr; }, 6.0f));
        run.Seconds(1);  // the panel has popped in
        ASSERT_TRUE(panel->startBtn);
        auto c = panel->startBtn->GetObject().GetComponent<qe::RectTransform>()->WorldCorners();
        run.Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        ASSERT_TRUE(run.Until([&] { return world.FindComponent<StartPanel>() == nullptr; }, 2.0f));
        ASSERT_TRUE(run.Until([&] { return loader.PendingCount() == 0; }, 30.0f));
        run.Seconds(3);  // the panel's fade and the first toast are over, the pedestrians on their way
    }

    Frame Draw() {
        renderer->Render(world);
        Frame f;
        f.rgba = renderer->ReadPixels(&f.width, &f.height);
        return f;
    }
    // Two frames, then the picture kept for people to look at.
    Frame DrawAndKeep(const std::string& name) {
        Draw();
        Frame f = Draw();
        std::filesystem::create_directories("screens");
        EXPECT_TRUE(renderer->Screenshot("screens/" + name + "_" + screen.name + ".png"));
        return f;
    }

    // A square of `frame` round a screen point, each pixel drawn `zoom` times as large, for a close look.
    void KeepCloseUp(const Frame& frame, Vec2 centre, int side, int zoom, const std::string& name) const {
        int x0 = std::clamp(int(centre.x) - side / 2, 0, frame.width - side);
        int row0 = std::clamp(frame.height - 1 - int(centre.y) - side / 2, 0, frame.height - side);
        int out = side * zoom;
        std::vector<uint8_t> rgba(size_t(out) * out * 4);
        for (int y = 0; y < out; ++y)
            for (int x = 0; x < out; ++x)
                std::memcpy(&rgba[(size_t(y) * out + x) * 4],
                            &frame.rgba[(size_t(row0 + y / zoom) * frame.width + x0 + x / zoom) * 4], 4);
        std::string path = "screens/" + name + "_" + screen.name + ".png";
        EXPECT_TRUE(stbi_write_png(path.c_str(), out, out, 4, rgba.data(), out * 4)) << path;
    }

    // Every mesh under `root` drawn or not, for the frame without it.
    static void ShowMeshes(qe::Object& root, bool on) {
        for (qe::MeshRenderer* r : root.GetComponentsInChildren<qe::MeshRenderer>()) r->SetEnabled(on);
    }
    static void CastShadows(qe::Object& root, bool on) {
        for (qe::MeshRenderer* r : root.GetComponentsInChildren<qe::MeshRenderer>()) r->castShadows = on;
    }

    Vec2 ToScreen(const Vec3& p) const { return Vec2(qe::Camera::Main(world)->WorldToScreen(p)); }

    // The screen rectangle round an object's collider box, grown `grow` times about its middle.
    Box2 ScreenBox(const qe::Object& o, float grow = 1) const {
        Box2 box;
        const qe::Collider* col = o.GetComponent<qe::Collider>();
        if (!col) return box;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner =
                col->center + col->size * 0.5f * grow * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            box.Add(ToScreen(o.transform().TransformPoint(corner)));
        }
        return box;
    }

    std::vector<Car*> ParkedCars() const {
        std::vector<Car*> cars;
        for (const auto& holder : Mgr().allCarPar->Children())
            if (holder->ChildCount() > 0)
                if (Car* car = holder->Child(0)->GetComponent<Car>()) cars.push_back(car);
        return cars;
    }

    Screen screen{};
    PrefsFolder prefs;
    RecordingHost host;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
    std::unique_ptr<qe::GlContext> context;
    std::unique_ptr<qe::GlRenderer> renderer;
};

// Contrast ratio asked of graphics a player must tell from what lies around them.
constexpr float kGraphicsContrast = 3;
// Colour steps below this are lost in the renderer's smoothing and a phone's glare.
constexpr float kVisible = 0.12f;

// A pedestrian reads as a person when its figure stands at least 16 pixels tall in a 450 x 800 window (26
// on the 720-wide screen) and covers some 300 pixels of it; the old figure was 18 to 21 tall, 140 to 240.
constexpr float kFigureHeight = 26;
constexpr size_t kFigurePixels = 300;

class TutorialScreen : public PuzzleScreen, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { Boot(GetParam()); }
};

TEST_P(TutorialScreen, TheArrowIsDrawnOnItsCar) {
    ASSERT_EQ(App::DataMgr()->GetLevel(), 1);
    Car* first = nullptr;
    ASSERT_TRUE(run.Until(
        [&] {
            for (Car* c : ParkedCars())
                if (c->ap) first = c;
            return first != nullptr;
        },
        4.0f))
        << "an arrow comes up";
    Frame with = DrawAndKeep("level1_arrow");
    first->ap->iconTra->SetActive(false);
    Frame without = Draw();

    // The arrow is larger than a small car: it centres on the car and covers most of it.
    std::vector<Vec2> arrow = Changed(with, without, kVisible);
    Box2 car = ScreenBox(first->GetObject());
    int inside = int(std::count_if(arrow.begin(), arrow.end(), [&](Vec2 p) { return car.Contains(p); }));
    Vec2 middle(0);
    for (Vec2 p : arrow) middle += p / float(std::max<size_t>(arrow.size(), 1));
    EXPECT_GT(arrow.size(), 400u) << "the arrow shows";
    EXPECT_TRUE(car.Contains(middle))
        << "the arrow's middle " << middle.x << "," << middle.y << " inside the car's box " << car.lo.x << ","
        << car.lo.y << " - " << car.hi.x << "," << car.hi.y;
    EXPECT_GT(inside, int(car.Size().x * car.Size().y / 2))
        << inside << " of the arrow's pixels cover the car's box of " << car.Size().x << " x "
        << car.Size().y;
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

// The densest lots of the two terrains whose pale grounds once made cars and people hard to see, in both
// car palettes.
struct Lot {
    int level;
    const char* name;
    int palette;
};
const Lot kLots[] = {{432, "level432_ice", DataMgr::kPaletteNormal},
                     {458, "level458_beach", DataMgr::kPaletteNormal},
                     {432, "level432_ice_colorblind", DataMgr::kPaletteColorBlind},
                     {458, "level458_beach_colorblind", DataMgr::kPaletteColorBlind}};
void PrintTo(const Lot& l, std::ostream* os) {
    *os << l.name;
}

class DenseLotScreen : public PuzzleScreen, public ::testing::WithParamInterface<std::tuple<Screen, Lot>> {
protected:
    void SetUp() override {
        lot = std::get<1>(GetParam());
        Boot(std::get<0>(GetParam()));
        if (HasFatalFailure()) return;
        App::DataMgr()->SetPalette(lot.palette);
        OpenLevel(lot.level);
    }

    // Each pedestrian: the pixels its figure changes between a frame with the figures (their shadows left
    // out) and one without, enough of them to read as a person. Only the pedestrians change between these
    // frames; the box round each only tells one from another, and a figure may stand taller than its
    // collider. A close-up of the first, from `shown`, is kept when given.
    void ExpectPeopleRead(const Frame& figures, const Frame& noPeople, const qe::Object& people,
                          const Frame* shown = nullptr, const std::string& closeUp = "") const {
        for (size_t i = 0; i < people.ChildCount(); ++i) {
            const qe::Object& person = *people.Child(i);
            Box2 box = ScreenBox(person, 3);
            std::vector<Vec2> figure = Changed(figures, noPeople, kVisible, &box);
            Box2 drawn;
            for (Vec2 p : figure) drawn.Add(p);
            EXPECT_GT(figure.size(), kFigurePixels) << person.Name() << " shows";
            EXPECT_GT(drawn.Size().y, kFigureHeight)
                << person.Name() << " stands tall enough to read as a person";
            if (i == 0 && !figure.empty() && shown)
                KeepCloseUp(*shown, (drawn.lo + drawn.hi) * 0.5f, 96, 3, closeUp);
        }
    }

    Lot lot{};
};

TEST_P(DenseLotScreen, EveryCarAndPedestrianStandsOutFromTheGround) {
    ASSERT_EQ(App::DataMgr()->GetLevel(), lot.level);
    std::vector<Car*> cars = ParkedCars();
    ASSERT_GT(cars.size(), 40u);
    qe::Object* people = Mgr().personParIns.Get();
    ASSERT_TRUE(people && people->ChildCount() > 0) << "the lot has pedestrians";

    Frame all = DrawAndKeep(lot.name);
    for (Car* c : cars) ShowMeshes(c->GetObject(), false);
    Frame noCars = Draw();
    for (Car* c : cars) ShowMeshes(c->GetObject(), true);
    // The figures alone, without the shadows they throw, against the lot drawn without them.
    CastShadows(*people, false);
    Frame figures = Draw();
    ShowMeshes(*people, false);
    Frame noPeople = Draw();

    // A car's top, sampled over its length and width, against the lot drawn there without it: the middle of
    // those contrasts must reach the 3:1 asked of graphics, so a car whose paint (or whose large pale
    // roof) melts into the lot fails, whatever its windows and marks do.
    for (Car* c : cars) {
        const qe::Collider* col = c->GetObject().GetComponent<qe::Collider>();
        ASSERT_TRUE(col);
        std::vector<float> contrasts;
        for (float u = -0.4f; u <= 0.41f; u += 0.1f)
            for (float v = -0.3f; v <= 0.31f; v += 0.15f) {
                Vec3 local(col->size.x * u, 0.78f, col->size.z * v);
                Vec3 a(0), b(0);
                Vec2 p = ToScreen(c->transform().TransformPoint(local));
                if (all.At(p, &a) && noCars.At(p, &b)) contrasts.push_back(Contrast(a, b));
            }
        ASSERT_FALSE(contrasts.empty()) << "car " << c->id << " on screen";
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
        EXPECT_GE(contrasts[contrasts.size() / 2], kGraphicsContrast)
            << "car " << c->id << ": the middle contrast of its top against the lot";
    }

    ExpectPeopleRead(figures, noPeople, *people, &all, lot.name + std::string("_pedestrian"));
}

INSTANTIATE_TEST_SUITE_P(Phones, DenseLotScreen,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kLots)),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, Lot>>& i) {
                             return std::string(std::get<1>(i.param).name) + "_" + std::get<0>(i.param).name;
                         });

// Every pedestrian skin a player can wear reads as a person on both pale terrains' lots.
class PedestrianSkins : public DenseLotScreen {};

TEST_P(PedestrianSkins, EverySkinReadsAsAPerson) {
    qe::Object* people = Mgr().personParIns.Get();
    ASSERT_TRUE(people && people->ChildCount() > 0);
    for (int skin = 0; skin < DataMgr::kSkinCount; ++skin) {
        SCOPED_TRACE("pedestrian skin " + std::to_string(skin + 1));
        App::DataMgr()->SetPersonIndex(skin);
        Mgr().SetAllPerson();
        run.Frames(3);  // the skin's template loads and replaces each figure
        ASSERT_EQ(loader.PendingCount(), 0u);
        CastShadows(*people, false);
        Frame figures = Draw();
        ShowMeshes(*people, false);
        Frame noPeople = Draw();
        ShowMeshes(*people, true);
        ExpectPeopleRead(figures, noPeople, *people);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PedestrianSkins,
                         ::testing::Combine(::testing::Values(kScreens[0]),
                                            ::testing::Values(kLots[0], kLots[1])),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, Lot>>& i) {
                             return std::string(std::get<1>(i.param).name) + "_" + std::get<0>(i.param).name;
                         });

}  // namespace
