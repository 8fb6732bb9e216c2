/*
 * Turns UI rectangles into viewport boxes and shortens UTF-8 province names by whole characters.
 */
#include "game/shell/MyUtils.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {
// Byte length of the first `count` UTF-8 characters of `s` (all of it when shorter).
size_t Utf8Prefix(const std::string& s, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) {
        // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so a cut never
        // splits a character.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

MyUtils::ScreenBox MyUtils::GetScreenBox(const std::array<qe::Vec3, 4>& worldCorners,
                                         const std::function<qe::Vec3(const qe::Vec3&)>& worldToViewport) {
    qe::Vec3 bottomLeft = worldToViewport(worldCorners[0]);
    qe::Vec3 topLeft = worldToViewport(worldCorners[1]);
    qe::Vec3 topRight = worldToViewport(worldCorners[2]);
    // Viewport y grows upwards and the box's y downwards: a top edge at 0.75 over a bottom at 0.5
    // gives y 0.25 and h 0.25.
    return {topLeft.x, 1 - topLeft.y, topRight.x - topLeft.x, topLeft.y - bottomLeft.y};
}

MyUtils::ScreenBox MyUtils::GetScreenBox(const qe::RectTransform& rect, const qe::Camera& uiCamera) {
    return GetScreenBox(rect.WorldCorners(),
                        [&uiCamera](const qe::Vec3& p) { return uiCamera.ScreenToViewport(p); });
}

std::string MyUtils::GetSimpleProvinceName(const std::string& province) {
    // An empty or one-character name also counts as unknown.
    if (Utf8Length(province) < 2 || province.starts_with("未知")) return "省";
    if (province.starts_with("黑龙江")) return "黑龙江";
    // "广东省" becomes "广东"; "黑龙江" is caught above because two characters would cut it to "黑龙".
    return province.substr(0, Utf8Prefix(province, 2));
}
