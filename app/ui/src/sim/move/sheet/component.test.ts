// @vitest-environment jsdom
// The move-plan sheet in a mounted designer: what the plan prices besides the placed things.
import { afterEach, describe, expect, it } from 'vitest';
import { clearPage, mountOnPage } from '../../app/mount-testing';
import { drawingTakeoff } from '../../draw/takeoff';
import { joinsOf } from '../../joins/ops';
import { deployOf } from './component';
import type { DrawnBuild } from '../../design/types';

afterEach(() => clearPage());

describe('what the plan prices', () => {
  it("counts each take-off line of a drawn fence and each join's parts beside the placed things", () => {
    const { app, dispose } = mountOnPage();
    const fence = {
      kind: 'fence',
      id: 'f1',
      type: 'field',
      pts: [
        [0, 0],
        [10, 0],
        [10, 10],
        [0, 10],
      ],
      gates: 1,
    } as unknown as DrawnBuild;
    app.doc.mutate((s) => (s.builds = [fence]));
    const scene = deployOf(app)!.host.scene();
    const lines = drawingTakeoff(fence)!.lines;
    const built = scene.filter((p) => p.item.id.startsWith('build:f1:'));
    expect(lines.length).toBeGreaterThan(0);
    expect(built.map((p) => p.item.price)).toEqual(lines.map((l) => l.price));
    const parts = (joinsOf(app)?.joins ?? []).flatMap((j) => j.parts);
    expect(parts.length).toBeGreaterThan(0);
    const joined = scene.filter((p) => p.item.id.startsWith('join:'));
    expect(joined.map((p) => p.item.price)).toEqual(parts.map((p) => p.price));
    // Besides these: the placed things, and the tools the plan still needs (a fence calls for some).
    const rest = scene.filter((p) => !/^(build|join):/.test(p.item.id));
    expect(rest.filter((p) => !p.item.id.startsWith('tool:'))).toHaveLength(app.state.items.length);
    expect(rest.some((p) => p.item.id === 'tool:driver')).toBe(true);
    dispose();
  });
});
