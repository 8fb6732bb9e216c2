/*
 * Holds the GLSL source strings for the drawing passes, from shadow depth to the UI. The depth
 * pair rasterises casters with uLightViewProj, and kMeshFragment compares its own light-space
 * depth against such a map, so both sides must be given the same matrix. kFullScreenVertex
 * supplies the vUv that kFxaaFragment and kCopyFragment read an already drawn image with.
 * VERTEX_LIGHT has to be defined for both mesh stages because it changes the values passed between
 * them, while TEXTURED and PLAIN alter fragment code alone. Attribute locations are fixed in the
 * text, so the vertex layouts set up in C++ must agree with them.
 */
#pragma once
// GLSL bodies shared by desktop GL 3.3 and GLES 3 (GlProgram puts the version line on top).

namespace qe::shaders {

// Compiled in variants: TEXTURED samples the material's texture (plain colours skip it); VERTEX_LIGHT lights
// each vertex and takes one filtered shadow tap, for the low quality.
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
out vec2 vUv;
out vec4 vColor;
#ifdef VERTEX_LIGHT
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vAmbient;
out vec3 vDirect;
out vec3 vShadowPos;
#else
out vec3 vNormal;
out vec4 vLightPos;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
#ifdef VERTEX_LIGHT
    vec3 n = normalize(uNormalMat * aNormal);
    float ndotl = max(dot(n, uToLight), 0.0);
    vAmbient = uLit == 0 ? vec3(1.0) : uAmbient;
    vDirect = uLit == 0 ? vec3(0.0) : uLightColor * ndotl;
    // The light's projection is orthographic: its coordinates interpolate straight.
    vec3 p = (uLightViewProj * world).xyz * 0.5 + 0.5;
    vShadowPos = vec3(p.xy, p.z - mix(0.004, 0.0008, ndotl));
#else
    vNormal = uNormalMat * aNormal;
    vLightPos = uLightViewProj * world;
#endif
    gl_Position = uViewProj * world;
}
)";

inline const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec2 uTiling;
uniform sampler2DShadow uShadow;
uniform int uShadowMode;
uniform float uShadowStrength;
#ifdef VERTEX_LIGHT
in vec3 vAmbient;
in vec3 vDirect;
in vec3 vShadowPos;
#else
in vec3 vNormal;
in vec4 vLightPos;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec2 uShadowTexel;
#endif
out vec4 oColor;

vec4 BaseColor() {
#ifdef TEXTURED
    return uColor * vColor * texture(uTex, vUv * uTiling);
#else
    return uColor * vColor;
#endif
}

#ifdef VERTEX_LIGHT
void main() {
    vec4 base = BaseColor();
    float shade = 1.0;
    vec3 p = vShadowPos;
    if (uShadowMode != 0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
        shade = mix(1.0, texture(uShadow, p), uShadowStrength);
    oColor = vec4(base.rgb * (vAmbient + vDirect * shade), base.a);
}
#else
float Visibility(float ndotl) {
    if (uShadowMode == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.004, 0.0008, ndotl);
    float z = p.z - bias;
    if (uShadowMode == 1) return texture(uShadow, vec3(p.xy, z));
    // Four filtered taps, each already a 2 x 2 comparison: a smooth 4 x 4 texel footprint.
    vec2 d = uShadowTexel;
    float sum = texture(uShadow, vec3(p.xy + vec2(-d.x, -d.y), z)) + texture(uShadow, vec3(p.xy + vec2(d.x, -d.y), z)) +
                texture(uShadow, vec3(p.xy + vec2(-d.x, d.y), z)) + texture(uShadow, vec3(p.xy + vec2(d.x, d.y), z));
    return sum * 0.25;
}

void main() {
    vec4 base = BaseColor();
    if (uLit == 0) {
        oColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    float ndotl = max(dot(n, uToLight), 0.0);
    float shade = mix(1.0, Visibility(ndotl), uShadowStrength);
    vec3 light = uAmbient + uLightColor * ndotl * shade;
    oColor = vec4(base.rgb * light, base.a);
}
#endif
)";

// Applies the model matrix and then uLightViewProj, as kMeshVertex does for its shadow position;
// if the two differed, the depth comparison would be made at the wrong texel. It reads location 0
// alone, so a vertex layout made for kMeshVertex also fits.
inline const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The constant colour carries no information: shadow lookups compare depth, which the rasteriser
// writes by itself.
inline const char* kDepthFragment = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// There is no model matrix, so the corners must already be in world space when they are uploaded.
inline const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Without a texture the quad becomes a soft round dot. r is 0 at the centre and 1 at the middle of
// a side, and alpha is full up to 0.4, one half at 0.7 and zero from 1 on, so the corners (r about
// 1.41) vanish. Either way the vertex colour tints the result and scales its alpha.
inline const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uHasTex == 0) {
        float r = length(vUv - 0.5) * 2.0;
        t = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.4, 1.0, r));
    }
    oColor = vColor * t;
}
)";

