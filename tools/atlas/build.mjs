#!/usr/bin/env node
// Builds the boundary atlases from one set of sources with the frame projections:
//   --native DIR   the twelve topologies the native library embeds (<cc>.topo.json)
//   --web DIR      the web interface's boundary files (the US module as published, the eleven
//                  country modules, world.json)
//   --geo DIR      the country boundary sources (default: ../shared/geo beside the repository)
//   --write-registry  rewrite tools/shared/area-ids.json from the sources (ids are otherwise checked
//                  against it, so a changed source cannot silently renumber areas)
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { topology } from 'topojson-server';
import {
  feature,
  mergeArcs,
  quantize,
  bbox as topoBbox,
  transform as topoTransform,
} from 'topojson-client';
import { presimplify, simplify, filter, filterWeight } from 'topojson-simplify';
import { geoNaturalEarth1, geoPath } from 'd3-geo';
import mapshaper from 'mapshaper';
import { projector, frameOf } from './projection.mjs';
import { COUNTRIES, ATTRIBUTION, LEVEL_NOTES } from './sources.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const REGISTRY = path.join(repo, 'tools/shared/area-ids.json');
const RECONCILE = path.join(repo, 'tools/shared/county-reconcile.json');
const nodeModule = (p) => path.join(here, 'node_modules', p);

// Quantisation grid of every topology: 0.001 frame units.
const Q = 0.001;
const snap = (v) => Math.round(v / Q) * Q;

// Web module name and display name of each country.
export const MODULES = {
  ca: ['ca-divisions-lcc', 'Canada'],
  au: ['au-lgas-albers', 'Australia'],
  uk: ['uk-lads-albers', 'United Kingdom'],
  nz: ['nz-tas-albers', 'New Zealand'],
  ie: ['ie-las-albers', 'Ireland'],
  mx: ['mx-states-albers', 'Mexico'],
  jp: ['jp-prefs-albers', 'Japan'],
  pt: ['pt-municipios-albers', 'Portugal'],
  it: ['it-provinces-albers', 'Italy'],
  fr: ['fr-depts-albers', 'France'],
  za: ['za-districts-albers', 'South Africa'],
};
// Simplification threshold (triangle area in square frame units) per country; the sources are already
// generalised, this only drops detail far below what a county map shows.
const MIN_WEIGHT = { ca: 2e-4, au: 1e-4, uk: 1e-5, nz: 1e-5, fr: 1e-5, mx: 1e-4 };
// Sources whose neighbouring areas were generalised one by one (so their shared borders drift apart, or
// cross) are cleaned first: vertices snapped together, overlaps removed and small gaps filled.
const CLEAN = {
  nz: 'snap snap-interval=0.0015 -clean gap-fill-area=2km2',
  mx: 'snap snap-interval=0.0005 -clean gap-fill-area=1km2',
};

async function cleanFeatures(features, options) {
  const fc = {
    type: 'FeatureCollection',
    features: features.map((f, i) => ({
      type: 'Feature',
      properties: { i },
      geometry: f.geometry,
    })),
  };
  const out = await mapshaper.applyCommands(`-i in.json ${options} -o out.json format=geojson`, {
    'in.json': JSON.stringify(fc),
  });
  const cleaned = new Map(
    JSON.parse(out['out.json']).features.map((f) => [f.properties.i, f.geometry]),
  );
  return features.map((f, i) => ({ ...f, geometry: cleaned.get(i) ?? null }));
}

function parseArgs(argv) {
  const args = { geo: path.resolve(repo, '../shared/geo') };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--native') args.native = path.resolve(argv[++i]);
    else if (a === '--web') args.web = path.resolve(argv[++i]);
    else if (a === '--geo') args.geo = path.resolve(argv[++i]);
    else if (a === '--write-registry') args.writeRegistry = true;
    else throw new Error(`unknown argument ${a}`);
  }
  return args;
}

// ---- Geometry preparation ----

function projectRing(ring, project) {
  const out = [];
  for (const [lon, lat] of ring) {
    const [x, y] = project(lon, lat);
    const p = [snap(x), snap(y)];
    const last = out[out.length - 1];
    if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
  }
  if (out.length > 1) {
    const a = out[0],
      b = out[out.length - 1];
    if (a[0] !== b[0] || a[1] !== b[1]) out.push([a[0], a[1]]);
  }
  // Rings that collapse to a sliver are kept (a tiny county still has a place on the map).
  return out.length >= 3 ? out : null;
}

