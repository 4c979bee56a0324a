#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;

// The engine's shared programs by key; created on first request (they link when a context exists).
class ShaderCache {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTextureGrey = "ShaderPositionTextureGrey";

    static ShaderCache& getInstance();
    GLProgram* programForKey(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);
    // A new auto-released grey program (the standard vertex stage with the grey fragment stage).
    static GLProgram* createGreyProgram();

private:
    ShaderCache() = default;
    std::unordered_map<std::string, GLProgram*> programs_;
};

}  // namespace engine
