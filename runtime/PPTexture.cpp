/*
 * Holds a reference to an engine texture for its own lifetime and gives the particle code its GL
 * name and a bind that sets the filters once per name.
 */
#include "runtime/PPTexture.h"

#include <GLES2/gl2.h>

#include "engine/render/Texture2D.h"

namespace PPLib {

PPTexture::PPTexture(engine::Texture2D* texture) : texture_(engine::retained(texture)) {
    // The particles filter and address the texture themselves.
    if (texture_)
        texture_->keepApart();
}

PPTexture::~PPTexture() {
    engine::releaseAndClear(texture_);
}

int PPTexture::GetOGLTexture() const {
    unsigned name = texture_ ? texture_->getName() : 0;
    return name == 0 ? -1 : static_cast<int>(name);
}

bool PPTexture::bind() {
    if (!texture_ || !texture_->bind())
        return false;
    const unsigned name = texture_->getName();
    // Texture parameters stay with the GL texture object, so they are set again only when the name
    // has changed since the last bind.
    if (name != filteredName_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        filteredName_ = name;
    }
    return true;
}

}  // namespace PPLib
