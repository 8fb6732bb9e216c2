/*
 * Runs the catalogue check on a small assets folder with planted mismatches, and its source scan
 * on a scrap of C++ text. The fixture lays out a load scene whose component fields give the
 * catalogue keys, the three catalogues, and a list of pending entries. Run() compares these with
 * the requests a test hands in, while RequestsInSource() produces such requests from calls that
 * name a resource literally.
 */
#include "game/resources/ResCatalogCheck.h"

#include <gtest/gtest.h>

#include "game/resources/RegisterGameTypes.h"
#include "game/resources/ResFixture.h"

namespace {

using Need = ResCatalogCheck::Need;

class CatalogCheck : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // The scene below uses ResCache and ManualCache as component types, so the game's types
        // are registered before anything reads it.
        RegisterGameTypes(qe::TypeRegistry::Global());
        // The keys in these fields must match the files written below:
        // Catalog("Config/ResList.xml") answers to "Assets/Config/ResList.xml".
        files.Write("Quillon/Scenes/LoadScene.json", R"({"kind": "scene", "objects": [
            {"name": "ResCache", "components": [{"type": "ResCache", "fields": {
                "m_resListKey": "Assets/Config/ResList.xml", "m_resQueueListKey": "Assets/Config/ResQueueList.xml"}}]},
            {"name": "ManualCache", "components": [{"type": "ManualCache", "fields": {
                "m_manualListKey": "Assets/Config/ManualList.xml"}}]}]})");
        // Broken points to a file that is not written, which gives the "asset not found" error.
        Catalog("Config/ResList.xml", {{"HomePanel", Template("ui/HomePanel.json", "HomePanel")},
                                       {"Broken", "Assets/ui/NoFile.json"}});
        Catalog("Config/ResQueueList.xml", {{"WinPanel", Template("ui/WinPanel.json", "WinPanel")}});
        Catalog("Config/ManualList.xml", {{"PackBigCar1", Template("car/PackBigCar1.json", "PackBigCar1")}});
        // FailPanel's asset does not exist, so it is rightly still pending. StartPanel's path
        // leads to HomePanel.json, which does exist, so that entry is out of date and must be
        // reported.
        files.Write("Quillon/Config/PendingResList.xml", R"(<data>
            <res list="ResQueueList" name="FailPanel" path="Assets/ui/FailPanel.json"/>
            <res list="ResList" name="StartPanel" path="Assets/ui/HomePanel.json"/>
        </data>)");
    }
    ResCatalogCheck::Report Check(std::vector<ResCatalogCheck::Request> requests) {
        return ResCatalogCheck::Run(loader, requests);
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& needle) {
        for (const std::string& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
};

// The first three requests are each answered by the list their need calls for, and FailPanel
// counts as pending, not as an error. WinPanel fails as Resident because it stands in the queue
// list and not in ResList.
TEST_F(CatalogCheck, EachFaultIsNamed) {
    auto report = Check({{"HomePanel", Need::Resident, "a"},
                         {"WinPanel", Need::Catalogued, "b"},
                         {"PackBigCar1", Need::Manual, "c"},
                         {"FailPanel", Need::Catalogued, "d"},
                         {"WinPanel", Need::Resident, "sync.cpp:7"},
                         {"PackBigCar2", Need::Manual, "ManualCache::GetCarResKeys"}});
    // Two entries in ResList, one in the queue list and one in the manual list; the pending ones
    // are not counted.
    EXPECT_EQ(report.entries, 4);
    EXPECT_EQ(report.pending, (std::vector<std::string>{"FailPanel"}));
    EXPECT_TRUE(Has(report.errors, "ResList.xml: Broken: asset not found: Assets/ui/NoFile.json"));
    EXPECT_TRUE(
        Has(report.errors, "StartPanel now has its asset Assets/ui/HomePanel.json: move it into ResList"));
    EXPECT_TRUE(
        Has(report.errors,
            "WinPanel (asked for by sync.cpp:7) is in no catalogue that answers it: it belongs in ResList"));
    EXPECT_TRUE(Has(report.errors, "PackBigCar2 (asked for by ManualCache::GetCarResKeys)"));
    EXPECT_EQ(report.errors.size(), 4u) << "and nothing else";
}

// LoadUIRes and OpenNow need a resident template, AsyncLoadUIPopRes and PanelOpener::Open a
// catalogued one, and SyncGet a manual one. The Load call with a full asset path gives no request.
TEST_F(CatalogCheck, LiteralNamesAreFoundInTheSources) {
    files.Write("src/hud/HomePanel.cpp", R"(void Open() {
    App::GetUIMgr()->LoadUIRes("HomePanel", UIType::Main);
    loader.Load("Assets/ui/Other.json");
    ui->AsyncLoadUIPopRes( "ArrowPop", UIType::Panel, [](qe::Object*) {});
    ManualCache::Instance->SyncGet("PackBigCar1");
    PanelOpener::Open("SkinPanel", UIType::Pop);
    if (PanelOpener::OpenNow("StartPanel", UIType::Panel)) HideHome(true);
    auto store = PrefsStore::Open(":memory:");
})");
    auto found = ResCatalogCheck::RequestsInSource(files.Root() + "/src");
    // An ASSERT, because the lines below index into the result, which follows the order of the
    // calls in the text.
    ASSERT_EQ(found.size(), 5u) << "the store's Open is no screen";
    EXPECT_EQ(found[3].name, "SkinPanel");
    EXPECT_EQ(found[3].need, Need::Catalogued);
    EXPECT_EQ(found[4].name, "StartPanel");
    EXPECT_EQ(found[4].need, Need::Resident);
    EXPECT_EQ(found[0].name, "HomePanel");
    EXPECT_EQ(found[0].need, Need::Resident);
    EXPECT_TRUE(found[0].from.ends_with("HomePanel.cpp:2"));
    EXPECT_EQ(found[1].name, "ArrowPop");
    EXPECT_EQ(found[1].need, Need::Catalogued);
    EXPECT_EQ(found[2].need, Need::Manual);
}

}  // namespace
