/*
 * Checks that ResMgr finds loaded assets by their catalogue name, keeps templates and materials
 * apart, and throws for a name the catalogue does not hold.
 */
#include "game/resources/ResMgr.h"

#include <gtest/gtest.h>

#include "game/resources/ResFixture.h"

namespace {

TEST_F(ResFixture, ResMgrFetchesByNameAndKind) {
    MakeRefs();
    MakeCache(Catalog("ResList.xml", {{"HorWall", Template("lv/HorWall.json", "HorWall")},
                                      {"Car1_0", Material("lv/Car1_0.json")}}));
    run.Frames(3);
    ResMgr res;
    EXPECT_NE(res.Load("HorWall"), nullptr);
    EXPECT_EQ(res.Load("Car1_0"), nullptr) << "a material is no template";
    EXPECT_NE(res.LoadMat("Car1_0"), nullptr);
    bool answered = false;
    res.AsyncLoad("HorWall", [&](AssetRefMgrString::Asset a) { answered = a != nullptr; });
    // HorWall is already loaded, so the callback has run by the time AsyncLoad returns.
    EXPECT_TRUE(answered);
    EXPECT_THROW(res.AsyncLoad("VerWall", [](AssetRefMgrString::Asset) {}), std::out_of_range);
}

}  // namespace
