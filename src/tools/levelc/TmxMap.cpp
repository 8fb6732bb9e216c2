/*
 * Turns map XML into plain layers and properties, copying the values it keeps out of the XML
 * document. Load reads the whole file and hands it to Parse, which checks the map size before the
 * layers because each layer's cell count is measured against it. Faults found on the way are
 * thrown as TmxError with the file name, so no half-read map is returned.
 */
#include "tools/levelc/TmxMap.h"

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

TmxMap TmxMap::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TmxError(file + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return Parse(s.str(), file);
}

TmxMap TmxMap::Parse(const std::string& text, const std::string& fileName) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) throw TmxError(fileName + ": not valid XML (" + r.description() + ")");
    pugi::xml_node root = doc.child("map");
    if (!root) throw TmxError(fileName + ": no <map> element");
    TmxMap m;
    m.fileName = fileName;
    m.width = root.attribute("width").as_int();
    m.height = root.attribute("height").as_int();
    // as_int gives 0 for a missing attribute, so absent and non-positive sizes both end here.
    if (m.width <= 0 || m.height <= 0) throw TmxError(fileName + ": the map has no width or height");
    if (m.width > kMaxSide || m.height > kMaxSide)
        throw TmxError(fileName + ": the map is " + std::to_string(m.width) + " by " +
                       std::to_string(m.height) + " tiles, more than " + std::to_string(kMaxSide) +
                       " a side");
    for (pugi::xml_node p : root.child("properties").children("property"))
        m.properties[p.attribute("name").value()] = p.attribute("value").value();
    // Takes only layers directly under the map element, not those nested in a group.
    for (pugi::xml_node node : root.children("layer")) {
        TmxLayer layer;
        layer.id = node.attribute("id").value();
        layer.name = node.attribute("name").value();
        pugi::xml_node data = node.child("data");
        std::string where = fileName + ": layer \"" + layer.name + "\" (id " + layer.id + ")";
        if (std::string(data.attribute("encoding").value()) != "csv")
            throw TmxError(where + " is not stored as csv");
        std::stringstream in(data.text().get());
        for (std::string item; std::getline(in, item, ',');) {
            size_t a = item.find_first_not_of(" \t\r\n");
            // A trailing comma leaves a blank piece, which is skipped rather than read as a tile.
            if (a == std::string::npos) continue;
            try {
                layer.cells.push_back(std::stoi(item.substr(a)));
            } catch (const std::exception&) {
                throw TmxError(where + " holds \"" + item.substr(a) + "\", not a tile number");
            }
        }
        // At indexes cells without a bounds check and relies on this: a 3 by 2 map must bring 6
        // cells.
        if (layer.cells.size() != size_t(m.width * m.height))
            throw TmxError(where + " holds " + std::to_string(layer.cells.size()) + " cells, not " +
                           std::to_string(m.width * m.height));
        m.layers.push_back(std::move(layer));
    }
    return m;
}

// The pointer refers into layers and holds only while that vector is unchanged.
const TmxLayer* TmxMap::Find(const std::string& name) const {
    for (const auto& l : layers)
        if (l.name == name) return &l;
    return nullptr;
}
