// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { clearPage, pageHost } from '../app/mount-testing';
import { mountWith } from '../app/mount';
import { COMPONENTS } from '../app/components';
import { fakeDeps } from '../app/testing';

afterEach(clearPage);

describe('smart fill in the designer', () => {
  it('the wand opens the card for the home; Fill it adds as one undo step', async () => {
    const host = pageHost();
    const deps = fakeDeps();
    const { app, dispose } = mountWith(host, {}, deps, COMPONENTS);
    app.doc.applyPreset('__clear');
    app.doc.mutate((s) => s.items.push({ uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 }));
    const before = app.doc.state.items.length;
    app.q('.sim-smartfill').click();
    const card = app.q('.sim-smartfill-card');
    expect(card.hidden).toBe(false);
    expect(card.textContent).toContain('Smart fill');
    expect(card.textContent).toMatch(
      /Everything 2 people need at the Shed cabin 12×14 with porch:/,
    );
    const part = app.parts.get('smartFill') as { run(uid: string, n: number): Promise<void> };
    card.querySelector<HTMLElement>('[data-sf="close"]')!.click();
    expect(card.hidden).toBe(true);
    await part.run('c', 2);
    expect(app.doc.state.items.length).toBeGreaterThan(before + 2);
    expect(app.bulk).toBe(false);
    app.doc.undo();
    expect(app.doc.state.items.map((p) => p.uid)).toEqual(['c']);
    dispose();
  }, 60_000);
});
