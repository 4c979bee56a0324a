#pragma once

#include <array>

namespace engine {

// Column-major 4x4 matrix, as GL takes it.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 orthographic(float left, float right, float bottom, float top) {
        Matrix4 r;
        r.m[0] = 2 / (right - left);
        r.m[5] = 2 / (top - bottom);
        r.m[10] = -1;
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        return r;
    }
    // A 2D affine map x' = a x + c y + tx, y' = b x + d y + ty.
    static Matrix4 affine(float a, float b, float c, float d, float tx, float ty) {
        Matrix4 r;
        r.m[0] = a, r.m[1] = b, r.m[4] = c, r.m[5] = d, r.m[12] = tx, r.m[13] = ty;
        return r;
    }
    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m[k * 4 + row] * o.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }
};

}  // namespace engine
