// Films reel shots: starts `tarnwick --headless --frames <out>`, opens the designer's page in
// Debian's Chromium (playwright-core, as the browser tests do), runs `window.sim.captureShots`
// and prints its result lines. The frames land in <out>/<shot>/<index>.jpg.
//
//   node tools/reel/capture.mjs --out DIR [--shots a,b] [--frames N] [--size WxH] [--matched] [--prefix P]
import { mkdirSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { openPage, RESOURCES, startAll, stopAll, walkSeen } from '../../tests/e2e/harness.mjs';

const USAGE =
  'usage: node tools/reel/capture.mjs --out DIR [--shots a,b] [--frames N] [--size WxH] [--matched] [--prefix P]';
/** The designer settles this long at most before filming starts (ms). */
const READY_MS = 120_000;

function options() {
  const { values } = parseArgs({
    options: {
      out: { type: 'string' },
      shots: { type: 'string', default: '' },
      frames: { type: 'string' },
      size: { type: 'string', default: '1920x1080' },
      matched: { type: 'boolean', default: false },
      prefix: { type: 'string', default: '' },
    },
  });
  const size = /^(\d+)x(\d+)$/.exec(values.size);
  const frames = values.frames === undefined ? undefined : Number(values.frames);
  if (!values.out || !size || (frames !== undefined && !(Number.isInteger(frames) && frames > 0)))
    throw new Error(USAGE);
  return {
    out: resolve(values.out),
    capture: {
      shots: values.shots ? values.shots.split(',') : [],
      ...(frames !== undefined ? { frames } : {}),
      width: Number(size[1]),
      height: Number(size[2]),
      prefix: values.prefix,
      matched: values.matched,
    },
  };
}

async function main() {
  const { out, capture } = options();
  mkdirSync(out, { recursive: true });
  const { app, chrome } = await startAll({
    apps: { app: { resources: RESOURCES, args: ['--frames', out] } },
  });
  try {
    // The designer opens on its lot, not on a first visit's title screen and survey.
    const { page } = await openPage(chrome, app.url + 'sim.html', {
      init: [walkSeen],
      ready: '.sim-canvas',
      readyTimeout: READY_MS,
    });
    page.on('console', (m) => m.type() === 'error' && console.error('[page]', m.text()));
    await page.waitForFunction(() => typeof window.sim?.captureShots === 'function', null, {
      timeout: READY_MS,
    });
    const lines = await page.evaluate((o) => window.sim.captureShots(o), capture);
    for (const line of lines) console.log(line);
    for (const shot of readdirSync(out).sort())
      console.log(
        `${shot}: ${readdirSync(resolve(out, shot)).length} files in ${resolve(out, shot)}`,
      );
  } finally {
    await stopAll(app, chrome);
  }
}

main().catch((e) => {
  console.error(e instanceof Error ? e.message : e);
  process.exit(1);
});
