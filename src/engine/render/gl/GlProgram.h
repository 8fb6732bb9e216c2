#pragma once
// A linked GLSL program; sources are written once for both desktop GL 3.3 and GLES 3.
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/core/Math.h"

namespace qe {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with `error` holding the compiler log.
    bool Build(const char* name, const char* vertex, const char* fragment, bool gles, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace qe
