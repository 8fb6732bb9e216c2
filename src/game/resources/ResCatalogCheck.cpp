/*
 * Checks that the names the game asks for can be answered by the right catalogue and that the
 * catalogued assets read. BuiltNames gathers names put together at run time and RequestsInSource
 * those written as literals in calls; both give Request records, which Run takes as its input. Run
 * finds the catalogue keys in the first scene, reads the lists and the pending list, then looks
 * each request up. Findings are collected in the Report rather than stopping at the first one.
 */
#include "game/resources/ResCatalogCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/SceneFiles.h"
#include "engine/core/Log.h"
#include "game/data/DataMgr.h"
#include "game/resources/GameBoot.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/resources/ResCatalog.h"
#include "game/traffic/Express.h"

namespace {

const char* const kTerrainTypes[] = {"City", "Beach", "Ice"};
// Indexed by List, so both must keep the same order. The pending list's "list" attributes are
// compared with these exact strings.
const char* const kListNames[] = {"ResList", "ResQueueList", "ManualList"};
enum List { kRes, kQueue, kManual, kListCount };

std::string Shown(const std::string& key) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole key is returned.
    return key.substr(key.rfind('/') + 1);
}

const char* NeedText(ResCatalogCheck::Need need) {
    switch (need) {
        case ResCatalogCheck::Need::Resident:
            return "ResList";
        case ResCatalogCheck::Need::Catalogued:
            return "ResList or ResQueueList";
        case ResCatalogCheck::Need::Queue:
            return "ResQueueList";
        case ResCatalogCheck::Need::Manual:
            return "ManualList";
    }
    return "";
}

std::vector<List> ListsFor(ResCatalogCheck::Need need) {
    switch (need) {
        case ResCatalogCheck::Need::Resident:
            return {kRes};
        case ResCatalogCheck::Need::Catalogued:
            return {kRes, kQueue};
        case ResCatalogCheck::Need::Queue:
            return {kQueue};
        case ResCatalogCheck::Need::Manual:
            return {kManual};
    }
    return {};
}

struct Pending {
    std::string list, key;
};

// The catalogue keys the first scene's ResCache and ManualCache are set up with.
bool SceneCatalogs(const qe::AssetLoader& loader, std::string keys[kListCount],
                   std::vector<std::string>& errors) {
    std::string sceneKey = qe::SceneKey(GameBoot::kFirstScene);
    qe::AssetReadResult r = loader.ReadNow(sceneKey);
    // Null both when the read failed and when the asset is of another kind; the read's own errors,
    // if there are some, follow the general message.
    auto scene = std::dynamic_pointer_cast<qe::SceneAsset>(r.asset);
    if (!scene) {
        errors.push_back(sceneKey + ": the first scene does not read");
        for (const std::string& e : r.errors) errors.push_back(e);
        return false;
    }
    // All the roots are searched, since the two caches may sit under different ones. If several
    // roots hold the same component, the last one's keys stand.
    for (const auto& root : scene->roots) {
        if (auto* cache = root->GetComponentInChildren<ResCache>(true)) {
            keys[kRes] = cache->m_resListKey;
            keys[kQueue] = cache->m_resQueueListKey;
        }
        if (auto* manual = root->GetComponentInChildren<ManualCache>(true))
            keys[kManual] = manual->m_manualListKey;
    }
    // A component that was not found and a key left unset both leave an empty string, so one test
    // covers the two cases.
    for (int i = 0; i < kListCount; ++i)
        if (keys[i].empty()) errors.push_back(sceneKey + ": no catalogue key for " + kListNames[i]);
    return errors.empty();
}

std::map<std::string, Pending> ReadPending(const qe::AssetLoader& loader, std::vector<std::string>& errors) {
    std::map<std::string, Pending> pending;
    std::optional<std::string> text = loader.ReadText(ResCatalogCheck::kPendingList);
    // The pending list is optional: without it nothing counts as waiting, and no error is added.
    if (!text) return pending;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size()) ||
        std::string_view(doc.document_element().name()) != "data") {
        errors.push_back(std::string(ResCatalogCheck::kPendingList) + ": not a catalogue");
        return pending;
    }
    for (pugi::xml_node e : doc.document_element().children()) {
        if (e.type() != pugi::node_element) continue;
        std::string name = e.attribute("name").value(), list = e.attribute("list").value();
        if (name.empty() || !e.attribute("path") ||
            std::ranges::find(kListNames, list) == std::end(kListNames)) {
            errors.push_back(std::string(ResCatalogCheck::kPendingList) + ": entry \"" + name +
                             "\" needs a name, a path and a list (ResList, ResQueueList or ManualList)");
            continue;
        }
        pending[name] = {list, e.attribute("path").value()};
    }
    return pending;
}

}  // namespace

std::vector<ResCatalogCheck::Request> ResCatalogCheck::BuiltNames() {
    std::vector<Request> out;
    for (int car = 0; car < DataMgr::kSkinCount; ++car)
        for (const std::string& n : ManualCache::GetCarResKeys(car))
            out.push_back({n, Need::Manual, "ManualCache::GetCarResKeys"});
    for (const char* type : kTerrainTypes)
        for (const std::string& n : ManualCache::GetTerrainSceneRes(type))
            out.push_back({n, Need::Manual, "ManualCache::GetTerrainSceneRes"});
    std::set<std::string> priority;
    // PriorityNames treats level 1 apart from all others, so 1 and 2 cover both cases. The set
    // drops the names that come back for many combinations.
    for (int level : {1, 2})
        for (int person = 0; person < DataMgr::kSkinCount; ++person)
            for (int trail = 0; trail < DataMgr::kSkinCount; ++trail)
                for (const std::string& n : ResCache::PriorityNames(level, person, trail)) priority.insert(n);
    for (const std::string& n : priority) out.push_back({n, Need::Queue, "ResCache::PriorityNames"});
    for (const std::string& n : Express::AllResNames())
        out.push_back({n, Need::Catalogued, "Express::AllResNames"});
    return out;
}

