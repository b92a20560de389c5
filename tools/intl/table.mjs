// The per-area table of one country: the registry's ids, codes and names, figures computed from the
// boundaries, GeoNames places put in their areas, and the estimates built from them. Kept apart
// from the JSON files so another builder (a country pack) can take the same table.
import { geoArea, geoCentroid } from 'd3-geo';
import { blend, modelSolar, percentileScores, roundHalfAway, settlementOf } from './model.mjs';

/** Mean earth radius (IUGG), km. */
export const EARTH_RADIUS_KM = 6371.0088;
const KM2_PER_SQ_MI = 2.589988110336;
/** A place outside every outline goes to the nearest area within this distance (coasts, estuaries). */
export const COAST_SNAP_KM = 10;
/** Place kinds left out: abandoned, historical, destroyed places and sections of other places. */
export const SKIPPED_KINDS = new Set(['PPLX', 'PPLH', 'PPLQ', 'PPLW']);
/** Kinds that mark an administrative seat (a first-level seat, the national capital). */
const SEAT_KINDS = new Set(['PPLA', 'PPLC']);
/** Places under this many people are left out (the package lists some with no figure, as 0). */
export const MIN_PLACE_POPULATION = 1000;
/** Towns listed per area, largest first. */
export const TOWNS_PER_AREA = 10;

// ---- Geometry ----

function polygonsOf(geometry) {
  if (!geometry) return [];
  if (geometry.type === 'Polygon') return [geometry.coordinates];
  if (geometry.type === 'MultiPolygon') return geometry.coordinates;
  return [];
}

/** Twice the signed planar area of a ring in longitude/latitude (positive: counter-clockwise). */
function signedArea(ring) {
  let s = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++)
    s += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
  return s;
}

/**
 * The geometry with its rings wound as d3-geo reads spherical polygons: outer rings clockwise, holes
 * counter-clockwise. Sources written the GeoJSON way round would otherwise read as the whole globe
 * less the area.
 */
export function windForD3(geometry) {
  const wind = (ring, clockwise) =>
    signedArea(ring) < 0 === clockwise ? ring : ring.slice().reverse();
  const polygons = polygonsOf(geometry).map((rings) => rings.map((ring, i) => wind(ring, i === 0)));
  return { type: 'MultiPolygon', coordinates: polygons };
}

/** Area in square miles on the mean earth radius. */
export function areaSqMi(geometry) {
  return (geoArea(geometry) * EARTH_RADIUS_KM * EARTH_RADIUS_KM) / KM2_PER_SQ_MI;
}

