/*
 * Turns the two catalogue texts into building and area records, and refuses both when either has a
 * fault. Load parses them, passes the results to Check and hands them over only if Check returns
 * nothing. Parsing throws at the first malformed entry, whereas Check gathers its faults so that
 * one message can list them together. Entry numbers in messages count from 1 in document order.
 */
#include "game/city/BuildCatalog.h"

#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>
#include <set>

#include "engine/core/Log.h"

namespace {

constexpr int kLockTypes = 4;

// The returned node is only a handle into `doc`, so the caller has to keep `doc` alive for as long
// as it walks the tree.
pugi::xml_node Root(pugi::xml_document& doc, const std::string& text, const std::string& shown,
                    std::string_view rootName) {
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        throw BuildCatalog::Error(
            qe::Format("{0}: not XML at byte {1}: {2}", shown, int64_t(parsed.offset), parsed.description()));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != rootName)
        throw BuildCatalog::Error(
            qe::Format("{0}: the root element is \"{1}\", not \"{2}\"", shown, root.name(), rootName));
    return root;
}

// One entry's attributes, with errors that say which entry and which attribute.
class Entry {
public:
    Entry(pugi::xml_node node, const std::string& shown, int index)
        : node_(node), shown_(shown), index_(index) {}

    // Parses the whole attribute as an int once `strip` has been cut out: "build12" with strip
    // "build" gives 12.
    int Int(const char* name, std::string_view strip = {}) const {
        std::string text = Text(name, strip);
        int value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars reports success on "12a" after reading 12, so the end pointer is compared as
        // well. A leading space or plus sign is also refused, as is a number too large for int.
        if (text.empty() || ec != std::errc() || ptr != end) Fail(name, "is not a whole number");
        return value;
    }

    float Float(const char* name) const {
        std::string text = Text(name, {});
        char* end = nullptr;
        float value = std::strtof(text.c_str(), &end);
        // On an empty text strtof leaves `end` at the start, which is also the end of the text, so
        // emptiness needs a test of its own.
        if (text.empty() || end != text.c_str() + text.size()) Fail(name, "is not a number");
        return value;
    }

    // Adds the offending value to the message only when the attribute exists, so a missing one is
    // not shown as an empty value.
    [[noreturn]] void Fail(const char* name, const char* what) const {
        pugi::xml_attribute a = node_.attribute(name);
        throw BuildCatalog::Error(qe::Format("{0}: entry {1} (<{2}>): \"{3}\" {4}{5}", shown_, index_,
                                             node_.name(), name, what,
                                             a ? qe::Format(": \"{0}\"", a.value()) : ""));
    }

private:
    // The attribute's text with every occurrence of `strip` removed.
    std::string Text(const char* name, std::string_view strip) const {
        pugi::xml_attribute a = node_.attribute(name);
        if (!a) Fail(name, "is missing");
        std::string text = a.value();
        // An empty `strip` would be found at position 0 forever, hence the guard. Each search
        // restarts from the front, so an occurrence formed by joining the two sides of a cut is
        // removed too.
        if (!strip.empty())
            for (size_t at = text.find(strip); at != std::string::npos; at = text.find(strip))
                text.erase(at, strip.size());
        return text;
    }

    pugi::xml_node node_;
    // Held by reference: the string given to the constructor must outlive the Entry. ForEachEntry
    // makes an Entry for a single call of `fn`, so callbacks should not keep one.
    const std::string& shown_;
    int index_;
};

template <class Fn>
void ForEachEntry(pugi::xml_node root, const std::string& shown, Fn fn) {
    int index = 0;
    for (pugi::xml_node node : root.children()) {
        if (node.type() == pugi::node_comment) continue;
        ++index;
        // Stray text between entries arrives here as a node of its own and is refused; pugixml's
        // default parsing already drops text that is only whitespace.
        if (node.type() != pugi::node_element)
            throw BuildCatalog::Error(qe::Format("{0}: entry {1} is not an element", shown, index));
        fn(node, Entry(node, shown, index), index);
    }
}

}  // namespace

