// The guided survey: question cards over the designer's view, from who is moving to the ready
// card, whose button hands the finished move-plan inputs to the host. Answers live in memory until
// that finish; late answers of lookups, scorings and suggestion rounds are matched to their
// request by counters and dropped when a newer one started.
import type { PlaceHit } from '../app/options';
import type { MoveInputs } from '../move/types';
import { html, setHtml } from '../panels/html';
import {
  canLeave,
  chosenPlace,
  countySearch,
  finishInputs,
  PICK_FAILED,
  setCount,
  setGroup,
  skipStep,
  startAnswers,
  type CurrentCounty,
} from './answers';
import {
  cardMarkup,
  cardParts,
  foodNote,
  LOOKUP_NO_COUNTY,
  suggestionList,
  type CardView,
} from './cards';
import { landSaleLinks, type SecondLandSite } from './links';
import {
  SuggestionRounds,
  type CountyRef,
  type PlaceStep,
  type RoundClock,
  type RoundSources,
  type Suggestion,
} from './places';
import { rankCounties, type CountyRow, type SpotHit } from './score';
import {
  amountText,
  buildSteps,
  MONEY_MAX,
  parseAmount,
  visibleSteps,
  type AnimalOption,
} from './steps';
import type { FoundPlace, SurveyAnswers, SurveyStep } from './types';
import './survey.css';

/** A choice step moves on by itself this long after a pick. */
export const AUTO_MS = 320;
/** The area step moves on this long after a place hit, or a region chip, is picked. */
export const HIT_MS = 350;
export const REGION_MS = 300;
/** The results card shows its scoring line at least this long. */
export const SCORE_WAIT_MS = 900;
/** A card that leaves is removed after its slide. */
export const CARD_OUT_MS = 500;
/** A card's field takes the focus this long after the card is shown. */
export const FOCUS_MS = 120;
export const CLOSE_MS = 600;
/** Without the county list the area step asks the designer's place search after this pause. */
export const FIND_PLACE_MS = 220;
export const FIND_PLACE_MIN = 2;
export const PLACE_HITS = 4;
/** The mark the designer's root carries while the survey is up. */
export const SURVEYING = 'sim-surveying';
export const LOOKING = 'Looking it up…';
export const CHECKING = 'Got it. Checking the land there…';
/** A lookup that failed outright (the host's lookup threw). */
export const LOOKUP_FAILED = "Couldn't look that up just now. Try again.";

/** A lookup's hints: the suggestion's point and county. */
export interface LocateHint {
  pin?: { lat: number; lon: number };
  county?: CountyRef | null;
}
export type LocateAnswer = { error: string } | FoundPlace;

/** The designer's county as the host gives it (any field may be missing). */
export interface HostCounty {
  fips?: string | null;
  name?: string | null;
  state?: string | null;
}

/** What the designer gives the survey. */
export interface SurveyHost {
  root: HTMLElement;
  county(): HostCounty | undefined;
  counties?(): Promise<readonly CountyRow[]>;
  findPlace?(q: string): Promise<PlaceHit[]>;
  pickPlace?(fips: string): Promise<boolean>;
  locate(text: string, hint?: LocateHint): Promise<LocateAnswer>;
  saved(): MoveInputs;
  finish(inputs: MoveInputs): Promise<void>;
  cancel(): void;
  open(url: string): void;
}

/** What the wizard runs on besides its host. */
export interface SurveyDeps {
  clock: RoundClock;
  /** The place and street searches of the suggestion rounds. */
  sources: RoundSources;
  /** Whether the outside geocoder answers the lists (its credit line shows). */
  geocoderOn(): boolean;
  animals: readonly AnimalOption[];
  landSite?: SecondLandSite | null;
  log?(message: string, detail?: unknown): void;
}

type Direction = 'in' | 'next' | 'back';

const isHttp = (url: string) => {
  try {
    const u = new URL(url);
    return u.protocol === 'https:' || u.protocol === 'http:';
  } catch {
    return false;
  }
};

const TYPING = new Set(['INPUT', 'TEXTAREA', 'SELECT']);
const typingIn = (el: Element | null) =>
  !!el && (TYPING.has(el.tagName) || el.getAttribute('role') === 'listbox');

