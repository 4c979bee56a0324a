/*
 * Programs are built on first request and held by one reference per key, so callers share them and
 * need not retain them while they stay cached.
 */
#include "engine/render/ShaderCache.h"

#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"

namespace engine {

ShaderCache& ShaderCache::getInstance() {
    // Never destroyed: programs may be released by nodes that outlive static destruction order.
    static ShaderCache* cache = new ShaderCache();
    return *cache;
}

GLProgram* ShaderCache::createGreyProgram() {
    return GLProgram::createWithSources(shaders::kPositionTextureColorVert, shaders::kGreyFrag);
}

GLProgram* ShaderCache::programForKey(const std::string& key) {
    auto it = programs_.find(key);
    if (it != programs_.end())
        return it->second;
    GLProgram* program = nullptr;
    if (key == kPositionTextureColor) {
        program = GLProgram::createWithSources(shaders::kPositionTextureColorVert,
                                               shaders::kPositionTextureColorFrag);
    } else if (key == kPositionTextureGrey) {
        program = createGreyProgram();
    }
    // An unknown key stays out of the map, so addProgram can still supply it later.
    if (program)
        addProgram(program, key);
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program)
        return;
    // Retained before the old entry is released, so adding the same program under its key again
    // cannot destroy it in between.
    program->retain();
    auto [it, inserted] = programs_.emplace(key, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
}

}  // namespace engine
