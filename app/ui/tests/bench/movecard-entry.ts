// The move-plan card's benchmark page: a six-family village deployed on a fake designer, its
// plan view painted with every section open (each plan tab in turn, laid out as the window shows
// it; and, on a page of its own, each tab on a card emptied first, so that nothing painted before
// is kept), and a "+$100" press on the roadmap timed to the repainted roadmap.
import { DeploySheet } from '../../src/sim/move/sheet/sheet';
import { SECTION_TABLE, PLAN_TABS, type PlanTab } from '../../src/sim/move/sheet/organise';
import { fakeHost } from '../../src/sim/move/sheet/testing';
import type { Family } from '../../src/sim/move/types';

const WARM_UP = 3;
/**
 * Presses before the timed ones: the press is timed once the roadmap's repaint is warm, whatever
 * ran before it on the page (the plan rounds, mostly putting back kept panes, warm it little).
 */
const PRESS_WARM_UP = 30;
const FAMILIES = 6;

function stats(samples: number[]) {
  const sorted = samples.slice().sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), n: samples.length };
}

/** Runs `fn`, then reads the card's height so the browser lays it out; answers the time. */
function timed(card: HTMLElement, fn: () => void): number {
  const t = performance.now();
  fn();
  void card.offsetHeight;
  return performance.now() - t;
}

const family = (i: number): Family => ({
  id: `f${i}`,
  name: `Family ${i + 1}`,
  adults: 2,
  kids: i % 3,
  savings: 8000 + 1000 * i,
  monthly: 600 + 50 * i,
});

/** A village of six families, each paying its own way, deployed in the fake designer's county. */
async function villageSheet(): Promise<DeploySheet> {
  const host = fakeHost();
  host.root.style.cssText = 'position:fixed;inset:0';
  const s = new DeploySheet(host);
  const families = Array.from({ length: FAMILIES }, (_, i) => family(i));
  Object.assign(s.inputs, {
    household: 'village',
    money: 'clan',
    families,
    adults: families.reduce((n, f) => n + f.adults, 0),
    kids: families.reduce((n, f) => n + f.kids, 0),
  });
  await host.deploy(s.inputs);
  s.state.deployedAt = host.now();
  for (const title of Object.keys(SECTION_TABLE)) s.ui.open.add(title);
  s.showView('plan');
  return s;
}

/** Paints `s`'s plan view on `tab`, its card emptied first when `emptied`; answers the time. */
function paintTab(s: DeploySheet, tab: PlanTab, emptied: boolean): number {
  s.ui.cardTab = tab;
  if (emptied) s.card.replaceChildren();
  return timed(s.card, () => s.paint());
}

/** Each plan tab in turn, `rounds` times after the warm-up: each paint's time, by tab. */
function paintRounds(s: DeploySheet, rounds: number, emptied: boolean) {
  const paints: number[] = [];
  const byTab: Record<string, number[]> = {};
  for (let r = 0; r < WARM_UP + rounds; r++)
    for (const tab of PLAN_TABS) {
      const ms = paintTab(s, tab.id, emptied);
      if (r < WARM_UP) continue;
      paints.push(ms);
      (byTab[tab.id] ??= []).push(ms);
    }
  return {
    paint: stats(paints),
    tabs: Object.fromEntries(Object.entries(byTab).map(([k, v]) => [k, stats(v).median])),
  };
}

/** The plan view painted on an emptied card, so that no part painted before is kept. */
async function runEmptied(rounds: number) {
  const s = await villageSheet();
  const out = paintRounds(s, rounds, true);
  s.dispose();
  return out;
}

async function run(rounds: number) {
  const s = await villageSheet();
  const card = s.card;
  const { paint, tabs } = paintRounds(s, rounds, false);
  const blocks = [...card.querySelectorAll('details[data-block]')].filter((d) =>
    d.checkVisibility(),
  ).length;
  s.showView('roadmap');
  const presses: number[] = [];
  for (let r = 0; r < PRESS_WARM_UP + rounds; r++) {
    const button = card.querySelector<HTMLElement>('[data-act="add"][data-amt="100"]');
    if (!button) throw new Error('no "+$100" button on the roadmap');
    const ms = timed(card, () => button.click());
    if (r >= PRESS_WARM_UP) presses.push(ms);
  }
  const logged = s.state.funds.filter((e) => e.kind === 'add').length;
  s.dispose();
  return {
    paint,
    tabs,
    blocks,
    press: stats(presses),
    logged,
  };
}

Object.assign(window, { runMoveCardBench: run, runMoveCardEmptied: runEmptied });
