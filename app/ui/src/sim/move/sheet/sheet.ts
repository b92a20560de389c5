// The move plan inside the designer: the start sheet, Deploy, and the plan card with its three
// views. Everything the user changes is saved at once in the stored state; the plan view writes
// the money summary the master plan reads; every deploy writes the answers back to the plan.
import './sheet.css';
import { setHtml, type Html } from '../../panels/html';
import type { PlaceHit } from '../../app/options';
import type { LatLon } from '../../geodata/coords';
import { applyCreditTier } from '../money/loans';
import type { Schedule } from '../money/schedule';
import { retrofitDefaults } from '../retrofit/plan';
import { switchHousehold, writeBackPlan } from '../answers';
import type { MoveInputs } from '../types';
import type { CardView, DeployHost } from './host';
import { locate as locatePin, type PinDeps } from './land';
import { loadDeploy, saveDeploy, type DeployState } from './state';
import { roadFor } from './road';
import { startSheet } from './start';
import { DEPLOY_RACE_MS, SPOT_MAX, START_TEXT } from './start-table';
import type { SheetCore, SheetUi } from './core';
import { CardPainter } from './card';
import { StartEdits } from './start-edits';
import { CardActions } from './card-actions';
import { withPlanExtras } from './plan-extras';
import { peopleFit } from './food-people';
import { startGround } from './land-ground';

const clone = <T>(v: T): T => JSON.parse(JSON.stringify(v)) as T;

/** The people list only when its adults (18 and over) and children still match the counts. */
function dropStalePeople(inputs: MoveInputs): void {
  if (inputs.people && !peopleFit(inputs)) delete inputs.people;
}

export class DeploySheet implements SheetCore {
  state: DeployState;
  readonly ui: SheetUi = {
    view: 'plan',
    cardTab: 'money',
    open: new Set(['Roadmap']),
    openStop: null,
    fresh: [],
    pop: null,
    setting: false,
    scroll: { plan: 0, roadmap: 0, location: 0 },
    pinText: '',
    pinSeq: 0,
    pinMsg: '',
    instead: null,
    lastBuy: -Infinity,
    incomeUnits: {},
    previewDay: null,
    playTimer: null,
  };
  readonly sheet: HTMLElement;
  readonly card: HTMLElement;
  work: MoveInputs | null = null;
  hits: PlaceHit[] = [];
  deploying = false;
  private readonly painter: CardPainter;
  private readonly edits: StartEdits;
  private readonly actions: CardActions;
  private readonly timers = new Set<number>();
  private disposed = false;

  readonly host: DeployHost;

  constructor(host: DeployHost) {
    this.host = withPlanExtras(host, () => this.state.inputs);
    this.state = loadDeploy(host.store);
    this.sheet = document.createElement('div');
    this.sheet.className = 'dp dp-sheet';
    this.sheet.hidden = true;
    this.card = document.createElement('div');
    this.card.className = 'dp dp-card';
    this.card.hidden = true;
    host.root.append(this.sheet, this.card);
    this.painter = new CardPainter(this);
    this.edits = new StartEdits(this);
    this.actions = new CardActions(this);
    this.sheet.addEventListener('click', this.edits.onClick);
    this.sheet.addEventListener('input', this.edits.onInput);
    this.sheet.addEventListener('change', this.edits.onInput);
    this.card.addEventListener('click', this.actions.onClick);
    this.card.addEventListener('change', this.actions.onChange);
    this.card.addEventListener('keydown', this.actions.onKey);
    this.card.addEventListener('toggle', this.actions.onToggle, true);
    host.watchNeighbourhood?.(() => {
      if (!this.disposed) this.refresh();
    });
  }

  /**
   * Lays the designer's ground out as the plan left it: the saved look, the photo at the pin, and
   * a little later the pin's county made the place when it is another.
   */
  start(): void {
    startGround(this, (id, label) => this.actions.pin.switchPlace(id, label));
  }

  // ---- timers

  /** Runs `fn` after `ms` unless the sheet is disposed first. */
  later(ms: number, fn: () => void): number {
    const id = this.host.later(ms, () => {
      this.timers.delete(id);
      if (!this.disposed) fn();
    });
    this.timers.add(id);
    return id;
  }

  wait(ms: number): Promise<void> {
    return new Promise((resolve) => this.later(ms, resolve));
  }

  clear(id: number): void {
    this.timers.delete(id);
    this.host.clear(id);
  }

  // ---- state

  get inputs(): MoveInputs {
    return this.state.inputs;
  }

  get deployed(): boolean {
    return this.state.deployedAt !== null;
  }

  save(): void {
    saveDeploy(this.host.store, this.state);
  }

  today(): Date {
    return new Date(this.host.now());
  }

  /** The roadmap shown: the upgrade's, a village's, or the financed, season-shifted road. */
  roadFor(): Schedule {
    return roadFor(
      this.host.scene(),
      this.inputs,
      this.host.county(),
      this.state.marks,
      this.today(),
    );
  }

  get summary(): { upfront: number; moveInMonth: number | null; doneMonth: number | null } {
    const r = this.roadFor();
    return { upfront: r.upfront, moveInMonth: r.moveInMonth, doneMonth: r.doneMonth };
  }

  get spot(): string {
    return this.inputs.spot ?? '';
  }

