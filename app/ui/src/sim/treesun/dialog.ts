// The Trees and sun dialog: five steps from finding the trees to the best solar spots. Without a
// lidar scan (as in this build) the trees come from the landscape: steps 1 to 3 say so, the sun
// map and the solar spots work from the landscape's crowns and what is placed.
import type { SolarSpot } from './spots';
import { compassWord } from '../geo/compass';
import { M_TO_FT } from '../units';
import type { Mark } from './marks';
import { TREE_KINDS } from './kinds';
import {
  checkStep,
  findStep,
  guessStep,
  treeMarks,
  type DialogTree,
  type ScanFacts,
  type TreeStepsHost,
} from './dialog-trees';
import {
  NO_SCAN,
  NO_SPOTS,
  READING_SCAN,
  SPOT_BADGE,
  STEP2_LEAD,
  STEP3_LEAD,
  STEP4_TEXT,
  STEP5_NOTE,
  STEP5_WORKING,
  STEPS,
} from './texts';

/** What the dialog asks of the designer. */
export interface TreesSunHost extends TreeStepsHost {
  readonly root: HTMLElement;
  /** The lidar scan: null without one (none flown, or no exact pin), its state while read. */
  scan(): (ScanFacts & { state: 'loading' | 'ready' | 'none' }) | null;
  /** The scan's trees on the property, tallest first, the tallest numbered. */
  trees(): DialogTree[];
  /** Replaces the badges over the lot. */
  marks(list: Mark[]): void;
  groundAt(x: number, z: number): number;
  /** Shows or hides the sun map. */
  showSunMap(on: boolean): void;
  /** The best ground spots, worked out after a short pause so the working text shows. */
  spots(): Promise<SolarSpot[]>;
  placeArrayAt(spot: SolarSpot): void;
  /** Metres from the nearest neighbour's house on the property, or null without one. */
  fromHouse(x: number, z: number): number | null;
}

const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
/** A ground spot's badge stands this high over it (m). */
/** Spot badges stand this far above the ground, or above a roof face (m). */
const SPOT_BADGE_M = { ground: 2.4, roof: 1.5 } as const;
/** A shader is named when it takes at least this share of a spot's sun. */
const SHADER_MIN = 0.03;

function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  cls: string,
  text?: string,
): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

export class TreesSunDialog {
  readonly node: HTMLElement;
  step = 0;
  private spotsFor: SolarSpot[] | null = null;
  private working = false;
  private ticket = 0;

  constructor(private readonly host: TreesSunHost) {
    this.node = el('section', 'sim-treesun-dialog');
    this.node.setAttribute('role', 'dialog');
    this.node.setAttribute('aria-label', 'Trees and sun');
    this.node.hidden = true;
    host.root.appendChild(this.node);
  }

  get open(): boolean {
    return !this.node.hidden;
  }

  /** Opens (at the first step) or closes the dialog. */
  toggle(open = !this.open): void {
    this.node.hidden = !open;
    if (open) this.go(0);
    else {
      this.host.showSunMap(false);
      this.host.marks([]);
    }
  }

  /** The spots are worked out again the next time they show. */
  stale(): void {
    this.spotsFor = null;
    if (this.open && this.step === 4) this.render();
  }

  private go(step: number): void {
    this.step = step;
    this.host.showSunMap(step === 3);
    this.render();
  }

  render(): void {
    const n = this.node;
    n.replaceChildren();
    const head = el('header', 'sim-treesun-head');
    head.append(el('h2', '', 'Trees & sun'));
    const close = el('button', 'sim-treesun-close', '×');
    close.type = 'button';
    close.setAttribute('aria-label', 'Close');
    close.addEventListener('click', () => this.toggle(false));
    head.append(close);
    const pills = el('ol', 'sim-treesun-steps');
    STEPS.forEach((s, i) => {
      const li = el('li', i === this.step ? 'is-on' : '', `${i + 1}. ${s}`);
      pills.append(li);
    });
    const body = el('div', 'sim-treesun-body');
    this.body(body);
    const foot = el('footer', 'sim-treesun-foot');
    if (this.step > 0) {
      const back = el('button', 'sim-treesun-back', 'Back');
      back.type = 'button';
      back.addEventListener('click', () => this.go(this.step - 1));
      foot.append(back);
    }
    const last = this.step === STEPS.length - 1;
    const next = el('button', 'sim-treesun-next', last ? 'Done' : `Next: ${STEPS[this.step + 1]}`);
    next.type = 'button';
    next.addEventListener('click', () => (last ? this.toggle(false) : this.go(this.step + 1)));
    foot.append(next);
    n.append(head, pills, body, foot);
    this.host.marks(this.marks());
  }

