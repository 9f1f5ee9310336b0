/*
 * Keeps the current matrix and the saved ones in memory and, with feedGl_, repeats each operation
 * on GL.
 */
#include "model/MatrixStack.h"

#include <GL/gl.h>

MatrixStack::MatrixStack(const AffineMatrix& start, bool feedGl) : current_(start), feedGl_(feedGl) {}

void MatrixStack::Push() {
    saved_.push_back(current_);
    if (feedGl_) glPushMatrix();
}

void MatrixStack::Pop() {
    // Leaving before glPopMatrix keeps an unmatched Pop away from GL's stack as well.
    if (saved_.empty()) return;
    current_ = saved_.back();
    saved_.pop_back();
    if (feedGl_) glPopMatrix();
}

void MatrixStack::Multiply(const AffineMatrix& m) {
    current_.SetProduct(m, current_);
    if (feedGl_) m.MultiplyGl();
}

void MatrixStack::Load(const AffineMatrix& m) {
    current_ = m;
    if (feedGl_) m.LoadGl();
}