std::vector<ResCatalogCheck::Request> ResCatalogCheck::RequestsInSource(const std::string& sourceDir) {
    // Groups 1 and 2 hold the method and name of a member call, groups 3 and 4 those of a
    // PanelOpener call. The name must be a literal directly after the bracket: SyncGet("Foo")
    // after a dot or arrow gives "SyncGet" and "Foo", while a name held in a variable does not
    // match and has to come from BuiltNames.
    static const std::regex call(
        R"((?:\.|->)\s*(LoadUIRes|LoadUIPopRes|AsyncLoadUIRes|AsyncLoadUIPopRes|Load|LoadMat|AsyncLoad|SyncGet|SyncGetMat|LoadBuildCity)\s*\(\s*"([^"\\]*)\"|PanelOpener::(Open|OpenNow)\s*\(\s*"([^"\\]*)\")");
    // Holds every method name the pattern can match. A method added there needs an entry here too,
    // or needs.at below throws.
    static const std::map<std::string, Need> needs = {
        {"LoadUIRes", Need::Resident},
        {"LoadUIPopRes", Need::Resident},
        {"Load", Need::Resident},
        {"LoadMat", Need::Resident},
        {"AsyncLoadUIRes", Need::Catalogued},
        {"AsyncLoadUIPopRes", Need::Catalogued},
        {"AsyncLoad", Need::Catalogued},
        {"SyncGet", Need::Manual},
        {"SyncGetMat", Need::Manual},
        {"LoadBuildCity", Need::Manual},
        // The panel opener fetches a screen asynchronously, or at once from the resident list.
        {"Open", Need::Catalogued},
        {"OpenNow", Need::Resident},
    };
    std::vector<Request> out;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives the end iterator, so the result is
    // an empty list and not an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(sourceDir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m) {
                bool opener = (*m)[3].matched;
                std::string name = opener ? (*m)[4] : (*m)[2];
                std::string how = opener ? (*m)[3] : (*m)[1];
                // Keys and paths ("Assets/...", "levels/lv_1") go to other loaders.
                if (name.empty() || name.find_first_of("/.") != std::string::npos) continue;
                out.push_back({name, needs.at(how), qe::Format("{0}:{1}", path.string(), number)});
            }
        }
    }
    return out;
}

ResCatalogCheck::Report ResCatalogCheck::Run(const qe::AssetLoader& loader,
                                             const std::vector<Request>& requests) {
    Report report;
    std::string keys[kListCount];
    // Without all three keys the lookups would mean nothing, so the report goes back with only the
    // scene's errors.
    if (!SceneCatalogs(loader, keys, report.errors)) return report;

    std::map<std::string, std::string> lists[kListCount];
    for (int i = 0; i < kListCount; ++i) {
        std::optional<std::string> text = loader.ReadText(keys[i]);
        // A list that does not read or parse stays empty and the run goes on. Requests that only
        // this list could answer are then reported below as well.
        if (!text) {
            report.errors.push_back(keys[i] + ": no such catalogue");
            continue;
        }
        try {
            lists[i] = ResCatalog::Parse(*text, keys[i]);
        } catch (const ResCatalog::Error& e) {
            report.errors.push_back(e.what());
            continue;
        }
        for (const auto& [name, key] : lists[i]) {
            ++report.entries;
            qe::AssetReadResult r = loader.ReadNow(key);
            if (!r.errors.empty())
                report.errors.push_back(Shown(keys[i]) + ": " + name + ": " + r.errors.front());
        }
    }

    std::map<std::string, Pending> pending = ReadPending(loader, report.errors);
    for (const auto& [name, p] : pending) {
        for (int i = 0; i < kListCount; ++i)
            if (lists[i].contains(name))
                report.errors.push_back(qe::Format("{0}: {1} is pending but already in {2}",
                                                   Shown(kPendingList), name, kListNames[i]));
        // A pending entry stands for an asset still to come. Once its key reads without errors the
        // entry is out of date, and that is reported as an error.
        if (loader.ReadNow(p.key).errors.empty())
            report.errors.push_back(qe::Format("{0}: {1} now has its asset {2}: move it into {3}",
                                               Shown(kPendingList), name, p.key, p.list));
    }

    std::set<std::string> reported;
    for (const Request& r : requests) {
        ++report.requests;
        bool found = false, waiting = false;
        // One list that holds the name is enough. A pending entry counts only if it is meant for a
        // list that answers the request: a Catalogued request is waiting when the entry says
        // ResQueueList, but is an error when it says ManualList.
        for (List l : ListsFor(r.need)) {
            found = found || lists[l].contains(r.name);
            auto p = pending.find(r.name);
            waiting = waiting || (p != pending.end() && p->second.list == kListNames[l]);
        }
        if (found) continue;
        if (waiting) {
            // A waiting name is listed once however often it is asked for, while the errors below
            // are added per request, so that each place asking is shown.
            if (reported.insert(r.name).second) report.pending.push_back(r.name);
            continue;
        }
        report.errors.push_back(
            qe::Format("{0} (asked for by {1}) is in no catalogue that answers it: it belongs in {2}", r.name,
                       r.from, NeedText(r.need)));
    }
    return report;
}
