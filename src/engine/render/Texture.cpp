/*
 * Builds RGBA textures from a flat colour, encoded bytes or a file. Load reads the whole file and
 * passes it to Decode, with the path as the name for messages.
 */
#include "engine/render/Texture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace qe {

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba) {
    auto t = std::make_shared<Texture>();
    t->width = width;
    t->height = height;
    t->pixels.resize(size_t(width) * height * 4);
    // Red is the top byte: 0xFF8000FF becomes FF, 80, 00, FF, an opaque orange.
    uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < t->pixels.size(); i += 4) std::memcpy(&t->pixels[i], px, 4);
    t->key = "solid";
    return t;
}

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image convert to RGBA whatever the file holds; n only receives the
    // file's own channel count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Log::Error(Format("{0}: not a readable image ({1})", name, stbi_failure_reason()));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // The pixels are copied, since stb_image's buffer must go back through its own free call.
    t->pixels.assign(data, data + size_t(w) * h * 4);
    t->key = name;
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Format("{0}: image file not found", path));
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, path);
}

}  // namespace qe
