#pragma once
#include <QImage>
#include <QRect>

// 3-D edges and the dotted focus rectangle of the classic button look.
namespace edges {

enum Edge : int {
    BDR_RAISEDOUTER = 1,
    BDR_SUNKENOUTER = 2,
    BDR_RAISEDINNER = 4,
    BDR_SUNKENINNER = 8,
    EDGE_RAISED = 5,
    EDGE_ETCHED = 6,
    EDGE_BUMP = 9,
    EDGE_SUNKEN = 10,
};

enum Flags : int {
    BF_RECT = 0x000F,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};

// Draws the edge on all four sides of r (exclusive right and bottom); with BF_ADJUST r shrinks
// by the lines drawn. BF_MONO draws one-colour black lines, BF_FLAT lines in the shadow colour.
void DrawEdge(QImage& img, QRect& r, int edge, int flags);

// Inverts every other pixel of the outline of r (exclusive right and bottom).
void DrawFocusRect(QImage& img, const QRect& r);

} // namespace edges
