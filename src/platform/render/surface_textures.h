// Pictures of surfaces made by code: asphalt, marked roads, kerbs, building
// fronts, ground layers, water, and the soft sprites of smoke, shadows and
// skid marks. The game ships no image files; each picture is made the first
// time it is asked for and shared after, and its pixels are painted only
// when something first reads them (a renderer's upload), so a headless run
// that builds the city but never draws pays nothing for them.
//
// Road pictures run across the road in u (0 at the left edge, 1 at the
// right) and along it in v, one picture every kRoadTileMetres. Every other
// surface tiles in both directions.
//
// Threading: main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace vantrel {

namespace SurfaceTextures {

// Metres of road one road picture covers along the road.
inline constexpr float kRoadTileMetres = 12;
// Where the markings lie, as fractions of the road picture: the dashed
// centre line (u within kCentreHalfWidth of 0.5, v below kDashLength), the
// solid edge lines (u in kEdgeLineFrom..kEdgeLineTo from either side) and,
// on the courses, the kerbs (u below kKerbWidth from either side) in
// kKerbBlocks red and white blocks per picture.
inline constexpr float kCentreHalfWidth = 0.012f;
inline constexpr float kDashLength = 0.4f;
inline constexpr float kEdgeLineFrom = 0.045f, kEdgeLineTo = 0.065f;
inline constexpr float kKerbWidth = 0.04f;
inline constexpr int kKerbBlocks = 8;
// Metres one tile of the building front covers: two window bays across
// and two floors up.
inline constexpr float kFacadeTileWidth = 8, kFacadeTileHeight = 6.4f;
// A texture coordinate of the building front that shows plain wall, for
// faces (roofs) that must show no windows.
inline constexpr float kFacadePlainU = 0.02f, kFacadePlainV = 0.02f;

// Plain asphalt with grain, tiling; for squares and lots.
std::shared_ptr<Texture2D> Asphalt();
// A street: asphalt, solid white edge lines and a dashed white centre line.
std::shared_ptr<Texture2D> StreetRoad();
// A drift course: asphalt, red and white kerbs at both edges and a solid
// white line inside each.
std::shared_ptr<Texture2D> CourseRoad();
// Packed dirt with stones, tiling.
std::shared_ptr<Texture2D> Dirt();
// A building front in white and light greys (the vertex colour tints it):
// rows of windows with sills, some lit.
std::shared_ptr<Texture2D> Facade();
// Water ripples with light streaks, tiling; scrolled over time it shimmers.
std::shared_ptr<Texture2D> Water();
// A tiling ground layer chosen by the words in its name (grass, dirt,
// sand, rock, asphalt, ...); `index` varies the grain of unknown names.
std::shared_ptr<Texture2D> TerrainLayer(const std::string& name, int index);
// A soft round puff: white, alpha falling from the middle to clear at the
// rim with a little lumpiness; the smoke's sprite.
std::shared_ptr<Texture2D> SmokePuff();
// A soft dark blob for a car's ground shadow: alpha 1 in the middle of a
// rounded rectangle, fading to 0 at the picture's edges.
std::shared_ptr<Texture2D> SoftShadow();
// A tire's mark: dark rubber with tread lines along v, soft at the sides.
std::shared_ptr<Texture2D> SkidMark();

// How many pictures have been made in this process so far: a second
// request for the same picture makes none.
int generatedCount();

}  // namespace SurfaceTextures

}  // namespace vantrel
