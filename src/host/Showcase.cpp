/*
 * Builds two demonstration scenes out of coloured primitives and UI boxes. Both start from Stage,
 * which supplies the root, camera, sun and ground, and then hang their own objects and a canvas
 * below that root. The returned root therefore holds the entire scene.
 */
#include "host/Showcase.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace showcase {

namespace {

using qe::Color;
using qe::Object;
using qe::PrimitiveType;
using qe::Vec3;

// The puzzle scene's fixed camera turn and field of view.
const Vec3 kCameraEuler{55.978f, -8.323f, 0.395f};
constexpr float kFov = 45;

Object* Primitive(Object& parent, const char* name, PrimitiveType type, Vec3 pos, Vec3 scale, Color c) {
    Object* o = parent.CreateChild(name);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    qe::AddPrimitive(*o, type, c);
    return o;
}

// Both anchors are the same point of the parent, so `size` is absolute and `pos` is the offset
// from that point.
Object* UiBox(Object& parent, const char* name, qe::Vec2 anchor, qe::Vec2 pos, qe::Vec2 size) {
    Object* o = parent.CreateChild(name);
    auto* rt = o->AddComponent<qe::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

// Fills the parent box and ignores raycasts, so a press on the text still reaches the button
// beneath it.
qe::Text* Label(Object& parent, const char* text, int size, Color c) {
    Object* o = parent.CreateChild("Text");
    o->AddComponent<qe::RectTransform>()->StretchOverParent();
    auto* t = o->AddComponent<qe::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = qe::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

Object* Canvas(Object& root) {
    Object* canvas = root.CreateChild("Canvas");
    canvas->AddComponent<qe::Canvas>();
    canvas->AddComponent<qe::RectTransform>();
    return canvas;
}

Object* Stage(qe::World& world, Vec3 lookAt, float distance) {
    Object* root = world.CreateObject("Showcase");
    Object* cam = root->CreateChild("Main Camera");
    cam->SetTag(qe::Camera::kMainTag);
    cam->transform().SetEuler(kCameraEuler);
    // The camera backs away from the target along its own view direction, which puts `lookAt` in
    // the middle of the picture. The rotation has to be set first, because Forward depends on it.
    cam->transform().SetPosition(lookAt - cam->transform().Forward() * distance);
    auto* c = cam->AddComponent<qe::Camera>();
    c->fieldOfView = kFov;
    c->farClip = 700;
    c->antiAliasing = true;
    c->background = {0.55f, 0.72f, 0.86f, 1};

    Object* sun = root->CreateChild("Directional Light");
    sun->transform().SetEuler({50, -60, 0});
    sun->AddComponent<qe::Light>()->shadows = qe::ShadowMode::Soft;

    // The ground only receives: drawing it into the shadow map would cost a full map of depth for nothing.
    Primitive(*root, "Ground", PrimitiveType::Plane, {0, 0, 0}, {100, 1, 100}, {0.62f, 0.66f, 0.6f, 1})
        ->GetComponent<qe::MeshRenderer>()
        ->castShadows = false;
    return root;
}

}  // namespace

Object* Build(qe::World& world) {
    Object* root = Stage(world, {0, 0, 0}, 16);
    // The slab is 0.1 high and centred at 0.05, so it lies on the ground; the cars are 0.8 high
    // and centred at 0.5, so they span 0.1 to 0.9 and stand on it.
    Primitive(*root, "Lot", PrimitiveType::Box, {0, 0.05f, 0}, {7, 0.1f, 9}, {0.55f, 0.57f, 0.6f, 1});
    Primitive(*root, "Red Car", PrimitiveType::Box, {-1.5f, 0.5f, 1}, {0.9f, 0.8f, 2},
              {0.9f, 0.2f, 0.18f, 1});
    Primitive(*root, "Blue Car", PrimitiveType::Box, {1.2f, 0.5f, -1.5f}, {2, 0.8f, 0.9f},
              {0.2f, 0.45f, 0.9f, 1});
    Primitive(*root, "Yellow Car", PrimitiveType::Box, {2.5f, 0.5f, 2.5f}, {0.9f, 0.8f, 1.6f},
              {0.95f, 0.8f, 0.2f, 1});
    Primitive(*root, "Cone", PrimitiveType::Cone, {-2.6f, 0.5f, -3}, {0.6f, 1, 0.6f}, {1, 0.5f, 0.1f, 1});
    // The one primitive here with an alpha below 1, so the scene also shows transparent drawing
    // over solid objects.
    Primitive(*root, "Glass", PrimitiveType::Sphere, {-0.3f, 0.8f, -3}, {1.2f, 1.2f, 1.2f},
              {0.4f, 0.9f, 1, 0.45f});

    Object* puff = root->CreateChild("Puff");
    puff->transform().SetLocalPosition({-2.4f, 0.3f, -0.8f});
    // A quarter turn about x points the emitter upwards.
    puff->transform().SetEuler({-90, 0, 0});
    auto* fx = puff->AddComponent<qe::ParticleSystem>();
    fx->startColor = {1, 1, 1, 0.8f};
    fx->startSpeed = 1.5f;
    fx->startSize = 0.35f;
    fx->rateOverTime = 12;
    // Over its life a particle grows from half to one and a half times its start size, 0.175 to
    // 0.525, while the colour keys below fade it out.
    fx->sizeOverLife.keys = {{0, 0.5f}, {1, 1.5f}};
    fx->colorOverLife.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};

    Object* canvas = Canvas(*root);
    Object* panel = UiBox(*canvas, "Panel", {0.5f, 0}, {0, 230}, {600, 300});
    auto* bg = panel->AddComponent<qe::Image>();
    bg->color = {1, 1, 1, 0.92f};
    bg->cornerRadius = 28;
    Label(*UiBox(*panel, "Title", {0.5f, 1}, {0, -80}, {560, 90}), "停车场挑战", 56, {0.2f, 0.22f, 0.3f, 1});
    Object* button = UiBox(*panel, "Button", {0.5f, 0}, {0, 85}, {320, 96});
    auto* face = button->AddComponent<qe::Image>();
    face->color = {0.22f, 0.62f, 0.95f, 1};
    // Half of the button's height of 96, which rounds its ends completely.
    face->cornerRadius = 48;
    // The plain pointer is enough because the puff and the button hang from the same root. Stop
    // before Play restarts the system from time 0, where the burst of 25 is due, so each press
    // gives a new burst.
    button->AddComponent<qe::Button>()->onClick.AddListener([fx] {
        fx->bursts = {{0, 25}};
        fx->Stop();
        fx->Play();
    });
    Label(*button, "开始", 44, {1, 1, 1, 1});
    return root;
}

Object* BuildBusy(qe::World& world) {
    Object* root = Stage(world, {0, 0, 0}, 34);
    const Color colors[] = {
        {0.9f, 0.2f, 0.18f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 0.4f, 1}};
    // Six columns by ten rows, 2.4 apart, with the cars turned alternately like a chessboard. Car
    // 13 has x = 1 and z = 2, so it lies across at (-3.6, -6.2). Neighbours along a row or column
    // are turned differently, which leaves 0.95 between them.
    for (int i = 0; i < 60; ++i) {
        int x = i % 6, z = i / 6;
        bool along = (x + z) % 2 == 0;
        Vec3 size = along ? Vec3(0.9f, 0.8f, 2) : Vec3(2, 0.8f, 0.9f);
        Primitive(*root, "Car", PrimitiveType::Box, {float(x) * 2.4f - 6, 0.4f, float(z) * 2.4f - 11}, size,
                  colors[i % 4]);
    }
    // Fifty blocks on each side of a square of half-width 15. Block 120 is on side 2 with k = 20,
    // so t = -3 and it stands at (15, 0.3, -3). The step of 0.6 leaves a gap of 0.05 between
    // blocks.
    for (int i = 0; i < 200; ++i) {
        int side = i / 50, k = i % 50;
        float t = float(k) * 0.6f - 15;
        Vec3 pos = side == 0   ? Vec3(t, 0.3f, 15)
                   : side == 1 ? Vec3(t, 0.3f, -15)
                   : side == 2 ? Vec3(15, 0.3f, t)
                               : Vec3(-15, 0.3f, t);
        Primitive(*root, "Wall", PrimitiveType::Box, pos, {0.55f, 0.6f, 0.55f}, {0.8f, 0.8f, 0.82f, 1});
    }

    // A HUD's worth of UI: a top bar with texts, a grid of item buttons and a bottom panel.
    Object* canvas = Canvas(*root);
    Object* bar = UiBox(*canvas, "TopBar", {0.5f, 1}, {0, -60}, {720, 120});
    bar->AddComponent<qe::Image>()->color = {0.1f, 0.12f, 0.2f, 0.8f};
    Label(*UiBox(*bar, "Level", {0.5f, 0.5f}, {-200, 0}, {260, 80}), "第 12 关", 40, {1, 1, 1, 1});
    Label(*UiBox(*bar, "Steps", {0.5f, 0.5f}, {200, 0}, {260, 80}), "步数 25", 40, {1, 0.9f, 0.4f, 1});
    for (int i = 0; i < 12; ++i) {
        // Four columns centred on the screen and three rows upwards from the bottom; i / 4 is
        // meant to be a whole-number division. Item 6 is in column 2, row 1, at (80, 250).
        Object* item = UiBox(*canvas, "Item", {0.5f, 0}, {float(i % 4) * 160 - 240, 120 + float(i / 4) * 130},
                             {140, 110});
        auto* img = item->AddComponent<qe::Image>();
        img->color = {0.95f, 0.95f, 1, 0.9f};
        img->cornerRadius = 20;
        // These buttons have no listener; they are there for their share of the UI load.
        item->AddComponent<qe::Button>();
        Label(*item, "道具", 32, {0.2f, 0.2f, 0.3f, 1});
    }
    return root;
}

}  // namespace showcase
