/*
 * Checks that one pass over an asset folder gathers the errors of all its files instead of
 * stopping at the first. The folder mixes good templates, bad ones, a material and plain level
 * data, and the report is compared as a whole.
 */
#include "engine/assets/AssetCheck.h"

#include <gtest/gtest.h>

#include "engine/assets/TempAssets.h"
#include "engine/assets/TestTypes.h"

namespace {

TEST(AssetCheck, ReportsEveryErrorOfEveryFileAndSkipsPlainData) {
    assets_test::RegisterTestTypes();
    TempAssets files;
    files.Write("ui/Good.json", R"({"kind": "template", "components": [{"type": "TestHolder",
                                    "fields": {"skin": "Assets/ui/skin.png"}}]})");
    // An empty file will do: the reference to it counts as met once the file exists.
    files.Write("ui/skin.png", "");
    files.Write("ui/Bad.json", R"({"kind": "template", "components": [{"type": "Nope"}, {"type": "Nada"}]})");
    files.Write("ui/NoSkin.json", R"({"kind": "template", "components": [{"type": "TestHolder",
                                      "fields": {"skin": "Assets/ui/gone.png"}}]})");
    files.Write("mat/Grey.json", R"({"kind": "material", "shader": "grey"})");
    files.Write("levels/lv_1.json", R"({"cars": []})");
    files.Write("levels/broken.json", R"({"cars": )");

    qe::AssetLoader loader(files.Root());
    qe::AssetCheckReport report = qe::CheckAssets(loader);
    // The two templates with errors count as checked too: Good, Bad, NoSkin and Grey make 4. The
    // level files are not counted, though the unreadable one is still reported.
    EXPECT_EQ(report.checked, 4);
    // The order is part of the check: files by path, and within Bad.json its components by index.
    EXPECT_EQ(report.errors, (std::vector<std::string>{
                                 "assets/levels/broken.json: not valid JSON",
                                 R"(assets/ui/Bad.json: /components/0/type: unknown component type "Nope")",
                                 R"(assets/ui/Bad.json: /components/1/type: unknown component type "Nada")",
                                 "assets/ui/NoSkin.json: names Assets/ui/gone.png, which has no file",
                             }));
}

TEST(AssetCheck, AMissingFolderIsAnError) {
    qe::AssetLoader loader("/nonexistent/quillon/assets");
    // One error, so that a wrong path cannot pass for a folder without errors.
    EXPECT_EQ(qe::CheckAssets(loader).errors.size(), 1u);
}

}  // namespace
