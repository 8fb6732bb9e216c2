#include "game/resources/ResCatalog.h"

#include <pugixml.hpp>

#include "engine/core/Log.h"

std::map<std::string, std::string> ResCatalog::Parse(const std::string& text, const std::string& shown) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        throw Error(
            qe::Format("{0}: not XML at byte {1}: {2}", shown, int64_t(parsed.offset), parsed.description()));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "data")
        throw Error(qe::Format("{0}: the root element is \"{1}\", not \"data\"", shown, root.name()));
    std::map<std::string, std::string> dict;
    int index = 0;
    for (pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        ++index;
        pugi::xml_attribute name = entry.attribute("name");
        pugi::xml_attribute path = entry.attribute("path");
        if (!name || !path)
            throw Error(qe::Format("{0}: entry {1} (<{2}>) has no \"{3}\" attribute", shown, index,
                                   entry.name(), name ? "path" : "name"));
        dict[name.value()] = path.value();
    }
    return dict;
}
