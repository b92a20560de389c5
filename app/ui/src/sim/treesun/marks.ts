// The Trees and sun dialog's badges over the lot: rounded pills with a number or a letter, drawn
// on a canvas once per text, colour and width, kept the same size on screen and over everything.
import { CanvasTexture, Group, Sprite, SpriteMaterial, type Object3D } from 'three';

export const MARKS_NAME = 'trees-sun-marks';
const BADGE_H_PX = 96;
const BADGE_W_PX = { narrow: 96, wide: 192 } as const;
const OUTLINE_PX = 8;
const FONT = 'bold 46px sans-serif';
/** Size on screen (share of the view's height), and the draw order over everything. */
const SCREEN_H = 0.025;
const SCREEN_W = { narrow: 0.025, wide: 0.05 } as const;
const ORDER = 10;

export interface Mark {
  text: string;
  color: string;
  wide: boolean;
  x: number;
  y: number;
  z: number;
}

/** Draws one badge: a pill in its colour, a white outline and white bold text in the middle. */
function drawBadge(text: string, color: string, wide: boolean): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = wide ? BADGE_W_PX.wide : BADGE_W_PX.narrow;
  canvas.height = BADGE_H_PX;
  const g = canvas.getContext('2d');
  if (!g) return canvas;
  const r = (BADGE_H_PX - OUTLINE_PX) / 2;
  const w = canvas.width - OUTLINE_PX;
  g.beginPath();
  g.roundRect(OUTLINE_PX / 2, OUTLINE_PX / 2, w, 2 * r, r);
  g.fillStyle = color;
  g.fill();
  g.lineWidth = OUTLINE_PX;
  g.strokeStyle = '#ffffff';
  g.stroke();
  g.fillStyle = '#ffffff';
  g.font = FONT;
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  g.fillText(text, canvas.width / 2, BADGE_H_PX / 2);
  return canvas;
}

/** The badges' group in the scene; `draw` replaces them all. */
export class Marks {
  readonly group = new Group();
  private readonly textures = new Map<string, CanvasTexture>();

  constructor(scene: Object3D) {
    this.group.name = MARKS_NAME;
    scene.add(this.group);
  }

  private texture(text: string, color: string, wide: boolean): CanvasTexture {
    const key = `${text}|${color}|${wide}`;
    let t = this.textures.get(key);
    if (!t) {
      t = new CanvasTexture(drawBadge(text, color, wide));
      this.textures.set(key, t);
    }
    return t;
  }

  draw(marks: readonly Mark[]): void {
    this.clear();
    for (const m of marks) {
      const material = new SpriteMaterial({
        map: this.texture(m.text, m.color, m.wide),
        depthTest: false,
        sizeAttenuation: false,
      });
      const s = new Sprite(material);
      s.name = m.text;
      s.scale.set(m.wide ? SCREEN_W.wide : SCREEN_W.narrow, SCREEN_H, 1);
      s.position.set(m.x, m.y, m.z);
      s.renderOrder = ORDER;
      // Badges are labels: a click goes through them to the lot.
      s.raycast = () => undefined;
      this.group.add(s);
    }
  }

  private clear(): void {
    for (const s of [...this.group.children] as Sprite[]) {
      s.material.dispose();
      s.removeFromParent();
    }
  }

  dispose(): void {
    this.clear();
    this.group.removeFromParent();
    for (const t of this.textures.values()) t.dispose();
    this.textures.clear();
  }
}
