#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Matrix4.h"

namespace engine {

// A linked GLES2 shader program. Without a GL context the program keeps its sources and links
// lazily when first used with one; lookups then answer -1.
class GLProgram : public Ref {
public:
    // Standard attribute names and locations of the engine's vertex layout.
    static constexpr const char* kAttributePosition = "a_position";
    static constexpr const char* kAttributeColor = "a_color";
    static constexpr const char* kAttributeTexCoord = "a_texCoord";
    static constexpr int kVertexAttribPosition = 0;
    static constexpr int kVertexAttribColor = 1;
    static constexpr int kVertexAttribTexCoord = 2;
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformSampler = "u_texture";

    // Auto-released program from sources; attributes are bound before linking.
    static GLProgram* createWithSources(std::string vertexSource, std::string fragmentSource);
    ~GLProgram() override;

    void bindAttribLocation(const std::string& name, int location);
    // Compiles and links (needs a current context); true when the program is usable.
    bool link();
    bool isLinked() const { return program_ != 0; }
    const std::string& getLastError() const { return lastError_; }

    int getUniformLocation(const std::string& name);
    int getAttribLocation(const std::string& name);
    // Makes the program current (linking first when needed); false without a context or on errors.
    bool use();
    // Sets the model-view-projection uniform of the current program.
    void setUniformMVP(const Matrix4& mvp);
    void setUniform3f(int location, float x, float y, float z);
    void setUniform1i(int location, int value);
    unsigned getProgramName() const { return program_; }

    // Forgets GL names when the context is gone (they died with it).
    void contextLost();

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

private:
    GLProgram(std::string vertexSource, std::string fragmentSource);
    unsigned compile(unsigned type, const std::string& source);

    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::pair<std::string, int>> attributes_;
    std::unordered_map<std::string, int> uniformCache_;
    unsigned program_ = 0;
    bool linkFailed_ = false;
    std::string lastError_;
};

}  // namespace engine
