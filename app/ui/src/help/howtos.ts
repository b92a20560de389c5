// The Help page's how-tos: a step is plain text, a text that links to a route, or a text whose
// shortcut keys read one way on a Mac and another elsewhere.
export type HowToStep = string | { text: string; route: string } | { mac: string; other: string };

/** The words of a step as this platform shows them. */
export function stepText(step: HowToStep, mac: boolean): string {
  if (typeof step === 'string') return step;
  if ('route' in step) return step.text;
  return mac ? step.mac : step.other;
}

export interface HowTo {
  question: string;
  steps: readonly HowToStep[];
}

export const HOW_TOS: readonly HowTo[] = [
  {
    question: 'Make your Solvane Plan',
    steps: [
      { text: 'Open Plan from the left-hand bar.', route: '/plan' },
      "Answer the four questions: why you want it, where you'll do it, what you'll live in and who's coming.",
      'Add the money and the timeline. Each card ticks itself off as you fill it in.',
      'Export it as a master plan PDF to print or share (in the desktop app).',
    ],
  },
  {
    question: 'Find a good county on the Solvane Map',
    steps: [
      { text: 'Open the Solvane Map.', route: '/map' },
      'Pick a layer (Solvane Score, land cost, rainfall and more). Greener means better on that measure.',
      'Click a state to zoom in, then click a county to open its profile: rules, climate, land and costs.',
      {
        mac: 'Or press ⌘K (Ctrl+K on Windows and Linux) anywhere and type a county or state name.',
        other: 'Or press Ctrl+K anywhere and type a county or state name.',
      },
    ],
  },
  {
    question: 'Compare counties side by side',
    steps: [
      { text: 'Open Explore.', route: '/explore' },
      'Filter for the rules and climate you need.',
      'Tick up to four counties and press Compare.',
    ],
  },
  {
    question: 'Build and tour your homestead in the Simulator',
    steps: [
      { text: 'Open the Simulator.', route: '/sim' },
      'Answer a few short questions. Quilo, your guide, builds the place, prices it and shows you around.',
      'Press Skip or Esc to leave the tour at any time. Drag to look around, scroll to zoom.',
    ],
  },
  {
    question: 'Take a screenshot for a bug report',
    steps: [
      'Mac: press Shift + Command + 4 and drag over the problem. Add Control to copy it instead of saving a file.',
      "Windows: press Windows + Shift + S and drag over the problem. It's copied straight away.",
      "Linux: press PrtSc (Print Screen) or open your desktop's screenshot tool, and choose the area with the problem.",
      'Open Report a bug and paste with Command + V or Ctrl + V. You can also drop the file in or choose it.',
    ],
  },
  {
    question: 'Use the keyboard',
    steps: [
      { mac: '⌘K opens search, anywhere.', other: 'Ctrl+K opens search, anywhere.' },
      {
        mac: '⌘1 to ⌘9 open the sections of the left-hand bar, in order.',
        other: 'Ctrl+1 to Ctrl+9 open the sections of the left-hand bar, in order.',
      },
      'Tab moves through a page; the first stop is Skip to content. Esc closes a dialog, drawer or search and puts you back where you were.',
      'In the desktop app: Ctrl+plus and Ctrl+minus zoom the page, Ctrl+0 puts it back to 100 %.',
      'In the desktop app: F11 turns full screen on and off, Ctrl+W closes the window and Ctrl+Q quits.',
    ],
  },
  {
    question: 'Get the latest version',
    steps: [
      "The desktop app checks for updates by itself. When one is ready you'll see a Restart to update card.",
      'Every update is listed, with what changed, in the release log on our website.',
      'The web app is always the latest version: reloading the page is enough.',
    ],
  },
  {
    question: 'Sign in or create an account',
    steps: [
      'Press Sign in at the top right. An account is free.',
      'You need one for Listings and Connect, and to keep your Plan in sync across devices.',
      'Your data packs and guides work without one.',
    ],
  },
];
