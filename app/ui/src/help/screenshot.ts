// Preparing a screenshot to send: small PNG, JPEG and WebP files go as they are; anything else is
// redrawn at most 2400 px on its longer side and sent as PNG, or as JPEG when the PNG is too big.

/** A data URL stays under this many bytes of image. */
export const SCREENSHOT_LIMIT = 4 * 1024 * 1024;
/** Files up to this share of the limit go unchanged when the browser shows them as they are. */
const AS_IS_SHARE = 0.7;
/** A redrawn PNG over this share of the limit is taken as JPEG instead. */
const PNG_SHARE = 0.9;
const LONGEST_SIDE = 2400;
const JPEG_QUALITIES = [0.85, 0.6] as const;
const AS_IS_TYPES = /^data:image\/(png|jpeg|webp)[;,]/;
export const UNREADABLE_IMAGE_TEXT = "That file isn't an image we can read.";

/** The image operations a screenshot needs; the page's are canvas based, tests give their own. */
export interface ImageOps {
  readDataUrl(file: Blob): Promise<string>;
  /** The decoded image's size, or a rejection when it is no image. */
  decode(dataUrl: string): Promise<{ width: number; height: number; source: unknown }>;
  /** The image drawn at (width, height) and encoded. */
  encode(
    source: unknown,
    width: number,
    height: number,
    type: 'image/png' | 'image/jpeg',
    quality?: number,
  ): string;
}

/** Bytes of image a base64 data URL holds, roughly: three for every four characters. */
export function dataUrlBytes(dataUrl: string): number {
  return dataUrl.length * 0.75;
}

/** The size an image is redrawn at: scaled down to 2400 px on its longer side, never up. */
export function scaledSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, LONGEST_SIDE / Math.max(width, height));
  return { width: Math.round(width * factor), height: Math.round(height * factor) };
}

export async function prepareScreenshot(file: Blob, ops: ImageOps): Promise<string> {
  const dataUrl = await ops.readDataUrl(file);
  if (file.size <= AS_IS_SHARE * SCREENSHOT_LIMIT && AS_IS_TYPES.test(dataUrl)) return dataUrl;
  let image: { width: number; height: number; source: unknown };
  try {
    image = await ops.decode(dataUrl);
  } catch {
    throw new Error(UNREADABLE_IMAGE_TEXT);
  }
  return redraw(image, ops);
}

/** An image (a file's or a screen capture's) redrawn to the size and format rules. */
export function redraw(
  image: { width: number; height: number; source: unknown },
  ops: ImageOps,
): string {
  const size = scaledSize(image.width, image.height);
  let out = ops.encode(image.source, size.width, size.height, 'image/png');
  for (const quality of JPEG_QUALITIES) {
    if (dataUrlBytes(out) <= PNG_SHARE * SCREENSHOT_LIMIT) break;
    out = ops.encode(image.source, size.width, size.height, 'image/jpeg', quality);
  }
  return out;
}

/** The page's image operations: FileReader, an <img>, a canvas. */
export const canvasImageOps: ImageOps = {
  readDataUrl: (file) =>
    new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(String(reader.result));
      reader.onerror = () => reject(reader.error ?? new Error("Couldn't read that image."));
      reader.readAsDataURL(file);
    }),
  decode: (dataUrl) =>
    new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () =>
        resolve({ width: img.naturalWidth, height: img.naturalHeight, source: img });
      img.onerror = () => reject(new Error(UNREADABLE_IMAGE_TEXT));
      img.src = dataUrl;
    }),
  encode: (source, width, height, type, quality) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d')?.drawImage(source as CanvasImageSource, 0, 0, width, height);
    return canvas.toDataURL(type, quality);
  },
};