function bboxOf(geometry) {
  let x0 = Infinity,
    y0 = Infinity,
    x1 = -Infinity,
    y1 = -Infinity;
  for (const rings of polygonsOf(geometry)) {
    for (const [x, y] of rings[0]) {
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  return [x0, y0, x1, y1];
}

function ringContains(ring, x, y) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i];
    const [xj, yj] = ring[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

/** Planar point in polygon on longitude/latitude (the outlines are small beside the globe). */
export function geometryContains(geometry, lng, lat) {
  return polygonsOf(geometry).some(
    (rings) =>
      ringContains(rings[0], lng, lat) && !rings.slice(1).some((h) => ringContains(h, lng, lat)),
  );
}

/** Distance in km from a point to an outline's edges, on a local flat projection around the point. */
export function distanceKm(geometry, lng, lat) {
  const kx = (Math.PI / 180) * EARTH_RADIUS_KM * Math.cos((lat * Math.PI) / 180);
  const ky = (Math.PI / 180) * EARTH_RADIUS_KM;
  let best = Infinity;
  for (const rings of polygonsOf(geometry)) {
    for (const ring of rings) {
      for (let i = 1; i < ring.length; i++) {
        const ax = (ring[i - 1][0] - lng) * kx,
          ay = (ring[i - 1][1] - lat) * ky;
        const bx = (ring[i][0] - lng) * kx,
          by = (ring[i][1] - lat) * ky;
        const dx = bx - ax,
          dy = by - ay;
        const len = dx * dx + dy * dy;
        const t = len === 0 ? 0 : Math.max(0, Math.min(1, -(ax * dx + ay * dy) / len));
        const d = Math.hypot(ax + t * dx, ay + t * dy);
        if (d < best) best = d;
      }
    }
  }
  return best;
}

// ---- Registry ----

/**
 * Checks a country's source features against its registry entry: every area id with the same
 * region and source code, and nothing more or less. Throws naming the country and the first
 * disagreement.
 */
export function checkAgainstRegistry(cc, entry, features, states) {
  const where = 'tools/shared/area-ids.json';
  const want = new Map(entry.counties.map((c) => [c.id, c]));
  const seen = new Set();
  for (const f of features) {
    const c = want.get(f.id);
    if (!c)
      throw new Error(`${cc}: area ${f.id} (${f.name}) of the boundary source is not in ${where}`);
    if (c.state !== f.state || c.source !== String(f.source)) {
      throw new Error(
        `${cc}: area ${f.id} of the boundary source has region ${f.state} and source code ${f.source}; ${where} says ${c.state} and ${c.source}`,
      );
    }
    seen.add(f.id);
  }
  for (const c of entry.counties)
    if (!seen.has(c.id))
      throw new Error(
        `${cc}: area ${c.id} (${c.name}) of ${where} is missing from the boundary source`,
      );
  const wantStates = entry.states.map((s) => `${s.id}/${s.code}`).join(',');
  const gotStates = states.map(([id, code]) => `${id}/${code}`).join(',');
  if (wantStates !== gotStates)
    throw new Error(
      `${cc}: the regions of the boundary source (${gotStates}) differ from ${where} (${wantStates})`,
    );
}

// ---- Places ----

/**
 * Puts each place of MIN_PLACE_POPULATION or more people in the area that contains it, or else
 * the nearest area within COAST_SNAP_KM; others are dropped. places: [{id, name, kind, population, lng, lat}] → [{place, area}].
 */
export function placeTowns(areas, places) {
  const boxes = areas.map((a) => ({ area: a, box: bboxOf(a.geometry) }));
  const snapDeg = COAST_SNAP_KM / 111; // a degree of latitude is about 111 km; longitude is widened below
  const out = [];
  for (const place of places) {
    if (SKIPPED_KINDS.has(place.kind) || !(place.population >= MIN_PLACE_POPULATION)) continue;
    const { lng, lat } = place;
    let home = null;
    for (const { area, box } of boxes) {
      if (lng < box[0] || lng > box[2] || lat < box[1] || lat > box[3]) continue;
      if (geometryContains(area.geometry, lng, lat)) {
        home = area;
        break;
      }
    }
    if (!home) {
      const padX = snapDeg / Math.max(0.1, Math.cos((lat * Math.PI) / 180));
      let best = COAST_SNAP_KM;
      for (const { area, box } of boxes) {
        if (
          lng < box[0] - padX ||
          lng > box[2] + padX ||
          lat < box[1] - snapDeg ||
          lat > box[3] + snapDeg
        )
          continue;
        const d = distanceKm(area.geometry, lng, lat);
        if (d <= best) {
          best = d;
          home = area;
        }
      }
    }
    if (home) out.push({ place, area: home });
  }
  return out;
}

const byPopulation = (a, b) =>
  b.population - a.population || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0) || a.id - b.id;

/**
 * An area's places, largest first, each town once: GeoNames lists some towns twice in one area
 * (a municipality and its town, "Bidford-on-Avon" and "Bidford-on-avon"), so a name seen again
 * in any letter case is the same town and keeps its larger figure.
 */
export function distinctTowns(places) {
  const seen = new Set();
  return places
    .slice()
    .sort(byPopulation)
    .filter((p) => {
      const key = p.name.toLocaleLowerCase('en');
      if (seen.has(key)) return false;
      seen.add(key);
      return true;
    });
}

// ---- The table ----

/**
 * One country's table.
 *   entry     its registry entry (states {id, code, name}; counties {id, state, name, source})
 *   features  the boundary source's features: [{id, state, name, source, geometry}] in longitude/latitude
 *   states    the source's regions [[id, code, name]] (checked against the registry)
 *   places    GeoNames places of the country: [{id, name, kind, population, lng, lat}]
 *   firstLevel  whether the regions are first-level divisions (then a region's seat is its capital)
 * Answers {regions, areas, towns}; areas and regions in registry order.
 */
export function countryTable({ cc, entry, features, states, places, firstLevel }) {
  checkAgainstRegistry(cc, entry, features, states);
  const geometryOf = new Map(features.map((f) => [f.id, windForD3(f.geometry)]));
  const regionById = new Map(entry.states.map((s) => [s.id, s]));
  const areas = entry.counties.map((c) => {
    const geometry = geometryOf.get(c.id);
    const [lng, lat] = geoCentroid(geometry);
    return {
      id: c.id,
      regionId: c.state,
      region: regionById.get(c.state).code,
      name: c.name,
      geometry,
      lat: roundHalfAway(lat, 4),
      lng: roundHalfAway(lng, 4),
      areaSqMi: areaSqMi(geometry),
    };
  });

  const placed = placeTowns(areas, places);
  const placesOf = new Map(areas.map((a) => [a.id, []]));
  for (const { place, area } of placed) placesOf.get(area.id).push(place);
  for (const a of areas) {
    const list = distinctTowns(placesOf.get(a.id));
    a.population = list.length ? list.reduce((s, p) => s + p.population, 0) : null;
    a.density = a.population === null ? null : roundHalfAway(a.population / a.areaSqMi, 1);
    a.settlement = settlementOf(a.density);
    a.towns = list.slice(0, TOWNS_PER_AREA);
  }

  const regions = entry.states.map((s) => {
    const members = areas.filter((a) => a.regionId === s.id);
    const known = members.filter((a) => a.population !== null);
    const population = known.length ? known.reduce((t, a) => t + a.population, 0) : null;
    const area = members.reduce((t, a) => t + a.areaSqMi, 0);
    const [, lat] = geoCentroid({
      type: 'GeometryCollection',
      geometries: members.map((a) => a.geometry),
    });
    const seats = firstLevel
      ? members
          .flatMap((a) => placesOf.get(a.id))
          .filter((p) => SEAT_KINDS.has(p.kind))
          .sort(byPopulation)
      : [];
    return {
      id: s.id,
      code: s.code,
      name: s.name,
      population,
      areaSqMi: area,
      density: population === null ? null : roundHalfAway(population / area, 1),
      solar: modelSolar(lat),
      capital: seats.length ? seats[0].name : null,
    };
  });
  const solarScores = percentileScores(new Map(regions.map((r) => [r.code, r.solar])), true);
  const communityScores = percentileScores(new Map(regions.map((r) => [r.code, r.density])), false);
  for (const r of regions) {
    r.scoreSolar = solarScores.get(r.code);
    r.scoreCommunity = communityScores.get(r.code);
    r.score = blend({ score_solar: r.scoreSolar, score_community: r.scoreCommunity });
  }
  return { regions, areas, placedCount: placed.length };
}