  /** The badges of this step: the numbered trees in steps 1 to 3, the lettered spots in step 5. */
  private marks(): Mark[] {
    if (this.step <= 2)
      return this.host.scan()?.state === 'ready' ? treeMarks(this.host.trees(), this.step) : [];
    if (this.step !== 4 || !this.spotsFor) return [];
    return this.spotsFor.map((s, i) => ({
      text: `${LETTERS[i]} ${Math.round(s.share * 100)}%`,
      color: SPOT_BADGE[s.kind],
      wide: true,
      x: s.x,
      y:
        (s.kind === 'roof' && s.y !== undefined ? s.y : this.host.groundAt(s.x, s.z)) +
        SPOT_BADGE_M[s.kind],
      z: s.z,
    }));
  }

  private body(b: HTMLElement): void {
    if (this.step === 3) b.append(el('p', '', STEP4_TEXT));
    else if (this.step === 4) this.spotsBody(b);
    else this.treesBody(b);
  }

  /** Steps 1 to 3: the scan's trees, or why there are none to show. */
  private treesBody(b: HTMLElement): void {
    const scan = this.host.scan();
    const lead = [null, STEP2_LEAD, STEP3_LEAD][this.step];
    if (scan?.state !== 'ready') {
      if (lead) b.append(el('p', '', lead));
      b.append(el('p', 'sim-note', scan?.state === 'loading' ? READING_SCAN : NO_SCAN));
      return;
    }
    const trees = this.host.trees();
    if (this.step === 0) findStep(b, this.host, scan, trees);
    else if (this.step === 1) guessStep(b, this.host, trees);
    else checkStep(b, this.host, trees);
  }

  /** Who takes a spot's sun: a building, a numbered tree (which may be marked to cut) or a tree. */
  private shader(s: SolarSpot): HTMLElement {
    const line = el('div', 'sim-note');
    const pct = `${Math.round(s.byShare * 100)}%`;
    const tree = this.host.trees().find((t) => t.id === s.by && t.n !== null);
    if (s.by === 'building') line.append(`A building takes ${pct} of its sun`);
    else if (!tree) line.append(`A tree takes ${pct} of its sun`);
    else {
      const kind = TREE_KINDS.find((k) => k.kind === tree.kind)?.name.toLowerCase() ?? tree.kind;
      const cut = el('button', 'sim-treesun-cut', 'mark it to cut');
      cut.type = 'button';
      cut.addEventListener('click', () => this.host.answer(tree.id, 'gone'));
      line.append(`Tree ${tree.n} (${kind}) takes ${pct} of its sun · `, cut);
    }
    return line;
  }

  /** Where a spot is: a roof face's tilt, facing and room, or the ground and the house's distance. */
  private spotWhere(s: SolarSpot): string {
    if (s.kind === 'roof')
      return `roof face, ${Math.round(s.tilt)}° facing ${compassWord(s.az)}, about ${Math.round((s.area ?? 0) / 2)} panels`;
    const d = this.host.fromHouse(s.x, s.z);
    return d === null
      ? 'on the ground'
      : `on the ground, ${Math.round(d * M_TO_FT)} ft from the house`;
  }

  private spotsBody(b: HTMLElement): void {
    const spots = this.spotsFor;
    if (!spots) {
      b.append(el('p', 'sim-note', STEP5_WORKING));
      if (!this.working) void this.work();
      return;
    }
    if (spots.length === 0) {
      b.append(el('p', '', NO_SPOTS));
      return;
    }
    const s0 = spots.find((s) => s.kind === 'ground') ?? spots[0];
    const roofs = spots.some((s) => s.kind === 'roof') ? ", and your roof's faces" : '';
    b.append(
      el(
        'p',
        '',
        `Every spot on the parcel where an array (about 20 × 12 ft, facing ${s0.az >= 90 && s0.az <= 270 ? 'south' : 'north'} at ${Math.round(s0.tilt)}°) fits, scored by a year of sun against an open, unshaded spot${roofs}:`,
      ),
    );
    const list = el('ol', 'sim-treesun-spots');
    spots.forEach((s, i) => {
      const li = el('li', '');
      li.append(
        el('b', '', `${LETTERS[i]} · ${Math.round(s.share * 100)}% of full sun`),
        ` · ${this.spotWhere(s)}`,
      );
      if (s.byShare >= SHADER_MIN && s.by) li.append(this.shader(s));
      if (s.kind === 'roof') {
        list.append(li);
        return;
      }
      const put = el('button', 'sim-treesun-put', 'Put an array here');
      put.type = 'button';
      put.addEventListener('click', () => this.host.placeArrayAt(s));
      li.append(put);
      list.append(li);
    });
    b.append(list, el('p', 'sim-note', STEP5_NOTE));
  }

  private async work(): Promise<void> {
    this.working = true;
    const ticket = ++this.ticket;
    try {
      const spots = await this.host.spots();
      if (ticket !== this.ticket) return;
      this.spotsFor = spots;
    } finally {
      this.working = false;
    }
    if (this.open && this.step === 4) this.render();
  }

  dispose(): void {
    this.host.marks([]);
    this.ticket++;
    this.node.remove();
  }
}
