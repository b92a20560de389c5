// The plain look where no terrain is drawn: the flat lawn and the scenery's own ground take the
// site-plan grey that the terrain's ground shader mixes in (darker with the survey grid on).
import {
  Color,
  LinearSRGBColorSpace,
  type Material,
  type Mesh,
  MeshLambertMaterial,
  type Object3D,
  type PlaneGeometry,
  type Texture,
} from 'three';
import { showSnow } from '../models';
import { fitLawnPhoto } from './lot';

/** The plain ground's grey, in the renderer's linear values, without and with the survey grid. */
export const PLAIN_GREY: readonly [number, number, number] = [0.6, 0.605, 0.59];
export const PLAIN_GREY_GRID: readonly [number, number, number] = [0.47, 0.475, 0.465];
/** The name the scenery gives the ground it builds without a terrain. */
export const SCENERY_GROUND = 'ground';

/** The plain look's grey for the ground. */
export function plainGrey(worldGrid: boolean): Color {
  return new Color().setRGB(...(worldGrid ? PLAIN_GREY_GRID : PLAIN_GREY), LinearSRGBColorSpace);
}

/**
 * The flat lawn's photo, colour and snow: the plain look greys it (no photo), a photo is laid on
 * in white, else the landscape's lot colour. Only the lot colour takes the season's snow, as the
 * ground's own colours do under the ground's grey and photo.
 */
export function lawnPaint<T>(
  plain: boolean,
  photo: T | null,
  worldGrid: boolean,
  lot: string,
): { photo: T | null; color: Color; snow: boolean } {
  if (plain) return { photo: null, color: plainGrey(worldGrid), snow: false };
  return { photo, color: new Color(photo ? '#FFFFFF' : lot), snow: !photo };
}

/** Paints the flat lawn: its photo laid on as the ground's, or its colour, with or without snow. */
export function paintFlatLawn(
  lawn: Mesh<PlaneGeometry, MeshLambertMaterial>,
  paint: { plain: boolean; worldGrid: boolean; aerialHalf: number },
  aerial: Texture | null,
  lot: string,
  half: number,
): void {
  const { photo, color, snow } = lawnPaint(paint.plain, aerial, paint.worldGrid, lot);
  const mat = lawn.material;
  mat.map = photo;
  fitLawnPhoto(lawn, photo ? paint.aerialHalf : half);
  mat.color.copy(color);
  showSnow(mat, snow);
  mat.needsUpdate = true;
}

/** Swaps the scenery's ground between its own colours and the plain grey. */
export class PlainGround {
  private readonly grey = new MeshLambertMaterial({ flatShading: true });
  private readonly own = new WeakMap<Mesh, Material | Material[]>();

  /** Greys (`on`) or gives back the own material of the ground meshes under `root`. */
  apply(root: Object3D | undefined, on: boolean, worldGrid: boolean): void {
    this.grey.color.copy(plainGrey(worldGrid));
    root?.traverse((o) => {
      const mesh = o as Mesh;
      if (!mesh.isMesh || mesh.name !== SCENERY_GROUND) return;
      const own = this.own.get(mesh);
      if (on && !own) {
        this.own.set(mesh, mesh.material);
        mesh.material = this.grey;
      } else if (!on && own) {
        mesh.material = own;
        this.own.delete(mesh);
      }
    });
  }

  dispose(): void {
    this.grey.dispose();
  }
}
