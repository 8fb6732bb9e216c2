/*
 * Feeds small XML catalogues, built as strings, to the city's building and area parsers and
 * compares the results, error texts and fault lists. Text that cannot be read makes a parser throw
 * at once, while Check goes over parsed data and returns its faults as a list. The parsed
 * buildings are keyed by id, so a repeated id leaves no trace in them; the separate `order` list
 * keeps the ids as the file gave them and is handed on to Check. Load joins these steps and throws
 * when a catalogue has faults.
 */
#include "game/city/BuildCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Without inner text the element closes itself. Nothing is escaped, so attribute values and inner
// text must already be valid XML, unless a test wants them broken.
std::string Build(const std::string& attrs, const std::string& inner = "") {
    return "<Build " + attrs + (inner.empty() ? "/>" : ">" + inner + "</Build>");
}

// One well-formed building; `drop` removes an attribute, `patch` replaces one.
std::string Attrs(int id, const std::string& drop = "", const std::string& patchName = "",
                  const std::string& patchValue = "") {
    // A list of pairs keeps the attributes in this written order, which a map would sort. The
    // defaults describe a building that passes Check when its id fits and the areas below are
    // used.
    std::vector<std::pair<std::string, std::string>> a = {{"CityID", "1"},
                                                          {"AreaID", "1"},
                                                          {"BuildingID", std::to_string(id)},
                                                          {"Lv1Coins", "100"},
                                                          {"Lv2Coins", "200"},
                                                          {"Lv3Coins", "300"},
                                                          {"UnlockLevelNum", "3"},
                                                          {"BuildName", "上海小楼"},
                                                          {"BuildPosX", "6.5"},
                                                          {"BuildPosY", "-8"},
                                                          {"ScaleType", "build12"},
                                                          {"UnlockScaleType", "2"},
                                                          {"ScaleTypedown", "builddown3"}};
    std::string out;
    // The empty defaults match no key, so nothing is dropped or replaced unless asked. A patched
    // attribute keeps its place: Attrs(1, "", "Lv1Coins", "7") differs from Attrs(1) only in
    // Lv1Coins="7". A misspelt name would quietly leave the building well formed.
    for (auto& [k, v] : a) {
        if (k == drop) continue;
        out += k + "=\"" + (k == patchName ? patchValue : v) + "\" ";
    }
    return out;
}

// City 1 has area 1 only, which is where Attrs puts its buildings; moving one to area 2 is
// therefore a fault.
constexpr const char* kAreas = R"(<AreaData><Area CityID="1" AreaID="1" CenterPosX="2.5" CenterPosY="-4"/>
<Area CityID="2" AreaID="3" CenterPosX="0" CenterPosY="7"/></AreaData>)";

TEST(BuildCatalog, ReadsEveryAttributePrerequisitesAndAreasInOrder) {
    std::string text = "<BuildData>" + Build(Attrs(1)) + "<!-- note -->" +
                       Build(Attrs(2), "<NeedID>1</NeedID><Need>0</Need>") + "</BuildData>";
    auto builds = BuildCatalog::ParseBuildData(text, "BuildData.xml");
    ASSERT_EQ(builds.size(), 2u);
    const BuildData& b = builds.at(1);
    EXPECT_EQ(b.belong, 1);
    EXPECT_EQ(b.areaId, 1);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(b.cost, (std::array<int, 3>{100, 200, 300}));
    EXPECT_EQ(b.needLevel, 3);
    EXPECT_EQ(b.buildName, "上海小楼");
    EXPECT_FLOAT_EQ(b.buildPosX, 6.5f);
    EXPECT_FLOAT_EQ(b.buildPosY, -8.0f);
    // The type is the number that ends the text: "build12" gives 12 and "builddown3" gives 3,
    // whereas UnlockScaleType is a plain number.
    EXPECT_EQ(b.buildType, 12);
    EXPECT_EQ(b.buildLockType, 2);
    EXPECT_EQ(b.buildDownLockType, 3);
    EXPECT_TRUE(b.needUnlockIds.empty());
    // Both child tags, NeedID and Need, are read as prerequisites in document order, and a 0 is
    // kept as it stands.
    EXPECT_EQ(builds.at(2).needUnlockIds, (std::vector<int>{1, 0}));

    auto areas = BuildCatalog::ParseAreaData(kAreas, "AreaData.xml");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[1].cityId, 2);
    EXPECT_EQ(areas[1].areaId, 3);
    EXPECT_FLOAT_EQ(areas[0].centerPosX, 2.5f);
    EXPECT_FLOAT_EQ(areas[0].centerPosY, -4.0f);
}