  setSpot(text: string): void {
    const t = text.trim().slice(0, SPOT_MAX);
    if (t) this.inputs.spot = t;
    else delete this.inputs.spot;
    this.save();
  }

  pinDeps(): PinDeps {
    const h = this.host;
    return {
      placeSearch: h.placeSearch?.bind(h),
      reverse: h.reverse?.bind(h),
      findPlace: h.findPlace?.bind(h),
      findParcel: h.findParcel?.bind(h),
      wait: (ms) => this.wait(ms),
    };
  }

  /** The pin lookup for the survey, without messages. */
  locate(text: string, hint?: PlaceHit | null): ReturnType<typeof locatePin> {
    return locatePin(text, hint, this.pinDeps());
  }

  // ---- the start sheet

  showStart(): void {
    this.work = clone(this.inputs);
    this.hits = [];
    this.paintSheet();
    this.sheet.hidden = false;
  }

  paintSheet(): void {
    if (!this.work) return;
    const scroll = this.sheet.scrollTop;
    setHtml(
      this.sheet,
      startSheet({
        work: this.work,
        hits: this.hits,
        canSearch: !!this.host.findPlace && !!this.host.pickPlace,
        canSurvey: !!this.host.survey,
        deploying: this.deploying,
      }),
    );
    this.sheet.scrollTop = scroll;
  }

  closeSheet(): void {
    this.sheet.hidden = true;
    this.work = null;
    if (this.deployed) this.showCard();
  }

  /** Switches the working copy's mode; an upgrade starts from the house defaults. */
  setMode(mode: 'new' | 'retrofit'): void {
    if (!this.work) return;
    this.work.mode = mode;
    if (mode === 'retrofit') this.work.retro ??= retrofitDefaults();
  }

  setHousehold(h: MoveInputs['household']): void {
    if (this.work) switchHousehold(this.work, h);
  }

  /** Deploys the working copy: the designer lays it out (at most 25 s), then the card shows. */
  async deploy(): Promise<void> {
    if (!this.work || this.deploying) return;
    this.deploying = true;
    this.paintSheet();
    const inputs = this.work;
    dropStalePeople(inputs);
    if (inputs.mode !== 'retrofit' && !inputs.finance) applyCreditTier(inputs, 'good', 'mix');
    this.state.inputs = inputs;
    await this.raceDeploy(inputs);
    this.deploying = false;
    this.finishDeploy();
  }

  /** The host's deploy against the clock; an error toasts, a slow one is let go. */
  private async raceDeploy(inputs: MoveInputs): Promise<void> {
    let timer = 0;
    const late = new Promise<void>((resolve) => {
      timer = this.later(DEPLOY_RACE_MS, resolve);
    });
    try {
      await Promise.race([this.host.deploy(inputs), late]);
    } catch {
      this.host.toast(START_TEXT.deployFailed);
    } finally {
      this.clear(timer);
    }
  }

  private finishDeploy(): void {
    if (this.disposed) return;
    this.state.deployedAt = this.host.now();
    this.save();
    writeBackPlan(this.inputs);
    this.work = null;
    this.sheet.hidden = true;
    this.showCard();
  }

  /** The upgrade plan: stored as it is (nothing is laid out), then the card shows. */
  retroDeploy(): void {
    if (!this.work) return;
    this.work.mode = 'retrofit';
    this.state.inputs = this.work;
    this.view = 'plan';
    this.finishDeploy();
  }

  /** The survey's answers: deployed unless an upgrade, then marked deployed and shown. */
  async fromSurvey(inputs: MoveInputs): Promise<void> {
    const next = clone(inputs);
    dropStalePeople(next);
    this.state.inputs = next;
    if (next.mode !== 'retrofit') await this.raceDeploy(next);
    this.finishDeploy();
  }

  // ---- the card

  get view(): CardView {
    return this.ui.view;
  }

  set view(v: CardView) {
    this.ui.view = v;
  }

  showCard(): void {
    this.card.hidden = false;
    this.paint();
    this.host.shown(this.view);
  }

  hideCard(): void {
    this.card.hidden = true;
    this.painter.hidden();
    this.host.shown(null);
  }

  showView(view: CardView): void {
    if (this.view !== view) this.ui.scroll[this.view] = this.bodyScroll();
    this.view = view;
    this.showCard();
  }

  refresh(): void {
    if (!this.card.hidden) this.paint();
  }

  paint(): void {
    this.painter.paint();
  }

  private bodyScroll(): number {
    return this.card.querySelector('.dp-body')?.scrollTop ?? 0;
  }

  /** Docks the card into the designer's pane. */
  mount(el: HTMLElement): void {
    el.append(this.card);
    this.card.classList.add('is-docked');
  }

  /** Moves the pin to a found point and saves it (a first pin shows the real ground, no photo). */
  setPin(pin: LatLon): void {
    if (!this.inputs.pin) {
      this.inputs.look = 'real';
      this.inputs.aerial = false;
    }
    this.inputs.pin = pin;
    this.save();
  }

  paintHtml(el: Element, markup: Html): void {
    setHtml(el, markup);
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    for (const id of this.timers) this.host.clear(id);
    this.timers.clear();
    this.sheet.remove();
    this.card.remove();
  }

  get isDisposed(): boolean {
    return this.disposed;
  }
}
