#pragma once

// Image helpers drawn off-screen. Without a GL context nothing can be drawn and they give null.

namespace engine {
class Sprite;
}

// A new sprite whose picture is the first sprite's followed on the right by the second's (width the
// sum, height the larger, transparent elsewhere); the two sprites are left as they were.
engine::Sprite* addTwoImageToOne(engine::Sprite* first, engine::Sprite* second);
