// The hooks the Build tab's panel is handed: the catalog's ready recipes, the place and price mode
// its prices are worked out for, pictures, spinning previews and placing. They read the designer
// through the few members named here, so the designer can build them without an import circle.
import { getPriceMode, type PriceMode } from '../pricemode';
import { taxContext, type TaxContext } from '../landed';
import type { Catalog } from '../catalog';
import type { CatalogItem } from '../types';
import type { BuildConfig, ConfigurableBuild } from '../builds/engine';
import type { BuilderHost } from '../builds/panel';
import type { SimDeps } from './ports';
import type { SimComponent } from './components';
import type { CountyClimate } from './options';

export const PLACE_BY_CLICK_TOAST = 'Click the lot to place it';
/** Recipes the builder panel leaves out: they have ready-made entries of their own. */
export const BUILDER_SKIPS = new Set([
  'rootcellar',
  'smokehouse',
  'summerkitchen',
  'outhouse',
  'cobOven',
  'rmh',
  'greywater',
  'chickentractor',
  'humanure',
]);

/** What the builder hooks read of the designer. */
export interface BuilderHooksApp {
  readonly catalog: Catalog;
  readonly parts: ReadonlyMap<string, SimComponent>;
  readonly opts: { county?: CountyClimate };
  readonly thumbs: ReadonlyMap<string, string>;
  readonly deps: Pick<SimDeps, 'spin' | 'stopSpin'>;
  open(url: string): void;
  toast(text: string): void;
  requestRender(): void;
  wantThumbs(models: Iterable<string>): void;
  placeConfig(build: ConfigurableBuild, cfg: BuildConfig): void;
}

export interface BuilderHooks extends BuilderHost {
  toast(text: string): void;
  render(): void;
  placeItem(id: string): void;
  recipes(): CatalogItem[];
  ctx(): TaxContext | null;
  mode(): PriceMode;
  thumb(model: string): string | undefined;
}

export function builderHooks(app: BuilderHooksApp): BuilderHooks {
  return {
    open: (url) => app.open(url),
    toast: (text) => app.toast(text),
    render: () => app.requestRender(),
    placeItem: (id) => {
      const interact = app.parts.get('interact');
      if (!interact?.startPlacing) return;
      interact.startPlacing(id);
      app.toast(PLACE_BY_CLICK_TOAST);
    },
    recipes: () =>
      app.catalog.items.filter(
        (i) =>
          i.id.startsWith('custom:') && !i.retired && !(i.custom && BUILDER_SKIPS.has(i.custom.id)),
      ),
    ctx: () => (app.opts.county ? taxContext({}, app.opts.county) : null),
    mode: () => getPriceMode(),
    thumb: (model) => app.thumbs.get(model),
    wantThumbs: (models) => app.wantThumbs(models),
    place: (build, cfg) => app.placeConfig(build, cfg),
    spin: (host, model) => app.deps.spin?.(host, model),
    stopSpin: () => app.deps.stopSpin?.(),
  };
}
