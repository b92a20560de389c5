// The place lookups the move-plan sheet asks of the designer: the survey's lookups, and the main
// home with its turn. Apart from the hooks so a part can take them without importing the designer.
import { mainHomeOf, type HomeLot, type MainHome } from './main-home';
import { placeLookups, type PlaceLookupApp, type PlaceLookups } from './place-lookups';

export interface PlaceHooks extends PlaceLookups {
  mainHome(): MainHome | null;
  turnHome(uid: string, rot: number): void;
}

/** What the place hooks read of the designer. */
export interface PlaceHooksApp extends PlaceLookupApp, HomeLot {
  readonly doc: { mutate(change: (s: HomeLot['state']) => void): unknown };
}

export function placeHooks(app: PlaceHooksApp): PlaceHooks {
  return {
    ...placeLookups(app),
    mainHome: () => mainHomeOf(app),
    turnHome: (uid, rot) => {
      app.doc.mutate((s) => {
        const thing = s.items.find((p) => p.uid === uid);
        if (thing) thing.rot = rot;
      });
    },
  };
}
