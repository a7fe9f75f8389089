#pragma once

#include "stitch/image/Rect.h"

// Point twins between an image and one neighbour: twin i is m_Twins[i][0]
// in this image and m_Twins[i][1] in the neighbour, in pixels of the layer
// last matched.
struct PointTwinList
{
    static constexpr int kCapacity = 40;

    int m_lCount = 0;
    tagPOINT m_Twins[kCapacity][2] = {};
    // How many twins block matching found on the layer last matched before
    // the consensus filter kept m_lCount of them; 0 when the twins were not
    // filtered (the coarse stage, defaults, a fine-tune, a removal).
    int m_lMatched = 0;
};
