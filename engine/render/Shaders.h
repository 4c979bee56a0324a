#pragma once

namespace engine::shaders {

// The standard vertex stage: position by the model-view-projection matrix, colour and texture
// coordinates passed on.
inline constexpr const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texture times vertex colour (sprite colour and opacity).
inline constexpr const char* kPositionTextureColorFrag = R"(
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Grey: luminance of the texture colour, the texture's alpha; the vertex colour is not applied.
inline constexpr const char* kGreyFrag = R"(
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

}  // namespace engine::shaders