TEST(BuildCatalog, AMissingNameIsEmptyAndALaterIdReplacesTheEarlier) {
    std::string text =
        "<BuildData>" + Build(Attrs(1, "BuildName")) + Build(Attrs(1, "", "Lv1Coins", "7")) + "</BuildData>";
    std::vector<int> order;
    auto builds = BuildCatalog::ParseBuildData(text, "BuildData.xml", &order);
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds.at(1).cost[0], 7);
    // The map holds one building, but both uses of the id stay in `order`, which lets Check name
    // entry 2 as the repeat.
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
    auto faults =
        BuildCatalog::Check(order, builds, BuildCatalog::ParseAreaData(kAreas, "A"), "BuildData.xml");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "BuildData.xml: entry 2: building id 1 is used twice");
}

TEST(BuildCatalog, UnreadableCataloguesNameTheFileEntryAndAttribute) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Entries are counted from 1, so text after one building is entry 2. A fault in an attribute
    // names the tag, while a bad prerequisite names the building id. Numbers must be whole to the
    // last character: "3x" is refused, not read as 3.
    const Case cases[] = {
        {"<BuildData><Build", "B.xml: not XML at byte"},
        {"<data/>", "B.xml: the root element is \"data\", not \"BuildData\""},
        {"<BuildData>" + Build(Attrs(1)) + "text</BuildData>", "B.xml: entry 2 is not an element"},
        {"<BuildData>" + Build(Attrs(1, "Lv2Coins")) + "</BuildData>",
         "B.xml: entry 1 (<Build>): \"Lv2Coins\" is missing"},
        {"<BuildData>" + Build(Attrs(1, "", "UnlockLevelNum", "3x")) + "</BuildData>",
         "B.xml: entry 1 (<Build>): \"UnlockLevelNum\" is not a whole number: \"3x\""},
        {"<BuildData>" + Build(Attrs(1, "", "BuildPosY", "")) + "</BuildData>",
         "B.xml: entry 1 (<Build>): \"BuildPosY\" is not a number: \"\""},
        {"<BuildData>" + Build(Attrs(1, "", "ScaleType", "tower3")) + "</BuildData>",
         "B.xml: entry 1 (<Build>): \"ScaleType\" is not a whole number: \"tower3\""},
        {"<BuildData>" + Build(Attrs(4), "<NeedID>x</NeedID>") + "</BuildData>",
         "B.xml: entry 1 (building 4): prerequisite <NeedID> \"x\" is not a building id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            BuildCatalog::ParseBuildData(c.text, "B.xml");
            ADD_FAILURE() << "no error";
        } catch (const BuildCatalog::Error& e) {
            // Only the start of the message is compared, because the XML error goes on with a byte
            // position that the case does not fix.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
    EXPECT_THROW(BuildCatalog::ParseAreaData(
                     R"(<AreaData><Area CityID="1" AreaID="1" CenterPosX="1"/></AreaData>)", "A.xml"),
                 BuildCatalog::Error);
}

TEST(BuildCatalog, CheckFindsEveryFaultTheCityCannotLiveWith) {
    // The ids are 1 to 4 without a gap, so no id fault joins the three planted ones. The file
    // order is 1, 3, 2, 4, yet the faults are expected by building id.
    std::string text = "<BuildData>" + Build(Attrs(1)) + Build(Attrs(3), "<NeedID>9</NeedID>") +
                       Build(Attrs(2, "", "UnlockScaleType", "5")) + Build(Attrs(4, "", "AreaID", "2")) +
                       "</BuildData>";
    std::vector<int> order;
    auto builds = BuildCatalog::ParseBuildData(text, "B.xml", &order);
    auto faults = BuildCatalog::Check(order, builds, BuildCatalog::ParseAreaData(kAreas, "A.xml"), "B.xml");
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "B.xml: building 2: footprint type 5 is outside 1..4",
                          "B.xml: building 3: prerequisite 9 does not exist",
                          "B.xml: building 4: city 1 area 2 has no area entry",
                      }));

    // Two entries allow ids 1 to 2, so id 3 is out of range, and it is reported by its place in
    // the file.
    std::string gap = "<BuildData>" + Build(Attrs(1)) + Build(Attrs(3)) + "</BuildData>";
    // Emptied so that the first catalogue's ids cannot be counted with the second's.
    order.clear();
    builds = BuildCatalog::ParseBuildData(gap, "B.xml", &order);
    faults = BuildCatalog::Check(order, builds, BuildCatalog::ParseAreaData(kAreas, "A.xml"), "B.xml");
    EXPECT_EQ(faults, (std::vector<std::string>{"B.xml: entry 2: building id 3 is outside 1..2"}));

    std::map<int, BuildData> loaded;
    std::vector<AreaData> areas;
    // This text parsed without error above, so it is the id fault that makes Load throw, and the
    // caller's map must still be empty afterwards.
    EXPECT_THROW(BuildCatalog::Load(gap, "B.xml", kAreas, "A.xml", loaded, areas), BuildCatalog::Error);
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
