// The generated model files in headless Chromium, loaded by the designer's own loader with the
// Draco decoder from /draco/: every file loads, each stand-in spans its known box within 2 cm,
// and the moving parts, roof nodes and person clips are where the designer looks for them.
import { existsSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  bundleHarness,
  CHROMIUM,
  HOOK_MS,
  launchChromium,
  openHarness,
  servePublic,
} from './support';
import type { AttachReport, LoadReport } from './models-harness';
import { assetPaths, knownBox, lowPolyModel, PERSON_CLIPS, TREE_IDS } from '../../src/sim/models';

const ORIGIN = 'http://models.test';
const TYPES: Record<string, string> = {
  '.glb': 'model/gltf-binary',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};
let browser: Browser | null = null;
let page: Page;
let reports: Map<string, LoadReport>;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  const bundle = await bundleHarness('models-harness.ts');
  // WebGL 2 on the software rasteriser, so the patched shaders are compiled for real.
  browser = await launchChromium({
    args: [
      '--headless',
      '--no-sandbox',
      '--no-first-run',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
  });
  page = await openHarness(await browser.newContext(), ORIGIN, bundle, {
    extra: (route, path) => {
      if (!path.startsWith('/models/') && !path.startsWith('/draco/')) return undefined;
      const ext = path.slice(path.lastIndexOf('.'));
      return servePublic(route, path, TYPES[ext] ?? 'application/octet-stream');
    },
  });
  const all = await page.evaluate(
    (paths) =>
      (window as unknown as { loadModels: (p: string[]) => Promise<LoadReport[]> }).loadModels(
        paths,
      ),
    assetPaths(),
  );
  reports = new Map(all.map((r) => [r.path, r]));
}, HOOK_MS * 2);

afterAll(async () => {
  await browser?.close();
});

/** The model id of a file path, and whether it is a stand-in drawn from a builder or a props row. */
function idOf(path: string): string {
  const file = path
    .split('/')
    .pop()!
    .replace(/\.glb$/, '')
    .replace(/_(lod1|anim)$/, '');
  return file.startsWith('tiny_house_shell') ? 'tinyhouse' : file;
}

describe.skipIf(!existsSync(CHROMIUM))('generated model files', () => {
  it('all 547 files load in the designer’s loader', () => {
    const failed = [...reports.values()].filter((r) => !r.ok).map((r) => `${r.path}: ${r.error}`);
    expect(failed).toEqual([]);
    expect(reports.size).toBe(547);
  });

  it('each stand-in spans its known box within 2 cm', () => {
    const off: string[] = [];
    for (const r of reports.values()) {
      const id = idOf(r.path);
      if (TREE_IDS.includes(id) || !r.ok) continue;
      const want = knownBox(id) ?? lowPolyModel(id).box;
      const worst = Math.max(...r.box!.map((v, i) => Math.abs(v - want[i])));
      if (worst > 0.02) off.push(`${r.path} off by ${worst.toFixed(3)} m`);
    }
    expect(off).toEqual([]);
  });

  it('doors hinge, the wind rotor spins, roofs and glowing parts are named', () => {
    const cabin = reports.get('models/props/cabin.glb')!;
    expect(cabin.moves).toContain('hinge');
    expect(cabin.roofs).toBeGreaterThanOrEqual(3);
    expect(cabin.glows).toBeGreaterThanOrEqual(2);
    expect(reports.get('models/props/wind.glb')!.moves).toEqual(['spin']);
    expect(reports.get('models/props/chestfreezer.glb')!.moves).toEqual(['hinge']);
    expect(reports.get('models/props/cabin_lod1.glb')!.moves).toEqual([]);
  });

  it('attaching gives near and far levels, roofs, hinges, the spinning rotor and person clips', async () => {
    const attach = (id: string) =>
      page.evaluate(
        (m) =>
          (
            window as unknown as { attach: (m: string) => Promise<AttachReport | undefined> }
          ).attach(m),
        id,
      );
    const cabin = (await attach('cabin'))!;
    expect(cabin).toMatchObject({
      levels: 2,
      bodyHidden: true,
      spinners: 0,
      clips: 0,
      moved: true,
    });
    expect(cabin.farAt).toBeGreaterThanOrEqual(60);
    expect(cabin.roofs).toBe(4);
    expect(cabin.movers).toBe(1);
    expect(await attach('wind')).toMatchObject({ spinners: 1, rotorHidden: true });
    expect(await attach('man')).toMatchObject({
      levels: 1,
      bodyHidden: true,
      clips: PERSON_CLIPS.length,
      current: 'Idle',
      movers: 0,
    });
    expect(await attach('no-such-model')).toBeUndefined();
    // The housing files carry their herds: the cut finds every animal with body, head and legs.
    const four = ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'];
    const two = ['body', 'head', 'legL', 'legR'];
    const herds: [string, string[], number][] = [
      ['goats', four, 2],
      ['pigs', four, 2],
      ['sheep', four, 3],
      ['dairyCow', four, 1],
      ['coop', two, 3],
      ['chickenTractor', two, 3],
      ['eggMobile', two, 3],
      ['turkeyPen', two, 2],
      ['duckHouse', two, 3],
    ];
    for (const [id, parts, n] of herds)
      expect((await attach(id))?.animals, id).toEqual(Array.from({ length: n }, () => parts));
  });

  it('low-poly, textured, snowed, skinned and tree materials compile and draw at night', async () => {
    const r = await page.evaluate(() =>
      (
        window as unknown as {
          render: () => Promise<{ errors: string[]; programs: number; lit: number }>;
        }
      ).render(),
    );
    expect(r.errors).toEqual([]);
    expect(r.programs).toBeGreaterThanOrEqual(4);
    expect(r.lit).toBeGreaterThan(1000);
  });

  it('the animated people carry the seventeen clips on a skeleton with Hips', () => {
    for (const id of ['man', 'woman', 'kid']) {
      const r = reports.get(`models/props/${id}_anim.glb`)!;
      expect(r.clips).toEqual([...PERSON_CLIPS]);
      expect(r.bones).toContain('mixamorigHips');
      expect(r.bones).toContain('mixamorigLeftForeArm');
    }
  });
});
