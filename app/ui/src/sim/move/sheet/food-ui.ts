// What the food plan shows and remembers while the designer is open (never stored).
import type { Person } from '../../garden/needs';

export interface FoodUi {
  /** Each person's rows are open. */
  details: boolean;
  /** The crop library is open. */
  library: boolean;
  /** The crop whose page is open in the library. */
  crop: string | null;
  /** Makes new people, with ids unique for the sheet's life. */
  make?: (kind: 'adult' | 'child', position: number) => Person;
}