export class SurveyWizard {
  private readonly steps: SurveyStep[];
  private readonly rounds: SuggestionRounds;
  private a: SurveyAnswers | null = null;
  private index = 0;
  private trail: number[] = [];
  private rowsLoad: Promise<readonly CountyRow[]> | null = null;
  private suggestions: Suggestion[] = [];
  private placeHits: PlaceHit[] = [];
  private busy = false;
  private err = '';
  private scoreSeq = 0;
  private lookupSeq = 0;
  /** The place hits share the suggestion rounds' count. */
  private hitSeq = 0;
  private shown = false;
  private markedRoot = false;
  private overlay: HTMLElement | null = null;
  private card: HTMLElement | null = null;
  private readonly timers = new Set<unknown>();
  private hitTimer: unknown = null;

  constructor(
    private readonly host: SurveyHost,
    private readonly deps: SurveyDeps,
  ) {
    this.steps = buildSteps({ hasCounties: !!host.counties, animals: deps.animals });
    this.rounds = new SuggestionRounds(deps.clock, deps.sources);
  }

  /** Whether the overlay is shown. */
  get open(): boolean {
    return this.shown;
  }

  /** The current run's answers (null before the first start). */
  get answers(): Readonly<SurveyAnswers> | null {
    return this.a;
  }

  /** The current step's id. */
  get stepId(): string {
    return this.steps[this.index].id;
  }

  /** (Re)starts the questions from the saved inputs on the first card. */
  start(): void {
    this.a = startAnswers(this.host.saved());
    this.index = 0;
    this.trail = [];
    this.busy = false;
    this.err = '';
    this.scoreSeq++;
    this.lookupSeq++;
    this.clearSuggestions();
    const overlay = this.overlay ?? this.build();
    overlay.hidden = false;
    overlay.classList.remove('is-closing');
    if (!this.shown) document.addEventListener('keydown', this.onKey);
    this.shown = true;
    if (!this.host.root.classList.contains(SURVEYING)) {
      this.host.root.classList.add(SURVEYING);
      this.markedRoot = true;
    }
    this.show('in');
  }

  /** Fades the overlay out and stops listening to the keyboard; the answers stay until `start`. */
  close(): void {
    if (!this.shown) return;
    this.shown = false;
    document.removeEventListener('keydown', this.onKey);
    this.clearSuggestions();
    this.unmarkRoot();
    const overlay = this.overlay;
    if (!overlay) return;
    overlay.classList.add('is-closing');
    this.later(CLOSE_MS, () => {
      if (!this.shown) overlay.hidden = true;
    });
  }

  dispose(): void {
    document.removeEventListener('keydown', this.onKey);
    this.shown = false;
    this.rounds.cancel();
    for (const t of this.timers) this.deps.clock.clearTimeout(t);
    this.timers.clear();
    this.unmarkRoot();
    this.overlay?.remove();
    this.overlay = null;
    this.card = null;
  }

  // ---- building

  private build(): HTMLElement {
    const overlay = document.createElement('div');
    overlay.className = 'sv-overlay';
    setHtml(
      overlay,
      html`<div class="sv-veil"></div>
        <div class="sv-top">
          <div class="sv-progress"><i></i></div>
          <button type="button" class="sv-leave" data-act="leave"
            title="Leave the questions and go straight to the 3D simulator">Skip to simulator <b>»</b></button>
        </div>
        <div class="sv-stage"></div>`,
    );
    overlay.addEventListener('click', this.onClick);
    overlay.addEventListener('input', this.onInput);
    overlay.addEventListener('change', this.onChange);
    this.host.root.append(overlay);
    this.overlay = overlay;
    return overlay;
  }

  private unmarkRoot(): void {
    if (this.markedRoot) this.host.root.classList.remove(SURVEYING);
    this.markedRoot = false;
  }

  private later(ms: number, fn: () => void): unknown {
    const id = this.deps.clock.setTimeout(() => {
      this.timers.delete(id);
      fn();
    }, ms);
    this.timers.add(id);
    return id;
  }

  private view(a: SurveyAnswers): CardView {
    return {
      step: this.steps[this.index],
      a,
      canBack: this.trail.length > 0,
      busy: this.busy,
      err: this.err,
      suggestions: this.suggestions,
      credit: this.deps.geocoderOn(),
      placeHits: this.placeHits,
      hasCounties: !!this.host.counties,
      current: this.currentCounty(),
      animals: this.deps.animals,
      links: (hit) => this.links(hit, a),
    };
  }

  private links(hit: SpotHit, a: SurveyAnswers) {
    const c = hit.county;
    return landSaleLinks(
      String(c.full_name ?? c.name ?? ''),
      String(c.state ?? ''),
      countySearch(a).landBudget,
      this.deps.landSite ?? null,
    );
  }

  private currentCounty(): CurrentCounty | undefined {
    const c = this.host.county();
    if (!c?.name) return undefined;
    return { fips: c.fips ?? null, name: c.name, state: c.state ?? '' };
  }

