// The music's score: chords two bars each, the arrangement level of each eight-bar phrase and the
// arpeggio's pattern. 71 bars of four beats make the 284-beat loop: a seven-bar opening phrase
// and eight phrases of eight bars; the last chord leads back into the first.

/** Chord tones as MIDI notes (root first), by name. */
export const CHORDS = {
  D: [50, 54, 57],
  Bm: [47, 50, 54],
  G: [43, 47, 50],
  A: [45, 49, 52],
  Em: [40, 43, 47],
  Fsm: [42, 45, 49],
};

/** Phrases: [chord per two bars, arrangement level]. Level 1: pad and arpeggio; 2: with bass and a
 * soft kick; 3: with shakers and a bell line. The opening phrase has a one-bar last chord. */
export const PHRASES = [
  [['D', 'Bm', 'G', 'A'], 1, 7],
  [['D', 'Bm', 'G', 'A'], 1, 8],
  [['D', 'Bm', 'G', 'A'], 2, 8],
  [['Em', 'G', 'D', 'A'], 3, 8],
  [['D', 'Fsm', 'G', 'A'], 3, 8],
  [['Bm', 'G', 'D', 'A'], 2, 8],
  [['D', 'Bm', 'G', 'A'], 3, 8],
  [['Em', 'G', 'Bm', 'A'], 3, 8],
  [['G', 'A', 'D', 'A'], 1, 8],
];

export const BEATS_PER_BAR = 4;

/** The arpeggio's eighth notes over a bar: indexes into the chord's tones spread over two octaves. */
export const ARPEGGIO = [0, 2, 4, 2, 5, 4, 2, 1];

/** The bell line: a chord tone (index) two octaves up on each beat of a two-bar chord, or null. */
export const BELL = [2, null, 1, null, 0, null, 1, 2];
