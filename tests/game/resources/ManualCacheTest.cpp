/*
 * Checks the cache that loads resources by catalog name and swaps whole sets, such as a car skin
 * or a terrain. One parameterised test runs the same swap for both kinds: load a set, ask for it
 * again, then move to another and see the old one go. Keys are followed through the reference
 * manager (living) and the loader (holds). A last test covers city buildings, which are released
 * together.
 */
#include "game/resources/ManualCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/resources/ResFixture.h"

namespace {

// Car sets are numbered from 0 but named from 1, so set 2 yields the "Car3" names. The CarSafe
// names carry no set number and so belong to every car set. The order is compared as well.
TEST(ManualCacheNames, CarSkinAndTerrainSetsInTheirOrder) {
    EXPECT_EQ(
        ManualCache::GetCarResKeys(2),
        (std::vector<std::string>{"PackBigCar3", "PackMidCar3", "PackSmallCar3", "Car3_0", "Car3_1", "Car3_2",
                                  "Car3_3", "Car3_4", "Car3_5", "Car3_6", "CarSafe_0", "CarSafe_1",
                                  "CarSafe_2", "CarSafe_3", "CarSafe_4", "CarSafe_5", "CarSafe_6"}));
    EXPECT_EQ(ManualCache::GetTerrainSceneRes("Ice"),
              (std::vector<std::string>{"IcePackRoadBendLeftDown", "IcePackRoadBendRightDown",
                                        "IcePackRoadBendRightTop", "IcePackRoadStraightHor",
                                        "IcePackRoadStraightVer", "IceDown", "IceLeft", "IceTop", "IceGround",
                                        "PackIceParkGround"}));
}

// One swap kind: its names for a set, and how to ask for a set.
struct SwapCase {
    const char* what;
    std::function<std::vector<std::string>(int)> names;
    // The last argument is called once the set is in.
    std::function<void(ManualCache&, int, std::function<void()>)> load;
};

class Swaps : public ResFixture, public ::testing::WithParamInterface<SwapCase> {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // Both sets go into one catalog. A name found in both is added only with set 0, so it is
        // not listed twice. Names that start with "Car" become materials and the rest templates,
        // so "PackBigCar3" is a template.
        std::vector<std::pair<std::string, std::string>> entries;
        for (int set : {0, 1})
            for (const std::string& name : GetParam().names(set))
                if (set == 0 || !Shared(name))
                    entries.push_back({name, name.starts_with("Car")
                                                 ? Material("m/" + name + ".json")
                                                 : Template("t/" + name + ".json", name)});
        MakeRefs();
        manual = MakeManual(Catalog("ManualList.xml", entries));
    }
    // Living means resident in the reference manager, so this is false while even one key of the
    // set is still loading.
    bool AllLiving(int set) const {
        for (const std::string& name : GetParam().names(set))
            if (!AssetRefMgrString::Instance->IsLiving(KeyOf(name))) return false;
        return true;
    }
    /// In both sets: kept over a swap.
    bool Shared(const std::string& name) const {
        auto other = GetParam().names(1);
        auto first = GetParam().names(0);
        return std::ranges::find(first, name) != first.end() && std::ranges::find(other, name) != other.end();
    }
    // Shared names are passed over because the other set still needs them, so their holds rightly
    // remain.
    bool NoneHeld(int set) const {
        for (const std::string& name : GetParam().names(set))
            if (!Shared(name) && loader.Holds(KeyOf(name)) != 0) return false;
        return true;
    }
    // Has to mirror the folders and the "Car" rule used in SetUp, or the checks would ask about
    // keys that were never made.
    static std::string KeyOf(const std::string& name) {
        return (name.starts_with("Car") ? "Assets/m/" : "Assets/t/") + name + ".json";
    }
    ManualCache* manual = nullptr;
};

// The order matters: the new set has to be in before the old one is released, so that whoever
// switches in the callback never has neither.
TEST_P(Swaps, TheOldSetGoesOnlyAfterTheNewOneIsIn) {
    int calls = 0;
    GetParam().load(*manual, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    run.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AllLiving(0));

    // Asking for the current set again must not go through a release, which would throw out the
    // very keys that are wanted.
    GetParam().load(*manual, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "the resident set answers at once";
    EXPECT_TRUE(AllLiving(0)) << "and nothing was released";

    bool oldStillInAtCallback = false, newInAtCallback = false;
    GetParam().load(*manual, 1, [&] {
        // Taken inside the callback because only there can both sets be seen living; after the
        // step the old one is already gone.
        oldStillInAtCallback = AllLiving(0);
        newInAtCallback = AllLiving(1);
    });
    run.Step();
    EXPECT_TRUE(newInAtCallback);
    EXPECT_TRUE(oldStillInAtCallback);
    EXPECT_TRUE(AllLiving(1));
    EXPECT_TRUE(NoneHeld(0)) << "the previous set's own keys were released";
    // Shared keys, for cars the CarSafe ones, must outlive the release of the old set even though
    // they were part of it.
    for (const std::string& name : GetParam().names(0)) {
        if (Shared(name)) {
            EXPECT_TRUE(AssetRefMgrString::Instance->IsLiving(KeyOf(name))) << name << " is shared";
        }
    }
}

// Gives terrains a set number, so that one test can drive both kinds by index.
const char* const kTerrain[] = {"City", "Ice"};

INSTANTIATE_TEST_SUITE_P(Kinds, Swaps,
                         ::testing::Values(SwapCase{"CarSkin", &ManualCache::GetCarResKeys,
                                                    [](ManualCache& m, int set, std::function<void()> cb) {
                                                        m.LoadCarRes(set, cb);
                                                    }},
                                           SwapCase{"Terrain",
                                                    [](int set) {
                                                        return ManualCache::GetTerrainSceneRes(kTerrain[set]);
                                                    },
                                                    [](ManualCache& m, int set, std::function<void()> cb) {
                                                        m.LoadTerrainScene(kTerrain[set], cb);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.what); });

// Uses the plain fixture, as a single building is enough and no set is swapped.
TEST_F(ResFixture, CityResourcesAreReleasedWhenTheCityIsLeft) {
    std::string key = Template("city/PackBuild1_1.json", "PackBuild1_1");
    MakeRefs();
    ManualCache* manual = MakeManual(Catalog("ManualList.xml", {{"PackBuild1_1", key}}));
    AssetRefMgrString::Asset got;
    manual->LoadBuildCity("PackBuild1_1", [&](AssetRefMgrString::Asset a) { got = a; });
    run.Step();
    ASSERT_NE(got, nullptr);
    EXPECT_NE(manual->SyncGet("PackBuild1_1"), nullptr);

    manual->ReleaseBuildCityRes();
    EXPECT_EQ(loader.Holds(key), 0);
    // The two failures differ: a name in the catalog whose resource is not loaded gives
    // runtime_error, and a name the catalog does not have gives out_of_range.
    EXPECT_THROW(manual->SyncGet("PackBuild1_1"), std::runtime_error);
    EXPECT_THROW(manual->SyncGet("NoSuchName"), std::out_of_range);
}

}  // namespace
