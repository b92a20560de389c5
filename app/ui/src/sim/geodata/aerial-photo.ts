// The aerial photo laid on the ground round the aerial pin: one picture of the lot and the
// neighbourhood around it, asked from the `aerialImage` source (off in this build: plain ground).
import { RepeatWrapping, SRGBColorSpace, type Texture } from 'three';
import { inLower48, type LatLon } from './coords';
import { naipUrl } from './aerial';

export const AERIAL_FAILED = 'NAIP image failed';
/** The photo reaches the neighbourhood's radius round the pin, and this much more. */
export const NEIGHBOURHOOD_R_M = 305;
const AERIAL_MARGIN_M = 80;
/** Ground metres a photo pixel covers at most, and the photo's largest side in pixels. */
const AERIAL_M_PER_PX = 0.3;
const AERIAL_MAX_PX = 3000;

/** The photo's side (m) for a lot of side `lotSide`: the lot or the neighbourhood, the larger. */
export const aerialSide = (lotSide: number): number =>
  Math.max(lotSide, 2 * NEIGHBOURHOOD_R_M + AERIAL_MARGIN_M);

export const aerialPixels = (side: number): number =>
  Math.min(AERIAL_MAX_PX, Math.ceil(side / AERIAL_M_PER_PX));

export interface AerialPhotoDeps {
  /** The photo source's base address, or null while it is off. */
  base(): string | null;
  /** Loads a picture as a texture (cross-origin); rejects when it fails. */
  loadTexture(url: string): Promise<Texture>;
  /** The renderer's largest anisotropy. */
  anisotropy(): number;
  /** The lot's half side (m). */
  half(): number;
  /** Lays the photo (null: none) over the ground to ±half metres. */
  setAerial(texture: Texture | null, half?: number): void;
  log(message: string, detail?: unknown): void;
}

/** Sets a loaded photo up for the ground: sRGB, unflipped, mirrored across (the world's x runs west). */
export function groundTexture(t: Texture, anisotropy: number): Texture {
  t.colorSpace = SRGBColorSpace;
  t.flipY = false;
  t.wrapS = RepeatWrapping;
  t.repeat.set(-1, 1);
  t.anisotropy = anisotropy;
  t.needsUpdate = true;
  return t;
}

/** The aerial pin and the photo shown for it; each load applied only while its address is current. */
export class AerialPhoto {
  pin: LatLon | null = null;
  /** The address of the photo shown or loading ('' for none). */
  url = '';
  /** Whether a photo lies on the ground. */
  private showing = false;

  constructor(private readonly deps: AerialPhotoDeps) {}

  /**
   * Shows the photo for the pin and lot: none without a pin, outside the lower 48 or with the
   * source off; an unchanged address does nothing. True when the photo is in (or unchanged);
   * false when it failed (the address is forgotten so the next refresh asks again) or was overtaken.
   */
  async refresh(): Promise<boolean> {
    const pin = this.pin;
    const base = this.deps.base();
    if (!pin || !inLower48(pin) || !base) {
      this.url = '';
      this.clear();
      return pin === null;
    }
    const side = aerialSide(2 * this.deps.half());
    const url = naipUrl(base, pin, side, aerialPixels(side));
    if (url === this.url) return true;
    this.url = url;
    let texture: Texture;
    try {
      texture = await this.deps.loadTexture(url);
    } catch (e) {
      if (this.url !== url) return false;
      this.url = '';
      this.deps.log(AERIAL_FAILED, e);
      this.clear();
      return false;
    }
    if (this.url !== url) {
      texture.dispose();
      return false;
    }
    this.deps.setAerial(groundTexture(texture, this.deps.anisotropy()), side / 2);
    this.showing = true;
    return true;
  }

  /** Takes the photo off the ground, when one lies there. */
  private clear(): void {
    if (!this.showing) return;
    this.showing = false;
    this.deps.setAerial(null);
  }
}