  /** A new card for the current step, the old one sliding out. */
  private show(dir: Direction): void {
    const overlay = this.overlay;
    if (!overlay || !this.a) return;
    const stage = overlay.querySelector<HTMLElement>('.sv-stage')!;
    const old = this.card;
    if (old) {
      old.classList.add('is-out', `is-out-${dir}`);
      old.inert = true;
      this.later(CARD_OUT_MS, () => old.remove());
    }
    const card = document.createElement('section');
    card.className = `sv-card is-${dir}`;
    card.dataset.step = this.stepId;
    setHtml(card, cardMarkup(this.view(this.a)));
    stage.append(card);
    this.card = card;
    this.progress();
    this.later(FOCUS_MS, () => {
      if (this.card === card) card.querySelector<HTMLElement>('[data-focus]')?.focus();
    });
  }

  /** The same card with its title, sub-line, body and foot drawn again, without entrance delays. */
  private repaint(): void {
    const card = this.card;
    if (!card || !this.a) return;
    const focused = (document.activeElement as HTMLElement | null)?.dataset?.field;
    const p = cardParts(this.view(this.a));
    card.classList.add('is-still');
    card.querySelector('.sv-title')!.textContent = p.title;
    const sub = card.querySelector<HTMLElement>('.sv-sub')!;
    sub.textContent = p.sub;
    sub.hidden = !p.sub;
    setHtml(card.querySelector('.sv-body')!, p.body);
    setHtml(card.querySelector('.sv-foot')!, p.foot);
    if (focused) {
      const field = card.querySelector<HTMLInputElement>(`[data-field="${focused}"]`);
      field?.focus();
      if (field && field.type !== 'range')
        field.setSelectionRange?.(field.value.length, field.value.length);
    }
    this.progress();
  }

  private progress(): void {
    if (!this.a || !this.overlay) return;
    const list = visibleSteps(this.steps, this.a);
    const at = list.indexOf(this.steps[this.index]);
    const pct = Math.round((100 * (at + 1)) / list.length);
    this.overlay.querySelector<HTMLElement>('.sv-progress i')!.style.width = `${pct}%`;
  }

  // ---- navigation

  /** Moves on when the current step may be left. */
  next(): void {
    const a = this.a;
    if (!a || !canLeave(this.steps[this.index], a)) return;
    this.advance();
  }

  back(): void {
    const to = this.trail.pop();
    if (to === undefined) return;
    this.index = to;
    this.clearSuggestions();
    this.show('back');
  }

  private advance(): void {
    const a = this.a!;
    let to = -1;
    for (let i = this.index + 1; i < this.steps.length; i++) {
      const s = this.steps[i];
      if (!s.when || s.when(a)) {
        to = i;
        break;
      }
    }
    if (to < 0) return;
    this.trail.push(this.index);
    this.index = to;
    this.clearSuggestions();
    // each arrival at the results scores anew: the earlier hits and pick go before the card shows
    if (this.steps[to].kind === 'results') void this.score();
    this.show('next');
  }

  private skip(): void {
    skipStep(this.steps[this.index], this.a!);
    this.advance();
  }

  /** Moves on after `ms` if the same step of the same run is still shown. */
  private nextLater(ms: number): void {
    const { a, index } = this;
    this.later(ms, () => {
      if (this.a === a && this.index === index && this.shown) this.next();
    });
  }

  private clearSuggestions(): void {
    this.rounds.cancel();
    this.hitSeq++;
    if (this.hitTimer !== null) this.deps.clock.clearTimeout(this.hitTimer);
    this.hitTimer = null;
    this.suggestions = [];
    this.placeHits = [];
  }

  // ---- scoring

  private loadRows(): Promise<readonly CountyRow[]> {
    this.rowsLoad ??= this.host.counties
      ? this.host.counties().catch((): readonly CountyRow[] => [])
      : Promise.resolve([]);
    return this.rowsLoad;
  }

  private async score(): Promise<void> {
    const a = this.a!;
    a.hits = null;
    a.pick = null;
    const seq = ++this.scoreSeq;
    const rows = await this.loadRows();
    const search = countySearch(a);
    await new Promise<void>((r) => this.later(SCORE_WAIT_MS, r));
    if (seq !== this.scoreSeq || a !== this.a) return;
    a.hits = rankCounties(rows, search);
    if (this.steps[this.index].kind === 'results') this.repaint();
  }

  // ---- lookups

