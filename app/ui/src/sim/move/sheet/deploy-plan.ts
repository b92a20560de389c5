// Laying a move plan out in the designer: the answers' homestead becomes the design, the lot is
// framed, and each main home is fitted out inside for its household under the county's sun.
import type { GardenPlan } from '../../garden/plan';
import { mainHomeIds } from '../../land/homes';
import { layoutFromInputs, type SiteCounty } from '../site';
import type { GeneratedLayout, MoveInputs } from '../types';

const DAYS_A_YEAR = 365;

/** Calories a day of one bed and of one market row, from the garden plan. */
export function gardenKcal(
  garden: GardenPlan,
  beds: number,
  rows: number,
): { bedKcal: number; rowKcal: number } {
  const kcal = (where: string) =>
    garden.plantings.filter((p) => p.where === where).reduce((s, p) => s + p.kcal, 0);
  return {
    bedKcal: beds > 0 ? kcal('bed') / DAYS_A_YEAR / beds : 0,
    rowKcal: rows > 0 ? kcal('row') / DAYS_A_YEAR / rows : 0,
  };
}

/** The design document of a generated layout, every item with a fresh uid. */
export function designOf(layout: GeneratedLayout, newUid: () => string): Record<string, unknown> {
  const beds = layout.items.filter((i) => i.id === 'bed').length;
  const rows = layout.items.filter((i) => i.id === 'marketrow').length;
  return {
    v: 1,
    acres: layout.acres,
    people: layout.people,
    level: 'typical',
    items: layout.items.map((i) => ({
      uid: newUid(),
      id: i.id,
      x: i.x,
      z: i.z,
      rot: i.rot ?? 0,
      ...(i.owner ? { owner: i.owner } : {}),
      ...('clip' in i && typeof i.clip === 'string' ? { clip: i.clip } : {}),
    })),
    extras: [],
    garden: gardenKcal(layout.garden, beds, rows),
  };
}

export interface DeployPlanApp {
  readonly doc: {
    applyLayout(layout: unknown, withHistory?: boolean): unknown;
    readonly state: { items: readonly { uid: string; id: string; owner?: string }[] };
  };
  newUid(): string;
  frameLot(): void;
  county():
    (SiteCounty & { name?: string | null; state?: string | null; lng?: number | null }) | undefined;
  /** Fits out a home inside for `people` with the county's sun. */
  fillHome?(uid: string, people: number): Promise<void>;
  setView(view: 'roadmap'): void;
}

/** The people of the home's owning family, else everyone. */
function householdOf(inputs: MoveInputs, owner: string | undefined): number {
  const fam = owner ? inputs.families?.find((f) => f.id === owner) : undefined;
  return fam ? fam.adults + fam.kids : inputs.adults + inputs.kids;
}

/** Lays the answers out as the design, frames the lot and fits out each main home. */
export async function deployPlan(app: DeployPlanApp, inputs: MoveInputs): Promise<void> {
  app.setView('roadmap');
  const layout = layoutFromInputs(inputs, app.county());
  app.doc.applyLayout(designOf(layout, () => app.newUid()));
  app.frameLot();
  if (!app.fillHome) return;
  const homes = mainHomeIds();
  for (const p of app.doc.state.items.filter((t) => homes.has(t.id)))
    await app.fillHome(p.uid, householdOf(inputs, p.owner)).catch(() => undefined);
}
