// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Sounds } from '../app/sound';
import { motionOf } from '../joins/motion';
import { clearPage, mountOnPage } from '../app/mount-testing';
import { M_PER_FT } from '../rules/names';
import { lotContext } from '../models/detailed';
import { warningsOf, type WarningsPart } from './component';

afterEach(clearPage);

const mount = () => mountOnPage();

describe('warnings in the designer', () => {
  it('a thing placed too close is checked once the change settles; deleting it closes the card', () => {
    const { app, deps, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'w', id: 'wellpump', x: 0, z: 0, rot: 0 }));
    deps.timers.advance(1000);
    app.doc.mutate((s) => s.items.push({ uid: 'o', id: 'outhouse', x: ft(30), z: 0, rot: 0 }));
    const card = app.q('.sim-warn');
    deps.timers.advance(700);
    expect(card.hidden).toBe(true);
    deps.timers.advance(100);
    expect(card.hidden).toBe(false);
    expect(card.textContent).toContain('Too close to the hand well pump');
    expect(warningsOf(app)?.warnOpen?.uid).toBe('o');
    app.doc.mutate((s) => {
      s.items = s.items.filter((p) => p.uid !== 'o');
    });
    expect(card.hidden).toBe(true);
    dispose();
  }, 60_000);

  it('the card sounds its warning; Move eases the thing to its new spot as one change', () => {
    const { app, deps, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 }));
    deps.timers.advance(1000);
    const sounds = (app.parts.get('pulses') as { sounds: Sounds }).sounds;
    const warning = vi.spyOn(sounds, 'warning');
    app.doc.mutate((s) => s.items.push({ uid: 'p', id: 'firepit', x: 6, z: 0, rot: 0 }));
    deps.timers.advance(1000);
    expect(warningsOf(app)?.warnOpen?.issue.rule).toBeDefined();
    expect(warning).toHaveBeenCalledTimes(1);
    app.q('.sim-warn').querySelector<HTMLElement>('[data-warn="move"]')!.click();
    const p = app.doc.state.items.find((t) => t.uid === 'p')!;
    expect(Math.hypot(p.x - 6, p.z)).toBeGreaterThan(0.4);
    const obj = app.objects.get('p')!;
    // Still where it stood, on its way to the new spot.
    expect([obj.position.x, obj.position.z]).toEqual([6, 0]);
    const motion = motionOf(app)!;
    expect(motion.busy(obj)).toBe(true);
    for (let i = 0; i < 60 && motion.busy(obj); i++) motion.tick(1 / 30);
    expect(obj.position.x).toBeCloseTo(p.x, 6);
    expect(obj.position.z).toBeCloseTo(p.z, 6);
    app.doc.undo();
    expect(app.doc.state.items.find((t) => t.uid === 'p')).toMatchObject({ x: 6, z: 0 });
    dispose();
  }, 60_000);

  it('a herd that gets out opens its card once; the inspector shows its fence and feed chips', () => {
    const { app, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'g', id: 'goats', x: 0, z: 0, rot: 0 }));
    app.select('g');
    const chips = () =>
      [...app.root.querySelectorAll('.sim-chip')].map((c) => c.textContent?.trim());
    expect(chips()).toContain('No fence');
    expect(chips().some((t) => /^\$\d+\/mo feed$/.test(t ?? ''))).toBe(true);
    // The herd reports through the models' lot context, as the animals do when they wander off.
    lotContext.onLoose?.('g', 'goat');
    const card = app.q('.sim-warn');
    expect(card.hidden).toBe(false);
    expect(card.textContent).toContain('The goats got out');
    warningsOf(app)!.hideWarn();
    lotContext.onLoose?.('g', 'goat');
    expect(card.hidden).toBe(true);
    app.doc.mutate((s) => {
      const pts: [number, number][] = [
        [-5, -5],
        [5, -5],
        [5, 5],
        [-5, 5],
      ];
      s.builds = [{ kind: 'fence', id: 'f1', type: 'field', pts, gates: 1 }];
    });
    app.select(null);
    app.select('g');
    expect(chips()).toContain('Fenced');
    const part = app.parts.get('warnings') as WarningsPart;
    expect(part.ranch.looseTold.size).toBe(0);
    dispose();
    expect(lotContext.onLoose).toBeUndefined();
  }, 60_000);

  it('a floor plan changed to hold a flush toilet gets one septic system; undo takes it back alone', () => {
    const { app, dispose } = mount();
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 }));
    app.doc.mutate((s) => {
      s.items[0].interior = { items: [{ pid: 'natures-head', x: 1, y: 0, rot: 0 }], fixtures: [] };
    });
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin']);
    app.doc.mutate((s) => {
      s.items[0].interior = {
        items: [{ pid: 'cadet-pro-flush', x: 1, y: 0, rot: 0 }],
        fixtures: [],
      };
    });
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin', 'septic']);
    app.doc.undo();
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['cabin']);
    expect(app.doc.state.items[0].interior?.items[0].pid).toBe('cadet-pro-flush');
    dispose();
  }, 60_000);
});

const ft = (n: number): number => n * M_PER_FT;
