/*
 * Feeds the loader one malformed asset at a time and checks what it says about it. Each row of
 * Cases() becomes a test of its own, holding the file's text and the beginnings of the expected
 * errors. The test writes the text as t.json and reads it twice: ReadNow returns the whole list of
 * errors, LoadNow a single string. A message names the file and, where the text could be parsed,
 * the path to the offending value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/assets/TestTypes.h"

namespace {

struct BadCase {
    // Becomes part of the test's name, so it must be unique among the rows and made of letters,
    // digits or underscores.
    const char* name;
    std::string json;
    std::vector<std::string> errors;  // each error begins with its text here, in this order
};

// Wraps the inside of a fields object, given without its braces, in a template that is otherwise
// valid. The child Lid with its TestPart gives path fields something to find, so "Lid/Nope" fails
// at its second step and not at its first.
std::string Holder(const std::string& fields) {
    return R"({"kind": "template", "children": [{"name": "Lid", "components": [{"type": "TestPart"}]}],
               "components": [{"type": "TestHolder", "fields": {)" +
           fields + "}}]}";
}

// A function rather than a global, because the suite is instantiated while globals are being
// initialised; the static inside is built on first use, whatever that order is.
const std::vector<BadCase>& Cases() {
    // The bad component sits in the third child, which the error path counts from 0 as
    // /children/2.
    const std::string kUnknownType =
        R"({"kind": "template", "children": [{}, {}, {"components": [{"type": "Nope"}]}]})";
    // Written with mood first, while the expected errors put color first: the errors do not follow
    // the order of the file's text.
    const std::string kTwoErrors = Holder(R"("mood": "Sleepy", "color": 5)");
    // The test saves each text as t.json, so this template includes itself. Loading has to end
    // with an error instead of following the reference forever.
    const std::string kSelf = R"({"kind": "template", "children": [{"template": "Assets/t.json"}]})";
    // Some rows need a second look. In MissingComponentOnPath "." is the holder's own object,
    // which does exist but carries no TestPart. In BadListElement the first entry is accepted and
    // the error points at index 1. NumberBeyondDouble is well formed, but 1e400 is beyond the
    // largest double, about 1.8e308, and gets the same message as broken text. In BadScene root B
    // does not exist, and the path counts the roots from 0.
    static const std::vector<BadCase> cases = {
        {"UnknownComponent",
         kUnknownType,
         {R"(assets/t.json: /children/2/components/0/type: unknown component type "Nope")"}},
        {"UnknownField",
         Holder(R"("colr": [1, 0, 0])"),
         {R"(assets/t.json: /components/0/fields/colr: TestHolder has no field "colr")"}},
        {"UnknownEnumValue",
         Holder(R"("mood": "Sleepy")"),
         {R"(assets/t.json: /components/0/fields/mood: unknown TestMood value "Sleepy" (one of Calm, Angry))"}},
        {"EnumByNumber",
         Holder(R"("mood": 1)"),
         {"assets/t.json: /components/0/fields/mood: expected a TestMood name"}},
        {"WrongColour",
         Holder(R"("color": "red")"),
         {"assets/t.json: /components/0/fields/color: expected a colour"}},
        {"WrongVector",
         Holder(R"("offset": [1, 2])"),
         {"assets/t.json: /components/0/fields/offset: expected [x, y, z]"}},
        {"WrongPlainTypes",
         Holder(R"("flag": 1, "label": 2)"),
         {"assets/t.json: /components/0/fields/flag: expected true or false",
          "assets/t.json: /components/0/fields/label: expected a string"}},
        {"FractionForInteger",
         R"({"kind": "template", "components": [{"type": "TestPart", "fields": {"number": 1.5}}]})",
         {"assets/t.json: /components/0/fields/number: expected an integer"}},
        {"MissingPath",
         Holder(R"("target": "Lid/Nope")"),
         {R"(assets/t.json: /components/0/fields/target: no object at path "Lid/Nope")"}},
        {"MissingComponentOnPath",
         Holder(R"("part": ".")"),
         {"assets/t.json: /components/0/fields/part: . has no TestPart component"}},
        {"BadListElement",
         Holder(R"("list": [".", 3])"),
         {"assets/t.json: /components/0/fields/list/1: expected a path"}},
        {"UnknownRecordField",
         Holder(R"("path": [{"at": "Lid", "speed": 2}])"),
         {R"(assets/t.json: /components/0/fields/path/0/speed: TestWaypoint has no field speed)"}},
        {"NotAnAssetKey",
         Holder(R"("skin": "skins/a.png")"),
         {R"(assets/t.json: /components/0/fields/skin: asset key "skins/a.png" does not start with Assets/)"}},
        {"UnknownLayer",
         Holder(R"("mask": ["UI", "Nowhere"])"),
         {R"(assets/t.json: /components/0/fields/mask/1: unknown layer "Nowhere")"}},
        {"UnknownObjectLayer",
         R"({"kind": "template", "layer": "Nowhere"})",
         {R"(assets/t.json: /layer: unknown layer "Nowhere")"}},
        {"UnknownMember",
         R"({"kind": "template", "childs": []})",
         {R"(assets/t.json: /childs: unknown member "childs")"}},
        {"ChildrenNotAList",
         R"({"kind": "template", "children": {"name": "x"}})",
         {"assets/t.json: /children: expected a list of children"}},
        {"ComponentNotAnObject",
         R"({"kind": "template", "components": [5]})",
         {"assets/t.json: /components/0: expected a component"}},
        {"FieldsNotAnObject",
         R"({"kind": "template", "components": [{"type": "TestPart", "fields": [1]}]})",
         {"assets/t.json: /components/0/fields: expected an object of fields"}},
        {"EveryErrorOfAFile",
         kTwoErrors,
         {"assets/t.json: /components/0/fields/color: expected a colour",
          R"(assets/t.json: /components/0/fields/mood: unknown TestMood value "Sleepy")"}},
        {"MissingInnerTemplate",
         R"({"kind": "template", "children": [{"template": "Assets/none.json"}]})",
         {"assets/t.json: /children/0/template: asset not found: Assets/none.json"}},
        {"TemplateIncludingItself",
         kSelf,
         {"assets/t.json: /children/0/template: template Assets/t.json includes itself"}},
        {"UnknownKind", R"({"kind": "prefab"})", {"assets/t.json: /kind: expected \"template\""}},
        {"BrokenJson", R"({"kind": "template", "name": )", {"assets/t.json: not valid JSON"}},
        {"NumberBeyondDouble",
         R"({"kind": "template", "scale": [1e400, 1, 1]})",
         {"assets/t.json: not valid JSON"}},
        {"BadMaterial",
         R"({"kind": "material", "color": [1, 0], "shine": 2})",
         {"assets/t.json: /color: expected a colour", "assets/t.json: /shine: Material has no field shine"}},
        {"BadScene",
         R"({"kind": "scene", "objects": [{"name": "A"}, {"components": [{"type": "TestHolder",
                        "fields": {"target": "B/Child"}}]}]})",
         {R"(assets/t.json: /objects/1/components/0/fields/target: no object at path "B/Child")"}},
    };
    return cases;
}

// Adds nothing of its own; it ties the suite to BadCase as the type that GetParam() returns.
class BadTemplate : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTemplate, FailsWithMessagesNamingTheFileAndThePath) {
    // The rows name these types, and without them a field error would turn into an unknown
    // component type. It runs once for each row, so registering has to bear repetition.
    assets_test::RegisterTestTypes();
    TempAssets files;
    files.Write("t.json", GetParam().json);
    // Built without a world: both reads below finish inside the call and need no frames.
    qe::AssetLoader loader(files.Root());

    qe::AssetReadResult r = loader.ReadNow("Assets/t.json");
    EXPECT_EQ(r.asset, nullptr);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(r.errors.size(), GetParam().errors.size()) << ::testing::PrintToString(r.errors);
    // Comparing beginnings lets a row leave out the tail: EveryErrorOfAFile omits the list of
    // allowed moods that UnknownEnumValue spells out.
    for (size_t i = 0; i < r.errors.size(); ++i)
        EXPECT_TRUE(r.errors[i].starts_with(GetParam().errors[i])) << r.errors[i];

    std::string error;
    EXPECT_EQ(loader.LoadNow("Assets/t.json", &error), nullptr);
    // The single string begins with the first error of the list, so rows with several errors
    // compare just that one here.
    EXPECT_TRUE(error.starts_with(GetParam().errors[0])) << error;
}

// The last argument replaces the running number in each test's name with the row's own, so a
// failure reads as .../UnknownField and one row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadTemplate, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
