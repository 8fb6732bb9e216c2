/*
 * Measures how well each car paint stands out against the surfaces cars are seen on. Measure reads
 * the resource catalogues, gathers paint colours from materials and ground colours from the meshes
 * of lots, roads and walls, and fills a table of contrast ratios. Below then lists the pairs under
 * a chosen floor. Problems on the way are collected in the table's errors and do not stop the
 * work, so callers should look at those as well as at the ratios.
 */
#include "tools/contrast/ContrastCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/DataMgr.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCatalog.h"

namespace {

const char* const kManualList = "Assets/Quillon/Config/ManualList.xml";
const char* const kResList = "Assets/Quillon/Config/ResList.xml";
// The wall pieces the level builds, in the main catalogue.
const char* const kWalls[] = {"HorWall", "VerWall"};
// A lot's catalogue name is prefix, terrain type and suffix; Measure takes the type out of the
// middle.
const std::string kLotPrefix = "Pack", kLotSuffix = "ParkGround";
// The road's driving surface inside each terrain's straight piece; its shoulder is kerb, not driven on.
const char* const kRoadPiece = "PackRoadStraightHor";
const char* const kRoadSurface = "Asphalt";

double Channel(float c) {
    double v = std::clamp(double(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// A file that fails to load or parse adds an error and yields an empty map, so the other catalogue
// is still measured.
std::map<std::string, std::string> Catalogue(const qe::AssetLoader& loader, const char* key,
                                             std::vector<std::string>& errors) {
    auto text = loader.ReadText(key);
    if (!text) {
        errors.push_back(std::string(key) + ": cannot be read");
        return {};
    }
    try {
        return ResCatalog::Parse(*text, key);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return {};
    }
}

}  // namespace

// The weights add up to 1, so black gives 0 and white gives 1.
double ContrastCheck::Luminance(const qe::Color& c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

// Larger over smaller makes the order of the arguments irrelevant. The result runs from 1 for
// equal luminance to 1.05 / 0.05 = 21 for black and white.
double ContrastCheck::Ratio(const qe::Color& a, const qe::Color& b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ContrastCheck::Table ContrastCheck::Measure(qe::AssetLoader& loader) {
    Table t;
    auto manual = Catalogue(loader, kManualList, t.errors);
    auto main = Catalogue(loader, kResList, t.errors);
    qe::World world;

    // Follows a paint name through the manual catalogue to its material and stores the colour.
    // Each failure adds an error and no paint, so the table holds only colours that were really
    // read.
    auto material = [&](const std::string& name) {
        auto it = manual.find(name);
        if (it == manual.end()) {
            t.errors.push_back(std::string(kManualList) + ": no entry \"" + name + "\"");
            return;
        }
        std::string error;
        // The cast gives null both for a failed load and for an asset of another type, so one test
        // covers the two; the loader's message is added if there is one.
        auto m = std::dynamic_pointer_cast<const qe::MaterialAsset>(loader.LoadNow(it->second, &error));
        if (!m) {
            t.errors.push_back(it->second + ": not a material" + (error.empty() ? "" : ": " + error));
            return;
        }
        t.paints.push_back({name, m->color});
    };
    // Every mesh of a template, or only those named `part`, as surfaces called `label` (or label/child).
    auto surfaces = [&](const std::map<std::string, std::string>& list, const char* listKey,
                        const std::string& name, const std::string& label, const char* part) {
        auto it = list.find(name);
        if (it == list.end()) {
            t.errors.push_back(std::string(listKey) + ": no entry \"" + name + "\"");
            return;
        }
        std::string error;
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow(it->second, &error));
        if (!tpl || !tpl->root) {
            t.errors.push_back(it->second + ": not a template" + (error.empty() ? "" : ": " + error));
            return;
        }
        // The colours are read from renderers of a live copy. It stays in the local world until
        // Measure returns, so the pointers gathered below remain valid.
        qe::Object* o = world.Instantiate(*tpl->root);
        std::vector<qe::MeshRenderer*> meshes;
        // A null part takes every mesh; otherwise the name must match exactly.
        for (qe::MeshRenderer* r : o->GetComponentsInChildren<qe::MeshRenderer>())
            if (!part || r->GetObject().Name() == part) meshes.push_back(r);
        if (meshes.empty())
            t.errors.push_back(it->second + ": no " + (part ? std::string("\"") + part + "\" " : "") +
                               "mesh");
        // One surface goes by the piece's name; several by piece and part.
        for (qe::MeshRenderer* r : meshes)
            t.grounds.push_back(
                {meshes.size() == 1 ? label : label + "/" + r->GetObject().Name(), r->GetColor()});
    };

    // The paints each skin loads, then the colour-blind ones every skin shares.
    std::set<std::string> seen;
    // Skins can share paints, and seen lets each name through only once, so no paint gets two
    // rows. Names that start with "Pack" are not looked up as materials.
    for (int skin = 0; skin < DataMgr::kSkinCount; ++skin)
        for (const std::string& name : ManualCache::GetCarResKeys(skin))
            if (!name.starts_with("Pack") && seen.insert(name).second) material(name);

    // Terrains: every lot the catalogue holds.
    for (const auto& [name, key] : manual) {
        // The length test demands at least one character between prefix and suffix, which also
        // keeps the subtraction below from wrapping around.
        if (!name.starts_with(kLotPrefix) || !name.ends_with(kLotSuffix) ||
            name.size() <= kLotPrefix.size() + kLotSuffix.size())
            continue;
        // "PackSnowParkGround" has 18 characters; less 4 and 10, that leaves the 4 of "Snow",
        // whose road is then looked up as "SnowPackRoadStraightHor".
        std::string type =
            name.substr(kLotPrefix.size(), name.size() - kLotPrefix.size() - kLotSuffix.size());
        surfaces(manual, kManualList, name, type + " lot", nullptr);
        surfaces(manual, kManualList, type + kRoadPiece, type + " road", kRoadSurface);
    }
    for (const char* wall : kWalls) surfaces(main, kResList, wall, wall, nullptr);

    // With no paints or no grounds there are no pairs, and Below would return an empty list that
    // looks like a pass; these errors tell the two apart.
    if (t.paints.empty()) t.errors.push_back("no car paints found");
    if (t.grounds.empty()) t.errors.push_back("no lots, roads or walls found");
    // One row per paint and one column per ground, in the order of those lists. Below relies on
    // this when it uses the same indexes for names and ratios.
    for (const Swatch& p : t.paints) {
        std::vector<double> row;
        for (const Swatch& g : t.grounds) row.push_back(Ratio(p.color, g.color));
        t.ratio.push_back(std::move(row));
    }
    return t;
}

// The test is strict, so a pair exactly at the floor is not listed.
std::vector<std::string> ContrastCheck::Below(const Table& table, double floor) {
    std::vector<std::string> out;
    for (size_t p = 0; p < table.paints.size(); ++p)
        for (size_t g = 0; g < table.grounds.size(); ++g)
            if (table.ratio[p][g] < floor) {
                char figure[32];
                // The comparison uses the full value and only the text is rounded, so with a floor
                // of 3 a ratio of 2.996 is listed as 3.00:1.
                std::snprintf(figure, sizeof figure, "%.2f", table.ratio[p][g]);
                out.push_back(table.paints[p].name + " on " + table.grounds[g].name + ": " + figure + ":1");
            }
    return out;
}
