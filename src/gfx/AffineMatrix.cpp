#include "gfx/AffineMatrix.h"

#include <GL/gl.h>

#include <cmath>

void AffineMatrix::SetIdentity() { SetScale(1.0f, 1.0f, 1.0f); }

void AffineMatrix::SetScale(float sx, float sy, float sz) {
    for (float& v : m) v = 0.0f;
    m[0] = sx;
    m[4] = sy;
    m[8] = sz;
}

void AffineMatrix::SetTranslation(float tx, float ty, float tz) {
    SetIdentity();
    m[9] = tx;
    m[10] = ty;
    m[11] = tz;
}

void AffineMatrix::SetTranslationVector(const Vector3& t) { SetTranslation(t.x, t.y, t.z); }

void AffineMatrix::SetRotationX(float angle) {
    SetIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    m[4] = c;
    m[5] = s;
    m[7] = -s;
    m[8] = c;
}

void AffineMatrix::SetRotationY(float angle) {
    SetIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    m[0] = c;
    m[2] = -s;
    m[6] = s;
    m[8] = c;
}

void AffineMatrix::SetRotationZ(float angle) {
    SetIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[3] = -s;
    m[4] = c;
}

void AffineMatrix::SetRotation(const Quaternion& q) {
    SetRotationTranslation(q, Vector3(0.0f, 0.0f, 0.0f));
}

void AffineMatrix::SetRotationTranslation(const Quaternion& q, const Vector3& t) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - w * z);
    m[2] = 2.0f * (x * z + w * y);
    m[3] = 2.0f * (x * y + w * z);
    m[4] = 1.0f - 2.0f * (x * x + z * z);
    m[5] = 2.0f * (y * z - w * x);
    m[6] = 2.0f * (x * z - w * y);
    m[7] = 2.0f * (y * z + w * x);
    m[8] = 1.0f - 2.0f * (x * x + y * y);
    m[9] = t.x;
    m[10] = t.y;
    m[11] = t.z;
}

void AffineMatrix::SetProduct(const AffineMatrix& a, const AffineMatrix& b) {
    // Column c of B A is B applied to column c of A; the translation is
    // B ta + tb.
    float r[12];
    for (int c = 0; c < 4; ++c) {
        const float ax = a.m[3 * c], ay = a.m[3 * c + 1], az = a.m[3 * c + 2];
        for (int row = 0; row < 3; ++row) {
            r[3 * c + row] = b.m[row] * ax + b.m[3 + row] * ay + b.m[6 + row] * az;
        }
    }
    r[9] += b.m[9];
    r[10] += b.m[10];
    r[11] += b.m[11];
    for (int i = 0; i < 12; ++i) m[i] = r[i];
}

void AffineMatrix::SetRigidInverse(const AffineMatrix& mm) {
    float r[12];
    // Transpose of the 3 x 3 part.
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) r[3 * c + row] = mm.m[3 * row + c];
    }
    const float tx = mm.m[9], ty = mm.m[10], tz = mm.m[11];
    for (int row = 0; row < 3; ++row) {
        r[9 + row] = -(r[row] * tx + r[3 + row] * ty + r[6 + row] * tz);
    }
    for (int i = 0; i < 12; ++i) m[i] = r[i];
}

void AffineMatrix::NormalizeRowsAndColumns() {
    for (int r = 0; r < 3; ++r) {
        const float length =
            std::sqrt(m[r] * m[r] + m[r + 3] * m[r + 3] + m[r + 6] * m[r + 6]);
        if (length == 0.0f) {
            m[r] = 1.0f;
            m[r + 3] = 0.0f;
            m[r + 6] = 0.0f;
        } else {
            m[r] /= length;
            m[r + 3] /= length;
            m[r + 6] /= length;
        }
    }
    for (int c = 0; c < 3; ++c) {
        float* col = m + 3 * c;
        const float length = std::sqrt(col[0] * col[0] + col[1] * col[1] + col[2] * col[2]);
        if (length == 0.0f) {
            col[0] = 1.0f;
            col[1] = 0.0f;
            col[2] = 0.0f;
        } else {
            col[0] /= length;
            col[1] /= length;
            col[2] /= length;
        }
    }
}

Vector3 AffineMatrix::TransformPoint(const Vector3& p) const {
    return Vector3(m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9],
                   m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10],
                   m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11]);
}

Vector3 AffineMatrix::TransformDirection(const Vector3& v) const {
    return Vector3(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                   m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

void AffineMatrix::ToGl(float out[16]) const {
    out[0] = m[0];
    out[1] = m[1];
    out[2] = m[2];
    out[3] = 0.0f;
    out[4] = m[3];
    out[5] = m[4];
    out[6] = m[5];
    out[7] = 0.0f;
    out[8] = m[6];
    out[9] = m[7];
    out[10] = m[8];
    out[11] = 0.0f;
    out[12] = m[9];
    out[13] = m[10];
    out[14] = m[11];
    out[15] = 1.0f;
}

void AffineMatrix::FromGl(const float gl[16]) {
    static constexpr int kTaken[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int i = 0; i < 12; ++i) m[i] = gl[kTaken[i]];
}

void AffineMatrix::MultiplyGl() const {
    float gl[16];
    ToGl(gl);
    glMultMatrixf(gl);
}

void AffineMatrix::LoadGl() const {
    float gl[16];
    ToGl(gl);
    glLoadMatrixf(gl);
}

void AffineMatrix::FromGlModelview() {
    float gl[16];
    FromGlModelviewInto(gl);
}

void AffineMatrix::FromGlModelviewInto(float out[16]) {
    glGetFloatv(GL_MODELVIEW_MATRIX, out);
    FromGl(out);
}
