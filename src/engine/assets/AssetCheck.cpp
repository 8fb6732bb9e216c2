/*
 * Parses every JSON file found under the loader's root, in sorted order, and gathers what went
 * wrong into one report. A file passes through three stages: parsing here, a full read by ReadNow
 * when it has a "kind", then a test that the asset keys its fields name have files. A failure in
 * one file is recorded and does not stop the others.
 */
#include "engine/assets/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace qe {

namespace fs = std::filesystem;

namespace {
bool IsCheckedKind(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    auto kind = doc.find("kind");
    if (kind == doc.end()) return false;
    return true;  // an unknown kind is reported by the reader
}
}  // namespace

AssetCheckReport CheckAssets(const AssetLoader& loader) {
    AssetCheckReport report;
    std::error_code ec;
    if (!fs::is_directory(loader.Root(), ec)) {
        report.errors.push_back(Format("no assets folder at {0}", loader.Root()));
        return report;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(loader.Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no set order, so sorting keeps the report the same from run to run.
    std::ranges::sort(files);

    for (const fs::path& file : files) {
        std::string rel = fs::relative(file, loader.Root(), ec).generic_string();
        std::string shown = "assets/" + rel;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        // Skipping the file here keeps ReadNow from reporting the same syntax error again.
        if (doc.is_discarded()) {
            report.errors.push_back(shown + ": not valid JSON");
            continue;
        }
        if (!IsCheckedKind(doc)) continue;
        ++report.checked;
        AssetReadResult r = loader.ReadNow("Assets/" + rel);
        report.errors.insert(report.errors.end(), r.errors.begin(), r.errors.end());
        // A set, so a key named by several fields is reported once per file.
        std::set<std::string> missing;
        for (const std::string& key : r.assetKeys)
            if (!fs::is_regular_file(loader.PathOf(key), ec)) missing.insert(key);
        for (const std::string& key : missing)
            report.errors.push_back(Format("{0}: names {1}, which has no file", shown, key));
    }
    return report;
}

}  // namespace qe
