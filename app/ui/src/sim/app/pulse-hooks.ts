// Where the flow pulses read the lot: a placed thing's box, the camera and the stage's size.
import { Box3, Vector3, type Camera, type Object3D } from 'three';

export interface PulseHooks {
  at(uid: string): { x: number; y: number; z: number; top: number } | null;
  camera(): Camera;
  size(): { width: number; height: number };
}

/** What the pulse hooks read of the designer. */
export interface PulseHooksApp {
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: { readonly camera: Camera };
  readonly stage: HTMLElement;
}

export function pulseHooks(app: PulseHooksApp): PulseHooks {
  return {
    at: (uid) => {
      const object = app.objects.get(uid);
      if (!object) return null;
      const box = new Box3().setFromObject(object);
      if (box.isEmpty()) return null;
      const c = box.getCenter(new Vector3());
      return { x: c.x, y: c.y, z: c.z, top: box.max.y };
    },
    camera: () => app.world.camera,
    size: () => ({ width: app.stage.clientWidth, height: app.stage.clientHeight }),
  };
}