function projectGeometry(geometry, project) {
  if (!geometry) return null;
  const polygons =
    geometry.type === 'Polygon'
      ? [geometry.coordinates]
      : geometry.type === 'MultiPolygon'
        ? geometry.coordinates
        : [];
  const out = [];
  for (const polygon of polygons) {
    const shell = projectRing(polygon[0], project);
    if (!shell) continue;
    out.push([
      shell,
      ...polygon
        .slice(1)
        .map((r) => projectRing(r, project))
        .filter(Boolean),
    ]);
  }
  if (out.length === 0) return null;
  return out.length === 1
    ? { type: 'Polygon', coordinates: out[0] }
    : { type: 'MultiPolygon', coordinates: out };
}

// ---- Topology ----

// counties: [{id, state, geometry}] in frame coordinates; stateIds: ordered state ids; extra: geometries
// that belong to the nation only. North-up topologies (every country but the US) get a negative y scale
// and a y translate of 602.
function buildTopology({ counties, stateIds, extra = [], minWeight = 0, northUp, frame }) {
  const fc = (features) => ({ type: 'FeatureCollection', features });
  let topo = topology({
    counties: fc(
      counties.map((c) => ({ type: 'Feature', id: c.id, properties: {}, geometry: c.geometry })),
    ),
    extra: fc(extra.map((g) => ({ type: 'Feature', properties: {}, geometry: g }))),
  });
  const geoms = topo.objects.counties.geometries.filter((g) => g.type);
  // Geometries that share an id (renamed counties) become one.
  const byId = new Map();
  for (const g of geoms) byId.set(g.id, [...(byId.get(g.id) ?? []), g]);
  const countyGeoms = [...byId].map(([id, group]) =>
    group.length === 1 ? group[0] : { ...mergeArcs(topo, group), id },
  );
  const stateOf = (id) =>
    stateIds.filter((s) => id.startsWith(s)).sort((a, b) => b.length - a.length)[0];
  const states = stateIds.map((sid) => {
    const members = countyGeoms.filter((g) => stateOf(g.id) === sid);
    if (members.length === 0) throw new Error(`state ${sid} has no counties`);
    return { ...mergeArcs(topo, members), id: sid };
  });
  const extraGeoms = topo.objects.extra.geometries.filter((g) => g.type);
  const nation = { ...mergeArcs(topo, [...countyGeoms, ...extraGeoms]) };
  topo.objects = {
    counties: {
      type: 'GeometryCollection',
      geometries: countyGeoms.map((g) => ({ type: g.type, id: g.id, arcs: g.arcs })),
    },
    states: {
      type: 'GeometryCollection',
      geometries: states.map((g) => ({ type: g.type, id: g.id, arcs: g.arcs })),
    },
    nation: { type: 'GeometryCollection', geometries: [{ type: nation.type, arcs: nation.arcs }] },
  };
  if (minWeight > 0) {
    topo = simplify(presimplify(topo), minWeight);
    topo = filter(topo, filterWeight(topo, 1e-9));
  }
  const transform = northUp
    ? { scale: [Q, -Q], translate: [0, 602] }
    : { scale: [Q, Q], translate: [0, 0] };
  topo = closeRings(quantize(topo, transform));
  topo.bbox = topoBbox(topo).map((v) => Math.round(v * 1000) / 1000);
  const out = { type: 'Topology', bbox: topo.bbox, transform: topo.transform };
  if (frame) out.frame = frame;
  out.objects = topo.objects;
  out.arcs = topo.arcs;
  return out;
}

// Closes every ring whose last arc does not end where its first arc starts (us-atlas's Illinois is one
// quantum short) with a closing arc, so that every decoded ring is closed. Works on a quantized topology.
function closeRings(topo) {
  const ends = topo.arcs.map((arc) => {
    let x = 0,
      y = 0;
    for (const [dx, dy] of arc) {
      x += dx;
      y += dy;
    }
    return { start: arc[0], end: [x, y] };
  });
  const from = (ref) => (ref < 0 ? ends[~ref].end : ends[ref].start);
  const to = (ref) => (ref < 0 ? ends[~ref].start : ends[ref].end);
  const closeRing = (ring) => {
    if (!Array.isArray(ring) || ring.length === 0) return;
    const a = from(ring[0]),
      b = to(ring[ring.length - 1]);
    if (a[0] === b[0] && a[1] === b[1]) return;
    topo.arcs.push([
      [b[0], b[1]],
      [a[0] - b[0], a[1] - b[1]],
    ]);
    ends.push({ start: b, end: a });
    ring.push(topo.arcs.length - 1);
  };
  for (const object of Object.values(topo.objects)) {
    for (const g of object.geometries) {
      if (g.type === 'Polygon') g.arcs.forEach(closeRing);
      else if (g.type === 'MultiPolygon') g.arcs.forEach((polygon) => polygon.forEach(closeRing));
    }
  }
  return topo;
}

