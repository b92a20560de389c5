// The generated model files: the built folder holds exactly the asset set's paths, and the
// generator writes the same bytes on every run.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { assetPaths } from '../src/sim/models';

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

function generate(out: string, only: string): void {
  execFileSync(TSX, [GENERATOR, out, '--only', only], { cwd: REPO, stdio: 'pipe' });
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
});
