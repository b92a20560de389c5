// What the lot interaction needs of the designer around it.
import type { Camera, Material, Object3D, Ray, Vector3 } from 'three';
import type { CatalogItem } from '../types';
import type { DesignLayout, Mount, PlacedItem } from '../design/types';
import type { PushPlan } from '../terrain/push';

/** What the lot needs of the designer around it. */
export interface LotHost {
  /** True while another mode (the interior editor) has the canvas: the lot's gestures stand aside. */
  standAside?(): boolean;
  readonly root: HTMLElement;
  readonly canvas: HTMLCanvasElement;
  readonly camera: Camera;
  readonly controls: { enabled: boolean; target: Vector3; update(): unknown };
  rayGround(ray: Ray): Vector3 | null;
  readonly ghostMaterial: Material;
  /** The scene group the selection marks and the ghost join. */
  readonly layer: Object3D;
  state(): DesignLayout;
  snapshot(): string;
  commit(before: string): boolean;
  mutate(change: (state: DesignLayout) => void): boolean;
  newUid(): string;
  /** Brings the scene in line with the state (objects placed, removed). */
  sync(): void;
  /** The 3D object of a placed thing. */
  object(uid: string): Object3D | undefined;
  /** The thing's effective catalog item. */
  itemOf(id: string): CatalogItem | undefined;
  /** The footprint radius of a catalog item's model, with its scale. */
  footprint(item: CatalogItem): number;
  /** A fresh model object of an item (no shadows) for the ghost. */
  makeModel(item: CatalogItem): Object3D;
  /** The lot's half side less the edge. */
  limit(): number;
  halfLot(): number;
  /** Optional: how much farther framings stand back to fit between the panels (1: not at all). */
  viewFit?(): number;
  view(): '3d' | 'flow';
  toast(text: string): void;
  /** Requests a render. */
  render(): void;
  /** The selection changed: inspector, flow diagram. */
  selected(): void;
  /** Places a thing's object at its state spot (after moving it in the state). */
  seat(uid: string): void;
  /** Optional: toggles a door or gate of a detailed model under the pointer. */
  clickMover?(x: number, y: number): boolean;
  /** Optional: shows a thing added from the flow view in the diagram. */
  reveal?(uid: string): void;
  /** Optional: where a thing being placed (uid null) or carried near (x, z) would join a neighbour. */
  snapSpot?(
    moving: { uid: string | null; id: string },
    x: number,
    z: number,
  ): { x: number; z: number; rot: number; label: string; mount?: Mount } | null;
  /** Optional: a click on a thing while joining by hand; true when the joins took it. */
  connectClick?(uid: string): boolean;
  /** Optional: the box of the panel showing the selection (the inspector), while it shows. */
  selectionPanel?(): DOMRect | null;
  /** Optional: the drawing tool takes left clicks on the lot (orbiting still drags). */
  toolCapturing?(): boolean;
  /** Optional: a left click that moved less than the click distance while the tool captures. */
  toolClick?(x: number, y: number): void;
  /**
   * Optional: the pointer while the tool captures: hovering with no button, and a press the tool
   * may take as its own drag (answering true; orbiting then pauses), then its moves and release.
   */
  toolPointer?(phase: 'hover' | 'press' | 'drag' | 'release', x: number, y: number): boolean;
  /** Optional: a click on empty ground; true when the drawing tool took it (a path piece selected). */
  groundClick?(x: number, y: number): boolean;
  /** Optional: a carry starts: the things joined to `uid` that move with it. */
  carryRiders?(uid: string): string[];
  /** Optional: the things reachable from `uid` through joins, itself left out. */
  joinedSystem?(uid: string): string[];
  /** Optional: these things were just put down after a carry (they drop with a bounce). */
  dropped?(uids: readonly string[]): void;
  /** Optional: a thing was just added (it lands from above). */
  landed?(uid: string): void;
  /** Optional: names a join beside the pointer; an empty text hides the label. */
  dock?(text: string, x: number, y: number): void;
  /** Optional: a snap spot has just caught the carried things: they jump most of the way to it. */
  snapped?(uids: readonly string[]): void;
  /** Optional: shows the joins the moving things would make where they are now (a ghost has no placed uid). */
  previewJoins?(moving: readonly PlacedItem[]): void;
  /** Optional: takes the join preview away. */
  clearPreview?(): void;
  /** Optional: where a thing being placed would rest at (x, z) turned `rot` degrees (its ground height). */
  restYFor?(id: string, x: number, z: number, rot: number): number;
  /** Optional: the height a thing held by `mount` stands at (its host's height plus the mount's). */
  mountY?(mount: Mount): number;
  /**
   * Optional: marks the ground under things being placed or carried (the first under the pointer)
   * and glows what they would push aside; null takes the marks away. `ignore` neither moves nor blocks.
   */
  groundHint?(movers: readonly PlacedItem[] | null, ignore: ReadonlySet<string>): void;
  /** Optional: where things go when `movers` are put down where they stand. */
  planPush?(movers: readonly PlacedItem[], ignore: ReadonlySet<string>): PushPlan;
  /**
   * Optional: puts `uids` down where they stand in the design being changed (inside its history
   * step): they slide off something big, or push what is under them aside. Answers the toast and
   * the shove to play once the scene is in line, or null when nothing moved.
   */
  applyPush?(
    uids: readonly string[],
    ignore: ReadonlySet<string>,
  ): { toast: string; play(): void } | null;
  /** Optional: glows these things (they would be pushed) and no others. */
  setPushGlow?(uids: readonly string[]): void;
  /** Optional: refits the sun's shadow to the placed things. */
  fitShadow?(): void;
  now(): number;
  /** Runs a frame callback with the frame's time in ms (the camera ease); answers its cancel. */
  frame(fn: (ms: number) => void): () => void;
}
