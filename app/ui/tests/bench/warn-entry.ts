// The placement warnings benchmark's page: the real designer mounted in Chromium. The check of a
// panel on the showcase lot with full and with coarse shade sampling (median ms and rays cast,
// each round with the panel a centimetre further on so that nothing is cached); smart fill of a cabin
// for four people on an otherwise empty acre, end to end; and the worst case of moving a thing to
// a spot that passes, where none does.
import '../../src/sim/ui/sim.css';
import { mountWith } from '../../src/sim/app/mount';
import { COMPONENTS } from '../../src/sim/app/components';
import { liveDeps } from '../../src/sim/app/deps';
import { placementIssues } from '../../src/sim/rules/check';
import { warningsOf } from '../../src/sim/warn/component';
import { median } from '../../src/lib/bench';

function mount() {
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;inset:0';
  document.body.append(host);
  // Without the onboarding walk: a first visit would open on its title screen.
  const parts = COMPONENTS.filter((e) => e.id !== 'walk');
  const m = mountWith(host, {}, liveDeps(), parts);
  return { ...m, host };
}

type App = ReturnType<typeof mount>['app'];

/** Median ms and rays of a panel's check, full or coarse, over `rounds` uncached checks. */
function checkRounds(app: App, uid: string, coarse: boolean, rounds: number) {
  const w = warningsOf(app)!;
  const times: number[] = [];
  const rays: number[] = [];
  for (let i = 0; i < rounds; i++) {
    // Each round the panel stands a centimetre further on: the shade is sampled afresh.
    const p = app.doc.state.items.find((t) => t.uid === uid)!;
    p.x += 0.01;
    app.sync();
    const before = w.shadeStats.rays;
    const t = performance.now();
    placementIssues(uid, w.pctx(coarse));
    times.push(performance.now() - t);
    rays.push(w.shadeStats.rays - before);
  }
  return { ms: median(times), rays: median(rays) };
}

async function runWarnBench(rounds: number) {
  const { app, dispose, host } = mount();
  app.doc.applyPreset('showcase');
  // A 200 W panel set 7 m south of the lot's first home, in the reach of its winter shadow.
  const home = app.doc.state.items.find((p) => app.catalog.byId.get(p.id)?.category === 'Shelter');
  if (!home) throw new Error('the showcase lot has no home');
  const panel = { uid: 'bench-panel', id: 'panel200', x: home.x, z: home.z - 7, rot: 0 };
  app.doc.mutate((s) => s.items.push({ ...panel }));
  const things = app.doc.state.items.length;
  // Warm up: shapes and the first raycasts.
  checkRounds(app, panel.uid, false, 2);
  const full = checkRounds(app, panel.uid, false, rounds);
  const coarse = checkRounds(app, panel.uid, true, rounds);

  app.doc.applyPreset('__clear');
  app.doc.mutate((s) => s.items.push({ uid: 'cabin1', id: 'cabin', x: 0, z: 0, rot: 0 }));
  const part = app.parts.get('smartFill') as { run(uid: string, n: number): Promise<void> };
  // As on a real lot, the cabin's detailed model has arrived before the user asks for the fill.
  await app.deps.models.attachDetailed(app.objects.get('cabin1')!, 'cabin', 'low');
  const t = performance.now();
  await part.run('cabin1', 4);
  const fillS = (performance.now() - t) / 1000;
  const added = app.doc.state.items.length - 1;

  // Wells all round: no spot within reach keeps the outhouse 100 ft from every one of them.
  app.doc.applyPreset('__clear');
  app.doc.mutate((s) => {
    s.items.push({ uid: 'o', id: 'outhouse', x: 0, z: 0, rot: 0 });
    for (let i = -3; i <= 3; i++)
      for (let j = -3; j <= 3; j++)
        if (i || j) s.items.push({ uid: `w${i}${j}`, id: 'wellpump', x: i * 9, z: j * 9, rot: 0 });
  });
  const w = warningsOf(app)!;
  w.checkPlacement('o');
  const open = w.warnOpen;
  if (!open) throw new Error('the outhouse among the wells drew no warning');
  const m = performance.now();
  w.warnMove(open);
  const moveMs = performance.now() - m;
  dispose();
  host.remove();
  return { things, full, coarse, fillS, added, moveMs };
}

(window as unknown as { runWarnBench: typeof runWarnBench }).runWarnBench = runWarnBench;
