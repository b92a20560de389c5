// How much of a panel's year of sun the things around it take: the clear-sky sun samples of the
// site, each weighted by the light it brings to the panel's face, with rays cast toward the sun
// from the panel for every second sample with direct light (every fifth when coarse). Results are
// kept per position and scene until the next placement check clears them.
import { Raycaster, Vector3, type Object3D } from 'three';
import type { Mount } from '../design/types';
import { panelSpot } from '../interior/effective';
import { clearSkySamples, panelIrradiance } from '../sun/clearsky';
import type { ShadeResult } from './types';

const RAY_FAR_M = 120;
const STAND_M = 0.6;
const ABOVE_M = 0.15;
const FULL_STEP = 2;
const COARSE_STEP = 5;
const DEG = Math.PI / 180;
/** The probe smart fill moves about; never kept. */
export const PROBE_UID = '__sf';
/** Vegetation and the neighbourhood count as trees, never as the thing to blame. */
export const TREES = 'trees';

export interface ShadePanel {
  uid: string;
  x: number;
  z: number;
  rot: number;
  mount?: Mount;
}

/** What can throw shade: each root object with whom it belongs to (a uid, or "trees"). */
export interface Occluder {
  object: Object3D;
  owner: string;
}

export interface ShadeScene {
  lat: number;
  groundAt(x: number, z: number): number;
  /** Every occluder but the panel's own object and mounted things. */
  occluders(panelUid: string): Occluder[];
  /** Changes whenever what stands on the lot changes. */
  signature(): string;
  count(): number;
}

export interface ShadeStats {
  rays: number;
}

function visible(o: Object3D | null): boolean {
  for (let p = o; p; p = p.parent) if (!p.visible) return false;
  return true;
}

export class ShadeSampler {
  private readonly cache = new Map<string, ShadeResult>();
  private readonly ray = new Raycaster();
  readonly stats: ShadeStats = { rays: 0 };

  constructor(private readonly scene: ShadeScene) {
    this.ray.far = RAY_FAR_M;
  }

  clear(): void {
    this.cache.clear();
  }

  /** The share of the panel's yearly sun lost to shade, and the thing most to blame. */
  shadeBy(placed: ShadePanel, builder: string, coarse = false): ShadeResult {
    const key = [
      placed.uid,
      placed.x.toFixed(2),
      placed.z.toFixed(2),
      placed.rot,
      placed.mount?.y ?? '',
      this.scene.count(),
      this.scene.signature(),
      coarse ? 1 : 0,
    ].join('|');
    const keep = placed.uid !== PROBE_UID;
    const known = keep ? this.cache.get(key) : undefined;
    if (known) return known;
    const result = this.sample(placed, builder, coarse);
    if (keep) this.cache.set(key, result);
    return result;
  }

  private sample(placed: ShadePanel, builder: string, coarse: boolean): ShadeResult {
    const { tilt, az } = panelSpot(builder, placed as never);
    const y =
      (placed.mount ? placed.mount.y : this.scene.groundAt(placed.x, placed.z) + STAND_M) + ABOVE_M;
    const origin = new Vector3(placed.x, y, placed.z);
    const occluders = this.scene.occluders(placed.uid);
    const owners = new Map<Object3D, string>(occluders.map((o) => [o.object, o.owner]));
    const roots = occluders.map((o) => o.object);
    const step = coarse ? COARSE_STEP : FULL_STEP;
    const lostBy = new Map<string, number>();
    let available = 0;
    let lost = 0;
    let lit = 0;
    const dir = new Vector3();
    for (const s of clearSkySamples(this.scene.lat)) {
      available += panelIrradiance(s, tilt, az) * s.weight;
      const inc =
        Math.sin(s.alt * DEG) * Math.cos(tilt * DEG) +
        Math.cos(s.alt * DEG) * Math.sin(tilt * DEG) * Math.cos((s.az - az) * DEG);
      const direct = s.dni * Math.max(0, inc);
      if (direct <= 0) continue;
      if (lit++ % step !== 0) continue;
      const alt = s.alt * DEG;
      const a = s.az * DEG;
      dir.set(-Math.sin(a) * Math.cos(alt), Math.sin(alt), Math.cos(a) * Math.cos(alt));
      this.ray.set(origin, dir);
      this.stats.rays++;
      const hit = this.ray.intersectObjects(roots, true).find((h) => visible(h.object));
      if (!hit) continue;
      let owner: string | undefined;
      for (let p: Object3D | null = hit.object; p && owner === undefined; p = p.parent)
        owner = owners.get(p);
      const amount = direct * s.weight * step;
      lost += amount;
      const who = owner ?? TREES;
      lostBy.set(who, (lostBy.get(who) ?? 0) + amount);
    }
    let by: string | null = null;
    let most = 0;
    for (const [who, amount] of lostBy)
      if (who !== TREES && amount > most) {
        most = amount;
        by = who;
      }
    return { loss: available > 0 ? Math.min(1, lost / available) : 0, by };
  }
}
