#pragma once
// A modelview matrix stack of our own on AffineMatrix, for posing node trees:
// it mirrors push, pop, multiply and load, and feeds the same operations to
// GL only while drawing. Model points (muzzles, hatches, crew points) are
// posed from simulation code in every computed turn, so they are found
// without a GL context and without reading matrices back from GL.
#include <vector>

#include "gfx/AffineMatrix.h"

class MatrixStack {
public:
    // Starts at start; with feedGl every operation is also made on GL's
    // current matrix stack (the caller has the modelview selected).
    MatrixStack(const AffineMatrix& start, bool feedGl);

    void Push();
    // Back to the matrix of the matching Push; nothing without one.
    void Pop();
    // current = current x m (m applies first), as glMultMatrix.
    void Multiply(const AffineMatrix& m);
    void Load(const AffineMatrix& m);
    const AffineMatrix& Current() const { return current_; }
    bool FeedsGl() const { return feedGl_; }

private:
    AffineMatrix current_;
    std::vector<AffineMatrix> saved_;
    bool feedGl_;
};