// Every county id must begin with the id of exactly one state.
function checkIds(cc, topo) {
  const states = topo.objects.states.geometries.map((g) => g.id);
  const ids = new Set();
  for (const g of topo.objects.counties.geometries) {
    const owners = states.filter((s) => g.id.startsWith(s));
    if (owners.length !== 1)
      throw new Error(`${cc}: county ${g.id} begins with ${owners.length} state ids`);
    if (ids.has(g.id)) throw new Error(`${cc}: duplicate county ${g.id}`);
    ids.add(g.id);
  }
}

// ---- Countries ----

// The US keeps us-atlas's own topology (its states and nation were merged from its counties): every arc
// point is projected with the composite, then renamed counties are merged under their current codes.
function buildUS() {
  const us = JSON.parse(fs.readFileSync(nodeModule('us-atlas/counties-10m.json'), 'utf8'));
  const reconcile = JSON.parse(fs.readFileSync(RECONCILE, 'utf8'));
  const alias = new Map(reconcile.aliases.map((a) => [a.geometry, a.code]));
  // The western Aleutians lie past 180°: write them as longitudes below -180 so the Alaska inset takes them.
  const project = (lon, lat) => projector('us')(lon > 0 && lat > 45 ? lon - 360 : lon, lat);
  const arcs = us.arcs.map((arc) => {
    const absolute = topoTransform(us.transform);
    return arc.map((p, i) => {
      const [lon, lat] = absolute(p, i);
      const [x, y] = project(lon, lat);
      return [snap(x), snap(y)];
    });
  });
  const topo = { type: 'Topology', objects: {}, arcs };
  const byId = new Map();
  for (const g of us.objects.counties.geometries) {
    const id = alias.get(g.id) ?? g.id;
    byId.set(id, [...(byId.get(id) ?? []), g]);
  }
  const counties = [...byId].map(([id, group]) => {
    const g = group.length === 1 ? group[0] : mergeArcs(topo, group);
    return { type: g.type, id, arcs: g.arcs };
  });
  const plain = (g) => ({ type: g.type, ...(g.id != null ? { id: g.id } : {}), arcs: g.arcs });
  topo.objects = {
    counties: { type: 'GeometryCollection', geometries: counties },
    states: { type: 'GeometryCollection', geometries: us.objects.states.geometries.map(plain) },
    nation: {
      type: 'GeometryCollection',
      geometries: us.objects.nation.geometries.map((g) => ({ type: g.type, arcs: g.arcs })),
    },
  };
  const q = closeRings(quantize(topo, { scale: [Q, Q], translate: [0, 0] }));
  const out = {
    type: 'Topology',
    bbox: topoBbox(q).map((v) => Math.round(v * 1000) / 1000),
    transform: q.transform,
    objects: q.objects,
    arcs: q.arcs,
  };
  checkIds('us', out);
  return out;
}

async function buildCountry(cc, geoDir) {
  const src = COUNTRIES[cc](path.join(geoDir, cc));
  if (CLEAN[cc]) src.features = await cleanFeatures(src.features, CLEAN[cc]);
  const project = projector(cc);
  const counties = src.features.map((f) => ({
    ...f,
    geometry: projectGeometry(f.geometry, project),
  }));
  for (const c of counties)
    if (!c.geometry) throw new Error(`${cc}: ${c.id} has no geometry in the frame`);
  const extra = (src.extra ?? []).map((g) => projectGeometry(g, project)).filter(Boolean);
  const topo = buildTopology({
    counties,
    extra,
    stateIds: src.states.map((s) => s[0]),
    minWeight: MIN_WEIGHT[cc] ?? 0,
    northUp: true,
    frame: frameOf(cc),
  });
  checkIds(cc, topo);
  const registry = {
    name: MODULES[cc][1],
    topology: MODULES[cc][0],
    attribution: ATTRIBUTION[cc],
    ...(LEVEL_NOTES[cc] ? { note: LEVEL_NOTES[cc] } : {}),
    states: src.states.map(([id, code, name]) => ({ id, code, name })),
    counties: src.features
      .map((f) => ({
        id: f.id,
        state: f.state,
        name: String(f.name).replace(/\s+/g, ' ').trim(),
        source: f.source,
      }))
      .sort((a, b) => (a.id < b.id ? -1 : 1)),
  };
  return { topo, registry };
}

function buildWorld() {
  const w = JSON.parse(fs.readFileSync(nodeModule('world-atlas/countries-50m.json'), 'utf8'));
  const features = feature(w, w.objects.countries).features.filter((f) => f.id !== '010'); // no Antarctica
  const projection = geoNaturalEarth1().fitExtent(
    [
      [8, 8],
      [967, 602],
    ],
    { type: 'FeatureCollection', features },
  );
  const p = geoPath(projection).digits(1);
  const r1 = (v) => Math.round(v * 10) / 10;
  const countries = features.map((f) => {
    const [[x0, y0], [x1, y1]] = p.bounds(f);
    const [cx, cy] = p.centroid(f);
    return {
      id: f.id ?? '',
      name: f.properties.name,
      d: p(f) ?? '',
      bbox: [r1(x0), r1(y0), r1(x1), r1(y1)],
      centroid: [r1(cx), r1(cy)],
      area: r1(p.area(f)),
    };
  });
  return { source: ATTRIBUTION.world, w: 975, h: 610, countries };
}

