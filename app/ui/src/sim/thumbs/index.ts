// Still pictures of 3D models for lists of systems. This build has no 3D drawing here yet: every
// call delivers nothing, as on a browser without a 3D context, and its cancel does nothing.

/** Receives one model's picture as a PNG data URL. */
export type ThumbnailCallback = (model: string, dataUrl: string) => void;

/**
 * Draws each known model at twice `size` CSS pixels and hands every picture to `onPicture`;
 * answers the function that cancels the work still pending. A model it cannot draw gets no call.
 */
export function renderThumbnails(models: readonly string[], size: number, onPicture: ThumbnailCallback): () => void {
  void models;
  void size;
  void onPicture;
  return () => undefined;
}
