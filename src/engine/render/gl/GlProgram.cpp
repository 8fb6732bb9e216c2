/*
 * Builds a GL program from one vertex and one fragment source and caches its uniform locations by
 * name. Build returns false with a text naming the failed shader or program, and must succeed
 * before Use. The Set overloads act on the program in use, so Use comes first.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace qe {

namespace {

const char* Header(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

GLuint Compile(GLenum type, const char* source, bool gles, std::string* log) {
    GLuint s = glCreateShader(type);
    // GL joins the strings in order, so the header's #version line comes first, as GLSL demands,
    // and sources must not carry their own.
    const char* parts[] = {Header(gles), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> text(size_t(n) + 1);
        glGetShaderInfoLog(s, n, nullptr, text.data());
        *log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, bool gles,
                      std::string* error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, &log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, gles, &log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        *error = std::string(name) + " shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; they live on until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(id_, sizeof text - 1, nullptr, text);
        *error = std::string(name) + " program: " + text;
        return false;
    }
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A missing uniform gives -1, which is stored too; glUniform calls ignore that location.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace qe
