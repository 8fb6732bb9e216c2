/*
 * Writes two template files to a temporary folder, loads them through the asset loader and
 * compares the resulting object trees, and the copies made from them, with the JSON. The fixture
 * registers the test types and writes the files before each test; a test then loads a template and
 * usually instantiates it in the world. Much of the checking is about references: a path in the
 * JSON must end up as a pointer into the tree that holds it, and a copy must point into itself.
 * The last two tests build their trees in code, with no file involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/assets/TestTypes.h"
#include "engine/core/Log.h"

namespace {

using assets_test::Holder;
using assets_test::Part;
using qe::Object;

// Reference paths start at the object that holds the component: "." is the crate itself and
// "Lid/Knob" its grandchild. A component reference such as "part" also names an object, and the
// component of the field's type is taken from it. A null reference is legal and stays empty.
const char* kCrate = R"({
  "kind": "template", "name": "Crate", "tag": "Player", "layer": "UI",
  "components": [{"type": "TestHolder", "fields": {
    "target": "Lid/Knob", "part": "Lid", "list": [".", "Lid"], "mood": "Angry",
    "point": {"at": "Lid", "wait": 1.5}, "path": [{"at": "Lid/Knob"}, {"at": null}],
    "skin": "Assets/skins/crate.png", "color": "#ff000080", "offset": [1, 2, 3],
    "mask": ["UI", "Water"], "flag": true, "label": "box", "size": [3, 4], "anchor": "Lid/Knob"}}],
  "children": [{"name": "Lid", "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "active": false,
                "components": [{"type": "TestPart", "enabled": false, "fields": {"number": 7}}],
                "children": [{"name": "Knob"}]}]
})";

// The shelf nests the crate twice. Paths written here start at the shelf, even inside a nested
// instance, so the anchor is "Right/Extra" and not "Extra".
const char* kShelf = R"({
  "kind": "template", "name": "Shelf",
  "components": [{"type": "TestHolder", "fields": {"target": "Right/Lid/Knob"}}],
  "children": [{"template": "Assets/t/Crate.json", "name": "Left"},
               {"template": "Assets/t/Crate.json", "name": "Right", "position": [5, 0, 0],
                "components": [{"type": "TestHolder", "fields": {"label": "right", "anchor": "Right/Extra"}},
                               {"type": "TestPart", "fields": {"number": 3}}],
                "children": [{"name": "Extra"}]}]
})";

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        assets_test::RegisterTestTypes();
        files.Write("t/Crate.json", kCrate);
        files.Write("t/Shelf.json", kShelf);
    }

    std::shared_ptr<const qe::TemplateAsset> Load(const std::string& key) {
        std::string error;
        // A failed load and an asset of another type both end as null here. EXPECT only records
        // the failure, so callers still need their own ASSERT before they use the pointer.
        auto t = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow(key, &error));
        EXPECT_TRUE(t) << error;
        return t;
    }

    // Declaration order matters: the loader's initialiser uses both the world and the folder, so
    // they must come first. Destruction runs in reverse, so the loader goes before the world and
    // the folder goes last.
    TempAssets files;
    qe::World world;
    qe::AssetLoader loader{world, files.Root()};
};

TEST_F(Templates, PlainValuesAndTheObjectTreeAreRead) {
    auto crate = Load("Assets/t/Crate.json");
    ASSERT_TRUE(crate);
    const Object& root = *crate->root;
    EXPECT_EQ(root.Name(), "Crate");
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), 5);
    const Object* lid = root.Find("Lid");
    ASSERT_TRUE(lid);
    // Find has to return inactive children too, since the lid is switched off in the JSON.
    EXPECT_FALSE(lid->ActiveSelf());
    EXPECT_EQ(lid->transform().LocalPosition(), qe::Vec3(0, 1, 0));
    EXPECT_NEAR(lid->transform().LocalEuler().y, 90, 1e-3);
    EXPECT_EQ(lid->transform().LocalScale(), qe::Vec3(2, 2, 2));
    EXPECT_FALSE(lid->GetComponent<Part>()->Enabled());
    EXPECT_EQ(lid->GetComponent<Part>()->number, 7);

    const Holder& h = *root.GetComponent<Holder>();
    EXPECT_EQ(h.mood, assets_test::Mood::Angry);
    EXPECT_FLOAT_EQ(h.point.wait, 1.5f);
    EXPECT_EQ(h.skin, "Assets/skins/crate.png");
    // The colour is written as red, green, blue, alpha in hex pairs: 80 is 128, so alpha is
    // 128/255, about 0.5.
    EXPECT_EQ(h.color, (qe::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(h.offset, qe::Vec3(1, 2, 3));
    // Layer names become bits: UI is layer 5 and Water layer 4, giving 32 + 16 = 48.
    EXPECT_EQ(h.mask, (1u << 5) | (1u << 4));
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.label, "box");
    EXPECT_EQ(h.Size(), qe::Vec2(3, 4));
    // A loaded template is only a pattern; its objects belong to no scene until they are
    // instantiated.
    EXPECT_FALSE(root.InScene());
}

TEST_F(Templates, ReferencesPointIntoEachInstanceNotTheTemplate) {
    auto crate = Load("Assets/t/Crate.json");
    ASSERT_TRUE(crate);
    Object* a = world.Instantiate(*crate->root);
    Object* b = world.Instantiate(*crate->root);
    EXPECT_EQ(a->Name(), "Crate(Clone)");
    // Two copies are compared, each with its own children, so a reference shared between instances
    // or left on the template would fail for at least one of them.
    for (Object* o : {a, b}) {
        const Holder& h = *o->GetComponent<Holder>();
        Object* lid = o->Find("Lid");
        Object* knob = o->Find("Lid/Knob");
        EXPECT_EQ(h.target.Get(), knob);
        EXPECT_EQ(h.part.Get(), lid->GetComponent<Part>());
        ASSERT_EQ(h.list.size(), 2u);
        EXPECT_EQ(h.list[0].Get(), o);
        EXPECT_EQ(h.list[1].Get(), lid);
        EXPECT_EQ(h.point.at.Get(), lid);
        ASSERT_EQ(h.path.size(), 2u);
        EXPECT_EQ(h.path[0].at.Get(), knob);
        EXPECT_EQ(h.path[1].at.Get(), nullptr);
        EXPECT_EQ(h.Anchor().Get(), knob) << "through a getter and a setter";
    }
    // Instantiating must not rewrite the source, or the next copy would start from references into
    // an earlier one.
    const Holder& original = *crate->root->GetComponent<Holder>();
    EXPECT_EQ(original.target.Get(), crate->root->Find("Lid/Knob"))
        << "the template keeps its own references";
}

TEST_F(Templates, TemplatesInsideATemplateAreCopiedAndStayWired) {
    auto shelf = Load("Assets/t/Shelf.json");
    ASSERT_TRUE(shelf);
    Object* s = world.Instantiate(*shelf->root);
    Object* left = s->Find("Left");
    Object* right = s->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(right->transform().LocalPosition(), qe::Vec3(5, 0, 0));
    EXPECT_EQ(right->Tag(), "Player") << "what the instance does not override comes from the template";
    // The shelf's path runs through the nested instance into objects that came from the crate
    // file.
    EXPECT_EQ(s->GetComponent<Holder>()->target.Get(), right->Find("Lid/Knob"));
    // Left and right come from the same file, yet each holder has to point to the knob under its
    // own crate.
    EXPECT_EQ(left->GetComponent<Holder>()->target.Get(), left->Find("Lid/Knob"));
    EXPECT_EQ(right->GetComponent<Holder>()->part.Get(), right->Find("Lid")->GetComponent<Part>());
}

TEST_F(Templates, AnInstanceSetsFieldsOfItsRootAndAddsComponentsAndChildren) {
    auto shelf = Load("Assets/t/Shelf.json");
    ASSERT_TRUE(shelf);
    Object* s = world.Instantiate(*shelf->root);
    Object* left = s->Find("Left");
    Object* right = s->Find("Right");
    ASSERT_TRUE(left && right);
    // The crate root already has a holder, so the entry in the shelf file edits that one. The
    // crate's only Part sits on the lid, so the Part entry for the root adds a new component.
    ASSERT_EQ(right->GetComponents<Holder>().size(), 1u) << "the template's holder is changed, not doubled";
    const Holder& h = *right->GetComponent<Holder>();
    EXPECT_EQ(h.label, "right");
    EXPECT_EQ(h.Anchor().Get(), right->Find("Extra"));
    EXPECT_EQ(h.mood, assets_test::Mood::Angry)
        << "fields the instance leaves alone keep the template's values";
    EXPECT_EQ(h.target.Get(), right->Find("Lid/Knob"));
    ASSERT_TRUE(right->GetComponent<Part>());
    EXPECT_EQ(right->GetComponent<Part>()->number, 3);
    // The lid keeps index 0 and the added child follows at 1.
    EXPECT_EQ(right->Child(1)->Name(), "Extra") << "added after the template's own children";
    EXPECT_EQ(left->GetComponent<Holder>()->label, "box");
    // Additions to the right crate must not leak into the left one through the template they
    // share.
    EXPECT_EQ(left->GetComponent<Part>(), nullptr);
}

TEST_F(Templates, ComponentsAddedInCodeAreRemappedToo) {
    Object* root = world.CreateObject("made");
    Object* child = root->CreateChild("child");
    // Holder has no RemapReferences override of its own, yet both a direct reference and one
    // inside a vector of records must move to the copy's child.
    auto* h = root->AddComponent<Holder>();
    h->target = child;
    h->path.push_back({child, 0});
    Object* copy = world.Instantiate(*root);
    const Holder& c = *copy->GetComponent<Holder>();
    EXPECT_EQ(c.target.Get(), copy->Find("child"));
    EXPECT_EQ(c.path[0].at.Get(), copy->Find("child"));
}

TEST_F(Templates, ReferencesOutsideTheClonedTreeAreKept) {
    // This object is not copied, so there is no counterpart to switch to and the clone keeps
    // pointing to the original target.
    Object* outside = world.CreateObject("outside");
    Object* root = world.CreateObject("made");
    root->AddComponent<Holder>()->target = outside;
    EXPECT_EQ(world.Instantiate(*root)->GetComponent<Holder>()->target.Get(), outside);
}

}  // namespace
