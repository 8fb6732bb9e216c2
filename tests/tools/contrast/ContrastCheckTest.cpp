/*
 * Tests the measuring of contrast between car paints and the surfaces they stand on. The ratio is
 * checked first on known colour pairs. The other tests write a small content folder of materials,
 * templates and two catalogues, point an asset loader at it, and have Measure turn it into a table
 * of paints and grounds. Below then names the pairs under a floor. The folder has to be complete
 * before the loader reads it, so each test calls Build first.
 */
#include "tools/contrast/ContrastCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "game/resources/RegisterGameTypes.h"

namespace {

namespace fs = std::filesystem;

TEST(ContrastRatio, MatchesTheWcagFigures) {
    struct Case {
        qe::Color a, b;
        double ratio;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0},
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0},  // order does not matter
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, 1.0},
        {{0.4667f, 0.4667f, 0.4667f, 1}, {1, 1, 1, 1}, 4.48},  // #777777 on white
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 4.0},                     // pure red on white
        {{0, 0, 1, 1}, {0, 0, 0, 1}, 2.44},                    // pure blue on black
    };
    // The ratio divides the lighter luminance plus 0.05 by the darker plus 0.05. White on black is
    // 1.05 / 0.05 = 21, and white on red is 1.05 / 0.2626, about 4.0. The expected figures are
    // rounded to two places, hence the tolerance.
    for (const Case& c : cases) EXPECT_NEAR(ContrastCheck::Ratio(c.a, c.b), c.ratio, 0.01);
}

// A content folder of one skin's seven paints on one terrain with walls: what the game's catalogues name.
class ContrastContent : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        RegisterGameTypes(qe::TypeRegistry::Global());
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing the folder first clears what an earlier process with the same id may have left.
        root = fs::path(::testing::TempDir()) / ("contrast-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        qe::Log::SetQuiet(false);
    }
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // a loader is created. An existing file is overwritten.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // The name and colour are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    static std::string Mesh(const std::string& name, const std::string& color) {
        return R"({"name": ")" + name +
               R"(", "components": [{"type": "MeshFilter", "fields": {"mesh": "Box"}}, {"type": "MeshRenderer", "fields": {"color": ")" +
               color + R"("}}]})";
    }
    // `paint0` colours both Car1_0 and CarSafe_0, and the other twelve materials are white. `lot`
    // is the colour of the parking ground. All else is fixed, so a test controls exactly one pair
    // of colours.
    void Build(const std::string& paint0, const std::string& lot) {
        std::string manual = "<data>\n";
        for (int i = 0; i < 7; ++i) {
            for (const char* set : {"Car1_", "CarSafe_"}) {
                std::string name = set + std::to_string(i);
                Write("Quillon/M/" + name + ".json", R"({"kind": "material", "color": ")" +
                                                         (i == 0 ? paint0 : std::string("#ffffff")) + "\"}");
                manual += R"(<res name=")" + name + R"(" path="Assets/Quillon/M/)" + name + ".json\"/>\n";
            }
        }
        Write("Quillon/T/PackCityParkGround.json",
              R"({"kind": "template", "name": "Lot", "children": [)" + Mesh("Surface", lot) + "]}");
        // The road has a white and a black part but counts as one ground. White paint on the white
        // shoulder would be 1:1, so the tests' results hold only if the asphalt is what is
        // measured.
        Write("Quillon/T/CityPackRoadStraightHor.json",
              R"({"kind": "template", "name": "Road", "children": [)" + Mesh("Shoulder", "#ffffff") + "," +
                  Mesh("Asphalt", "#000000") + "]}");
        manual +=
            R"(<res name="PackCityParkGround" path="Assets/Quillon/T/PackCityParkGround.json"/>)"
            "\n"
            R"(<res name="CityPackRoadStraightHor" path="Assets/Quillon/T/CityPackRoadStraightHor.json"/>)"
            "\n</data>\n";
        Write("Quillon/Config/ManualList.xml", manual);
        std::string res = "<data>\n";
        // The walls are listed in ResList and everything else in ManualList, so both catalogues
        // have to be read to find all the grounds.
        for (const char* wall : {"HorWall", "VerWall"}) {
            Write(std::string("Quillon/T/") + wall + ".json",
                  R"({"kind": "template", "name": "W", "children": [)" + Mesh("Block", "#000000") + "," +
                      Mesh("Cap", "#111111") + "]}");
            res +=
                R"(<res name=")" + std::string(wall) + R"(" path="Assets/Quillon/T/)" + wall + ".json\"/>\n";
        }
        Write("Quillon/Config/ResList.xml", res + "</data>\n");
    }
    fs::path root;
};

TEST_F(ContrastContent, ReadsPaintsAndSurfacesAndNamesThePairsBelowTheFloor) {
    Build("#777777", "#000000");
    qe::AssetLoader loader(root.string());
    ContrastCheck::Table t = ContrastCheck::Measure(loader);
    // Skins 2-10 have no entries in this folder: each of their names is reported.
    EXPECT_FALSE(t.errors.empty());
    // Seven skin paints and seven safe ones: the errors for absent skins do not stop the measuring
    // of those that exist.
    ASSERT_EQ(t.paints.size(), 14u);
    EXPECT_EQ(t.paints[0].name, "Car1_0");
    std::vector<std::string> grounds;
    for (const auto& g : t.grounds) grounds.push_back(g.name);
    EXPECT_EQ(grounds, (std::vector<std::string>{"City lot", "City road", "HorWall/Block", "HorWall/Cap",
                                                 "VerWall/Block", "VerWall/Cap"}));
    // #777777 stands 4.69:1 from black: above 3, below 5.
    EXPECT_TRUE(ContrastCheck::Below(t).empty());
    // #777777 on the #111111 cap is about 4.2:1, lower than on the lot, yet the lot comes first.
    // The list keeps the order of the table and is not sorted by ratio.
    auto below = ContrastCheck::Below(t, 5.0);
    ASSERT_FALSE(below.empty());
    EXPECT_EQ(below[0], "Car1_0 on City lot: 4.69:1");
}

TEST_F(ContrastContent, AGreyLotUnderAGreyPaintFails) {
    Build("#777777", "#808080");
    qe::AssetLoader loader(root.string());
    auto below = ContrastCheck::Below(ContrastCheck::Measure(loader));
    // The white paints pass on grey; the skin's and the safe palette's #777 do not.
    ASSERT_EQ(below.size(), 2u);
    EXPECT_EQ(below[0], "Car1_0 on City lot: 1.13:1");
    EXPECT_EQ(below[1], "CarSafe_0 on City lot: 1.13:1");
}

}  // namespace
