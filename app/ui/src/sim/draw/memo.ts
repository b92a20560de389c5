// The last routing of each drawn network, with the footprints it went round: after a change only
// the links that touch what moved are searched again, and nothing is when nothing moved.
import type { Footprint } from './grid';
import type { Reuse, Routed } from './route';

interface Entry {
  /** The routing's settings and stops: another key routes afresh. */
  key: string;
  routed: Routed;
  feet: Map<string, string>;
  shapes: Map<string, Footprint>;
}

export class RouteMemo {
  private readonly entries = new Map<string, Entry>();

  /** Routes build `id` through `run`, handing it the last routing and what moved since. */
  route(
    id: string,
    key: string,
    obstacles: readonly Footprint[],
    run: (reuse?: Reuse) => Routed,
  ): Routed {
    const feet = new Map(obstacles.map((f) => [f.id, JSON.stringify(f)]));
    const shapes = new Map(obstacles.map((f) => [f.id, f]));
    const last = this.entries.get(id);
    let reuse: Reuse | undefined;
    if (last && last.key === key) {
      const ids = new Set<string>();
      const moved: Footprint[] = [];
      for (const [uid, f] of feet) {
        if (last.feet.get(uid) === f) continue;
        ids.add(uid);
        moved.push(shapes.get(uid)!);
        const was = last.shapes.get(uid);
        if (was) moved.push(was);
      }
      for (const [uid, was] of last.shapes)
        if (!feet.has(uid)) {
          ids.add(uid);
          moved.push(was);
        }
      if (ids.size === 0) return last.routed;
      reuse = { last: last.routed, ids, feet: moved };
    }
    const routed = run(reuse);
    this.entries.set(id, { key, routed, feet, shapes });
    return routed;
  }

  /** Forgets the builds that are gone. */
  keepOnly(ids: ReadonlySet<string>): void {
    for (const id of [...this.entries.keys()]) if (!ids.has(id)) this.entries.delete(id);
  }
}
