#pragma once
// The stored map's elevations: one sample per 8 m tile of the 500 x 500 tile
// grid. A few samples are control points whose elevation the designer set;
// every other sample takes the inverse-distance mean of the nearest control
// point in each of the eight octants around it.
//
// Elevations are in units of 0.1 m, held in 16 bits and read as unsigned
// (0 .. 6,553.5 m); 200 (20 m) when nothing else is known.
//
// Elevation records come from game files other players made: the reader
// checks every record against the bytes left and refuses a record whose
// octant block does not match its presence bits or names a point outside the
// grid; the grid changes only when every record of the window was read.
//
// Every scenario, saved battle and turn file read makes a grid, while a
// section names a window that is often a small part of it: the samples are
// made a square chunk at a time, when a sample of the chunk is first looked
// at or changed, so that a grid costs what its window uses. (Looking at a
// sample of a const grid may thus make its chunk: a grid is not for use
// from two threads at once.)
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class Stream;

// A rectangle of tiles, x0 .. x0 + w - 1 by y0 .. y0 + h - 1.
struct TileWindow {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// The octant of a control point seen from a sample, counter-clockwise from
// east, each 45 degrees with its lower boundary included; dx = dy = 0 gives 2.
std::int32_t ElevationOctantOf(std::int32_t dx, std::int32_t dy);

struct ElevationOctant {
    std::uint32_t distance2 = 0;  // squared distance in tiles; 0 = no control point
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

class ElevationGrid;

struct ElevationSample {
    static constexpr std::int16_t kDefaultElevation = 200;

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t elevation = kDefaultElevation;
    ElevationOctant octants[8];

    // The elevation as the map uses it: unsigned, in 0.1 m.
    std::uint32_t Unsigned() const { return static_cast<std::uint16_t>(elevation); }
    float Metres() const { return static_cast<float>(Unsigned()) * 0.1f; }

    // The nearest control point per octant over the grid's control set (ties
    // to the smaller x, then the smaller y); octants without one get
    // distance 0.
    void FindNearestPerOctant(const ElevationGrid& grid);
    // The same search for octant k alone.
    void RescanOctant(const ElevationGrid& grid, std::int32_t k);
    // The elevation from the octants: weights 1 / d^0.65 (d the squared
    // distance); 200 without any.
    void Interpolate(const ElevationGrid& grid);

    // One record: block size, presence bits and the present octants' points
    // (12 bits each), the i16 elevation and the control-point byte.
    void Write(Stream& stream, bool isControlPoint) const;
};

class ElevationGrid {
public:
    static constexpr std::int32_t kSide = 500;
    // Format versions: from 35 the samples are stored as records, before it
    // as a list of control points.
    static constexpr std::int32_t kFirstRecordVersion = 35;

    // Every sample with its coordinates, elevation 200 and empty octants; no
    // control points.
    ElevationGrid();

    // Sample (x, y); null outside the grid.
    ElevationSample* At(std::int32_t x, std::int32_t y);
    const ElevationSample* At(std::int32_t x, std::int32_t y) const;
    bool IsControlPoint(std::int32_t x, std::int32_t y) const;
    // Position x x 500 + y of every control point, in grid order.
    const std::set<std::int32_t>& ControlPoints() const { return control_; }
    // Makes (x, y) a control point with the elevation; false outside the
    // grid. Other samples are not updated (RebuildAll, UpdateSample).
    bool AddControlPoint(std::int32_t x, std::int32_t y, std::int16_t elevation);

    // removeControlPoint: the sample leaves the control set first;
    // otherwise a control point is left alone. Then the octants are found
    // afresh and the elevation interpolated.
    void UpdateSample(ElevationSample& sample, bool removeControlPoint);
    // Removes the point and refreshes, in the window, the octant of every
    // other sample that named it.
    void RemoveControlPoint(std::int32_t x, std::int32_t y, const TileWindow& window);
    // UpdateSample (not removing) for every sample of the window.
    void RebuildAll(const TileWindow& window);

    // The records of the window, x outer and y inner, at their absolute
    // positions; a version below 35 holds the old control-point list instead
    // (the caller rebuilds the window after it). False, with the grid as it
    // was, for a window outside the grid or a damaged or short record.
    bool Read(Stream& stream, const TileWindow& window, std::int32_t version);
    void Write(Stream& stream, const TileWindow& window) const;

private:
    static constexpr std::int32_t kChunkSide = 20;
    static constexpr std::int32_t kChunksAlong = kSide / kChunkSide;
    static_assert(kChunksAlong * kChunkSide == kSide);

    // Sample (x, y) inside the grid, its chunk made first when it has none.
    ElevationSample& SampleOf(std::int32_t x, std::int32_t y) const;

    // kChunksAlong x kChunksAlong chunks, chunk (cx, cy) at cx x kChunksAlong
    // + cy, each x-major: (x, y) at (x % kChunkSide) x kChunkSide + y %
    // kChunkSide; null until made (as default samples).
    mutable std::vector<std::unique_ptr<ElevationSample[]>> chunks_;
    std::set<std::int32_t> control_;
};

// The window lies inside the 500 x 500 grid with a positive size.
bool IsElevationWindow(const TileWindow& window);
