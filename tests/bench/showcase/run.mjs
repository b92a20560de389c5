// The maker showcase benchmark in headless Chromium: registering the hundred maker products
// (median ms; aim under 10 ms, printed), and the all-hundred review lot to its first frame
// against the same layout drawn as crates, both with cold model caches (aim: ≤ 3× the peer).
import { aim, median, stagePage, withBenchPage } from '../common.mjs';

const REPS = 15;
const FRAMES = 5;

await withBenchPage(
  { entry: 'showcase-entry.ts', name: 'showcaseBench', page: () => stagePage() },
  async (page) => {
    const reg = await page.evaluate((n) => window.showcaseBench.register(n), REPS);
    const regMs = median(reg);
    console.log(
      `registerMakerProducts: median ${regMs.toFixed(2)} ms over ${REPS} fresh pages (aim under 10 ms: ${regMs <= 10 ? 'met' : 'MISSED'})`,
    );
    const makers = [];
    const crates = [];
    // Alternate the two so that a busy moment of the machine falls on both alike.
    for (let i = 0; i < FRAMES; i++) {
      makers.push(await page.evaluate(() => window.showcaseBench.firstFrame(false)));
      crates.push(await page.evaluate(() => window.showcaseBench.firstFrame(true)));
    }
    console.log(
      `all-hundred lot to its first frame: median ${median(makers).toFixed(1)} ms | the same layout as crates: median ${median(crates).toFixed(1)} ms`,
    );
    aim(
      'showVendors lot to first frame (median)',
      median(makers),
      'the same layout of 100 crates',
      median(crates),
      3,
    );
  },
);
