// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { BoxGeometry, Group, Mesh } from 'three';
import { loadedNear } from '../models/detailed';
import { mountWith } from '../app/mount';
import { clearPage, pageHost, WITHOUT_WALK } from '../app/mount-testing';
import { fakeDeps } from '../app/testing';
import { joinsOf, type Joins } from './ops';
import { motionOf } from './motion';
import type { SimApp } from '../app/app';

afterEach(() => {
  loadedNear.delete('cabin');
  clearPage();
});

function mount() {
  const host = pageHost();
  const deps = fakeDeps();
  const m = mountWith(host, {}, deps, WITHOUT_WALK);
  const app = m.app;
  app.doc.applyLayout({ v: 1, acres: 1, people: 1, items: [] }, false);
  return { app, deps, joins: joinsOf(app)! };
}

/** Places a thing as the lot does: the next refresh treats it as just placed. */
function place(app: SimApp, id: string, x: number, z: number): string {
  return app.lot()!.addItem(id, x, z, 0, true)!;
}

const kinds = (joins: Joins) => joins.joins.map((j) => j.kind);

describe('joins in the designer', () => {
  it('a tote set by the cabin asks "Auto connect?", counts down and joins by itself; the lists read its parts', () => {
    const { app, deps, joins } = mount();
    place(app, 'cabin', 0, 0);
    const tote = place(app, 'ibc', 0, 3.2);
    const ask = app.q('.sim-ask');
    expect(ask.hidden).toBe(false);
    expect(ask.textContent).toContain('Auto connect?');
    expect(ask.textContent).toContain('Gutter + leaf eater + first flush');
    expect(kinds(joins)).toEqual([]);
    const before = app.doc.lastMath!.math.costLow;
    deps.timers.advance(4000);
    expect(ask.querySelector('.sim-ask-n')?.textContent).toBe('1');
    deps.timers.advance(1000);
    expect(ask.hidden).toBe(true);
    expect(joins.joins.map((j) => j.id)).toEqual([`gutter:${app.state.items[0].uid}>${tote}`]);
    // the math counts the guttered roof and the parts as soon as the prompt says yes
    expect(app.q('.sim-math [data-key="joins"]').textContent).toContain('Joining parts');
    const parts = joins.allJoinParts();
    expect(parts.map((p) => p.key)).toContain('leafEater');
    const added = parts.reduce((s, p) => s + p.price, 0);
    expect(app.doc.lastMath!.math.costLow - before).toBeCloseTo(added, 0);
  });

  it('No keeps a moved tank unjoined until it moves again; detach and connect by hand are one undo step each', () => {
    const { app, joins } = mount();
    const cabin = place(app, 'cabin', 0, 0);
    const tote = place(app, 'ibc', 0, 3.2);
    (app.q('.sim-ask').querySelector('[data-ask="no"]') as HTMLElement).click();
    expect(app.state.unjoined).toEqual([`item:${tote}`]);
    expect(kinds(joins)).toEqual([]);
    // connecting by hand: the cabin is the green target
    joins.startConnect(tote);
    expect(app.q('.sim-connect').textContent).toContain('pick a roof (green)');
    expect(joins.clickWhileConnecting(tote)).toBe(true);
    expect(joins.connecting).not.toBeNull();
    joins.clickWhileConnecting(cabin);
    expect(app.q('.sim-connect').hidden).toBe(true);
    expect(app.state.joined).toEqual([`gutter:${cabin}>${tote}`]);
    expect(app.state.unjoined).toBeUndefined();
    expect(kinds(joins)).toEqual(['gutter']);
    joins.disconnect(`gutter:${cabin}>${tote}`);
    expect(kinds(joins)).toEqual([]);
    expect(app.state.unjoined).toEqual([`gutter:${cabin}>${tote}`]);
    app.doc.undo();
    expect(kinds(joins)).toEqual(['gutter']);
    app.doc.undo();
    expect(kinds(joins)).toEqual([]);
    expect(app.state.unjoined).toEqual([`item:${tote}`]);
  });

  it('nothing to connect to says so; Escape leaves connect mode', () => {
    const { app, joins } = mount();
    const tote = place(app, 'ibc', 0, 0);
    joins.startConnect(tote);
    expect(app.q('.sim-toast').textContent).toBe(
      `Nothing on the lot connects to the ${app.catalog.byId.get('ibc')!.name}`,
    );
    place(app, 'cabin', 30, 0);
    joins.answerAsk(true);
    joins.startConnect(tote);
    expect(joins.connecting?.targets.size).toBe(1);
    expect(joins.escape()).toBe(true);
    expect(joins.connecting).toBeNull();
  });

  it("the tote's inspector shows its Water card; × detaches it with a toast and + starts connecting", () => {
    const { app, deps, joins } = mount();
    const cabin = place(app, 'cabin', 0, 0);
    const tote = place(app, 'ibc', 0, 3.2);
    deps.timers.advance(5000);
    app.lot()!.select(tote);
    const insp = app.q('.sim-insp');
    expect(insp.querySelector('.sim-cc')?.getAttribute('data-flow')).toBe('water');
    expect(insp.querySelector('.sim-cc-chip')?.textContent).toBe('OK');
    expect(insp.querySelector('.sim-cc-chip')?.getAttribute('title')).toMatch(
      /^Rain brings about [\d.]+ gal a day on average\. Holds 275 gal\.$/,
    );
    const x = insp.querySelector<HTMLElement>(
      `[data-act="detach"][data-join="gutter:${cabin}>${tote}"]`,
    )!;
    expect(x.getAttribute('aria-label')).toBe(`Detach ${app.catalog.byId.get('cabin')!.name}`);
    x.click();
    expect(app.q('.sim-toast').textContent).toBe(
      'Disconnected: gutter + leaf eater + first flush · Connect… joins it again',
    );
    expect(kinds(joins)).toEqual([]);
    insp.querySelector<HTMLElement>('[data-act="connect"]')!.click();
    expect(joins.connecting?.uid).toBe(tote);
    // a click on the roof node selects the cabin
    joins.cancelConnect();
    joins.clickWhileConnecting(cabin);
    expect(app.lot()!.sel.selected).toBe(tote);
  });

  it('the join context reads the ground from the world: things stand on it, mounted ones above their host', () => {
    const { app, deps, joins } = mount();
    Object.assign(deps.worlds[0], { heightAt: (x: number, z: number) => 2 + 0.1 * x - 0.05 * z });
    const cabin = place(app, 'cabin', 4, 2);
    const tote = place(app, 'ibc', 0, 3.2);
    app.doc.mutate((s) => {
      s.items.find((p) => p.uid === tote)!.mount = { on: cabin, y: 3, tilt: 0 };
    });
    const ctx = joins.joinCtx();
    expect(ctx.ground(10, 0)).toBeCloseTo(3, 9);
    expect(ctx.get(cabin)!.y).toBeCloseTo(2.3, 9);
    expect(ctx.get(tote)).toMatchObject({ on: cabin });
    expect(ctx.get(tote)!.y).toBeCloseTo(5.3, 9);
  });

  it('a carried barrel caught at the eave jumps most of the way and shows its gutter as a ghost until put down', () => {
    const { app, deps, joins } = mount();
    const cabin = place(app, 'cabin', 0, 0);
    const barrel = place(app, 'barrel', 12, 12);
    deps.timers.advance(5000);
    const lot = app.lot()!;
    const obj = app.objects.get(barrel)!;
    motionOf(app)!.stopAll();
    lot.select(barrel);
    const before = app.doc.snapshot();
    lot.beginCarry();
    const t = app.state.items.find((p) => p.uid === barrel)!;
    lot.carryTo(t, 3.4, 0.4, { x: 300, y: 200, near: null });
    // caught by the cabin's east eave: it covered three quarters of the way at once
    expect(t.x).toBeCloseTo(2.9, 1);
    expect(t.z).toBeCloseTo(0.4, 6);
    expect(obj.position.x - t.x).toBeCloseTo(0.25 * (12 - t.x), 6);
    expect(obj.position.z - t.z).toBeCloseTo(0.25 * (12 - t.z), 6);
    expect(app.q('.sim-dock-label').textContent).toBe(
      'Joins the gutter: downspout, leaf eater, barrel diverter',
    );
    const ghost = `join:gutter:${cabin}>${barrel}`;
    expect(joins.layer.ghosts.children.map((g) => g.name)).toEqual([ghost]);
    // a step along the eave keeps the spot: no second jump
    const x = obj.position.x;
    lot.carryTo(t, 3.4, 0.6, { x: 302, y: 200, near: null });
    expect(Math.abs(obj.position.x - x)).toBeLessThan(0.5);
    lot.endCarry();
    expect(joins.layer.ghosts.children).toHaveLength(0);
    expect(app.q('.sim-dock-label').hidden).toBe(true);
    app.doc.commit(before);
    // put down, the prompt shows the same gutter as its ghost
    expect(app.q('.sim-ask').hidden).toBe(false);
    expect(joins.layer.ghosts.children.map((g) => g.name)).toEqual([ghost]);
  });

  it("a cabin's detail arriving with other eaves re-prices its gutters in the math panel at once", () => {
    const { app, deps, joins } = mount();
    place(app, 'cabin', 0, 0);
    place(app, 'ibc', 0, 3.2);
    deps.timers.advance(5000);
    const shown = () => app.q('.sim-math [data-key="joins"] summary').textContent;
    const price = () => joins.allJoinParts().reduce((s, p) => s + p.price, 0);
    const was = price();
    expect(shown()).toContain(`$${Math.round(was)}`);
    // the detailed cabin is a plain 7 × 5 m box: longer eaves than the stand-in's
    const detail = new Group();
    const box = new Mesh(new BoxGeometry(7, 3, 5));
    box.position.y = 1.5;
    detail.add(box);
    loadedNear.set('cabin', detail);
    for (const l of app.detailListeners) l('cabin');
    expect(price()).not.toBeCloseTo(was, 0);
    expect(shown()).toContain(`$${Math.round(price())}`);
  });

  it('a prompt still open when the next thing is set down is answered yes: its joins form, not asked again', () => {
    const { app, joins } = mount();
    const cabin = place(app, 'cabin', 0, 0);
    const tote = place(app, 'ibc', 0, 3.2);
    expect(app.q('.sim-ask').hidden).toBe(false);
    place(app, 'firepit', 20, 20);
    expect(joins.joins.map((j) => j.id)).toEqual([`gutter:${cabin}>${tote}`]);
    expect(joins.ask).toBeNull();
    expect(app.q('.sim-ask').hidden).toBe(true);
  });
});