// ---- Output ----

function writeIfChanged(file, text) {
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const tmp = `${file}.tmp-${process.pid}`;
  fs.writeFileSync(tmp, text);
  fs.renameSync(tmp, file);
}

// One line per region and area, so the file reads (and diffs) as a table.
function formatRegistry(doc) {
  const lines = ['{'];
  const top = Object.entries(doc);
  top.forEach(([key, value], i) => {
    const comma = i < top.length - 1 ? ',' : '';
    if (key !== 'countries') {
      lines.push(` ${JSON.stringify(key)}: ${JSON.stringify(value)}${comma}`);
      return;
    }
    lines.push(' "countries": {');
    const ccs = Object.entries(value);
    ccs.forEach(([cc, entry], j) => {
      lines.push(`  ${JSON.stringify(cc)}: {`);
      const keys = Object.entries(entry);
      keys.forEach(([k, v], m) => {
        const c2 = m < keys.length - 1 ? ',' : '';
        if (Array.isArray(v)) {
          lines.push(`   ${JSON.stringify(k)}: [`);
          v.forEach((row, n) =>
            lines.push(`    ${JSON.stringify(row)}${n < v.length - 1 ? ',' : ''}`),
          );
          lines.push(`   ]${c2}`);
        } else lines.push(`   ${JSON.stringify(k)}: ${JSON.stringify(v)}${c2}`);
      });
      lines.push(`  }${j < ccs.length - 1 ? ',' : ''}`);
    });
    lines.push(` }${comma}`);
  });
  lines.push('}');
  return lines.join('\n') + '\n';
}

function checkRegistry(registry) {
  if (!fs.existsSync(REGISTRY))
    throw new Error(`${REGISTRY} is missing (run with --write-registry)`);
  const fixed = JSON.parse(fs.readFileSync(REGISTRY, 'utf8')).countries;
  for (const [cc, entry] of Object.entries(registry)) {
    const want = JSON.stringify(fixed[cc]?.counties?.map((c) => [c.id, c.state, c.source]));
    const got = JSON.stringify(entry.counties.map((c) => [c.id, c.state, c.source]));
    const wantStates = JSON.stringify(fixed[cc]?.states?.map((s) => [s.id, s.code]));
    const gotStates = JSON.stringify(entry.states.map((s) => [s.id, s.code]));
    if (want !== got || wantStates !== gotStates) {
      throw new Error(
        `${cc}: the ids built from the sources differ from ${path.relative(repo, REGISTRY)}`,
      );
    }
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  if (!args.native && !args.web && !args.writeRegistry)
    throw new Error('nothing to do: give --native DIR and/or --web DIR');
  if (!fs.existsSync(args.geo))
    throw new Error(`country boundary sources not found at ${args.geo} (use --geo DIR)`);
  const registry = {};
  const topos = {};
  for (const cc of Object.keys(COUNTRIES)) {
    const { topo, registry: entry } = await buildCountry(cc, args.geo);
    topos[cc] = topo;
    registry[cc] = entry;
  }
  if (args.writeRegistry) {
    const doc = {
      format: 1,
      about:
        'The area ids of the eleven non-US atlases: region (state) ids and codes, area (county) ids, names and the source codes they come from. The atlas builder, the pack builders and the web interface all use these ids. US ids are county FIPS codes (see county-reconcile.json).',
      us: { topology: 'counties-albers-10m', attribution: ATTRIBUTION.us },
      world: { file: 'world.json', attribution: ATTRIBUTION.world },
      countries: registry,
    };
    writeIfChanged(REGISTRY, formatRegistry(doc));
  } else {
    checkRegistry(registry);
  }
  if (args.native) {
    writeIfChanged(path.join(args.native, 'us.topo.json'), JSON.stringify(buildUS()));
    for (const [cc, topo] of Object.entries(topos))
      writeIfChanged(path.join(args.native, `${cc}.topo.json`), JSON.stringify(topo));
  }
  if (args.web) {
    writeIfChanged(
      path.join(args.web, 'counties-albers-10m.json'),
      fs.readFileSync(nodeModule('us-atlas/counties-albers-10m.json'), 'utf8'),
    );
    for (const [cc, topo] of Object.entries(topos))
      writeIfChanged(path.join(args.web, `${MODULES[cc][0]}.json`), JSON.stringify(topo));
    writeIfChanged(path.join(args.web, 'world.json'), JSON.stringify(buildWorld()));
  }
}

main().catch((e) => {
  console.error(e.stack ?? String(e));
  process.exit(1);
});
