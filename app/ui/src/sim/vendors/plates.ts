// Brand plates on the drawn maker products. The program never draws a company's logo itself:
// a logo shows only when the logo list (read once per page) maps the brand to a file a partner
// supplied, or, under the page flag `plate`, the neutral sample plate previews the spot.
// Without a file, or when the list or the picture fails to load, the plate stays blank.
import {
  DoubleSide,
  Group,
  Mesh,
  MeshBasicMaterial,
  PlaneGeometry,
  Quaternion,
  SRGBColorSpace,
  TextureLoader,
  Vector3,
  type Texture,
} from 'three';
import { modelSeed, seededRandom } from '../models/palette';
import { modelDecorators } from '../models/object';
import { VENDOR_PRODUCTS, type VendorProduct } from './data';
import { vendorModel, type PlateSpot } from './kit';

export const LOGO_ROOT = '/sim/vendor-logos/';
export const LOGO_MANIFEST = LOGO_ROOT + 'manifest.json';
export const SAMPLE_PLATE = 'sample-plate.png';
/** The page flag that previews the sample plate on every brand without a logo. */
export const PLATE_FLAG = 'plate';
/** How far the logo sits off the product's surface (m). */
const LOGO_LIFT = 0.008;
/** A logo wider than the plate's proportions fills this much of its width, else of its height. */
const FILL_WIDTH = 0.92;
const FILL_HEIGHT = 0.85;

/** Brand name (as the rows spell it) to a logo file in the logo folder. */
export type LogoManifest = Readonly<Record<string, string>>;

/** The list as read; anything that is not an object of names to plain file names counts as empty. */
export function parseManifest(value: unknown): LogoManifest {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const out: Record<string, string> = {};
  for (const [brand, file] of Object.entries(value as Record<string, unknown>)) {
    // Only a file in the logo folder itself: no paths, no addresses.
    if (typeof file === 'string' && /^[\w.-]+\.(png|svg)$/i.test(file)) out[brand] = file;
  }
  return out;
}

/** The logo file a brand shows, if any. */
export function logoFile(
  brand: string,
  manifest: LogoManifest,
  sample: boolean,
): string | undefined {
  if (Object.hasOwn(manifest, brand)) return manifest[brand];
  return sample ? SAMPLE_PLATE : undefined;
}

/** The logo's size on a plate of w × h for a picture of the given width-to-height ratio. */
export function logoSize(
  plate: { w: number; h: number },
  aspect: number,
): { w: number; h: number } {
  if (aspect > plate.w / plate.h) {
    const w = plate.w * FILL_WIDTH;
    return { w, h: w / aspect };
  }
  const h = plate.h * FILL_HEIGHT;
  return { w: h * aspect, h };
}

export interface LogoPicture {
  texture: Texture;
  /** Width over height. */
  aspect: number;
}

export interface PlateDeps {
  /** The logo list's parsed JSON; a rejection counts as an empty list. */
  manifest(): Promise<unknown>;
  /** A logo picture by address; a rejection leaves the plate blank. */
  picture(url: string): Promise<LogoPicture>;
  /** True when the page carries the `plate` flag. */
  sample: boolean;
  /** Told when a logo has been laid on a product (views redraw). */
  loaded(): void;
}

/** The plate mesh of a logo on a spot. */
export function logoMesh(spot: PlateSpot, pic: LogoPicture): Mesh {
  const size = logoSize(spot, pic.aspect);
  const mesh = new Mesh(
    new PlaneGeometry(1, 1),
    new MeshBasicMaterial({ map: pic.texture, transparent: true, side: DoubleSide }),
  );
  mesh.name = 'brand-logo';
  const n = new Vector3(...spot.n).normalize();
  mesh.quaternion.copy(new Quaternion().setFromUnitVectors(new Vector3(0, 0, 1), n));
  mesh.position.set(...spot.c).addScaledVector(n, LOGO_LIFT);
  mesh.scale.set(size.w, size.h, 1);
  return mesh;
}

/**
 * The brand plates of one page: `decorate` adds a holder to each maker model and lays the brand's
 * logo in it once the list and picture have arrived. The list is read once; each picture once.
 */
export function brandPlates(deps: PlateDeps, rows: readonly VendorProduct[] = VENDOR_PRODUCTS) {
  const byId = new Map(rows.map((r) => [r.id, r]));
  const spots = new Map<string, PlateSpot | undefined>();
  const pictures = new Map<string, Promise<LogoPicture | undefined>>();
  let manifest: Promise<LogoManifest> | undefined;

  const spotOf = (row: VendorProduct): PlateSpot | undefined => {
    if (!spots.has(row.id))
      spots.set(row.id, vendorModel(row, seededRandom(modelSeed(row.id))).plate);
    return spots.get(row.id);
  };
  const list = (): Promise<LogoManifest> =>
    (manifest ??= deps.manifest().then(parseManifest, () => ({})));
  const picture = (file: string): Promise<LogoPicture | undefined> => {
    let p = pictures.get(file);
    if (!p) {
      p = deps.picture(LOGO_ROOT + file).then(
        (pic) => pic,
        () => undefined,
      );
      pictures.set(file, p);
    }
    return p;
  };

  /** Adds the plate holder to a maker model and fills it when its logo arrives. */
  async function decorate(group: Group, id: string): Promise<void> {
    const row = byId.get(id);
    const spot = row && spotOf(row);
    if (!row || !spot) return;
    const holder = new Group();
    holder.name = 'brand-plate';
    group.add(holder);
    const file = logoFile(row.brand, await list(), deps.sample);
    if (!file) return;
    const pic = await picture(file);
    if (!pic) return;
    holder.add(logoMesh(spot, pic));
    deps.loaded();
  }
  return { decorate, spotOf };
}

/** A logo picture loaded as a texture. */
export function loadLogoPicture(url: string): Promise<LogoPicture> {
  return new Promise((resolve, reject) => {
    new TextureLoader().load(
      url,
      (texture) => {
        texture.colorSpace = SRGBColorSpace;
        const img = texture.image as { width?: number; height?: number } | undefined;
        const aspect = img?.width && img.height ? img.width / img.height : 1;
        resolve({ texture, aspect });
      },
      undefined,
      reject,
    );
  });
}

/** Lays brand plates on every maker model made from now on; answers the function that stops it. */
export function installBrandPlates(opts: {
  fetch: typeof fetch;
  search: string;
  loaded: () => void;
}): () => void {
  const plates = brandPlates({
    manifest: () => opts.fetch(LOGO_MANIFEST).then((r) => (r.ok ? r.json() : {})),
    picture: loadLogoPicture,
    sample: new URLSearchParams(opts.search).has(PLATE_FLAG),
    loaded: opts.loaded,
  });
  const decorate = (group: Group, id: string): void => void plates.decorate(group, id);
  modelDecorators.add(decorate);
  return () => modelDecorators.delete(decorate);
}
