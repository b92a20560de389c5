// The headless server (and the browser preview) hands out the generated model files as binary glTF (never the page that
// unknown paths fall back to), and the Draco decoder from /draco/.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { DIST, startAll, stopAll } from './harness.mjs';

let app;
let preview;
before(async () => {
  ({ app, preview } = await startAll({ apps: { app: {} }, preview: true, browser: false }));
});
after(() => stopAll(app, preview));

const get = (path) =>
  fetch(new URL(path, app.url), { headers: { cookie: `${app.cookie.name}=${app.cookie.value}` } });

describe('model files over the headless server', () => {
  for (const path of [
    'models/props/cabin.glb',
    'models/props/man_anim.glb',
    'models/tiny_house_shell_lod1.glb',
  ]) {
    it(`serves ${path} as model/gltf-binary, byte for byte`, async () => {
      const res = await get(path);
      assert.equal(res.status, 200);
      assert.equal(res.headers.get('content-type')?.split(';')[0], 'model/gltf-binary');
      const body = Buffer.from(await res.arrayBuffer());
      assert.equal(body.subarray(0, 4).toString('latin1'), 'glTF');
      assert.ok(body.equals(readFileSync(join(DIST, path))));
    });
  }

  it('the browser preview serves them with the same type', async () => {
    const res = await fetch(new URL('models/props/wind.glb', preview.url));
    assert.equal(res.headers.get('content-type'), 'model/gltf-binary');
  });

  it('serves the Draco decoder files', async () => {
    const wasm = await get('draco/draco_decoder.wasm');
    assert.equal(wasm.status, 200);
    assert.equal(wasm.headers.get('content-type')?.split(';')[0], 'application/wasm');
    const js = await get('draco/draco_wasm_wrapper.js');
    assert.equal(js.headers.get('content-type')?.split(';')[0], 'text/javascript');
  });
});
