// The title screen: the mark drawn on the beat of the music once Begin is pressed, then an iris
// opening onto the film. It ends with "played" (the opening ran to its end), "intro" (Skip intro)
// or "sim" (Skip to simulator or Escape); the first ending wins and clears every pending timer.
import { buildMark, drawMark, TITLE_TIMES } from '../brand/mark';
import { Cancels, animate, pageReelClock, type ReelClock } from './clock';
import type { IntroReel } from './intro-reel';
import { REEL_TIMING, SOUND, TITLE, titleSchedule } from './timing';
import './intro.css';

export type TitleResult = 'played' | 'intro' | 'sim';

/** What the title screen asks of the reel. */
export type TitleReel = Pick<IntroReel, 'startMusic' | 'untilBeat' | 'play'>;

export const TITLE_TEXT = {
  tag: 'Solvane Simulator',
  begin: 'Start your journey to solvane',
  hint: 'Click or press Enter · sound on',
  skipIntro: 'Skip intro ',
  skipToSim: 'Skip to simulator ',
} as const;

export interface TitleOptions {
  clock?: ReelClock;
  reducedMotion?: boolean;
  /** Takes the screen down (the designer is closed): it ends as "sim". */
  signal?: AbortSignal;
}

interface TitleParts {
  layer: HTMLElement;
  centre: HTMLElement;
  begin: HTMLButtonElement;
  skipIntro: HTMLButtonElement;
  skipToSim: HTMLButtonElement;
  mark: ReturnType<typeof buildMark>;
}

function skipButton(doc: Document, text: string, sign: string, accent: boolean) {
  const b = doc.createElement('button');
  b.type = 'button';
  b.className = accent ? 'tw-title-skip accent' : 'tw-title-skip';
  const bold = doc.createElement('b');
  bold.textContent = sign;
  b.append(text, bold);
  return b;
}

function buildTitle(doc: Document): TitleParts {
  const layer = doc.createElement('div');
  layer.className = 'tw-title';
  const mark = buildMark(doc, TITLE_TEXT.tag);
  const centre = doc.createElement('div');
  centre.className = 'tw-title-centre hidden';
  centre.append(mark.root);
  const begin = doc.createElement('button');
  begin.type = 'button';
  begin.className = 'tw-title-begin';
  const hint = doc.createElement('span');
  hint.className = 'tw-title-hint';
  hint.textContent = TITLE_TEXT.hint;
  const label = doc.createElement('span');
  label.textContent = TITLE_TEXT.begin;
  begin.append(label, hint);
  const skips = doc.createElement('div');
  skips.className = 'tw-title-skips';
  const skipIntro = skipButton(doc, TITLE_TEXT.skipIntro, '›', false);
  const skipToSim = skipButton(doc, TITLE_TEXT.skipToSim, '»', true);
  skips.append(skipIntro, skipToSim);
  layer.append(centre, begin, skips);
  return { layer, centre, begin, skipIntro, skipToSim, mark };
}

/** The iris at share `t` of its opening: a clear disc with a soft edge over the black layer. */
function irisMask(layer: HTMLElement, t: number): void {
  const win = layer.ownerDocument.defaultView;
  const w = win?.innerWidth ?? 0;
  const h = win?.innerHeight ?? 0;
  const r = t * TITLE.irisReach * Math.max(w, h);
  const edge = TITLE.irisEdge * Math.min(w, h);
  const mask = `radial-gradient(circle at 50% 50%, transparent ${Math.max(0, r - edge)}px, #000 ${r}px)`;
  layer.style.setProperty('mask-image', mask);
  layer.style.setProperty('-webkit-mask-image', mask);
}

function prefersReducedMotion(doc: Document): boolean {
  return doc.defaultView?.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
}

/** Shows the title screen on `root`; resolves with how it ended. */
export function showTitleScreen(
  root: HTMLElement,
  reel: TitleReel,
  options: TitleOptions = {},
): Promise<TitleResult> {
  const clock = options.clock ?? pageReelClock;
  const doc = root.ownerDocument;
  const reduced = options.reducedMotion ?? prefersReducedMotion(doc);
  const parts = buildTitle(doc);
  const timers = new Cancels();
  let begun = false;
  let ended = false;

  return new Promise((resolve) => {
    const end = (result: TitleResult) => {
      if (ended) return;
      ended = true;
      timers.clear();
      doc.removeEventListener('keydown', onKey);
      options.signal?.removeEventListener('abort', onAbort);
      parts.layer.remove();
      resolve(result);
    };
    const onAbort = () => end('sim');

    const begin = () => {
      if (begun || ended) return;
      begun = true;
      parts.begin.disabled = true;
      reel.startMusic(SOUND.musicLevel);
      const at = titleSchedule(reel.untilBeat(1));
      reel.play(at.filmDelay);
      timers.after(clock, at.draw * 1000, () => {
        parts.centre.classList.remove('hidden');
        drawMark(parts.mark, REEL_TIMING.beat * 1000, TITLE_TIMES, 0, reduced);
      });
      timers.after(clock, at.iris * 1000, () => {
        parts.centre.classList.add('away');
        timers.add(animate(clock, TITLE.irisMs, (t) => irisMask(parts.layer, t)));
      });
      timers.after(clock, at.end * 1000, () => end('played'));
    };

    function onKey(e: KeyboardEvent) {
      if (e.key === 'Escape') {
        e.preventDefault();
        end('sim');
      } else if (e.key === 'Enter' && !parts.begin.disabled) {
        // Enter on another button is that button's press.
        const target = e.target as Element | null;
        if (target instanceof HTMLButtonElement && target !== parts.begin) return;
        e.preventDefault();
        begin();
      }
    }

    parts.begin.addEventListener('click', begin);
    parts.skipIntro.addEventListener('click', () => {
      if (ended) return;
      if (!begun) reel.startMusic(SOUND.musicLevel);
      reel.play(0);
      end('intro');
    });
    parts.skipToSim.addEventListener('click', () => end('sim'));
    doc.addEventListener('keydown', onKey);
    options.signal?.addEventListener('abort', onAbort);
    if (options.signal?.aborted) return end('sim');
    root.append(parts.layer);
    timers.add(clock.frame(() => parts.layer.classList.add('shown')));
    parts.begin.focus();
  });
}
