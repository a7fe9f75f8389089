#pragma once

#include "stitch/sift/Keypoint.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class SIFTObject;

// Gradients (magnitude, angle in 0 .. 2 pi) of the inner levels, taken only
// for the pixels that orientations and descriptors read, on first reading:
// most of a picture lies outside every window. The tiles that some window
// touches live in the object's gradient store, each row of a tile marked as
// not yet taken. Keypoints come level by level, so the levels take turns in
// one level's worth of store: fresh memory is slow to touch the first time.
// Within one level several threads may read at once: a tile row is taken
// by the first to need it, and the others wait for it.
class SiftGradientStore
{
public:
    static constexpr int kTile = 16;
    static constexpr int kTileFloats = kTile * kTile * 2;

    explicit SiftGradientStore(SIFTObject* object) : m_object(object) {}

    // Sets up the tiles within reach of the keypoints' orientation and
    // descriptor windows; -2 when memory runs out.
    int Prepare(const std::vector<Keypoint>& keypoints);

    // The tiles of one level; a pixel may be read only inside a prepared
    // window, away from the level's border.
    struct Level
    {
        const std::int32_t* tiles = nullptr;
        int tilesPerRow = 0;
        float* block = nullptr;
        std::atomic<std::uint8_t>* rows = nullptr; // per tile row: kFree, kTaking, kTaken
        const float* image = nullptr;              // the level itself
        int width = 0;

        // (magnitude, angle) of the pixel.
        const float* at(int x, int y) const
        {
            const unsigned ux = unsigned(x), uy = unsigned(y);
            const std::int64_t tile = tiles[(uy / kTile) * unsigned(tilesPerRow) + ux / kTile];
            float* g = block + tile * kTileFloats + ((uy % kTile) * kTile + ux % kTile) * 2;
            std::atomic<std::uint8_t>& state = rows[tile * kTile + uy % kTile];
            if (state.load(std::memory_order_acquire) != kTaken)
                take(x, y, g, state);
            return g;
        }
        // The (magnitude, angle) pairs of pixels x .. x + n - 1 of row y.
        void row(int x, int y, int n, float* out) const;
        void take(int x, int y, float* g, std::atomic<std::uint8_t>& state) const;
    };
    static constexpr std::uint8_t kFree = 0, kTaking = 1, kTaken = 2;
    // The level's tiles; where levels share the store, one that was not
    // the last asked for starts again with nothing taken.
    Level LevelOf(int octave, int s) const;
    // The level of keypoint k's extremum; false where it has none that
    // orientations are taken on (see SiftOrientations).
    bool LevelFor(const Keypoint& k, Level* level) const;
    SIFTObject* Object() const { return m_object; }

private:
    int slot(int octave, int s) const;

    SIFTObject* m_object;
    // Per inner level of each octave: the tile numbers in the store, -1
    // where no window reaches, from the level's first tile in the store.
    std::vector<std::vector<std::int32_t>> m_tiles;
    std::vector<int> m_tilesPerRow;
    std::vector<std::int64_t> m_first; // the level's first tile
    std::vector<std::int32_t> m_counts;
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_rows; // a state per tile row
    bool m_shared = false;             // every level's first tile is 0
    mutable int m_current = -1;        // the level the shared store holds
};

// Up to four dominant orientations (radians) of a refined keypoint, in
// histogram bin order; returns their number (0 for a keypoint of the last
// octave, outside its octave or at an outer level).
int SiftOrientations(const SiftGradientStore& store, const Keypoint& k, float angles[4]);
// The same on the keypoint's level, as LevelFor gives it: any number of
// threads may take keypoints of that level at once.
int SiftOrientations(const SIFTObject* object, const SiftGradientStore::Level& level, const Keypoint& k,
                     float angles[4]);
// The 128-byte descriptor of the keypoint at orientation theta; all zeros
// when the window holds no gradient. Leaves descriptor empty when the
// keypoint is not valid (as for SiftOrientations) or theta is not finite.
void SiftDescriptor(const SiftGradientStore& store, const Keypoint& k, float theta,
                    std::vector<unsigned char>& descriptor);
void SiftDescriptor(const SIFTObject* object, const SiftGradientStore::Level& level, const Keypoint& k, float theta,
                    std::vector<unsigned char>& descriptor);
