// The 3D world benchmark: headless Chromium (WebGL 2 on SwiftShader) at 1380 × 880. Frame time
// of the designer's World with the stage-5 homestead placed, per quality preset, against a plain
// three.js scene of the same meshes in the same page (aim: low ≤ 1.5× the peer); thumbnails of
// every procedural model at 84 px against one bare render of each subject (aim: ≤ 2×); the
// scenery of each landscape built on a 1-acre lot (aim: under 250 ms), and the stage-5 lot in its
// landscape against the same lot with flora and backdrop off (aim: low ≤ 1.5×).
import { aim, median, stagePage, withBenchPage } from '../common.mjs';

const FRAMES = 20;

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const p90 = (xs) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

await withBenchPage(
  { entry: 'sim3d-entry.ts', name: 'sim3dBench', page: () => stagePage() },
  async (page) => {
    const rows = [];
    for (const q of ['low', 'medium', 'high']) {
      const world = await page.evaluate(([k, n]) => window.sim3dBench.world(k, n), [q, FRAMES]);
      const peer = await page.evaluate((n) => window.sim3dBench.peer(n), FRAMES);
      rows.push({ q, world, peer });
      console.log(
        `world ${q.padEnd(6)}: median ${median(world.ms).toFixed(1)} ms, p90 ${p90(world.ms).toFixed(1)} ms, ${world.calls} draw calls, ${world.triangles} triangles` +
          ` | plain three.js peer: median ${median(peer.ms).toFixed(1)} ms, p90 ${p90(peer.ms).toFixed(1)} ms, ${peer.calls} draw calls, ${peer.triangles} triangles`,
      );
    }
    const low = rows[0];
    aim(
      'world frame, low preset, stage 5 (median)',
      median(low.world.ms),
      'plain three.js, same meshes',
      median(low.peer.ms),
      1.5,
    );

    const builds = await page.evaluate((n) => window.sim3dBench.scenery(n), 5);
    for (const b of builds)
      console.log(
        `scenery ${b.id.padEnd(12)}: median ${median(b.ms).toFixed(1)} ms to build (1 acre, medium)`,
      );
    const slowest = builds.reduce((a, b) => (median(b.ms) > median(a.ms) ? b : a));
    console.log(
      `scenery: slowest ${slowest.id} at ${median(slowest.ms).toFixed(1)} ms (aim under 250 ms each)`,
    );

    const lands = [];
    for (const q of ['low', 'medium', 'high']) {
      const r = await page.evaluate(([k, n]) => window.sim3dBench.landscape(k, n), [q, FRAMES]);
      lands.push({ q, r });
      console.log(
        `landscape ${q.padEnd(6)}: median ${median(r.full.ms).toFixed(1)} ms, ${r.full.calls} draw calls, ${r.full.triangles} triangles` +
          ` | flora, plants and backdrop off: median ${median(r.bare.ms).toFixed(1)} ms, ${r.bare.calls} draw calls`,
      );
    }
    aim(
      'stage-5 lot in its landscape, low preset (median)',
      median(lands[0].r.full.ms),
      'the same lot, flora and backdrop off',
      median(lands[0].r.bare.ms),
      1.5,
    );

    const t = await page.evaluate(() => window.sim3dBench.thumbs());
    console.log(
      `thumbnails: ${t.count} models at 84 px, first picture ${(t.full / t.count).toFixed(1)} ms each; one bare render ${(t.bare / t.count).toFixed(1)} ms each`,
    );
    console.log(
      `  of which the very first thumbnail (it also compiles the studio's shader programs): ${t.first.toFixed(0)} ms of ${t.full.toFixed(0)} ms in all`,
    );
    console.log(
      `thumbnails again (on the GPU already): ${(t.fullAgain / t.count).toFixed(1)} ms each; one bare render ${(t.bareAgain / t.count).toFixed(1)} ms each`,
    );
    aim(
      'thumbnail at 84 px, per model',
      t.full / t.count,
      'one bare render of the subject',
      t.bare / t.count,
      2,
    );
  },
);
