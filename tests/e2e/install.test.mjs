// The installed program: `make install` into a scratch DESTDIR gives a desktop entry and
// metadata the desktop's own validators accept, and the installed executable finds its resources
// under <prefix>/share/tarnwick and serves the page with the free pack. The map it shows is the
// picture the desktop metadata names (kept in <build>/screenshots/map.png). The installed tree
// stands on its own: no link leads out of it, and the installed twpipe typesets a county guide
// from a folder outside the source and build trees, with nothing on its PATH from either. The
// .deb that `make package` builds from the same rules passes lintian without an error or warning.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { after, before, describe, it } from 'node:test';
import { BUILD, ROOT, launchBrowser, openMapPage, startApp } from './harness.mjs';

const PREFIX = '/usr/local';
const APP_ID = 'com.tarnwick.desktop';
let root, chrome;

before(() => {
  root = mkdtempSync(join(tmpdir(), 'tw-install-'));
  execFileSync('cmake', ['--install', BUILD, '--prefix', PREFIX], {
    env: { ...process.env, DESTDIR: root },
    stdio: 'pipe',
  });
});
after(async () => {
  await chrome?.close();
  rmSync(root, { recursive: true, force: true });
});

const installed = (...parts) => join(root, PREFIX, ...parts);

/** Runs a validator; answers its exit status and everything it printed. */
function validate(cmd, args) {
  const r = spawnSync(cmd, args, { encoding: 'utf8' });
  if (r.error) throw r.error;
  return { status: r.status, out: r.stdout + r.stderr };
}

