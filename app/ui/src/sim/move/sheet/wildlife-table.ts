// The records service the wildlife section credits and links each species to, and the words of
// its animal groups.
import type { AnimalGroup } from '../../geodata/wildlife-taxa';

export const RECORDS_SOURCE = { label: 'GBIF', url: 'https://www.gbif.org/' };
/** A species' page on the records service. */
export const speciesPage = (key: number): string => `https://www.gbif.org/species/${key}`;

export const GROUP_LABELS: Readonly<Record<AnimalGroup, string>> = {
  mammals: 'Mammals',
  birds: 'Birds',
  reptiles: 'Reptiles',
  amphibians: 'Amphibians',
};

export const KM_TO_MILES = 0.621;
/** Flagged species shown under each flag. */
export const FLAGGED_SHOWN = 8;

export const WILDLIFE_TEXT = {
  loading: (county: string) => `Looking up what people have recorded around ${county}…`,
  failed: "Couldn't reach GBIF for wildlife records just now.",
  none: 'No predators, garden raiders or venomous species among the records. That can just mean nobody recorded them, so ask neighbors and the county extension office.',
  license:
    ', CC0 and CC BY records only. Records show where people looked, so an animal missing here may still live nearby.',
};
