/*
 * Simulates pointer gestures and checks which object hears each event, and in what order. The
 * fixture's buttons and recorders write to one shared log, so a single comparison covers both
 * delivery and sequence across objects. Tests place elements in canvas units, convert points to
 * pixels for the pointer, step the scene and then compare the log. They cover overlap, blocked
 * input, clicks, drags, destroyed targets and the fallback to a game surface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::Button;
using qe::Object;
using qe::PointerEventData;
using qe::Vec2;

// Writes every event it receives as "<name>.<event>" (with the delta for drags).
struct Recorder : qe::Component,
                  qe::PointerDownHandler,
                  qe::PointerUpHandler,
                  qe::PointerClickHandler,
                  qe::BeginDragHandler,
                  qe::DragHandler,
                  qe::EndDragHandler {
    // Must point at a live vector before any event arrives, since Add dereferences it unchecked.
    // The fixture's factory sets it right after creating the component.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Add(const std::string& what) { log->push_back(name + "." + what); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin" + Delta(e)); }
    void OnDrag(PointerEventData& e) override { Add("drag" + Delta(e)); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    // Casting to int truncates toward zero, so a delta of 14.5 is written as 14. Expected strings
    // have to allow for that.
    static std::string Delta(const PointerEventData& e) {
        return qe::Format("({0},{1})", int(e.delta.x), int(e.delta.y));
    }
};

// Receives pointers that no UI element has taken. It logs without a position or delta, so tests
// can count its drags but not measure them.
struct Surface : qe::GameInputSurface {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("surface.down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("surface.up"); }
    void OnDrag(PointerEventData&) override { log->push_back("surface.drag"); }
};

class EventRouting : public ::testing::Test {
protected:
    qe::test::UiScene ui;
    std::vector<std::string> log;

    // Screen and canvas coincide at 720 x 1280: canvas (0, 0) is pixel (360, 640).
    Vec2 At(Vec2 canvasPoint) { return ui.Screen(canvasPoint); }

    // The button logs its bare name when clicked, unlike a recorder, which adds the event after a
    // dot. A name alone in the log therefore means a completed click.
    Button* MakeButton(Object* parent, const std::string& name, Vec2 pos, Vec2 size = {200, 100}) {
        Object* o = ui.Box(parent, name, pos, size);
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name] { log.push_back(name); });
        return b;
    }
    Recorder* MakeRecorder(Object* parent, const std::string& name, Vec2 pos, Vec2 size = {200, 100}) {
        auto* r = ui.Box(parent, name, pos, size)->AddComponent<Recorder>();
        r->log = &log;
        r->name = name;
        return r;
    }
    void Tap(Vec2 canvasPoint) {
        ui.run.Tap(At(canvasPoint));
        ui.run.Step();
    }
};

TEST_F(EventRouting, TopmostTakesTheClickAndSkippedOnesLetItThrough) {
    MakeButton(ui.canvas, "below", {0, 0});
    Button* above = MakeButton(ui.canvas, "above", {50, 0});
    // "above" covers x = -50 to 150 and "below" covers -100 to 100. The point at 30 lies in both,
    // while -80 lies in the lower one alone.
    Tap({30, 0});
    Tap({-80, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"above", "below"}))
        << "later sibling is on top; outside it, the lower one";

    // Each row pairs a way of making the upper button transparent to the pointer with its
    // reversal, so the rows can run one after another on the same button. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Skip {
        const char* how;
        void (*apply)(Button*);
        void (*undo)(Button*);
    };
    const Skip skips[] = {
        {"inactive object", [](Button* b) { b->GetObject().SetActive(false); },
         [](Button* b) { b->GetObject().SetActive(true); }},
        {"disabled image", [](Button* b) { b->GetComponent<qe::Image>()->SetEnabled(false); },
         [](Button* b) { b->GetComponent<qe::Image>()->SetEnabled(true); }},
        {"not a ray cast target", [](Button* b) { b->GetComponent<qe::Image>()->raycastTarget = false; },
         [](Button* b) { b->GetComponent<qe::Image>()->raycastTarget = true; }},
        {"group that lets rays through",
         [](Button* b) { b->GetObject().AddComponent<qe::CanvasGroup>()->blocksRaycasts = false; },
         [](Button* b) { b->GetComponent<qe::CanvasGroup>()->blocksRaycasts = true; }},
    };
    // Undo runs before the expectation, so a failing row does not leave the button altered for the
    // next one.
    for (const Skip& s : skips) {
        log.clear();
        s.apply(above);
        Tap({30, 0});
        s.undo(above);
        EXPECT_EQ(log, std::vector<std::string>{"below"}) << s.how;
    }
}

TEST_F(EventRouting, NonInteractableButtonsSwallowClicksSilently) {
    MakeButton(ui.canvas, "below", {0, 0});
    Button* above = MakeButton(ui.canvas, "above", {0, 0});
    // A non-interactable button still counts as the hit: the tap neither clicks it nor reaches
    // "below". This differs from the transparent cases, where the lower button gets the click.
    above->SetInteractable(false);
    Tap({0, 0});
    EXPECT_TRUE(log.empty());

    above->SetInteractable(true);
    // The parent is the canvas itself, so this group covers both buttons. The button's own flag is
    // back to true, leaving the group as the sole reason for the silence.
    Object* panel = above->GetObject().Parent();
    auto* group = panel->AddComponent<qe::CanvasGroup>();
    group->interactable = false;
    Tap({0, 0});
    EXPECT_TRUE(log.empty()) << "a non-interactable group above";
    EXPECT_FALSE(above->IsInteractable());

    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"above"});
}

TEST_F(EventRouting, ClickNeedsDownAndUpOnTheSameElement) {
    Button* left = MakeButton(ui.canvas, "left", {-200, 0});
    MakeButton(ui.canvas, "right", {200, 0});
    ui.run.PointerDown(At({-200, 0}));
    ui.run.PointerMove(At({200, 0}));
    ui.run.PointerUp(At({200, 0}));
    ui.run.Step();
    EXPECT_TRUE(log.empty()) << "down on one, up on the other";

    // The pointer leaves the button, which spans x = -300 to -100, and returns to a slightly
    // different spot inside it. The click depends on where the press and release land, not on the
    // path between. The movement exceeds the drag threshold, but nothing here handles drags, so
    // the click survives.
    ui.run.PointerDown(At({-200, 0}));
    ui.run.PointerMove(At({0, 300}));
    ui.run.PointerMove(At({-210, 5}));
    ui.run.PointerUp(At({-210, 5}));
    ui.run.Step();
    EXPECT_EQ(log, std::vector<std::string>{"left"}) << "wandering off and back still clicks";

    log.clear();
    left->onClick.AddListener([this] { log.push_back("second listener"); });
    // The label has an image but no handler, and it lies on top of the button's centre. The
    // closing ray cast confirms that the label is what was hit, so the click must have climbed to
    // its parent.
    Object* label = ui.Box(&left->GetObject(), "label", {0, 0}, {50, 20});
    Tap({-200, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"left", "second listener"}))
        << "a child's hit goes up to the button; listeners in order";
    EXPECT_EQ(qe::RaycastUITop(ui.world, At({-200, 0})), label);
}

TEST_F(EventRouting, UntakenPointersGoToTheGameSurface) {
    auto* surface = ui.world.CreateObject("input")->AddComponent<Surface>();
    surface->log = &log;
    ui.Box(ui.canvas, "backdrop", {0, 300}, {720, 200});  // an image with no handler still blocks
    MakeRecorder(ui.canvas, "widget", {0, -300});

    // 100 pixels over two frames gives two drag events. The start point lies between the backdrop
    // and the widget, so no UI element claims the pointer.
    ui.run.Drag(At({0, 0}), At({0, 100}), 2);
    ui.run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"surface.down", "surface.drag", "surface.drag", "surface.up"}));
    EXPECT_FALSE(ui.events.PointerOnUI(0));

    log.clear();
    // This drag starts on the backdrop and adds nothing to the log: the image keeps the pointer
    // from the surface without handling it. The tap that follows is taken by the widget.
    ui.run.Drag(At({0, 300}), At({0, 400}), 2);
    ui.run.Tap(At({0, -300}));
    ui.run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"widget.down", "widget.up", "widget.click"}));
}

TEST_F(EventRouting, TargetDestroyedMidGestureGetsNothingMore) {
    Recorder* r = MakeRecorder(ui.canvas, "r", {0, 0});
    ui.run.PointerDown(At({0, 0}));
    ui.run.Step();
    // The object is destroyed between press and release. The router must notice that the pressed
    // target has gone, since the later move and release would otherwise be sent to a dead object.
    ui.world.Destroy(&r->GetObject());
    ui.run.PointerMove(At({0, 50}));
    ui.run.PointerUp(At({0, 50}));
    ui.run.Step();
    EXPECT_EQ(log, std::vector<std::string>{"r.down"});
}

// "move" is the first displacement in pixels, and "drags" tells whether that displacement alone
// starts the drag. In both cases a second move of 5 pixels follows, so a drag begins eventually.
struct DragCase {
    const char* name;
    float move;
    bool drags;
};

class DragThreshold : public EventRouting, public ::testing::WithParamInterface<DragCase> {};

// Movement made before the threshold is kept, not lost. At 10 the drag begins at once and the next
// delta is 5. At 9.5 nothing begins until the second move, whose total of 14.5 is reported as 14.
// Begin and the first drag carry the same delta. The release gives up, click, end in that order;
// the click remains because the same object handles both the press and the drag.
TEST_P(DragThreshold, BeginsAtTenPixelsAndTheFirstDragCarriesThem) {
    MakeRecorder(ui.canvas, "r", {0, 0}, {400, 400});
    Vec2 from = At({0, 0});
    ui.run.PointerDown(from);
    ui.run.PointerMove(from + Vec2(GetParam().move, 0));
    ui.run.PointerMove(from + Vec2(GetParam().move + 5, 0));
    ui.run.PointerUp(from + Vec2(GetParam().move + 5, 0));
    ui.run.Step();
    if (GetParam().drags)
        EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.begin(10,0)", "r.drag(10,0)", "r.drag(5,0)",
                                                 "r.up", "r.click", "r.end"}));
    else
        EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.begin(14,0)", "r.drag(14,0)", "r.up", "r.click",
                                                 "r.end"}));
}

INSTANTIATE_TEST_SUITE_P(Table, DragThreshold,
                         ::testing::Values(DragCase{"AtTen", 10, true}, DragCase{"JustShort", 9.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventRouting, DragTakenByAParentCancelsTheChildsClick) {
    Recorder* list = MakeRecorder(ui.canvas, "list", {0, 0}, {600, 600});
    MakeButton(&list->GetObject(), "row", {0, 0});
    // 60 pixels over three frames is 20 a frame, so the first move already passes the threshold.
    // The row takes the press, which is why the list logs no "down" or "up". Once the list takes
    // the drag, the pressed and dragged objects differ and the click is dropped.
    ui.run.Drag(At({0, 0}), At({0, 60}), 3);
    ui.run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"list.begin(0,20)", "list.drag(0,20)", "list.drag(0,20)",
                                             "list.drag(0,20)", "list.end"}))
        << "the row gets no click, the list the whole drag";
}

}  // namespace
