// The floor plan and roof plan a gabled shell's file carries in its "interior" node, measured from
// the shell's own parts: the floor inside its walls at their base, the ceilings under its eaves
// and ridge, the door and windows from their parts, and the roof plan from the roof slabs' outer
// faces. The ridge runs along the model's x; the floor's y is the model's −z.
import type { SolidPart, Vec3 } from '../../app/ui/src/sim/models/index.ts';
import type { Face, InteriorOpening, InteriorSpec } from '../../app/ui/src/sim/interior/types.ts';

/** The walls' thickness inside their outer faces, and what the roof framing takes off the ceiling (m). */
const WALL_THICKNESS = 0.1;
const CEILING_FRAMING = 0.2;
/** Openings' sizes and heights are kept to the centimetre. */
const cm = (v: number): number => Math.round(v * 100) / 100;

interface Bounds {
  lo: Vec3;
  hi: Vec3;
}

function boundsOf(pts: readonly Vec3[]): Bounds {
  const lo: Vec3 = [Infinity, Infinity, Infinity];
  const hi: Vec3 = [-Infinity, -Infinity, -Infinity];
  for (const p of pts)
    for (let i = 0; i < 3; i++) {
      lo[i] = Math.min(lo[i], p[i]);
      hi[i] = Math.max(hi[i], p[i]);
    }
  return { lo, hi };
}

const partsNamed = (solids: readonly SolidPart[], name: string): SolidPart[] =>
  solids.filter((p) => p.name === name);

/** A door or window part as an opening on the wall its thin side faces. */
function openingOf(part: SolidPart, walls: Bounds, floorZ: number, kind: InteriorOpening['kind']): InteriorOpening {
  const { lo, hi } = boundsOf(part.pts);
  const [cx, cz] = [(lo[0] + hi[0]) / 2, (lo[2] + hi[2]) / 2];
  const alongX = hi[0] - lo[0] > hi[2] - lo[2];
  const face: Face = alongX
    ? cz > (walls.lo[2] + walls.hi[2]) / 2 ? '-Y' : '+Y'
    : cx > (walls.lo[0] + walls.hi[0]) / 2 ? '+X' : '-X';
  return {
    face,
    u: cm(alongX ? cx : -cz),
    w: cm(alongX ? hi[0] - lo[0] : hi[2] - lo[2]),
    h: cm(hi[1] - lo[1]),
    z: kind === 'door' ? 0 : cm(lo[1] - floorZ),
    kind,
  };
}

/**
 * The roof plan measured on the slab over the model's `zSign` side (its outer face from the
 * ridge to the eave), with that side carrying the panels.
 */
function roofPlanOf(slabs: readonly SolidPart[], zSign: 1 | -1): NonNullable<InteriorSpec['roof']> {
  const mid = (p: SolidPart): number => {
    const { lo, hi } = boundsOf(p.pts);
    return (lo[2] + hi[2]) / 2;
  };
  const slab = slabs.find((p) => mid(p) * zSign > 0) ?? slabs[0];
  const { lo, hi } = boundsOf(slab.pts);
  const run = Math.max(Math.abs(lo[2]), Math.abs(hi[2]));
  const ridge = Math.max(...slab.pts.map((p) => p[1]));
  const eave = Math.max(...slab.pts.filter((p) => Math.abs(p[2]) > run - 1e-6).map((p) => p[1]));
  return {
    length: cm(hi[0] - lo[0]),
    slope_len: cm(Math.hypot(run, ridge - eave)),
    pitch_deg: Math.round(((Math.atan2(ridge - eave, run) * 180) / Math.PI) * 10) / 10,
    ridge_z: cm(ridge),
    rib_top: 0,
    // The plan's panel side counts along the floor's y, which is the model's −z.
    solar_side: -zSign,
  };
}

/** The floor plan of a gabled shell on a deck, with its roof plan. */
export function shellInterior(solids: readonly SolidPart[]): InteriorSpec {
  const wallPart = partsNamed(solids, 'wall')[0];
  const walls = boundsOf(wallPart.pts);
  const base = walls.lo[1];
  // The eaves: the wall's highest corners at its sides; the ridge: its highest point.
  const eave = Math.max(...wallPart.pts.filter((p) => Math.abs(p[2]) > walls.hi[2] - 1e-6).map((p) => p[1]));
  const floor = {
    x0: cm(walls.lo[0] + WALL_THICKNESS),
    x1: cm(walls.hi[0] - WALL_THICKNESS),
    y0: cm(-walls.hi[2] + WALL_THICKNESS),
    y1: cm(-walls.lo[2] - WALL_THICKNESS),
    z: cm(base),
  };
  const openings = [
    ...partsNamed(solids, 'door').map((p) => openingOf(p, walls, base, 'door')),
    ...partsNamed(solids, 'glass').map((p) => openingOf(p, walls, base, 'window')),
  ];
  return {
    v: 1,
    floor,
    ceiling_at_wall: cm(eave - base - CEILING_FRAMING),
    ceiling_at_ridge: cm(walls.hi[1] - base - CEILING_FRAMING),
    profile: 'gable',
    wall_thickness: WALL_THICKNESS,
    openings,
    shell: true,
    kind: 'hard',
    use: 'home',
    flue: 'roof',
    // Panels on the back slope, away from the door.
    roof: roofPlanOf(partsNamed(solids, 'roof'), -1),
  };
}