std::map<int, BuildData> BuildCatalog::ParseBuildData(const std::string& text, const std::string& shown,
                                                      std::vector<int>* order) {
    pugi::xml_document doc;
    pugi::xml_node root = Root(doc, text, shown, "BuildData");
    std::map<int, BuildData> builds;
    ForEachEntry(root, shown, [&](pugi::xml_node node, const Entry& e, int index) {
        BuildData b;
        b.belong = e.Int("CityID");
        b.areaId = e.Int("AreaID");
        b.id = e.Int("BuildingID");
        b.cost = {e.Int("Lv1Coins"), e.Int("Lv2Coins"), e.Int("Lv3Coins")};
        b.needLevel = e.Int("UnlockLevelNum");
        // Read without Entry, so a missing name is no error and simply leaves the string empty.
        b.buildName = node.attribute("BuildName").value();
        b.buildPosX = e.Float("BuildPosX");
        b.buildPosY = e.Float("BuildPosY");
        // "builddown" holds "build", so the down type is read with its own prefix.
        b.buildType = e.Int("ScaleType", "build");
        b.buildLockType = e.Int("UnlockScaleType");
        b.buildDownLockType = e.Int("ScaleTypedown", "builddown");
        // Each child element counts as one prerequisite whatever its tag, and its text must be a
        // whole number with nothing around it.
        for (pugi::xml_node need : node.children()) {
            if (need.type() != pugi::node_element) continue;
            std::string t = need.text().get();
            int id = 0;
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
            if (t.empty() || ec != std::errc() || ptr != t.data() + t.size())
                throw Error(qe::Format(
                    "{0}: entry {1} (building {2}): prerequisite <{3}> \"{4}\" is not a building id", shown,
                    index, b.id, need.name(), t));
            b.needUnlockIds.push_back(id);
        }
        // The map keeps one building per id and so hides repeats; `order` preserves them for
        // Check. Ids 1, 2, 2 give two buildings but three entries in `order`.
        if (order) order->push_back(b.id);
        builds[b.id] = std::move(b);
    });
    return builds;
}

std::vector<AreaData> BuildCatalog::ParseAreaData(const std::string& text, const std::string& shown) {
    pugi::xml_document doc;
    pugi::xml_node root = Root(doc, text, shown, "AreaData");
    std::vector<AreaData> areas;
    ForEachEntry(root, shown, [&](pugi::xml_node, const Entry& e, int) {
        AreaData a;
        a.cityId = e.Int("CityID");
        a.areaId = e.Int("AreaID");
        a.centerPosX = e.Float("CenterPosX");
        a.centerPosY = e.Float("CenterPosY");
        areas.push_back(a);
    });
    return areas;
}

std::vector<std::string> BuildCatalog::Check(const std::vector<int>& order,
                                             const std::map<int, BuildData>& builds,
                                             const std::vector<AreaData>& areas, const std::string& shown) {
    std::vector<std::string> faults;
    std::set<int> seen;
    // n counts entries, repeats included. Ids that are distinct and within 1..n must fill that
    // range without gaps: for 1, 2, 4, n is 3 and 4 is reported.
    const int n = int(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        int id = order[i];
        // A repeat is reported only as a repeat, since the range test already ran on its first
        // occurrence.
        if (!seen.insert(id).second)
            faults.push_back(
                qe::Format("{0}: entry {1}: building id {2} is used twice", shown, int(i) + 1, id));
        else if (id < 1 || id > n)
            faults.push_back(
                qe::Format("{0}: entry {1}: building id {2} is outside 1..{3}", shown, int(i) + 1, id, n));
    }
    std::set<std::pair<int, int>> areaKeys;
    // Areas are matched on the pair, because the same area number may occur in more than one city.
    for (const AreaData& a : areas) areaKeys.insert({a.cityId, a.areaId});
    for (const auto& [id, b] : builds) {
        // 0 stands for no prerequisite and has no entry in the catalogue, so it is exempt from the
        // lookup.
        for (int need : b.needUnlockIds)
            if (need != 0 && !builds.contains(need))
                faults.push_back(
                    qe::Format("{0}: building {1}: prerequisite {2} does not exist", shown, id, need));
        if (!areaKeys.contains({b.belong, b.areaId}))
            faults.push_back(qe::Format("{0}: building {1}: city {2} area {3} has no area entry", shown, id,
                                        b.belong, b.areaId));
        if (b.buildLockType < 1 || b.buildLockType > kLockTypes)
            faults.push_back(qe::Format("{0}: building {1}: footprint type {2} is outside 1..4", shown, id,
                                        b.buildLockType));
    }
    return faults;
}

// Check needs both catalogues in full, because buildings refer to each other and to areas; a parse
// error therefore throws before any cross-check is made.
void BuildCatalog::Load(const std::string& buildText, const std::string& buildShown,
                        const std::string& areaText, const std::string& areaShown,
                        std::map<int, BuildData>& builds, std::vector<AreaData>& areas) {
    std::vector<int> order;
    auto readBuilds = ParseBuildData(buildText, buildShown, &order);
    auto readAreas = ParseAreaData(areaText, areaShown);
    std::vector<std::string> faults = Check(order, readBuilds, readAreas, buildShown);
    if (!faults.empty()) {
        std::string all;
        for (const std::string& f : faults) all += (all.empty() ? "" : "\n") + f;
        throw Error(all);
    }
    // The caller's containers are assigned only after both parses and the check have passed, so a
    // throw leaves their former contents in place.
    builds = std::move(readBuilds);
    areas = std::move(readAreas);
}
