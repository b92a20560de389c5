// The reel's two round sound buttons at the lower left: the mute (all sound) and the music switch.
// Their labels, titles, pressed states and icons follow the switches.

export const MUTE_LABELS = {
  on: { label: 'Mute', title: 'Turn off all sound: the music and the voice' },
  muted: { label: 'Sound off', title: 'Turn the sound on' },
} as const;

export const MUSIC_LABELS = {
  on: { label: 'Music on', title: 'Turn the music off' },
  off: { label: 'Music off', title: 'Play the music' },
} as const;

const SPEAKER =
  '<path d="M4 9h4l5-4v14l-5-4H4z" fill="currentColor"/>' +
  '<path d="M16 8.5a4.5 4.5 0 0 1 0 7M18.5 6a8 8 0 0 1 0 12" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round"/>';
const SPEAKER_CROSSED =
  '<path d="M4 9h4l5-4v14l-5-4H4z" fill="currentColor"/>' +
  '<path d="M16 9l5 6M21 9l-5 6" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linecap="round"/>';
const NOTE =
  '<path d="M9 17V6l10-2v11" fill="none" stroke="currentColor" stroke-width="1.6" stroke-linejoin="round"/>' +
  '<circle cx="7" cy="17" r="2.4" fill="currentColor"/><circle cx="17" cy="15" r="2.4" fill="currentColor"/>';

export interface SoundButtons {
  root: HTMLElement;
  mute: HTMLButtonElement;
  music: HTMLButtonElement;
  /** Shows the switches' states. */
  render(muted: boolean, musicOn: boolean): void;
}

function roundButton(doc: Document, cls: string): HTMLButtonElement {
  const b = doc.createElement('button');
  b.type = 'button';
  b.className = `tw-reel-button ${cls}`;
  return b;
}

function paint(button: HTMLButtonElement, icon: string, text: { label: string; title: string }) {
  button.innerHTML = `<svg viewBox="0 0 24 24" width="20" height="20" aria-hidden="true">${icon}</svg>`;
  button.setAttribute('aria-label', text.label);
  button.title = text.title;
}

/** The two buttons, hidden; `onMute` and `onMusic` run on their presses. */
export function buildSoundButtons(
  doc: Document,
  onMute: () => void,
  onMusic: () => void,
): SoundButtons {
  const root = doc.createElement('div');
  root.className = 'tw-reel-sound';
  root.hidden = true;
  const mute = roundButton(doc, 'tw-reel-mute');
  const music = roundButton(doc, 'tw-reel-music');
  mute.addEventListener('click', onMute);
  music.addEventListener('click', onMusic);
  root.append(mute, music);
  return {
    root,
    mute,
    music,
    render(muted, musicOn) {
      paint(mute, muted ? SPEAKER_CROSSED : SPEAKER, muted ? MUTE_LABELS.muted : MUTE_LABELS.on);
      mute.setAttribute('aria-pressed', String(muted));
      paint(music, NOTE, musicOn ? MUSIC_LABELS.on : MUSIC_LABELS.off);
      music.setAttribute('aria-pressed', String(musicOn));
      music.classList.toggle('dimmed', !musicOn);
    },
  };
}
