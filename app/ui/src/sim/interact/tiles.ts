// The toolbox tiles as the lot reads them: press and drag from a tile places by a drag, a click
// starts (or stops) placing by click, and in the flow view a click adds the thing at a free spot.
import type { Mount } from '../design/types';
import { TILE_DRAG_PX } from './gestures';

export const NO_ROOM_TEXT = 'No room there';

/** What the tiles use of the lot. */
export interface TileLot {
  readonly placing: { id: string; fromDrag: boolean } | null;
  readonly ghostAt: { x: number; z: number; rot: number; mount?: Mount } | null;
  readonly noRoom: boolean;
  startPlacing(id: string, fromDrag: boolean): void;
  cancelPlacing(): void;
  moveGhost(x: number, y: number): void;
  groundAt(x: number, y: number, strict?: boolean): { x: number; z: number } | null;
  placeAt(
    id: string,
    point: { x: number; z: number },
    spot?: { x: number; z: number; rot: number; mount?: Mount } | null,
  ): string | null;
  addItemAuto(id: string): string | null;
}

/** Binds a tile list to the lot; answers the function that unbinds it. */
export function bindTileList(
  lot: TileLot,
  host: { view(): '3d' | 'flow'; readonly root: HTMLElement; toast(text: string): void },
  list: HTMLElement,
): () => void {
  let armed: { id: string; x: number; y: number; dragging: boolean } | null = null;
  const onDown = (e: PointerEvent): void => {
    const tile = (e.target as Element | null)?.closest<HTMLElement>('.sim-tile');
    if (!tile?.dataset.id || e.button !== 0) return;
    if (host.view() === 'flow') return;
    armed = { id: tile.dataset.id, x: e.clientX, y: e.clientY, dragging: false };
  };
  const onMove = (e: PointerEvent): void => {
    if (!armed) return;
    if ((e.buttons & 1) === 0) {
      armed = null;
      return;
    }
    if (!armed.dragging && Math.hypot(e.clientX - armed.x, e.clientY - armed.y) > TILE_DRAG_PX) {
      armed.dragging = true;
      lot.startPlacing(armed.id, true);
      host.root.classList.add('is-dragging');
    }
    if (armed.dragging) lot.moveGhost(e.clientX, e.clientY);
  };
  const onUp = (e: PointerEvent): void => {
    const a = armed;
    armed = null;
    if (!a) return;
    if (a.dragging) {
      lot.moveGhost(e.clientX, e.clientY);
      const spot = lot.ghostAt;
      const point = lot.groundAt(e.clientX, e.clientY, true);
      const noRoom = lot.noRoom;
      lot.cancelPlacing();
      if (noRoom) host.toast(NO_ROOM_TEXT);
      else if (spot && point) lot.placeAt(a.id, point, spot);
      return;
    }
    const onTile = (e.target as Element | null)?.closest<HTMLElement>('.sim-tile');
    if (onTile?.dataset.id !== a.id) return;
    if (lot.placing?.id === a.id) lot.cancelPlacing();
    else lot.startPlacing(a.id, false);
  };
  const onClick = (e: MouseEvent): void => {
    const tile = (e.target as Element | null)?.closest<HTMLElement>('.sim-tile');
    if (tile?.dataset.id && host.view() === 'flow') lot.addItemAuto(tile.dataset.id);
  };
  list.addEventListener('pointerdown', onDown);
  list.addEventListener('click', onClick);
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
  return () => {
    list.removeEventListener('pointerdown', onDown);
    list.removeEventListener('click', onClick);
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
  };
}
