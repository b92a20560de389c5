// Dictation and reading answers aloud with the webview's own speech services; both are absent in
// WebKitGTK, where the controls that use them are not shown.
export const MIC_BLOCKED_TEXT = 'Microphone access was blocked. Allow it in your browser settings.';
const RATE = 1.02;
const PITCH = 0.95;
const PREFERRED_VOICES = [
  'Daniel',
  'Alex',
  'Aaron',
  'Arthur',
  'Google UK English Male',
  'Guy',
  'Christopher',
  'Male',
  'Natural',
  'Google US English',
];

interface RecognitionResultList {
  length: number;
  [i: number]: { 0: { transcript: string } };
}
interface Recognition {
  lang: string;
  interimResults: boolean;
  continuous: boolean;
  onresult: ((e: { results: RecognitionResultList }) => void) | null;
  onerror: ((e: { error: string }) => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}
type RecognitionCtor = new () => Recognition;

/** The webview's speech recognition, or null where it has none. */
export function recognitionClass(w: object = globalThis): RecognitionCtor | null {
  const g = w as { SpeechRecognition?: RecognitionCtor; webkitSpeechRecognition?: RecognitionCtor };
  return g.SpeechRecognition ?? g.webkitSpeechRecognition ?? null;
}

export function hasSpeechSynthesis(): boolean {
  return typeof speechSynthesis !== 'undefined' && typeof SpeechSynthesisUtterance !== 'undefined';
}

/** Starts dictation; every partial transcript goes to `onText`. */
export function dictate(
  onText: (text: string) => void,
  Ctor: RecognitionCtor | null = recognitionClass(),
): { done: Promise<string>; stop: () => void } {
  if (!Ctor) return { done: Promise.resolve(''), stop: () => undefined };
  const rec = new Ctor();
  rec.lang = (typeof navigator !== 'undefined' && navigator.language) || 'en-US';
  rec.interimResults = true;
  rec.continuous = true;
  let transcript = '';
  const done = new Promise<string>((resolve, reject) => {
    rec.onresult = (e) => {
      const parts: string[] = [];
      for (let i = 0; i < e.results.length; i++) parts.push(e.results[i][0].transcript);
      transcript = parts.join(' ').trim();
      onText(transcript);
    };
    rec.onerror = (e) => {
      if (e.error === 'no-speech' || e.error === 'aborted') resolve('');
      else if (e.error === 'not-allowed') reject(new Error(MIC_BLOCKED_TEXT));
      else reject(new Error(`Voice input failed (${e.error}).`));
    };
    rec.onend = () => resolve(transcript);
  });
  rec.start();
  return { done, stop: () => rec.stop() };
}

/** The text as it should be spoken: no link syntax, addresses, marks or list markers. */
export function speechText(text: string): string {
  return text
    .replace(/\[([^\]]+)\]\([^)]*\)/g, '$1')
    .replace(/https?:\/\/\S+/g, '')
    .replace(/^[ \t]*(?:[-*•]|\d+[.)])[ \t]+/gm, '')
    .replace(/[*_#>`]/g, '')
    .replace(/\n{2,}/g, '. ')
    .replace(/\s+/g, ' ')
    .trim();
}

/** Sentences: runs ending in ".", "!" or "?" with their trailing blanks (a last run without one too). */
export function sentences(text: string): string[] {
  return (text.match(/[^.!?]+[.!?]+\s*|[^.!?]+$/g) ?? [])
    .map((s) => s.trim())
    .filter((s) => s !== '');
}

/** The English voice by the order of preference, else the first English one, else none (the default). */
export function chooseVoice<V extends { name: string; lang: string }>(
  voices: readonly V[],
): V | null {
  const english = voices.filter((v) => v.lang.toLowerCase().startsWith('en'));
  for (const name of PREFERRED_VOICES) {
    const found = english.find((v) => v.name.toLowerCase().includes(name.toLowerCase()));
    if (found) return found;
  }
  return english[0] ?? null;
}

let voice: SpeechSynthesisVoice | null | undefined;
let voicesWatched = false;

function pickedVoice(): SpeechSynthesisVoice | null {
  if (!voicesWatched) {
    voicesWatched = true;
    speechSynthesis.addEventListener('voiceschanged', () => {
      voice = undefined;
    });
  }
  if (voice === undefined) voice = chooseVoice(speechSynthesis.getVoices());
  return voice;
}

/** Speaks the text sentence by sentence; resolves after the last or at the first error. */
export function speak(text: string): Promise<void> {
  if (!hasSpeechSynthesis()) return Promise.resolve();
  speechSynthesis.cancel();
  const parts = sentences(speechText(text));
  if (parts.length === 0) return Promise.resolve();
  const chosen = pickedVoice();
  return parts
    .reduce<Promise<boolean>>(
      (prev, part) =>
        prev.then(
          (ok) =>
            ok &&
            new Promise<boolean>((resolve) => {
              const u = new SpeechSynthesisUtterance(part);
              if (chosen) u.voice = chosen;
              u.rate = RATE;
              u.pitch = PITCH;
              u.onend = () => resolve(true);
              u.onerror = () => resolve(false);
              speechSynthesis.speak(u);
            }),
        ),
      Promise.resolve(true),
    )
    .then(() => undefined);
}

export function stopSpeaking(): void {
  if (hasSpeechSynthesis()) speechSynthesis.cancel();
}

export function isSpeaking(): boolean {
  return hasSpeechSynthesis() && speechSynthesis.speaking;
}
