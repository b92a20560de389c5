// The pin lookup on the card: each lookup numbered so a later one voids an earlier; the message
// says what was found (or why not), the parcel when the text was an address, the distance from
// the county's middle, and offers the county the pin lies in when it is another.
import { parcelNames } from '../../geodata/parcels';
import {
  countyOf,
  farText,
  findPin,
  normalisePlace,
  PARCEL_LOOKING,
  pinnedParcel,
  PIN_LOOKING,
} from './land';
import { showGround } from './land-ground';
import type { SheetCore } from './core';

export const AERIAL_FAILED =
  "The aerial photo didn't load just now; the lot shows plain ground. Try the switch again in a minute.";

const parcelText = (p: { id: string; acres: number; src: { label: string } }) =>
  ` Parcel ${p.id}` + (p.acres > 0 ? `, ${p.acres} acres` : '') + `, from ${p.src.label}.`;

export class PinLookup {
  constructor(private readonly s: SheetCore) {}

  /** True while `seq` is still the newest lookup and the sheet is alive. */
  private live(seq: number): boolean {
    return seq === this.s.ui.pinSeq && !this.s.isDisposed;
  }

  private say(text: string): void {
    this.s.ui.pinMsg = text;
    this.s.refresh();
  }

  async lookup(text: string): Promise<void> {
    const s = this.s;
    const ui = s.ui;
    const seq = ++ui.pinSeq;
    ui.pinText = text;
    ui.instead = null;
    const deps = s.pinDeps();
    if (text.trim() && !/^\s*-?\d/.test(text)) this.say(PIN_LOOKING);
    const found = await findPin(text, deps);
    if (!this.live(seq)) return;
    if ('error' in found) return this.say(found.error);
    let message = found.message;
    let pin = found.pin;
    delete s.inputs.parcel;
    if (found.searched && /^\d/.test(text.trim()) && deps.findParcel) {
      this.say(message + ' ' + PARCEL_LOOKING);
      const parcel = await deps.findParcel(pin, text.trim()).catch(() => null);
      if (!this.live(seq)) return;
      if (parcel) {
        pin = { lat: parcel.center.lat, lon: parcel.center.lon };
        s.inputs.parcel = pinnedParcel(parcel);
        message += parcelText(parcel);
      } else
        message += ` No parcel outline here yet (we have ${parcelNames().join(', ')} so far): the lot is centred on the address.`;
    }
    s.setPin(pin);
    message += farText(pin, s.host.county());
    this.say(message.trim());
    const hit = await countyOf(pin, found.searched, deps);
    if (!this.live(seq)) return;
    const current = s.host.county();
    if (hit && current && normalisePlace(hit.label) !== normalisePlace(current.name ?? '')) {
      ui.instead = hit;
      await this.switchPlace(hit.id, hit.label);
    }
    await this.showGround(seq);
  }

  /** Loads the county and makes it the plan's place. */
  async switchPlace(id: string, label: string): Promise<void> {
    const s = this.s;
    const ok = (await s.host.pickPlace?.(id).catch(() => false)) ?? false;
    const c = ok ? s.host.county() : undefined;
    if (!c) {
      s.host.toast(`Couldn't load ${label || 'that county'}`);
      return;
    }
    s.inputs.place = { id: c.fips ?? id, name: c.name ?? label, state: c.state ?? '' };
    s.save();
    this.say(`Now planning for ${c.name ?? label}, ${c.state ?? ''}.`);
  }

  private async showGround(seq: number): Promise<void> {
    const ok = await showGround(this.s);
    if (!ok && this.live(seq)) this.say(AERIAL_FAILED);
  }
}