  /** Looks an address up through the host; a suggestion with a point hands it and its county on. */
  private async lookup(hint?: LocateHint, name?: string): Promise<void> {
    const a = this.a!;
    const text = a.address.trim();
    if (!text) return;
    const seq = ++this.lookupSeq;
    a.finding = hint ? CHECKING : LOOKING;
    a.found = null;
    this.repaint();
    let answer: LocateAnswer;
    try {
      answer = await this.host.locate(text, hint);
    } catch (e) {
      this.deps.log?.('[sim] survey lookup failed', e);
      answer = { error: LOOKUP_FAILED };
    }
    if (seq !== this.lookupSeq || a !== this.a) return;
    if ('error' in answer) {
      a.finding = answer.error;
    } else {
      a.found = name ? { ...answer, name } : answer;
      a.finding = answer.county ? '' : LOOKUP_NO_COUNTY;
      if (answer.county) a.place = answer.county;
    }
    if (this.shown) this.repaint();
  }

  // ---- places typed

  private typed(step: PlaceStep, text: string): void {
    const a = this.a!;
    if (step === 'address') a.address = text;
    else a.q = text;
    if (step === 'area' && !this.host.counties) {
      this.findPlaces(text);
      return;
    }
    this.rounds.suggestPlaces(text, step, this.loadRows(), (list) => {
      this.suggestions = list;
      const box = this.card?.querySelector('.sv-sugg-box');
      if (box && this.a) setHtml(box, suggestionList(this.view(this.a)));
    });
  }

  /** The designer's place search, 220 ms after the last keystroke; its first four places. */
  private findPlaces(text: string): void {
    const seq = ++this.hitSeq;
    if (this.hitTimer !== null) this.deps.clock.clearTimeout(this.hitTimer);
    this.hitTimer = null;
    const q = text.trim();
    const host = this.host;
    if (q.length < FIND_PLACE_MIN || !host.findPlace) {
      this.placeHits = [];
      this.repaint();
      return;
    }
    this.hitTimer = this.later(FIND_PLACE_MS, () => {
      this.hitTimer = null;
      void host.findPlace?.(q).then(
        (hits) => {
          if (seq !== this.hitSeq) return;
          this.placeHits = hits.slice(0, PLACE_HITS);
          this.repaint();
        },
        () => {
          if (seq === this.hitSeq) this.placeHits = [];
        },
      );
    });
  }

  private pickSuggestion(s: Suggestion): void {
    const a = this.a!;
    const step = this.steps[this.index];
    if (s.kind === 'state' || s.kind === 'region') {
      Object.assign(a, { place: null, town: '', hits: null, pick: null });
      a.inState = s.kind === 'state' ? (s.state ?? '') : '';
      a.region = s.kind === 'region' ? (s.region ?? null) : null;
      this.advance();
      return;
    }
    const text = `${s.label}, ${s.sub}`;
    if (step.kind === 'area') {
      Object.assign(a, { inState: '', region: null, hits: null, pick: null });
      a.place = s.county ?? null;
      a.town = s.kind === 'town' ? s.label : '';
      a.q = text;
      this.repaint();
      return;
    }
    a.address = text;
    if (s.lat !== undefined && s.lon !== undefined)
      void this.lookup({ pin: { lat: s.lat, lon: s.lon }, county: s.county ?? null }, text);
    else void this.lookup();
  }

  private pickHit(h: PlaceHit): void {
    const a = this.a!;
    const town = / \(town\)$/.exec(h.label);
    a.town = town ? h.label.slice(0, town.index) : '';
    a.place = { id: h.id, label: a.town || h.label, sub: h.sub };
    Object.assign(a, { inState: '', region: null, hits: null, pick: null });
    this.repaint();
    this.nextLater(HIT_MS);
  }

  // ---- finish

  /** Builds the inputs and hands them to the host; the chosen county is loaded first. */
  async finish(): Promise<void> {
    const a = this.a;
    if (this.busy || !a) return;
    this.busy = true;
    this.err = '';
    this.repaint();
    try {
      const chosen = chosenPlace(a);
      const host = this.host;
      if (chosen && host.pickPlace && chosen.id !== (this.currentCounty()?.fips ?? '')) {
        const ok = await host.pickPlace(chosen.id).catch(() => false);
        if (a !== this.a) return;
        if (!ok) {
          this.err = PICK_FAILED;
          return;
        }
      }
      await this.host.finish(finishInputs(a, this.host.saved(), this.currentCounty()));
    } catch (e) {
      this.deps.log?.('[sim] survey hand-over failed', e);
    } finally {
      if (a === this.a) {
        this.busy = false;
        if (this.shown) this.repaint();
      }
    }
  }

  // ---- events

