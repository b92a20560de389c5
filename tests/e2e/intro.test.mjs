// The intro reel's media as the app serves them (headless mode, from the files embedded in the
// executable) play in Debian's Chromium: each one's clock advances.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openPage, startAll, stopAll } from './harness.mjs';

let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
});
after(() => stopAll(app, chrome));

describe('intro media', () => {
  it('film, music and effects each play in the browser', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/stories');
    const played = await page.evaluate(async () => {
      const one = (tag, name) =>
        new Promise((resolve) => {
          const el = document.createElement(tag);
          el.muted = true;
          el.src = `/survey/media/${name}`;
          const done = () => {
            clearInterval(poll);
            el.pause();
            resolve({ name, time: el.currentTime, error: el.error?.code ?? null });
          };
          const poll = setInterval(() => el.currentTime > 0.5 && done(), 100);
          setTimeout(done, 30_000);
          el.play().catch(done);
        });
      return Promise.all([
        one('video', 'reel.mp4'),
        one('audio', 'music.mp3'),
        one('audio', 'reel-sfx.m4a'),
      ]);
    });
    for (const p of played) {
      assert.equal(p.error, null, `${p.name}: media error ${p.error}`);
      assert.ok(p.time > 0.5, `${p.name} stood at ${p.time} s`);
    }
    await context.close();
  });
});
