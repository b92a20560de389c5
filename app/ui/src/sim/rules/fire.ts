// Defensible space around homes: the zones at 5, 30 and 100 ft beyond each home, what stands too
// close in them, and the rings that show both on the ground.
import { DoubleSide, Group, Mesh, MeshBasicMaterial, RingGeometry, type Object3D } from 'three';
import type { Door, ItemShape } from '../joins/shapes';
import type { CatalogItem } from '../types';
import { HOME_SET } from './classes';
import { shortName } from './names';
import { FT_TO_M } from '../units';

/** The outer edge of zones 0, 1 and 2, beyond the home's radius. */
export const FIRE_ZONES_M = [5 * FT_TO_M, 30 * FT_TO_M, 100 * FT_TO_M] as const;
export const ZONE_COLOURS = ['#C8553D', '#D9A441', '#5E8C6A'] as const;
const FAIL_COLOUR = '#D23A2A';
const UNKNOWN_RADIUS_M = 1;
const DOOR_OUT_M = 0.45;
const DOOR_IN_M = 0.55;
const RING_Y_M = 0.05;
const RING_SEGMENTS = 128;
const ZONE_HALF_WIDTH_M = 0.09;
const ISSUE_HALF_WIDTH_M = 0.12;
const ISSUE_OFFSET_M = 0.35;
const RING_OPACITY = 0.9;
/** Builders whose door the zones mark even without a floor plan. */
const DOOR_BUILDERS = new Set([
  'cabin',
  'vtcottage',
  'modular',
  'yurt',
  'shed',
  'outhouse',
  'greenhouse',
  'coop',
  'tinyhouse',
  'aframe',
  'geodome',
  'barn',
  'sauna',
  'containerCabin',
  'tipi',
]);

export interface FireItem {
  uid: string;
  id: string;
  name: string;
  builder: string;
  x: number;
  z: number;
  r: number;
  hw: number;
  hd: number;
  rot: number;
  door?: { x: number; z: number };
  doorIn?: { x: number; z: number };
}

export interface FireSource {
  uid: string;
  item: CatalogItem;
  x: number;
  z: number;
  rot: number;
  /** Has a floor plan of its own. */
  fitted?: boolean;
}

/** The placed things as the fire zones read them; a model of unknown size counts 1 m round. */
export function fireItems(
  list: readonly FireSource[],
  shapeOf: (item: CatalogItem) => ItemShape | null,
  doorOf: (item: CatalogItem) => Door | null,
): FireItem[] {
  return list.map((t) => {
    const shape = shapeOf(t.item);
    const s = t.item.scale ?? 1;
    const hw = shape ? ((shape.maxX - shape.minX) * s) / 2 : UNKNOWN_RADIUS_M;
    const hd = shape ? ((shape.maxZ - shape.minZ) * s) / 2 : UNKNOWN_RADIUS_M;
    const out: FireItem = {
      uid: t.uid,
      id: t.item.id,
      name: t.item.name,
      builder: t.item.builder,
      x: t.x,
      z: t.z,
      r: shape ? Math.max(hw, hd) : UNKNOWN_RADIUS_M,
      hw,
      hd,
      rot: t.rot,
    };
    const door = (t.fitted || DOOR_BUILDERS.has(t.item.builder)) && doorOf(t.item);
    if (door) {
      const a = (t.rot * Math.PI) / 180;
      const at = (k: number): { x: number; z: number } => {
        const u = (door.x + door.nx * k) * s;
        const v = (door.z + door.nz * k) * s;
        return {
          x: t.x + u * Math.cos(a) + v * Math.sin(a),
          z: t.z - u * Math.sin(a) + v * Math.cos(a),
        };
      };
      out.door = at(DOOR_OUT_M / s);
      out.doorIn = at(-DOOR_IN_M / s);
    }
    return out;
  });
}

export interface FireZoneIssue {
  uid: string;
  level: 'fail' | 'check';
  text: string;
}

const homeName = (name: string): string => {
  const s = shortName(name);
  return s.charAt(0).toLowerCase() + s.slice(1);
};