describe('make install', () => {
  it('lays out the programs, resources, icons and desktop files', () => {
    for (const file of [
      'bin/tarnwick',
      'bin/twpipe',
      'libexec/tarnwick/tarnwick-window',
      'share/tarnwick/free-2026.sqlite',
      'share/tarnwick/templates/guide.typ',
      `share/applications/${APP_ID}.desktop`,
      `share/metainfo/${APP_ID}.metainfo.xml`,
      `share/icons/hicolor/scalable/apps/${APP_ID}.svg`,
      `share/icons/hicolor/32x32/apps/${APP_ID}.png`,
      `share/icons/hicolor/128x128/apps/${APP_ID}.png`,
      `share/icons/hicolor/256x256/apps/${APP_ID}.png`,
      'share/man/man1/tarnwick.1.gz',
      'share/man/man1/twpipe.1.gz',
      'share/doc/tarnwick/changelog.gz',
      'share/doc/tarnwick/copyright',
      'share/tarnwick/typeset/engine/typeset.mjs',
    ]) {
      assert.ok(existsSync(installed(file)), file);
    }
  });

  it('gives manual pages and a changelog that name this version', () => {
    const version = JSON.parse(readFileSync(join(ROOT, 'app/ui/package.json'), 'utf8')).version;
    const unzip = (file) => gunzipSync(readFileSync(installed(file))).toString('utf8');
    for (const [file, head] of [
      ['share/man/man1/tarnwick.1.gz', `.TH TARNWICK 1 "" "Tarnwick ${version}"`],
      ['share/man/man1/twpipe.1.gz', `.TH TWPIPE 1 "" "Tarnwick ${version}"`],
      ['share/doc/tarnwick/changelog.gz', `tarnwick (${version}) unstable; urgency=medium`],
    ]) {
      const text = unzip(file);
      assert.ok(text.startsWith(head), `${file}: ${text.split('\n')[0]}`);
      assert.doesNotMatch(text, /@\w+@/, file);
    }
  });

  it('gives a desktop entry and metadata the validators accept', () => {
    const entry = validate('desktop-file-validate', [
      installed('share/applications', `${APP_ID}.desktop`),
    ]);
    assert.equal(entry.status, 0, entry.out);
    assert.doesNotMatch(entry.out, /error/i);
    const meta = validate('appstreamcli', [
      'validate',
      '--no-net',
      installed('share/metainfo', `${APP_ID}.metainfo.xml`),
    ]);
    assert.equal(meta.status, 0, meta.out);
  });

  it('starts the window program from libexec (here without a display, which it reports)', () => {
    const data = join(root, 'data');
    const env = { ...process.env, XDG_DATA_HOME: data, XDG_RUNTIME_DIR: data };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    mkdirSync(data, { recursive: true, mode: 0o700 });
    const r = spawnSync(installed('bin/tarnwick'), [], { env, encoding: 'utf8', timeout: 30000 });
    assert.equal(r.status, 1, r.stderr);
    assert.match(r.stderr, /cannot open the display/);
  });

  it('starts from the installed layout and serves the map with the free pack', async () => {
    const app = await startApp({ exe: installed('bin/tarnwick'), resources: '' });
    try {
      chrome = await launchBrowser();
      // A map with a legend needs the free pack, found under share/tarnwick.
      const { page, context } = await openMapPage(chrome, app.url);
      assert.equal(await page.locator('.map-nopack').count(), 0);
      mkdirSync(join(BUILD, 'screenshots'), { recursive: true });
      await page.screenshot({ path: join(BUILD, 'screenshots', 'map.png') });
      await context.close();
    } finally {
      await app.stop();
    }
  });

  it('holds no link that leads out of the installed tree', () => {
    const escaping = [];
    for (const entry of readdirSync(root, { recursive: true, withFileTypes: true })) {
      if (!entry.isSymbolicLink()) continue;
      const link = join(entry.parentPath, entry.name);
      const target = resolve(dirname(link), readlinkSync(link));
      if (relative(root, target).startsWith('..')) escaping.push(`${link} -> ${target}`);
    }
    assert.deepEqual(escaping, []);
  });

  it('typesets a county guide with the installed twpipe, away from the source and build trees', () => {
    const away = mkdtempSync(join(tmpdir(), 'tw-away-'));
    try {
      const out = join(away, 'sevier.pdf');
      // Only the installed programs and the system's own folders (Node is a dependency of the
      // package) are on the PATH; no resource override, a fresh data folder.
      const env = {
        PATH: `${installed('bin')}:/usr/bin:/bin`,
        HOME: away,
        XDG_DATA_HOME: join(away, 'data'),
        XDG_RUNTIME_DIR: away,
      };
      const r = spawnSync('twpipe', ['guide', 'guide:county:47155', out], {
        cwd: away,
        env,
        encoding: 'utf8',
        timeout: 300000,
      });
      assert.equal(r.status, 0, r.stderr);
      const info = execFileSync('pdfinfo', [out], { encoding: 'utf8' });
      assert.ok(Number(/Pages:\s+(\d+)/.exec(info)?.[1]) > 1, info);
      const text = execFileSync('pdftotext', ['-layout', out, '-'], { encoding: 'utf8' });
      assert.match(text, /Sevier/);
    } finally {
      rmSync(away, { recursive: true, force: true });
    }
  });

  it('packs a .deb that lintian passes without an error or warning', () => {
    const out = mkdtempSync(join(tmpdir(), 'tw-deb-'));
    try {
      execFileSync('cpack', ['-G', 'DEB', '-B', out], { cwd: BUILD, stdio: 'pipe' });
      const deb = readdirSync(out).find((f) => f.endsWith('.deb'));
      assert.ok(deb, readdirSync(out).join(' '));
      // lintian leaves a database file (mldbm-elf-*) in its temporary folder: this one goes.
      const scratch = join(out, 'tmp');
      mkdirSync(scratch);
      const r = spawnSync('lintian', ['--fail-on', 'error,warning', join(out, deb)], {
        encoding: 'utf8',
        env: { ...process.env, TMPDIR: scratch },
      });
      assert.equal(r.status, 0, r.stdout + r.stderr);
      assert.doesNotMatch(r.stdout, /^[EW]: /m);
    } finally {
      rmSync(out, { recursive: true, force: true });
    }
  });
});
