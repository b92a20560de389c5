// Loose animals and animals in the garden: the herds report an animal that left an unfenced lot
// (once per herd, until it is fenced in or removed) and one standing in a garden (paced); the
// first opens the warning card with a fence for a remedy, the second is a toast. The inspector's
// livestock chips say whether a herd is fenced or ranges free.
import { herdKind } from '../herd/table';
import { RULE_SOURCES } from '../rules/sources';
import type { PlacementIssue } from '../rules/types';
import { animalWord, GardenPacer, gardenNotice } from './animals';

export const LOOSE_RULE = 'livestock-loose';

/** What the notices read of the designer. */
export interface RanchHost {
  /** A placed thing's catalog name and model, or null when it is gone. */
  thing(uid: string): { name: string; builder: string } | null;
  /** Whether a placed thing stands inside a drawn fence. */
  fenced(uid: string): boolean;
  /** True while the loose-animal card waits: a bulk change (smart fill), a review lot, outside the 3D view. */
  quiet(): boolean;
  /** True while garden notices wait: a bulk change or a review lot. */
  held(): boolean;
  /** The rule ids switched off for good. */
  off(): ReadonlySet<string>;
  /** True while a warning card is open. */
  cardOpen(): boolean;
  show(uid: string, issue: PlacementIssue): void;
  toast(text: string): void;
  now(): number;
}

/** The card for a herd that got out of an unfenced lot. */
export function looseIssue(uid: string, name: string): PlacementIssue {
  return {
    rule: LOOSE_RULE,
    uid,
    level: 'fail',
    icon: 'fence',
    title: `The ${animalWord(name)} got out`,
    text: "With no fence, livestock wander off the land, into the garden and onto the road. Fence them in: Smart fill draws one around everything you've placed (48 in woven wire holds goats and sheep), or draw a pen with Draw › Fence.",
    acts: [
      { id: 'fence', label: 'Fence them in' },
      { id: 'keep', label: 'Not now' },
    ],
    src: RULE_SOURCES.fencing,
  };
}

/** The herds' reports turned into notices, and what has been told. */
export class Ranch {
  /** Uids of herds already reported loose. */
  readonly looseTold = new Set<string>();
  private readonly pacer: GardenPacer;

  constructor(private readonly host: RanchHost) {
    this.pacer = new GardenPacer(() => host.now());
  }

  /** Forgets the loose herds that are gone or now stand inside a fence. */
  update(): void {
    for (const uid of [...this.looseTold])
      if (!this.host.thing(uid) || this.host.fenced(uid)) this.looseTold.delete(uid);
  }

  /** A herd reported an animal beyond the unfenced lot's edge. */
  livestockLoose(uid: string): void {
    const h = this.host;
    if (h.quiet() || h.off().has(LOOSE_RULE) || this.looseTold.has(uid) || h.cardOpen()) return;
    const thing = h.thing(uid);
    if (!thing) return;
    this.looseTold.add(uid);
    h.show(uid, looseIssue(uid, thing.name));
  }

  /** A herd reported an animal standing in a garden. */
  livestockGarden(animalUid: string, gardenUid: string): void {
    const h = this.host;
    if (h.held()) return;
    const animal = h.thing(animalUid);
    const garden = h.thing(gardenUid);
    if (!animal || !garden || !this.pacer.allow()) return;
    const bird = herdKind(animal.builder) !== 'livestock';
    h.toast(gardenNotice(animalWord(animal.name), garden.name, bird));
  }
}

/** The inspector's livestock facts of a model: fenced or not for livestock, free-range for birds. */
export function herdChips(
  builder: string,
  fenced: () => boolean,
): { livestock?: boolean; fenced?: boolean; poultry?: boolean } {
  const kind = herdKind(builder);
  if (kind === 'livestock') return { livestock: true, fenced: fenced() };
  if (kind === 'birds') return { poultry: true };
  return {};
}