// A triangle covering the screen, made from the vertex index alone.
inline const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge-directed blur along the local luma gradient, skipped where it would overshoot the neighbourhood.
inline const char* kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 oColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 uv) { return texture(uScene, uv).rgb; }
void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    vec3 m = texelFetch(uScene, px, 0).rgb;
    float lM = Luma(m);
    float lNW = Luma(texelFetch(uScene, px + ivec2(-1, -1), 0).rgb);
    float lNE = Luma(texelFetch(uScene, px + ivec2(1, -1), 0).rgb);
    float lSW = Luma(texelFetch(uScene, px + ivec2(-1, 1), 0).rgb);
    float lSE = Luma(texelFetch(uScene, px + ivec2(1, 1), 0).rgb);
    float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (hi - lo < max(0.0312, hi * 0.125)) {
        oColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 0.0078125);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (At(vUv - dir / 6.0) + At(vUv + dir / 6.0));
    vec3 b = 0.5 * a + 0.25 * (At(vUv - dir * 0.5) + At(vUv + dir * 0.5));
    float lB = Luma(b);
    oColor = vec4((lB < lo || lB > hi) ? a : b, 1.0);
}
)";

// Reads through vUv and the texture's own filter instead of fetching exact texels, so source and
// target may differ in size. Alpha is written as 1, whatever the source held.
inline const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// UI quads in pixels; `aShape` carries the rounded-rectangle distance inputs (position from the centre, half
// size); `aMode` x is 1 for glyph coverage, 2 for greyed out, y the corner radius. What stays the same over a
// graphic is passed flat, leaving fewer values to interpolate per pixel.
inline const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aShape.xy;
    vHalf = aShape.zw;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The rounded corner is a signed distance in pixels, negative inside, and `0.5 - d` turns it into
// an edge one pixel wide. With half size (50, 20) and radius 8, the point (50, 0) gives d = 0 and
// alpha 0.5, (49, 0) gives full alpha, and the corner (50, 20) gives d of about 3.3 and alpha 0.
// Radius 0 skips the test. Glyph mode takes its alpha from the red channel. Greying comes after
// the tint, so the vertex colour is greyed too, and alpha is kept.
inline const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
#ifdef PLAIN
    vec4 t = vec4(1.0);  // drawn with the white texture: nothing to look up
#else
    vec4 t = texture(uTex, vUv);
    if (vMode.x > 0.5 && vMode.x < 1.5) t = vec4(1.0, 1.0, 1.0, t.r);
#endif
    float alpha = 1.0;
    float radius = vMode.y;
    if (radius > 0.0) {
        vec2 q = abs(vLocal) - (vHalf - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        alpha = clamp(0.5 - d, 0.0, 1.0);
    }
    vec4 c = vColor * t * vec4(1.0, 1.0, 1.0, alpha);
    if (vMode.x > 1.5) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    oColor = c;
}
)";

}  // namespace qe::shaders