/** What stands too close to a home, at most one issue a thing; none without a home. */
export function fireZoneIssues(items: readonly FireItem[]): FireZoneIssue[] {
  const homes = items.filter((i) => HOME_SET.has(i.builder));
  if (homes.length === 0) return [];
  const out: FireZoneIssue[] = [];
  for (const item of items) {
    if (HOME_SET.has(item.builder)) continue;
    let home = homes[0];
    let gapM = Infinity;
    for (const h of homes) {
      const g = Math.hypot(item.x - h.x, item.z - h.z) - item.r - h.r;
      if (g < gapM) {
        gapM = g;
        home = h;
      }
    }
    const ft = Math.max(0, Math.round(gapM / FT_TO_M));
    const lead = `${shortName(item.name)} is ${ft} ft from the ${homeName(home.name)}.`;
    const b = item.builder;
    if ((b === 'firewood' || b === 'crate') && gapM < 30 * FT_TO_M)
      out.push({
        uid: item.uid,
        level: 'fail',
        text: `${lead} Move wood piles to Zone 2, at least 30 ft away, with 10 ft of bare soil around them.`,
      });
    else if ((b === 'propane' || b === 'propane20') && gapM < 10 * FT_TO_M)
      out.push({
        uid: item.uid,
        level: 'fail',
        text: `${lead} Keep 10 ft of bare soil around propane tanks.`,
      });
    else if (['shed', 'coop', 'greenhouse', 'outhouse', 'deck'].includes(b) && gapM < 10 * FT_TO_M)
      out.push({
        uid: item.uid,
        level: 'check',
        text: `${lead} Outbuildings in Zone 1 need 10 ft of bare soil around them.`,
      });
    else if (['pine', 'pineTall', 'fruitguild'].includes(b) && gapM < 10 * FT_TO_M)
      out.push({
        uid: item.uid,
        level: 'check',
        text: `${lead} Keep branches 10 ft from the roof, chimney and stovepipe.`,
      });
  }
  return out;
}

function ring(x: number, z: number, y: number, r: number, half: number, colour: string): Mesh {
  const geo = new RingGeometry(Math.max(0, r - half), r + half, RING_SEGMENTS);
  geo.rotateX(-Math.PI / 2);
  const mat = new MeshBasicMaterial({
    color: colour,
    transparent: true,
    opacity: RING_OPACITY,
    depthWrite: false,
    side: DoubleSide,
  });
  const mesh = new Mesh(geo, mat);
  mesh.position.set(x, y + RING_Y_M, z);
  mesh.renderOrder = 2;
  return mesh;
}

/** The overlay: three zone rings round every home and a ring round every thing too close. */
export function fireZoneGroup(
  items: readonly FireItem[],
  heightAt: (x: number, z: number) => number = () => 0,
): Group {
  const group = new Group();
  group.name = 'fire-zones';
  for (const h of items.filter((i) => HOME_SET.has(i.builder)))
    FIRE_ZONES_M.forEach((d, k) =>
      group.add(ring(h.x, h.z, heightAt(h.x, h.z), h.r + d, ZONE_HALF_WIDTH_M, ZONE_COLOURS[k])),
    );
  const byUid = new Map(items.map((i) => [i.uid, i]));
  for (const issue of fireZoneIssues(items)) {
    const i = byUid.get(issue.uid) as FireItem;
    const colour = issue.level === 'fail' ? FAIL_COLOUR : ZONE_COLOURS[1];
    group.add(ring(i.x, i.z, heightAt(i.x, i.z), i.r + ISSUE_OFFSET_M, ISSUE_HALF_WIDTH_M, colour));
  }
  return group;
}

/** Frees the overlay's geometry and materials. */
export function disposeGroup(group: Object3D): void {
  group.traverse((o) => {
    if (o instanceof Mesh) {
      (o.geometry as RingGeometry).dispose();
      (o.material as MeshBasicMaterial).dispose();
    }
  });
  group.removeFromParent();
}
