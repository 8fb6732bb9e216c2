/*
 * Pins down when the world runs component callbacks and when creation, destruction and scene loads
 * take effect. Recorder components append to one global log, and tests step the world frame by
 * frame through a headless runner and compare the log's exact order. The later tests look at the
 * object tree instead: cloning, scene changes, lookup by path, sibling order and reparenting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"

namespace {

using qe::Object;
using qe::World;

// Shared by all recorders, whichever world object they sit on, so the order of entries is the
// order of the calls. The fixture clears it before each test.
std::vector<std::string> gLog;

struct Recorder : qe::Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void OnCreate() override { gLog.push_back(tag + ".create"); }
    void OnEnable() override { gLog.push_back(tag + ".enable"); }
    void OnDisable() override { gLog.push_back(tag + ".disable"); }
    void OnStart() override { gLog.push_back(tag + ".start"); }
    void Update() override { gLog.push_back(tag + ".update"); }
    void OnDestroy() override { gLog.push_back(tag + ".destroy"); }
};

// Spawns a child object with its own recorder from inside a callback.
struct Spawner : qe::Component {
    void OnStart() override {
        gLog.push_back("spawner.start");
        GetWorld().CreateObject("spawned")->AddComponent<Recorder>("child");
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    World world;
    // Holds on to the world above, so it must be declared after it.
    qe::HeadlessRunner run{world};
};

TEST_F(Lifecycle, CallbacksFollowCreateActivateDeactivateDestroy) {
    Object* o = world.CreateObject("a");
    o->AddComponent<Recorder>("a");
    // Create and enable run inside AddComponent; start waits for the next frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.create", "a.enable"}));

    run.Step();
    run.Step();
    // Toggling calls disable and enable at once, with no step between. The object has already
    // started, so the frame that follows brings an update but no second start.
    o->SetActive(false);
    o->SetActive(true);
    run.Step();
    world.Destroy(o);
    EXPECT_EQ(gLog.back(), "a.update") << "destroy callbacks wait for the end of the frame";
    run.Step();
    // The last step adds only disable and destroy: an object marked for destruction gets no
    // further update, though its callbacks are still to come.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.update",
                                        "a.disable", "a.enable", "a.update", "a.disable", "a.destroy"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyAtFirstActivation) {
    Object* parent = world.CreateObject("p");
    // Switched off before the child exists, so the component is added under an inactive parent and
    // even its create callback is held back. The child itself is never deactivated; only its
    // parent is.
    parent->SetActive(false);
    Object* child = parent->CreateChild("c");
    child->AddComponent<Recorder>("c");
    run.Step();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.create", "c.enable"}));
    run.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update"}));
}

TEST_F(Lifecycle, FirstActivationRunsNextFrameInCreationOrderWithSpawnsInSamePass) {
    world.CreateObject("x")->AddComponent<Recorder>("x");
    world.CreateObject("s")->AddComponent<Spawner>();
    world.CreateObject("y")->AddComponent<Recorder>("y");
    // Drops the create and enable entries of x and y, which were logged while the objects were
    // being set up.
    gLog.clear();
    run.Step();
    // The spawned recorder is created and enabled in the middle of the spawner's start. Its own
    // start joins the end of the running pass, after y, and it still gets an update in this same
    // frame, after the older components.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"x.start", "spawner.start", "child.create", "child.enable", "y.start",
                                        "child.start", "x.update", "y.update", "child.update"}));
}

TEST_F(Lifecycle, DestroyedObjectReadsGoneAtOnceAndFreesAtFrameEnd) {
    Object* o = world.CreateObject("doomed");
    Recorder* r = o->AddComponent<Recorder>("d");
    Object* child = o->CreateChild("kid");
    // One reference each to the object, its child and its component, because destroying the object
    // has to invalidate all three.
    qe::Ref<Object> ref(o), childRef(child);
    qe::Ref<Recorder> compRef(r);
    run.Step();

    // From here the object counts as gone for references and for Find, although its memory is
    // released only by the step below.
    world.Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.Find("doomed"), nullptr);
    run.Step();
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(ref.Get(), nullptr);  // still safe after the memory is gone
}

TEST_F(Lifecycle, DestroyingParentAndChildInOneFrameIsSafe) {
    Object* p = world.CreateObject("p");
    Object* c = p->CreateChild("c");
    c->AddComponent<Recorder>("c");
    // The child is marked by itself and again as part of its parent. The count below makes sure it
    // is still destroyed exactly once.
    world.Destroy(c);
    world.Destroy(p);
    run.Step();
    EXPECT_TRUE(world.Roots().empty());
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "c.destroy"), 1);
}

TEST_F(Lifecycle, InstantiateCopiesTreeAndRemapsInnerReferences) {
    struct Pointer : qe::Component {
        qe::Ref<Object> target;
        // A component with references lists them here, and Remap swaps a target inside the copied
        // tree for its copy.
        void RemapReferences(const qe::CloneMap& m) override { m.Remap(target); }
    };
    Object* original = world.CreateObject("Car");
    Object* body = original->CreateChild("RealCar");
    original->AddComponent<Pointer>()->target = body;

    Object* copy = world.Instantiate(*original);
    EXPECT_EQ(copy->Name(), "Car(Clone)");
    Object* copyBody = copy->Find("RealCar");
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copy->GetComponent<Pointer>()->target.Get(), copyBody);
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyPersistentObjects) {
    Object* keep = world.CreateObject("DontDestroy");
    world.DontDestroyOnLoad(keep);
    world.CreateObject("old");
    std::vector<std::string> built;
    // Records each call, so the test can tell that the scene was built once and under the
    // requested name.
    world.SetSceneBuilder([&](World& w, const std::string& name) {
        built.push_back(name);
        w.CreateObject("App");
        return true;
    });
    world.LoadScene("MainScene");
    EXPECT_NE(world.Find("old"), nullptr) << "the load waits for the end of the frame";
    run.Step();
    // The old root is removed by the load, the persistent one survives it, and App comes from the
    // builder.
    EXPECT_EQ(world.Find("old"), nullptr);
    EXPECT_NE(world.Find("DontDestroy"), nullptr);
    EXPECT_NE(world.Find("App"), nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "MainScene");
    EXPECT_EQ(built, (std::vector<std::string>{"MainScene"}));
}

TEST_F(Lifecycle, HierarchyPathsAndSiblingOrder) {
    Object* app = world.CreateObject("App");
    Object* place = app->CreateChild("3D")->CreateChild("Place");
    Object* a = app->CreateChild("a");
    Object* b = app->CreateChild("b");
    EXPECT_EQ(app->Find("3D/Place"), place);
    // A lookup from the world begins with the name of a root, one from an object with the name of
    // a child.
    EXPECT_EQ(world.Find("App/3D/Place"), place);
    EXPECT_EQ(app->Find("3D/Nope"), nullptr);

    // The children start as 3D, a, b. Moving a to the end gives 3D, b, a, so a has index 2 and b
    // index 1.
    a->SetAsLastSibling();
    EXPECT_EQ(app->Child(2), a);
    EXPECT_EQ(b->SiblingIndex(), 1);

    // The place sits at (1, 0, 0) below an app raised by 5, so its world position is (1, 5, 0) and
    // must be the same after the move to b.
    place->transform().SetLocalPosition({1, 0, 0});
    app->transform().SetLocalPosition({0, 5, 0});
    place->SetParent(b);  // keeps its world position
    EXPECT_EQ(place->Parent(), b);
    EXPECT_NEAR(place->transform().Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(place->transform().Position().x, 1.0f, 1e-5f);
}

}  // namespace