  private readonly onKey = (e: KeyboardEvent): void => {
    if (!this.shown || this.busy || !this.a) return;
    const t = e.target instanceof HTMLElement ? e.target : null;
    if (e.key === 'Escape') {
      e.preventDefault();
      this.back();
      return;
    }
    if (e.key === 'Enter') {
      if (t && (t.tagName === 'BUTTON' || t.tagName === 'A')) return;
      e.preventDefault();
      const field = t?.dataset.field;
      if (field === 'address') void this.lookup();
      else if (field === 'area') return;
      else if (this.steps[this.index].kind === 'ready') void this.finish();
      else this.next();
      return;
    }
    if (/^[1-9]$/.test(e.key) && !e.ctrlKey && !e.metaKey && !e.altKey && !typingIn(t)) {
      const row = this.card?.querySelectorAll<HTMLButtonElement>('.sv-opt')[Number(e.key) - 1];
      if (!row) return;
      e.preventDefault();
      row.click();
    }
  };

  private readonly onClick = (e: MouseEvent): void => {
    const el = (e.target as Element).closest<HTMLElement>('[data-act]');
    if (!el || !this.a) return;
    const act = el.dataset.act;
    if (act === 'link') {
      e.preventDefault();
      const url = el.getAttribute('href') ?? '';
      if (isHttp(url)) this.host.open(url);
      return;
    }
    if (this.busy || (el as HTMLButtonElement).disabled) return;
    if (act === 'leave') {
      this.close();
      this.host.cancel();
    } else if (act === 'back') this.back();
    else if (act === 'skip') this.skip();
    else if (act === 'next') this.next();
    else if (act === 'finish') void this.finish();
    else this.pressed(act ?? '', el);
  };

  /** A press on the card's body: an option, a chip, a count, a suggestion or a result. */
  private pressed(act: string, el: HTMLElement): void {
    const a = this.a!;
    const step = this.steps[this.index];
    const i = Number(el.dataset.i);
    switch (act) {
      case 'opt':
        step.set?.(a, el.dataset.v ?? '');
        this.repaint();
        if (step.auto) this.nextLater(AUTO_MS);
        return;
      case 'chip':
        step.set?.(a, el.dataset.v ?? '');
        this.repaint();
        return;
      case 'count':
        {
          const which = el.dataset.which === 'kids' ? 'kids' : 'adults';
          setCount(a, which, a[which] + Number(el.dataset.d));
        }
        this.repaint();
        return;
      case 'group':
        setGroup(a, !a.group);
        this.repaint();
        return;
      case 'find':
        void this.lookup();
        return;
      case 'region':
        Object.assign(a, { inState: '', place: null, town: '', hits: null, pick: null });
        a.region = el.dataset.v ?? null;
        this.repaint();
        this.nextLater(REGION_MS);
        return;
      case 'sugg':
        if (this.suggestions[i]) this.pickSuggestion(this.suggestions[i]);
        return;
      case 'hit':
        if (this.placeHits[i]) this.pickHit(this.placeHits[i]);
        return;
      case 'choose':
        if (a.hits?.[i]) a.pick = a.hits[i];
        this.repaint();
        return;
    }
  }

  private readonly onInput = (e: Event): void => {
    const input = e.target as HTMLInputElement;
    const a = this.a;
    if (!a || this.busy) return;
    const step = this.steps[this.index];
    switch (input.dataset.field) {
      case 'name':
        step.set?.(a, input.value);
        return;
      case 'amount': {
        const n = parseAmount(input.value, Number(input.dataset.max) || MONEY_MAX);
        step.set?.(a, String(n));
        input.value = amountText(n);
        input.setSelectionRange?.(input.value.length, input.value.length);
        for (const chip of this.card?.querySelectorAll<HTMLElement>('.sv-chip') ?? [])
          chip.classList.toggle('is-on', Number(chip.dataset.v) === n);
        return;
      }
      case 'food': {
        step.set?.(a, input.value);
        const card = this.card;
        card!.querySelector('.sv-pct')!.textContent = `${Math.round(a.food * 100)}%`;
        card!.querySelector('.sv-note')!.textContent = foodNote(a.food);
        return;
      }
      case 'address':
      case 'area':
        this.typed(input.dataset.field, input.value);
        return;
    }
  };

  private readonly onChange = (e: Event): void => {
    const select = e.target as HTMLSelectElement;
    if (select.dataset.field !== 'state' || !select.value || !this.a || this.busy) return;
    Object.assign(this.a, { place: null, town: '', region: null, hits: null, pick: null });
    this.a.inState = select.value;
    this.advance();
  };
}
