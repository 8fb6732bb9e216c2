/*
 * Turns catalogue text into a map from name to loader key, all or nothing: the first bad entry
 * throws, so a caller never gets half a list. Parse walks the root's child elements and passes
 * each path through InsideAssets, whose reason text becomes the end of the error message.
 */
#include "game/resources/ResCatalog.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"

namespace {

// Keys name files under assets/: "Assets/" and then plain folder names, never "..", "." or an empty step.
bool InsideAssets(std::string_view path, std::string& why) {
    constexpr std::string_view kPrefix = "Assets/";
    if (!path.starts_with(kPrefix)) {
        why = "does not begin with Assets/";
        return false;
    }
    // The steps below are cut at '/' alone, so a backslash would let "UI\..\x" count as one plain
    // step.
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        why = "holds a backslash or a NUL";
        return false;
    }
    std::string_view rest = path.substr(kPrefix.size());
    // "Assets/UI/Home" is tested as "UI", then "Home", and passes at the last step. "Assets/"
    // alone or "Assets/UI//Home" meets an empty step and fails.
    while (true) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") {
            why = "leaves the assets folder or has an empty step";
            return false;
        }
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

}  // namespace

std::map<std::string, std::string> ResCatalog::Parse(const std::string& text, const std::string& shown) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        throw Error(
            qe::Format("{0}: not XML at byte {1}: {2}", shown, int64_t(parsed.offset), parsed.description()));
    // A document without a root element gives an empty name here, which the next test refuses.
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "data")
        throw Error(qe::Format("{0}: the root element is \"{1}\", not \"data\"", shown, root.name()));
    std::map<std::string, std::string> dict;
    int index = 0;
    for (pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        // Counts elements only, from 1, so comments in the text do not shift the entry number in
        // messages.
        ++index;
        pugi::xml_attribute name = entry.attribute("name");
        pugi::xml_attribute path = entry.attribute("path");
        if (!name || !path)
            throw Error(qe::Format("{0}: entry {1} (<{2}>) has no \"{3}\" attribute", shown, index,
                                   entry.name(), name ? "path" : "name"));
        if (std::string why; !InsideAssets(path.value(), why))
            throw Error(qe::Format("{0}: entry {1} (\"{2}\"): path \"{3}\" {4}", shown, index, name.value(),
                                   path.value(), why));
        dict[name.value()] = path.value();
    }
    return dict;
}
