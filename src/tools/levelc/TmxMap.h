#pragma once
// The tile layers and map properties of a map file, as the level tools read them.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct TmxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TmxLayer {
    std::string id;
    std::string name;
    std::vector<int> cells;  ///< row by row, row 0 at the top
};

class TmxMap {
public:
    /// Reads a map file; throws TmxError naming the file and what is wrong.
    static TmxMap Load(const std::string& file);
    /// Parses map text; `fileName` labels errors.
    static TmxMap Parse(const std::string& text, const std::string& fileName);

    /// Widest side of a map the tools read; beyond it the cell count would not even fit an int.
    static constexpr int kMaxSide = 4096;

    int width = 0;   ///< columns
    int height = 0;  ///< rows
    std::string fileName;
    std::map<std::string, std::string> properties;
    std::vector<TmxLayer> layers;

    /// The first layer with this name, or null.
    const TmxLayer* Find(const std::string& name) const;
    int At(const TmxLayer& layer, int row, int column) const {
        return layer.cells[size_t(row * width + column)];
    }
};
