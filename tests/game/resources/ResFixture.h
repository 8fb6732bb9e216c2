#pragma once
// A throw-away assets folder with a loader, and the persistent resource components on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"

class ResFixture : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override { qe::Log::SetQuiet(false); }

    /// "Assets/<rel>" for a template file named after its object.
    std::string Template(const std::string& rel, const std::string& name) {
        files.Write(rel, R"({"kind": "template", "name": ")" + name + R"("})");
        return "Assets/" + rel;
    }
    std::string Material(const std::string& rel) {
        files.Write(rel, R"({"kind": "material", "color": [1, 0, 0, 1]})");
        return "Assets/" + rel;
    }
    /// A catalogue file of name → key pairs; its loader key.
    std::string Catalog(const std::string& rel,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string xml = "<data>\n";
        for (const auto& [name, key] : entries)
            xml += "  <res name=\"" + name + "\" path=\"" + key + "\"/>\n";
        files.Write(rel, xml + "</data>\n");
        return "Assets/" + rel;
    }
    AssetRefMgrString* MakeRefs() {
        return world.CreateObject("AssetRefMgrString")->AddComponent<AssetRefMgrString>();
    }
    /// A ResCache made from a detached object so its catalogue keys are set before it is created.
    ResCache* MakeCache(const std::string& resList, const std::string& queueList = {}) {
        auto o = std::make_unique<qe::Object>("ResCache");
        auto* c = o->AddComponent<ResCache>();
        c->m_resListKey = resList;
        c->m_resQueueListKey = queueList;
        world.AddTree(std::move(o));
        return c;
    }
    ManualCache* MakeManual(const std::string& manualList) {
        auto o = std::make_unique<qe::Object>("ManualCache");
        auto* c = o->AddComponent<ManualCache>();
        c->m_manualListKey = manualList;
        world.AddTree(std::move(o));
        return c;
    }

    TempAssets files;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world, files.Root()};
    qe::LogCapture log;
};
