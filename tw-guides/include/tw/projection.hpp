// Map projections into the 975 x 610 frame: the projections and fits with which the embedded
// atlases were made, so projected points (towns, pins, image corners) fall onto the atlas outlines.
#pragma once

#include "tw/atlas.hpp"

namespace tw::geo {

// Parameterised equal-area conic (angles in degrees): lon is rotated and wrapped into [-180, 180],
// the centre is not rotated; x = tx + scale * (p.x - c.x), y = ty - scale * (p.y - c.y).
Point conic_equal_area(double lon, double lat, double rotate, double center_lon, double center_lat,
                       double parallel1, double parallel2, double scale, double translate_x,
                       double translate_y);

// Frame point of (lon, lat) for the current thread's country: the US composite (lower 48 plus the
// Alaska, American Samoa, Guam/Northern Mariana, Puerto Rico/Virgin Islands and Hawaii insets), the
// Canadian Lambert conformal conic (EPSG 3347), or the country's spherical Albers fit. Never fails;
// points outside the country land outside the frame, NaN gives NaN.
Point albers_usa(double lon, double lat);

// The same for an explicit country.
Point project(Country c, double lon, double lat);

}  // namespace tw::geo
