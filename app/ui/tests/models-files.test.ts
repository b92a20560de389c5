// The generated model files: the built folder holds exactly the asset set's paths, and the
// generator writes the same bytes on every run; the tiny house's file carries its floor plan.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { assetPaths, isSolidPart, modelParts, parseFileInterior } from '../src/sim/models';
import { roofPlanCells } from '../src/sim/interior/roofslots';
import { parseInteriorSpec } from '../src/sim/interior/spec';
import { productById } from '../src/sim/interior/products';

const UI = join(import.meta.dirname, '..');
const REPO = join(UI, '../..');
const TSX = join(UI, 'node_modules/.bin/tsx');
const GENERATOR = join(REPO, 'tools/models/generate.ts');
const scratch = mkdtempSync(join(tmpdir(), 'tw-models-'));

afterAll(() => rmSync(scratch, { recursive: true, force: true }));

function filesUnder(dir: string): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => relative(join(dir, '..'), join(e.parentPath, e.name)))
    .sort();
}

// tsx keeps a compile cache under the temporary folder: the scratch folder holds it, so the
// case leaves nothing behind.
function generate(out: string, only: string): void {
  execFileSync(TSX, [GENERATOR, out, '--only', only], {
    cwd: REPO,
    stdio: 'pipe',
    env: { ...process.env, TMPDIR: scratch },
  });
}

describe('generated model files', () => {
  it('the interface’s public folder holds exactly the 547 asset paths', () => {
    expect(filesUnder(join(UI, 'public/models'))).toEqual(assetPaths());
  });

  // The limit is there for a hang: far above what two runs take on a loaded machine.
  it('two runs write the same bytes', () => {
    const ids = 'cabin,wind,man,vegOak,dairyCow,tinyhouse';
    const [a, b] = [join(scratch, 'a'), join(scratch, 'b')];
    generate(a, ids);
    generate(b, ids);
    const files = filesUnder(join(a, 'models'));
    expect(files).toHaveLength(13);
    for (const f of [...files, 'sim/sprites/man.png', 'sim/vendor-logos/manifest.json']) {
      expect(readFileSync(join(b, f)).equals(readFileSync(join(a, f))), f).toBe(true);
    }
  }, 240_000);

  it("the tiny house's file carries a floor plan inside its shell and a roof plan on its roof", () => {
    const file = parseFileInterior(
      glbNode(join(UI, 'public/models/tiny_house_shell.glb'), 'interior'),
    );
    const spec = parseInteriorSpec(file)!;
    expect(spec).toBeDefined();
    const parts = modelParts('tinyhouse').filter(isSolidPart);
    const box = (name: string) => {
      const pts = parts.filter((p) => p.name === name).flatMap((p) => p.pts);
      const at = (i: number, f: (...v: number[]) => number) => f(...pts.map((p) => p[i]));
      return {
        x0: at(0, Math.min),
        x1: at(0, Math.max),
        y0: at(1, Math.min),
        y1: at(1, Math.max),
        z0: at(2, Math.min),
        z1: at(2, Math.max),
      };
    };
    // The floor lies inside the walls (the floor's y is the model's −z), on the trailer's deck.
    const walls = box('wall');
    const { floor } = spec;
    expect(floor.x0).toBeGreaterThan(walls.x0);
    expect(floor.x1).toBeLessThan(walls.x1);
    expect(-floor.y1).toBeGreaterThan(walls.z0);
    expect(-floor.y0).toBeLessThan(walls.z1);
    expect(floor.z).toBeCloseTo(box('trailer').y1, 6);
    expect(floor.z + spec.ceiling_at_ridge).toBeLessThan(walls.y1);
    // The plan's ridge is the roof's top; its slope runs from there down to the eave.
    const roof = box('roof');
    const plan = spec.roof!;
    expect(plan.ridge_z!).toBeCloseTo(roof.y1, 2);
    expect(plan.length).toBeCloseTo(roof.x1 - roof.x0, 2);
    const drop = plan.slope_len * Math.sin((plan.pitch_deg * Math.PI) / 180);
    const eave = Math.max(
      ...parts
        .filter((p) => p.name === 'roof')
        .flatMap((p) => p.pts)
        .filter((q) => Math.abs(q[2]) > roof.z1 - 1e-6)
        .map((q) => q[1]),
    );
    expect(plan.ridge_z! - drop).toBeCloseTo(eave, 2);
    expect(roofPlanCells(plan, productById('renogy-200w')!).capacity).toBeGreaterThan(0);
    expect(spec.openings.map((o) => `${o.kind} ${o.face}`)).toEqual([
      'door -Y',
      'window -Y',
      'window -Y',
      'window +X',
    ]);
  });
});

/** The extras of a named node of a binary glTF file (its JSON chunk, which compression leaves as is). */
function glbNode(path: string, name: string): unknown {
  const bytes = readFileSync(path);
  const jsonLength = bytes.readUInt32LE(12);
  const json = JSON.parse(bytes.subarray(20, 20 + jsonLength).toString('utf8')) as {
    nodes: { name?: string; extras?: { spec?: unknown } }[];
  };
  return json.nodes.find((n) => n.name === name)?.extras?.spec;
}
