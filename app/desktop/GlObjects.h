#pragma once
// Owning wrappers for the GL objects the front end makes: each frees its
// name when it goes, and moves but never copies, so no buffer outlives the
// context by accident or is freed twice.

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <utility>

/// One GL name with its delete function.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() { Reset(); }
    GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

namespace gldelete {
inline void Buffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void VertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void Texture(GLuint id) { glDeleteTextures(1, &id); }
inline void Framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void Renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void Program(GLuint id) { glDeleteProgram(id); }
}  // namespace gldelete

using GlBuffer = GlName<gldelete::Buffer>;
using GlVertexArray = GlName<gldelete::VertexArray>;
using GlTexture = GlName<gldelete::Texture>;
using GlFramebuffer = GlName<gldelete::Framebuffer>;
using GlRenderbuffer = GlName<gldelete::Renderbuffer>;

inline GlBuffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
inline GlVertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
inline GlTexture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}
inline GlFramebuffer MakeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return GlFramebuffer(id);
}
inline GlRenderbuffer MakeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return GlRenderbuffer(id);
}

/// A linked shader program with its uniforms looked up by name.
class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; on failure the program is empty and `error` holds the GL log.
    static GlProgram Build(const char* vertexSource, const char* fragmentSource, std::string& error);

    GLuint id() const { return program_.id(); }
    explicit operator bool() const { return static_cast<bool>(program_); }
    void Use() const { glUseProgram(program_.id()); }
    /// -1 when the uniform is missing or optimised away (GL then ignores writes).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

private:
    GlName<gldelete::Program> program_;
};
