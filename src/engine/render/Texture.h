#pragma once
// An image in memory, RGBA 8 bits per channel, first row at the top; the front end uploads it on demand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes
    std::string key;              ///< where it came from, for messages
    uint64_t version = 1;         ///< bump after changing pixels so the front end uploads again
    bool smooth = true;           ///< bilinear filtering; false: nearest

    /// A texture of one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba);
    /// Decodes a PNG or JPEG file; nullptr and a logged error naming the file when it cannot.
    static std::shared_ptr<Texture> Load(const std::string& path);
    /// Decodes an image held in memory (a download, say); `name` appears in the error.
    static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes, const std::string& name);
};

}  // namespace qe
